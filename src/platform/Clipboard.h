#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace inklift {

// An image as the clipboard offers it: the encoded bytes and their MIME type ("image/png").
struct EncodedImage {
    QByteArray bytes;
    QString mimeType;
};

// The desktop's general clipboard.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces whatever the clipboard held by the plain text.
    virtual void setText(const QString &text) = 0;
    // The clipboard's image in the first offered raster image type that Qt can decode (never an
    // SVG, see RasterImageFormats.h), still encoded, or nothing when it offers none. Decoding is
    // left to the caller, which bounds its cost.
    virtual std::optional<EncodedImage> encodedImage() = 0;
};

}  // namespace inklift
