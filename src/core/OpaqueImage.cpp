/*
 * Turns images into colour or grey without alpha, the grey path flattening through the colour one
 * when there is an alpha channel.
 */
#include "core/OpaqueImage.h"

#include <QPainter>

namespace inklift {

QImage opaqueColour(const QImage &image) {
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flattened(image.size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill must precede drawing.
    flattened.fill(Qt::white);
    QPainter painter(&flattened);
    painter.drawImage(0, 0, image);
    painter.end();
    return flattened;
}

QImage opaqueGray(const QImage &image) {
    return (image.hasAlphaChannel() ? opaqueColour(image) : image).convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace inklift
