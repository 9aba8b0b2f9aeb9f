#include "platform/zxing/ZxingCodeReader.h"

// Results give their text as UTF-8.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QLineF>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace inklift {
namespace {

// Below this side a code's modules may be too thin to tell apart; twice the size costs little.
constexpr int kSmallImageSide = 1200;

// The library's Data Matrix and Aztec detectors search outwards from the middle of the image, and
// miss a symbol that lies off it among other things: these are looked for again in tiles of half
// the image's size, a quarter apart.
constexpr auto kCentredFormats = ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::Aztec;
constexpr int kTileSteps = 3;

QList<FoundCode> read(const QImage &gray, ZXing::BarcodeFormats formats) {
    const auto hints = ZXing::DecodeHints()
                           .setFormats(formats)
                           .setTryHarder(true)
                           .setTryRotate(true)
                           .setReturnErrors(true)
                           .setMaxNumberOfSymbols(CodeReader::kMaxCodes);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    QList<FoundCode> found;
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (result.format() == ZXing::BarcodeFormat::None)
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
        code.decoded = result.isValid();
        if (code.decoded)
            code.payload = QString::fromStdString(result.text());
        code.box = QRectF(QPointF(left, top), QPointF(right + 1, bottom + 1));
        found.append(code);
    }
    return found;
}

// The QR codes that the library finds no code in (damaged beyond their error correction): three
// finder patterns, the squares of a dark ring, a light ring and a dark core whose runs measure
// 1:1:3:1:1 across and down, of one module size, at the corners of a square.
struct FinderPattern {
    QPointF centre;
    double module = 0;
};

bool finderRatios(const int runs[5], double &module) {
    const int total = runs[0] + runs[1] + runs[2] + runs[3] + runs[4];
    if (total < 7)
        return false;
    module = total / 7.0;
    const double tolerance = module * 0.6;
    return std::abs(runs[0] - module) < tolerance && std::abs(runs[1] - module) < tolerance &&
           std::abs(runs[2] - 3 * module) < 3 * tolerance && std::abs(runs[3] - module) < tolerance &&
           std::abs(runs[4] - module) < tolerance;
}

// The runs of dark, light, dark, light, dark through (x, y) down the column, centred on the core.
bool confirmedDown(const QImage &dark, int x, int y, double module) {
    const auto isDark = [&](int row) { return dark.constScanLine(row)[x] != 0; };
    if (!isDark(y))
        return false;
    int runs[5] = {0, 0, 0, 0, 0};
    int row = y;
    for (int run = 2, want = 1; run >= 0; --run, want ^= 1)
        for (; row >= 0 && isDark(row) == bool(want); --row)
            ++runs[run];
    row = y + 1;
    for (int run = 2, want = 1; run <= 4; ++run, want ^= 1) {
        if (run == 2) {
            for (; row < dark.height() && isDark(row); ++row)
                ++runs[2];
            continue;
        }
        for (; row < dark.height() && isDark(row) == bool(want); ++row)
            ++runs[run];
    }
    double down = 0;
    return finderRatios(runs, down) && std::abs(down - module) < module * 0.5;
}

QList<FinderPattern> finderPatterns(const QImage &dark) {
    QList<FinderPattern> found;
    for (int y = 0; y < dark.height(); ++y) {
        const uchar *line = dark.constScanLine(y);
        int runs[5] = {0, 0, 0, 0, 0};
        int count = 0;
        bool current = false;
        for (int x = 0; x <= dark.width(); ++x) {
            const bool pixel = x < dark.width() && line[x] != 0;
            if (x < dark.width() && pixel == current) {
                ++runs[4];
                continue;
            }
            // A run ended at x - 1.
            if (current && count >= 5) {
                double module = 0;
                const int centre = x - runs[4] - runs[3] - runs[2] / 2 - 1;
                if (finderRatios(runs, module) && confirmedDown(dark, centre, y, module)) {
                    const QPointF point(centre + 0.5, y + 0.5);
                    const bool known = std::any_of(found.begin(), found.end(), [&](const FinderPattern &f) {
                        return QLineF(f.centre, point).length() < 3 * f.module;
                    });
                    if (!known)
                        found.append({point, module});
                }
            }
            std::rotate(runs, runs + 1, runs + 5);
            runs[4] = 1;
            count = std::min(count + 1, 5);
            current = pixel;
        }
    }
    return found;
}

QList<FoundCode> undecodedQrCodes(const QImage &gray) {
    QImage dark(gray.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *in = gray.constScanLine(y);
        uchar *out = dark.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            out[x] = in[x] < 128 ? 1 : 0;
    }
    const QList<FinderPattern> patterns = finderPatterns(dark);
    QList<FoundCode> codes;
    QList<bool> used(patterns.size(), false);
    // Three of one module size, two of them as far from the third across as down.
    for (qsizetype corner = 0; corner < patterns.size(); ++corner) {
        const FinderPattern &c = patterns[corner];
        for (qsizetype a = 0; a < patterns.size(); ++a) {
            for (qsizetype b = 0; b < patterns.size(); ++b) {
                if (used[corner] || used[a] || used[b] || a == corner || b == corner || a == b)
                    continue;
                const FinderPattern &pa = patterns[a];
                const FinderPattern &pb = patterns[b];
                const auto sameModule = [&](const FinderPattern &f) { return std::abs(f.module - c.module) < c.module * 0.4; };
                if (!sameModule(pa) || !sameModule(pb))
                    continue;
                const QPointF toA = pa.centre - c.centre, toB = pb.centre - c.centre;
                const double la = std::hypot(toA.x(), toA.y()), lb = std::hypot(toB.x(), toB.y());
                const double cosine = (toA.x() * toB.x() + toA.y() * toB.y()) / (la * lb);
                if (la < 10 * c.module || std::abs(la - lb) > 0.15 * la || std::abs(cosine) > 0.15)
                    continue;
                used[corner] = used[a] = used[b] = true;
                const QPointF fourth = pa.centre + toB;
                const QPolygonF corners({c.centre, pa.centre, pb.centre, fourth});
                const QRectF box = corners.boundingRect();
                const double reach = 4 * c.module;
                FoundCode code;
                code.box = box.adjusted(-reach, -reach, reach, reach).intersected(QRectF(gray.rect()));
                codes.append(code);
            }
        }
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
    QList<FoundCode> codes = readLightAndDark(gray, ZXing::BarcodeFormat::Any);
    const QSize tile = gray.size() / 2;
    if (tile.width() >= 16 && tile.height() >= 16) {
        for (int row = 0; row < kTileSteps; ++row) {
            for (int column = 0; column < kTileSteps; ++column) {
                const QPoint origin(column * tile.width() / 2, row * tile.height() / 2);
                for (const FoundCode &code : scaled(readLightAndDark(gray.copy(QRect(origin, tile)), kCentredFormats),
                                                    1.0, origin)) {
                    if (codes.size() < kMaxCodes && !overlapsAny(codes, code.box))
                        codes.append(code);
                }
            }
        }
    }
    if (codes.isEmpty())
        codes = undecodedQrCodes(gray);
    return codes;
}

}  // namespace inklift
