#pragma once

#include "platform/TextEngine.h"

#include <QString>

namespace inklift {

// The text of a screen capture: observations ordered from the top of the image down (stable),
// the best reading of each kept when its confidence is above 0.1, joined with line feeds.
// Logs one line per observation that has a reading.
QString joinCaptureObservations(QList<TextObservation> observations);

// The text of an image extraction: the best reading of every observation in the recognizer's
// order, joined with line feeds; no threshold and nothing logged.
QString joinExtractionObservations(const QList<TextObservation> &observations);

}  // namespace inklift
