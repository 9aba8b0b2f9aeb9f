/*
 * Judges from the bytes alone, without decoding pixels, whether an encoded image is whole.
 * isTruncatedOrDamagedImage picks a check by the leading signature and negates its answer. The
 * PNG, JPEG and GIF checks walk the data with an offset, compare it with the size before they
 * read, and succeed only on reaching the format's end mark; the BMP check computes an extent
 * instead, and the XBM check looks for braces.
 */
#include "ui/ImageCompleteness.h"

#include <QtEndian>

#include <array>

namespace inklift {
namespace {

// The cast matters where char is signed: 0xFF would otherwise compare as -1. The offset must lie
// inside the data, which callers check first.
quint8 byteAt(const QByteArray &bytes, qsizetype offset) { return static_cast<quint8>(bytes[offset]); }

quint32 pngCrc(const char *data, qsizetype size) {
    // The table is built on the first call and shared by later ones. The four bytes of IEND alone
    // give 0xAE426082.
    static const auto table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<quint8>(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Every chunk complete with a matching checksum, up to the end chunk.
bool isCompletePng(const QByteArray &bytes) {
    qsizetype offset = 8;
    // Twelve bytes are the smallest chunk: length, type and checksum of four bytes each, with no
    // data.
    while (bytes.size() - offset >= 12) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + offset);
        if (length > quint32(bytes.size() - offset - 12))
            return false;
        const char *typeAndData = bytes.constData() + offset + 4;
        // The checksum covers the type and the data but not the length field, hence 4 + length.
        if (pngCrc(typeAndData, 4 + length) != qFromBigEndian<quint32>(typeAndData + 4 + length))
            return false;
        if (QByteArrayView(typeAndData, 4) == "IEND")
            return true;
        offset += 12 + length;
    }
    return false;
}

// The markers from the start of image to the end of image marker; entropy-coded data after each
// start of scan runs to the next marker that is not a stuffed byte or a restart.
bool isCompleteJpeg(const QByteArray &bytes) {
    const qsizetype size = bytes.size();
    qsizetype offset = 2;
    for (;;) {
        while (offset < size && byteAt(bytes, offset) != 0xFF)  // stray bytes, as libjpeg skips them
            ++offset;
        while (offset < size && byteAt(bytes, offset) == 0xFF)
            ++offset;
        if (offset >= size)
            return false;
        const quint8 marker = byteAt(bytes, offset++);
        if (marker == 0xD9)
            return true;
        // These markers stand alone; reading a length after them would swallow the bytes that
        // follow.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        if (size - offset < 2)
            return false;
        // The length counts its own two bytes, so less than 2 is invalid and adding it lands just
        // past the segment.
        const quint16 length = qFromBigEndian<quint16>(bytes.constData() + offset);
        if (length < 2 || length > size - offset)
            return false;
        offset += length;
        if (marker != 0xDA)
            continue;
        while (offset + 1 < size) {
            if (byteAt(bytes, offset) == 0xFF) {
                const quint8 next = byteAt(bytes, offset + 1);
                if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
                    break;
                // Together with the increment below, this steps over both bytes of FF 00 or FF D0
                // to FF D7. Any other pair leaves the offset on its FF, where the outer loop
                // resumes.
                ++offset;
            }
            ++offset;
        }
        if (offset + 1 >= size)
            return false;
    }
}

// Skips a run of GIF data sub-blocks, ended by an empty one; false when the data ends first.
bool skipGifSubBlocks(const QByteArray &bytes, qsizetype &offset) {
    for (;;) {
        if (offset >= bytes.size())
            return false;
        const quint8 length = byteAt(bytes, offset++);
        if (length == 0)
            return true;
        // This may jump past the end; the test at the top of the loop catches it.
        offset += length;
    }
}

// Three bytes for each of 2 to 256 entries: 0x80 gives 3 * 2 = 6 bytes, 0xF7 gives 3 * 256 = 768.
// Without the top bit there is no table.
qsizetype gifColourTableSize(quint8 packed) { return (packed & 0x80) ? 3 * (qsizetype(2) << (packed & 0x07)) : 0; }

// Extensions and images, each complete, up to the trailer.
bool isCompleteGif(const QByteArray &bytes) {
    if (bytes.size() < 13)
        return false;
    qsizetype offset = 13 + gifColourTableSize(byteAt(bytes, 10));
    for (;;) {
        if (offset >= bytes.size())
            return false;
        switch (byteAt(bytes, offset++)) {
        case 0x3B:
            return true;
        case 0x21:
            ++offset;  // the extension's label
            if (!skipGifSubBlocks(bytes, offset))
                return false;
            break;
        case 0x2C:
            // Nine bytes of image descriptor, the last of them holding the colour table flags, and
            // the code size byte.
            if (bytes.size() - offset < 10)
                return false;
            offset += 9 + gifColourTableSize(byteAt(bytes, offset + 8));
            ++offset;  // the LZW minimum code size
            if (!skipGifSubBlocks(bytes, offset))
                return false;
            break;
        default:
            return false;
        }
    }
}

// The pixel array, as far as the headers give its extent, lies inside the data.
bool isCompleteBmp(const QByteArray &bytes) {
    if (bytes.size() < 26)
        return false;
    const qint64 pixelOffset = qFromLittleEndian<quint32>(bytes.constData() + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(bytes.constData() + 14);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerPixel = 0;
    quint32 compression = 0;
    qint64 imageSize = 0;
    if (headerSize == 12) {
        width = qFromLittleEndian<quint16>(bytes.constData() + 18);
        height = qFromLittleEndian<quint16>(bytes.constData() + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(bytes.constData() + 24);
    } else {
        if (bytes.size() < 14 + 24)
            return false;
        width = qFromLittleEndian<qint32>(bytes.constData() + 18);
        // Height is negative when rows are stored top down. It is widened first because the lowest
        // 32-bit value has no positive counterpart in 32 bits.
        height = qAbs(qint64(qFromLittleEndian<qint32>(bytes.constData() + 22)));
        bitsPerPixel = qFromLittleEndian<quint16>(bytes.constData() + 28);
        compression = qFromLittleEndian<quint32>(bytes.constData() + 30);
        imageSize = qFromLittleEndian<quint32>(bytes.constData() + 34);
    }
    constexpr quint32 uncompressed = 0;
    constexpr quint32 bitFields = 3;
    // Rows are padded to four bytes: 5 pixels of 24 bits give (120 + 31) / 32 * 4 = 16 bytes.
    const qint64 rowBytes = (qMax<qint64>(width, 0) * bitsPerPixel + 31) / 32 * 4;
    // For other compressions the extent cannot be computed from the dimensions, so the header's
    // image size is used; if that is 0, only the pixel offset is tested.
    const qint64 pixelBytes = compression == uncompressed || compression == bitFields ? rowBytes * height : imageSize;
    return pixelOffset + pixelBytes <= bytes.size();
}

// The C array of an XBM closes.
bool isCompleteXbm(const QByteArray &bytes) {
    const qsizetype open = bytes.indexOf('{');
    return open >= 0 && bytes.indexOf('}', open) > open;
}

bool isGif(const QByteArray &bytes) { return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"); }

}  // namespace

QSize gifScreenSize(const QByteArray &bytes) {
    // The default QSize is -1 by -1, so decodeExtractionImage can expand the reader's size to it
    // without changing a valid one.
    if (!isGif(bytes) || bytes.size() < 10)
        return {};
    return QSize(qFromLittleEndian<quint16>(bytes.constData() + 6), qFromLittleEndian<quint16>(bytes.constData() + 8));
}

bool isTruncatedOrDamagedImage(const QByteArray &bytes) {
    if (bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)))
        return !isCompletePng(bytes);
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return !isCompleteJpeg(bytes);
    if (isGif(bytes))
        return !isCompleteGif(bytes);
    if (bytes.startsWith("BM"))
        return !isCompleteBmp(bytes);
    if (bytes.startsWith("#define"))
        return !isCompleteXbm(bytes);
    return false;
}

}  // namespace inklift
