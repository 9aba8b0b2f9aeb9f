#include "platform/tesseract/ScreenImagePreparation.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

namespace inklift {

namespace {

// Line height (ink rows of one text line, ascenders to descenders) that the recognizer reads best.
constexpr double kBestLineHeight = 36.0;
// Upscaling further than this blurs the glyphs more than it helps.
constexpr double kMaxUpscale = 2.0;
// Grey levels this close to the edge's own count as the same background.
constexpr int kEdgeTolerance = 6;
// Below this share of the edge in one colour, the image has no one background.
constexpr double kUniformEdgeShare = 0.6;
// Text covers far less of an image than this; more "ink" means the background guess is wrong.
constexpr double kMaxInkShare = 0.4;
// A page that is not cut up is scaled up when it is at most this large (in pixels a side).
constexpr int kSmallPageSide = 1200;
// The weakest contrast to the background that still counts as ink.
constexpr int kMinInkContrast = 24;
// Rules and outline strokes are at most this thick, in pixels.
constexpr int kMaxRuleThickness = 3;
// An outline is looked for this far from each edge, as a fraction of the image.
constexpr double kOutlineSearchDepth = 0.4;
// A row or column belongs to a rule when one run of ink covers this fraction of it.
constexpr double kRuleCoverage = 0.5;
// A band this much taller than the typical line holds several lines that touch.
constexpr double kBlockHeightFactor = 1.8;
// A gap this many line heights wide separates parts of a line that can be read on their own.
constexpr int kPartGapFactor = 2;

struct InkMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;
    bool at(int x, int y) const { return bits[static_cast<size_t>(y) * width + x] != 0; }
};

struct Band {
    int top = 0;
    int bottom = 0;  // inclusive
    int height() const { return bottom - top + 1; }
};

QImage opaqueGray(const QImage &image) {
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    QImage flattened(image.size(), QImage::Format_RGB32);
    flattened.fill(Qt::white);
    QPainter painter(&flattened);
    painter.drawImage(0, 0, image);
    painter.end();
    return flattened.convertToFormat(QImage::Format_Grayscale8);
}

struct EdgeLevel {
    int level = 0;     // the most common grey level on the outermost pixels
    double share = 0;  // the fraction of those pixels that have it (give or take a little)
};

EdgeLevel edgeLevel(const QImage &gray) {
    std::array<int, 256> histogram{};
    const int w = gray.width(), h = gray.height();
    for (int x = 0; x < w; ++x) {
        ++histogram[gray.constScanLine(0)[x]];
        ++histogram[gray.constScanLine(h - 1)[x]];
    }
    for (int y = 0; y < h; ++y) {
        ++histogram[gray.constScanLine(y)[0]];
        ++histogram[gray.constScanLine(y)[w - 1]];
    }
    const int level = static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    int near = 0;
    for (int value = std::max(0, level - kEdgeTolerance); value <= std::min(255, level + kEdgeTolerance); ++value)
        near += histogram[value];
    return {level, near / (2.0 * (w + h))};
}

InkMask inkMask(const QImage &gray, int background) {
    InkMask mask{gray.width(), gray.height(), std::vector<uint8_t>(static_cast<size_t>(gray.width()) * gray.height())};
    int strongest = 0;
    for (int y = 0; y < mask.height; ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < mask.width; ++x)
            strongest = std::max(strongest, std::abs(line[x] - background));
    }
    const int threshold = std::max(kMinInkContrast, strongest / 3);
    for (int y = 0; y < mask.height; ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < mask.width; ++x)
            mask.bits[static_cast<size_t>(y) * mask.width + x] = std::abs(line[x] - background) >= threshold;
    }
    return mask;
}

int longestRowRun(const InkMask &mask, int y) {
    int best = 0, run = 0;
    for (int x = 0; x < mask.width; ++x) {
        run = mask.at(x, y) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

int longestColumnRun(const InkMask &mask, int x, int top, int bottom) {
    int best = 0, run = 0;
    for (int y = top; y <= bottom; ++y) {
        run = mask.at(x, y) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// Walking from one edge inward, the first group of rule lines within the search depth; returns the
// index just past that group (the first index of what it encloses).
std::optional<int> innerEdgeOfRule(const std::vector<bool> &isRule, bool fromEnd) {
    const int count = static_cast<int>(isRule.size());
    const int depth = static_cast<int>(count * kOutlineSearchDepth);
    const int step = fromEnd ? -1 : 1;
    int i = fromEnd ? count - 1 : 0;
    for (int walked = 0; walked < depth && !isRule[i]; ++walked)
        i += step;
    if (!isRule[i])
        return std::nullopt;
    int thickness = 0;
    while (i >= 0 && i < count && isRule[i]) {
        i += step;
        ++thickness;
    }
    if (thickness > kMaxRuleThickness)
        return std::nullopt;
    return i;
}

// The inside of an outline drawn around the text (a button, a text field, a frame), if there is one.
std::optional<QRect> outlineInterior(const InkMask &mask) {
    if (mask.width < 16 || mask.height < 12)
        return std::nullopt;
    std::vector<bool> ruleRows(mask.height);
    for (int y = 0; y < mask.height; ++y)
        ruleRows[y] = longestRowRun(mask, y) >= mask.width * kRuleCoverage;
    const auto top = innerEdgeOfRule(ruleRows, false);
    const auto bottom = innerEdgeOfRule(ruleRows, true);
    if (!top || !bottom || *bottom - *top < 4)
        return std::nullopt;
    // The sides run between the top and bottom strokes, less the rounded corners.
    std::vector<bool> ruleColumns(mask.width);
    for (int x = 0; x < mask.width; ++x)
        ruleColumns[x] = longestColumnRun(mask, x, *top, *bottom) >= (*bottom - *top) * kRuleCoverage;
    const auto left = innerEdgeOfRule(ruleColumns, false);
    const auto right = innerEdgeOfRule(ruleColumns, true);
    if (!left || !right)
        return std::nullopt;
    const QRect interior(QPoint(*left, *top), QPoint(*right, *bottom));
    if (interior.width() < 8 || interior.height() < 6)
        return std::nullopt;
    return interior;
}

// Paints the background over ink that touches the image's corners regions from the edge: what is
// left of rounded outline corners once the straight strokes are cut away.
void clearCornerRemnants(QImage &gray, int background) {
    const InkMask mask = inkMask(gray, background);
    const int w = mask.width, h = mask.height;
    const int reachX = std::max(2, w / 4), reachY = std::max(2, h / 3);
    std::vector<uint8_t> seen(mask.bits.size());
    std::vector<QPoint> stack;
    const auto push = [&](int x, int y) {
        const size_t index = static_cast<size_t>(y) * w + x;
        if (mask.bits[index] && !seen[index]) {
            seen[index] = 1;
            stack.emplace_back(x, y);
        }
    };
    for (int x = 0; x < w; ++x) {
        if (x < reachX || x >= w - reachX) {
            push(x, 0);
            push(x, h - 1);
        }
    }
    for (int y = 0; y < h; ++y) {
        if (y < reachY || y >= h - reachY) {
            push(0, y);
            push(w - 1, y);
        }
    }
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        gray.scanLine(p.y())[p.x()] = static_cast<uchar>(background);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = p.x() + dx, y = p.y() + dy;
                if (x >= 0 && y >= 0 && x < w && y < h)
                    push(x, y);
            }
        }
    }
}

// Paints the background over thin horizontal rules (separators, underlines, strokes of an outline
// the capture cut through): they would be read as dashes or merge lines.
void clearHorizontalRules(QImage &gray, const InkMask &mask, int background) {
    if (mask.width < 30)
        return;
    int y = 0;
    while (y < mask.height) {
        if (longestRowRun(mask, y) < mask.width * kRuleCoverage) {
            ++y;
            continue;
        }
        int end = y;
        while (end < mask.height && longestRowRun(mask, end) >= mask.width * kRuleCoverage)
            ++end;
        if (end - y <= kMaxRuleThickness) {
            for (int row = y; row < end; ++row)
                std::fill_n(gray.scanLine(row), gray.width(), static_cast<uchar>(background));
        }
        y = end;
    }
}

// Whether the ink is lighter than the background on average.
bool isLightOnDark(const QImage &gray, const InkMask &mask, int background) {
    long long sum = 0, count = 0;
    for (int y = 0; y < mask.height; ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < mask.width; ++x) {
            if (mask.at(x, y)) {
                sum += line[x];
                ++count;
            }
        }
    }
    return count > 0 ? sum > count * background : background < 128;
}

// Runs of rows with ink between columns `left` and `right` (inclusive), from row `top` to `bottom`.
QList<Band> inkBands(const InkMask &mask, int left, int right, int top, int bottom) {
    QList<Band> bands;
    bool inBand = false;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t *row = mask.bits.data() + static_cast<size_t>(y) * mask.width;
        const bool hasInk = std::any_of(row + left, row + right + 1, [](uint8_t bit) { return bit != 0; });
        if (hasInk && !inBand)
            bands.append({y, y});
        if (hasInk)
            bands.last().bottom = y;
        inBand = hasInk;
    }
    return bands;
}

int medianHeight(const QList<Band> &bands) {
    std::vector<int> heights;
    for (const Band &band : bands)
        heights.push_back(band.height());
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

// Joins bands far lower than a text line (the dots of i and j, accents, a lone underscore) to the
// line next to them when they stand close to it.
void joinFragments(QList<Band> &bands) {
    bool joined = true;
    while (joined && bands.size() > 1) {
        joined = false;
        const int typical = medianHeight(bands);
        const int closeGap = std::max(2, typical * 2 / 5);
        for (qsizetype i = 0; i < bands.size(); ++i) {
            if (bands[i].height() * 20 >= typical * 9)
                continue;
            const int gapAbove = i > 0 ? bands[i].top - bands[i - 1].bottom - 1 : INT_MAX;
            const int gapBelow = i + 1 < bands.size() ? bands[i + 1].top - bands[i].bottom - 1 : INT_MAX;
            if (std::min(gapAbove, gapBelow) > closeGap)
                continue;
            const qsizetype partner = gapAbove <= gapBelow ? i - 1 : i + 1;
            bands[partner].top = std::min(bands[partner].top, bands[i].top);
            bands[partner].bottom = std::max(bands[partner].bottom, bands[i].bottom);
            bands.removeAt(i);
            joined = true;
            break;
        }
    }
}

// The column ranges with ink of a band between `left` and `right`, split where the gap between
// two is at least `minimumGap` wide.
QList<std::pair<int, int>> inkParts(const InkMask &mask, const Band &band, int left, int right, int minimumGap) {
    QList<std::pair<int, int>> parts;
    int first = -1, last = -1;
    for (int x = left; x <= right; ++x) {
        bool hasInk = false;
        for (int y = band.top; y <= band.bottom && !hasInk; ++y)
            hasInk = mask.at(x, y);
        if (!hasInk)
            continue;
        if (first >= 0 && x - last - 1 >= minimumGap) {
            parts.append({first, last});
            first = -1;
        }
        if (first < 0)
            first = x;
        last = x;
    }
    if (first >= 0)
        parts.append({first, last});
    return parts;
}

PreparedPiece makePiece(const QImage &gray, const QRect &source, double scale, PieceLayout layout, int background,
                        QPoint offset) {
    QImage part = gray.copy(source);
    const QSize scaledSize(std::max(1, qRound(source.width() * scale)), std::max(1, qRound(source.height() * scale)));
    if (scaledSize != part.size())
        part = part.scaled(scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_Grayscale8);
    const int margin = std::clamp(scaledSize.height() / 2, 8, 24);
    QImage piece(scaledSize + QSize(2 * margin, 2 * margin), QImage::Format_Grayscale8);
    piece.fill(background);
    for (int y = 0; y < part.height(); ++y)
        std::copy_n(part.constScanLine(y), part.width(), piece.scanLine(y + margin) + margin);
    PreparedPiece prepared;
    prepared.image = piece;
    prepared.layout = layout;
    prepared.origin = QPointF(offset.x() + source.x() - margin / scale, offset.y() + source.y() - margin / scale);
    prepared.scale = scale;
    return prepared;
}

}  // namespace

QRectF PreparedPiece::toOriginal(const QRectF &pieceRect) const {
    return QRectF(origin + pieceRect.topLeft() / scale, pieceRect.size() / scale);
}

QList<PreparedPiece> prepareScreenImage(const QImage &image) {
    if (image.isNull() || image.width() < 2 || image.height() < 2)
        return {};
    QImage gray = opaqueGray(image);
    QPoint offset(0, 0);
    const EdgeLevel edge = edgeLevel(gray);
    const auto wholePage = [&] {
        const double scale = std::max(image.width(), image.height()) <= kSmallPageSide ? kMaxUpscale : 1.0;
        return QList<PreparedPiece>{makePiece(gray, gray.rect(), scale, PieceLayout::Page, edge.level, offset)};
    };
    if (edge.share < kUniformEdgeShare)
        return wholePage();
    int background = edge.level;
    InkMask mask = inkMask(gray, background);
    if (std::count(mask.bits.begin(), mask.bits.end(), 1) > kMaxInkShare * mask.bits.size())
        return wholePage();
    if (const auto interior = outlineInterior(mask)) {
        gray = gray.copy(*interior);
        offset = interior->topLeft();
        background = edgeLevel(gray).level;
        clearCornerRemnants(gray, background);
        mask = inkMask(gray, background);
    } else {
        clearHorizontalRules(gray, mask, background);
        mask = inkMask(gray, background);
    }
    if (isLightOnDark(gray, mask, background)) {
        gray.invertPixels();
        background = 255 - background;
    }

    QList<Band> bands = inkBands(mask, 0, mask.width - 1, 0, mask.height - 1);
    if (bands.isEmpty())
        return {};
    joinFragments(bands);
    const int typical = medianHeight(bands);
    const double scale = std::clamp(kBestLineHeight / typical, 1.0, kMaxUpscale);

    QList<PreparedPiece> pieces;
    int line = 0;
    const auto addLine = [&](const Band &band, int left, int right) {
        for (const auto &[first, last] : inkParts(mask, band, left, right, kPartGapFactor * band.height())) {
            const QRect source(QPoint(first, band.top), QPoint(last, band.bottom));
            pieces.append(makePiece(gray, source, scale, PieceLayout::Line, background, offset));
            pieces.last().line = line;
        }
        ++line;
    };
    const auto isLine = [&](const Band &band) { return band.height() <= typical * kBlockHeightFactor; };
    for (const Band &band : bands) {
        if (bands.size() == 1 || isLine(band)) {
            addLine(band, 0, mask.width - 1);
            continue;
        }
        // Side-by-side columns whose lines do not line up, or lines that touch: the lines of each
        // column, and what still does not come apart as a block the engine splits itself.
        for (const auto &[left, right] : inkParts(mask, band, 0, mask.width - 1, kPartGapFactor * typical)) {
            QList<Band> columnBands = inkBands(mask, left, right, band.top, band.bottom);
            joinFragments(columnBands);
            for (const Band &columnBand : columnBands) {
                if (isLine(columnBand)) {
                    addLine(columnBand, left, right);
                    continue;
                }
                const QRect source(QPoint(left, columnBand.top), QPoint(right, columnBand.bottom));
                pieces.append(makePiece(gray, source, scale, PieceLayout::Block, background, offset));
                pieces.last().line = line++;
            }
        }
    }
    return pieces;
}

}  // namespace inklift
