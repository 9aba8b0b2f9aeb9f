#include "platform/zxing/ZxingCodeReader.h"

// Results give their text as UTF-8.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>


#include <algorithm>
#include <unordered_map>
#include <vector>

namespace inklift {
namespace {

// Below this side a code's modules may be too thin to tell apart; twice the size costs little.
constexpr int kSmallImageSide = 1200;

// The formats read again on a matrix code's shape on its own: those whose detectors look for a
// symbol from the middle of the image out, and Micro QR codes, which an image larger than a code is
// not searched for as a whole.
constexpr auto kShapeFormats =
    ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::Aztec | ZXing::BarcodeFormat::MicroQRCode;

// The Micro QR detector of zxing-cpp 1.4 fails an assertion, which ends the program, when it fits a
// symbol's corners to the ring of some letter shapes it takes for a finder pattern, as in prose at
// scale 2, on crops of a few hundred pixels as on whole pages. So only an image that can hold little
// more than a code is searched whole for Micro QR codes (one drawn a pixel a module is too small to
// be a matrix code's shape); in any other image they are read on the shapes of matrix codes alone.
constexpr int kWholeImageMicroQrSide = 100;

ZXing::BarcodeFormats wholeImageFormats(const QImage &gray, ZXing::BarcodeFormats formats) {
    if (std::max(gray.width(), gray.height()) <= kWholeImageMicroQrSide)
        return formats;
    ZXing::BarcodeFormats withoutMicroQr;
    for (const ZXing::BarcodeFormat format : formats) {
        if (format != ZXing::BarcodeFormat::MicroQRCode)
            withoutMicroQr |= format;
    }
    return withoutMicroQr;
}

QList<FoundCode> read(const QImage &gray, ZXing::BarcodeFormats formats) {
    const auto hints = ZXing::DecodeHints()
                           .setFormats(formats)
                           .setTryHarder(true)
                           .setTryRotate(true)
                           .setMaxNumberOfSymbols(CodeReader::kMaxCodes);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    QList<FoundCode> found;
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const ZXing::Position &position = result.position();
        int left = gray.width(), top = gray.height(), right = 0, bottom = 0;
        for (const ZXing::PointI &corner : {position.topLeft(), position.topRight(), position.bottomRight(),
                                            position.bottomLeft()}) {
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
            top = std::min(top, corner.y);
            bottom = std::max(bottom, corner.y);
        }
        FoundCode code;
        code.decoded = true;
        code.payload = QString::fromStdString(result.text());
        code.box = QRectF(QPointF(left, top), QPointF(right + 1, bottom + 1));
        found.append(code);
    }
    return found;
}

// The matrix codes that the library finds no code in (damaged beyond their error correction):
// the dark modules of a QR code, Micro QR code, Data Matrix or Aztec symbol touch each other into
// one about square shape, about half of its box, that encloses several light holes, in a quiet zone
// of light all around; a glyph encloses two at most, a word is wide, a rule or a grid of cells is
// thin, and strokes that enclose letters lie among other ink.
constexpr int kMinCodeSide = 15;
constexpr double kMaxCodeAspect = 1.35;
// Rectangular Data Matrix symbols are up to four times as wide as high: such shapes are read again
// on their own, but only square ones count as a code when that decodes nothing.
constexpr double kMaxSymbolAspect = 4.0;
constexpr double kMinCodeFill = 0.3, kMaxCodeFill = 0.75;
constexpr int kMinCodeHoles = 4;
constexpr double kQuietZoneShare = 0.08;  // of the code's side
constexpr double kQuietZoneLight = 0.98;

// Union-find labels of the pixels where `inside` holds; `eight` joins diagonal neighbours too.
struct Labels {
    std::vector<int> parent;
    int find(int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(int a, int b) { parent[find(a)] = find(b); }
};

template <typename Inside>
Labels labelled(int width, int height, Inside inside, bool eight) {
    Labels labels{std::vector<int>(static_cast<size_t>(width) * height)};
    for (int i = 0; i < width * height; ++i)
        labels.parent[i] = i;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!inside(x, y))
                continue;
            const int i = y * width + x;
            if (x > 0 && inside(x - 1, y))
                labels.join(i, i - 1);
            if (y > 0 && inside(x, y - 1))
                labels.join(i, i - width);
            if (eight && y > 0 && x > 0 && inside(x - 1, y - 1))
                labels.join(i, i - width - 1);
            if (eight && y > 0 && x + 1 < width && inside(x + 1, y - 1))
                labels.join(i, i - width + 1);
        }
    }
    return labels;
}

// The light holes that lie wholly inside the box, not touching its edge.
int enclosedHoles(const QImage &dark, const QRect &box) {
    const auto light = [&](int x, int y) { return dark.constScanLine(box.top() + y)[box.left() + x] == 0; };
    Labels labels = labelled(box.width(), box.height(), light, false);
    std::vector<char> open(static_cast<size_t>(box.width()) * box.height(), 0);
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            if (light(x, y) && (x == 0 || y == 0 || x == box.width() - 1 || y == box.height() - 1))
                open[labels.find(y * box.width() + x)] = 1;
        }
    }
    int holes = 0;
    for (int i = 0; i < box.width() * box.height(); ++i)
        holes += light(i % box.width(), i / box.width()) && labels.find(i) == i && !open[i];
    return holes;
}

// Whether the ring around the box is light nearly everywhere, and inside the image.
bool hasQuietZone(const QImage &dark, const QRect &box) {
    const int margin = std::max(2, static_cast<int>(std::max(box.width(), box.height()) * kQuietZoneShare));
    const QRect outer = box.adjusted(-margin, -margin, margin, margin);
    if (!dark.rect().contains(outer))
        return false;
    int light = 0, all = 0;
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        const uchar *line = dark.constScanLine(y);
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (box.contains(x, y))
                continue;
            ++all;
            light += line[x] == 0;
        }
    }
    return light >= kQuietZoneLight * all;
}

QList<FoundCode> codeLikeShapes(const QImage &dark) {
    const auto isDark = [&](int x, int y) { return dark.constScanLine(y)[x] != 0; };
    Labels labels = labelled(dark.width(), dark.height(), isDark, true);
    struct Shape {
        QRect box;
        int pixels = 0;
    };
    std::unordered_map<int, Shape> shapes;
    for (int y = 0; y < dark.height(); ++y) {
        for (int x = 0; x < dark.width(); ++x) {
            if (!isDark(x, y))
                continue;
            Shape &shape = shapes[labels.find(y * dark.width() + x)];
            shape.box = shape.box.isNull() ? QRect(x, y, 1, 1) : shape.box.united(QRect(x, y, 1, 1));
            ++shape.pixels;
        }
    }
    QList<FoundCode> codes;
    for (const auto &[label, shape] : shapes) {
        const QRect &box = shape.box;
        const double fill = double(shape.pixels) / (double(box.width()) * box.height());
        if (std::min(box.width(), box.height()) < kMinCodeSide ||
            std::max(box.width(), box.height()) > kMaxSymbolAspect * std::min(box.width(), box.height()) ||
            fill < kMinCodeFill || fill > kMaxCodeFill || codes.size() >= CodeReader::kMaxCodes)
            continue;
        if (hasQuietZone(dark, box) && enclosedHoles(dark, box) >= kMinCodeHoles) {
            FoundCode code;
            code.box = box;
            codes.append(code);
        }
    }
    return codes;
}

// The shapes of matrix codes, dark modules on light and, for codes drawn light on dark, light ones
// on dark.
QList<FoundCode> codeShapes(const QImage &gray) {
    QList<FoundCode> codes;
    for (const bool lightModules : {false, true}) {
        QImage dark(gray.size(), QImage::Format_Grayscale8);
        for (int y = 0; y < gray.height(); ++y) {
            const uchar *in = gray.constScanLine(y);
            uchar *out = dark.scanLine(y);
            for (int x = 0; x < gray.width(); ++x)
                out[x] = (in[x] < 128) != lightModules ? 1 : 0;
        }
        codes.append(codeLikeShapes(dark));
    }
    return codes;
}

QList<FoundCode> scaled(QList<FoundCode> codes, double factor, QPointF offset = {}) {
    for (FoundCode &code : codes)
        code.box = QRectF(code.box.topLeft() * factor + offset, code.box.size() * factor);
    return codes;
}

// As it is, or else inverted; then, when the image is small and neither found a code, the same at
// twice the size.
QList<FoundCode> readLightAndDark(QImage gray, ZXing::BarcodeFormats formats) {
    QList<FoundCode> codes = read(gray, formats);
    if (codes.isEmpty()) {
        gray.invertPixels();
        codes = read(gray, formats);
        gray.invertPixels();
    }
    if (codes.isEmpty() && std::max(gray.width(), gray.height()) <= kSmallImageSide) {
        QImage doubled = gray.scaled(gray.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        codes = read(doubled, formats);
        if (codes.isEmpty()) {
            doubled.invertPixels();
            codes = read(doubled, formats);
        }
        codes = scaled(std::move(codes), 0.5);
    }
    return codes;
}

bool overlapsAny(const QList<FoundCode> &codes, const QRectF &box) {
    return std::any_of(codes.begin(), codes.end(), [&box](const FoundCode &code) { return code.box.intersects(box); });
}

}  // namespace

QList<FoundCode> ZxingCodeReader::readCodes(const QImage &image) {
    if (image.isNull())
        return {};
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QList<FoundCode> codes = readLightAndDark(gray, wholeImageFormats(gray, ZXing::BarcodeFormat::Any));
    const auto add = [&codes](const FoundCode &code) {
        if (codes.size() < kMaxCodes && !overlapsAny(codes, code.box))
            codes.append(code);
    };
    // A matrix code's shape that the whole image did not give a code for is read again on its own,
    // with its quiet zone: the library's Data Matrix and Aztec detectors search outwards from the
    // middle of the image, and miss a symbol off it among other things; and the Micro QR codes of an
    // image larger than a code are read only there.
    for (const FoundCode &shape : codeShapes(gray)) {
        if (overlapsAny(codes, shape.box))
            continue;
        const int margin = std::max(4, static_cast<int>(shape.box.width() / 4));
        const QRect around = shape.box.toRect().adjusted(-margin, -margin, margin, margin).intersected(gray.rect());
        const QList<FoundCode> inside = scaled(readLightAndDark(gray.copy(around), kShapeFormats), 1.0, around.topLeft());
        const QRectF &box = shape.box;
        if (inside.isEmpty() && std::max(box.width(), box.height()) <= kMaxCodeAspect * std::min(box.width(), box.height()))
            add(shape);
        for (const FoundCode &code : inside)
            add(code);
    }
    return codes;
}

}  // namespace inklift
