#pragma once

#include "platform/CodeReader.h"

namespace inklift {

// zxing-cpp, on the image's grey levels: as it is, then inverted when that finds nothing (the
// library reads dark modules on light only), then at twice the size when the image is small
// (a screen at scale 1 draws a module of a small code one or two pixels wide). A shape with the
// make of a matrix code that does not decode comes back undecoded. An image larger than a code is
// searched for Micro QR codes only on such shapes.
class ZxingCodeReader final : public CodeReader {
public:
    QList<FoundCode> readCodes(const QImage &image) override;
};

}  // namespace inklift
