#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <variant>

namespace inklift {

// An image as the clipboard offers it: the encoded bytes and their MIME type ("image/png").
struct EncodedImage {
    QByteArray bytes;
    QString mimeType;
};

// The desktop's general clipboard.
class Clipboard {
public:
    // The clipboard's image, or why there is none, for the person who asked ("The clipboard holds
    // no image.", "The program that holds the clipboard did not answer.").
    using ImageRead = std::variant<EncodedImage, QString>;

    virtual ~Clipboard() = default;
    // Replaces whatever the clipboard held by the plain text.
    virtual void setText(const QString &text) = 0;
    // Asks for the clipboard's image in the first offered raster image type that Qt can decode
    // (never an SVG, see RasterImageFormats.h), still encoded (decoding is left to the caller,
    // which bounds its cost), and returns at once; `done` is called later on this thread. The
    // bytes and the time the program holding the clipboard may take are bounded.
    virtual void readImage(std::function<void(ImageRead)> done) = 0;
    // Grows each time the clipboard's content changes, whichever program changed it.
    virtual quint64 changeCount() const = 0;
};

// A clipboard image larger than this is not taken: an image people capture is far below it.
constexpr qint64 kMaxClipboardImageBytes = 256 * 1024 * 1024;

}  // namespace inklift
