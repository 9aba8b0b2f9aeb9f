#pragma once

#include <QByteArray>
#include <QSize>

namespace inklift {

// True when encoded image data is cut off or damaged in a way its decoder would paper over: the
// decoders of JPEG, GIF, BMP and XBM return a partly filled image for data that ends early, and
// libpng reports a damaged PNG on standard error before the decoder refuses it. Checks the
// structure only (chunks and their checksums, markers, blocks, the pixel array's extent); data of
// other formats passes, as their decoders refuse incomplete data themselves.
bool isTruncatedOrDamagedImage(const QByteArray &bytes);

// The logical screen of a GIF, which its decoder allocates whole whatever size the frames have
// (and which the decoder does not report); empty for other data.
QSize gifScreenSize(const QByteArray &bytes);

}  // namespace inklift
