#pragma once

#include "platform/CodeReader.h"
#include "platform/TextEngine.h"

#include <QString>

#include <variant>

namespace inklift {

// The text of a screen capture: observations ordered from the top of the image down (stable),
// the best reading of each kept when its confidence is above 0.1, joined with line feeds.
// Logs one line per observation that has a reading.
QString joinCaptureObservations(QList<TextObservation> observations);

// The text a capture of the image delivers: the payloads of its codes (with a `codeReader`), then
// the text read outside them; logs the recognition lines of a capture. The engine's error only
// when no code was read either ("❌ Failed to recognize text: " is logged in any case).
std::variant<QString, RecognitionError> readCapturedImage(TextEngine &engine, CodeReader *codeReader,
                                                          const QImage &image);

// The text of an image extraction: the best reading of every observation in the recognizer's
// order, joined with line feeds; no threshold and nothing logged.
QString joinExtractionObservations(const QList<TextObservation> &observations);

}  // namespace inklift
