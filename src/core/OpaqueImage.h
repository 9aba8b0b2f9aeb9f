#pragma once

#include <QImage>

namespace inklift {

// The image in colour (Format_RGB32), its transparent parts white, as they show in a viewer.
QImage opaqueColour(const QImage &image);
// The same in grey (Format_Grayscale8). A grey image comes back as it is, without a copy.
QImage opaqueGray(const QImage &image);

}  // namespace inklift
