#pragma once

#include "platform/TextEngine.h"

#include <QList>
#include <QRectF>

#include <utility>

namespace tesseract {
class TessBaseAPI;
}

namespace inklift {

// A text line of a recognition: its box in the engine's image pixels (top-left origin) and its
// reading with the line's confidence scaled to 0..1.
using RecognisedLine = std::pair<QRectF, TextCandidate>;

// The non-blank text lines of the engine's last recognition, in its reading order.
QList<RecognisedLine> recognisedLines(tesseract::TessBaseAPI &engine);

}  // namespace inklift
