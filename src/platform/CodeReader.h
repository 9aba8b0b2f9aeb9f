#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

namespace inklift {

// A machine-readable code found in an image.
struct FoundCode {
    QString payload;  // as the code holds it; empty when the code could not be decoded
    QRectF box;       // in image pixels, top-left origin
    bool decoded = false;
};

// Finds and decodes QR codes, Micro QR codes, Data Matrix, Aztec and PDF417 symbols and the common
// linear barcodes, dark on light or light on dark, upright or turned. Synchronous, any thread.
class CodeReader {
public:
    virtual ~CodeReader() = default;
    // At most kMaxCodes codes, in no particular order; a code that is found but does not decode
    // (damaged beyond its error correction) comes back undecoded, with its box.
    virtual QList<FoundCode> readCodes(const QImage &image) = 0;
    static constexpr int kMaxCodes = 32;
};

}  // namespace inklift
