#pragma once

#include "capture/TextLayout.h"
#include "platform/CodeReader.h"
#include "reading/TextEngine.h"

#include <QStringList>

#include <QString>

#include <variant>

namespace inklift {

// The lines of a screen capture: observations ordered from the top of the image down (stable),
// the best reading of each kept when its confidence is above 0.1. Logs one line per observation
// that has a reading.
QList<LaidOutLine> keptCaptureLines(QList<TextObservation> observations);

// The text of a screen capture as on screen: the kept lines joined with line feeds.
QString joinCaptureObservations(QList<TextObservation> observations);

// What a capture read in an image: the payloads of its codes and the lines of text outside them.
struct CapturedReading {
    QStringList payloads;
    QList<LaidOutLine> lines;
    // The delivered text: the payloads, then the lines laid out with `breaks`.
    QString text(LineBreaks breaks, const DictionaryCheck &isWord = {}) const;
};

// Reads the codes (with a `codeReader`) and the text of a captured image; logs the recognition
// lines of a capture. The engine's error only when no code was read either ("❌ Failed to
// recognize text: " is logged in any case).
std::variant<CapturedReading, RecognitionError> readCapturedImage(TextEngine &engine, CodeReader *codeReader,
                                                                  const QImage &image);

// The text of an image extraction: the best reading of every observation in the recognizer's
// order, joined with line feeds; no threshold and nothing logged.
QString joinExtractionObservations(const QList<TextObservation> &observations);

}  // namespace inklift
