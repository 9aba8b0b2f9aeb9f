#include "platform/qt/RasterImageFormats.h"

#include <QImageReader>

#include <algorithm>
#include <iterator>

namespace inklift {
namespace {

// Qt's own raster formats and the raster formats of the common image plugins (qt6-image-formats,
// the KDE image formats); a plugin's format outside this list is never decoded.
constexpr const char *kRasterFormats[] = {
    "png", "jpeg", "jpg", "gif", "bmp", "pbm", "pgm", "ppm", "xbm", "xpm", "ico", "cur",
    "tif", "tiff", "webp", "tga", "wbmp", "avif", "heic", "heif", "jxl", "qoi",
};

}  // namespace

bool isRasterImageFormat(const QByteArray &format) {
    const QByteArray lower = format.toLower();
    return std::any_of(std::begin(kRasterFormats), std::end(kRasterFormats),
                       [&lower](const char *raster) { return lower == raster; });
}

QList<QByteArray> rasterImageFormats() {
    QList<QByteArray> formats = QImageReader::supportedImageFormats();
    formats.removeIf([](const QByteArray &format) { return !isRasterImageFormat(format); });
    return formats;
}

QList<QByteArray> rasterImageMimeTypes() {
    QList<QByteArray> mimeTypes = QImageReader::supportedMimeTypes();
    mimeTypes.removeIf([](const QByteArray &mimeType) {
        const QList<QByteArray> formats = QImageReader::imageFormatsForMimeType(mimeType);
        return formats.isEmpty() || !std::all_of(formats.begin(), formats.end(), isRasterImageFormat);
    });
    return mimeTypes;
}

}  // namespace inklift
