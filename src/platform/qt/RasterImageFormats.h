#pragma once

#include <QByteArray>
#include <QList>

namespace inklift {

// The image formats Inklift decodes: raster formats whose decoders turn the bytes they are given
// into pixels and nothing else. Every other format an installed Qt plugin offers is refused,
// vector and document formats above all: Qt's SVG renderer opens the files an SVG names (waiting
// forever on a named pipe, reading other private images), and plugins of other formats run
// programs on the data.

// Those of Qt's readable formats ("png", "jpeg", ...) that are raster formats.
QList<QByteArray> rasterImageFormats();
// Their MIME types ("image/png", ...).
QList<QByteArray> rasterImageMimeTypes();
// Whether the format that Qt detected in encoded bytes ("png", "svg", ...) is one of them.
bool isRasterImageFormat(const QByteArray &format);

}  // namespace inklift
