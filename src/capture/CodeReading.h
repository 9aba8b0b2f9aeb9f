#pragma once

#include "platform/CodeReader.h"

#include <QImage>
#include <QStringList>

namespace inklift {

// The codes of an image and the image left for the text engine.
struct CodeReading {
    // The decoded payloads in reading order (rows from the top, each from the left), line breaks
    // as line feeds, without other control characters, each at most kMaxPayloadLength long.
    QStringList payloads;
    // The image with the area of every code found, decoded or not, painted in the colour around
    // it: the text engine makes strings of Thai or Hangul letters of a code's modules.
    QImage imageWithoutCodes;
};

// Above what the largest QR code holds (7089 digits): a payload is bounded as captured text is.
constexpr qsizetype kMaxPayloadLength = 8192;

// Reads the codes of the image; logs "🔳 Found N codes" and each payload (as private text) when
// there are any, and the number of codes that did not decode.
CodeReading readCodes(CodeReader &reader, const QImage &image);

// What a reading delivers: the payloads one per line, then, after an empty line, the text read
// outside the codes, if any.
QString textWithCodes(const QStringList &payloads, const QString &text);

}  // namespace inklift
