#include "reading/ScreenImagePreparation.h"

#include "core/OpaqueImage.h"
#include "reading/RecognisedLines.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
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
// The weakest contrast to the background that still counts as ink...
constexpr int kMinInkContrast = 24;
// ...unless the text itself is fainter (a lighter orange on orange, grey on grey: contrast ratios
// down to about 1.3:1): then ink is what lies at least half as far from the background as the
// strongest contrast. Below this, an image holds no text (a gradient, a shadow).
constexpr int kFaintestTextContrast = 10;
// Ink differs from the background by at least this share of the strongest contrast...
constexpr double kInkContrastShare = 1.0 / 3;
// ...and the shapes of outlines and panels are found with their fainter anti-aliased edges, so
// that a rounded corner does not cut an outline in pieces.
constexpr double kShapeContrastShare = 1.0 / 6;
// Rules and outline strokes are at most this thick, in pixels.
constexpr int kMaxRuleThickness = 3;
// An outline is looked for this far from each edge, as a fraction of the image.
constexpr double kOutlineSearchDepth = 0.4;
// A row or column belongs to a rule when one run of ink covers this fraction of it.
constexpr double kRuleCoverage = 0.5;
// The dashes or dots of a broken rule are at most this many pixels apart, at least a third of its
// length is ink, and the rows (or columns) beside it hold at most a quarter of its ink.
constexpr int kMaxDashGap = 8;
constexpr int kDashVariation = 2;
constexpr int kRuleInkShare = 3;
constexpr int kRuleIsolation = 4;
// A vertical rule is at least this many glyphs high.
constexpr int kVerticalRuleGlyphs = 3;
// A text cursor is a stroke at most this wide and at least this high, in pixels.
constexpr int kMaxCaretWidth = 2;
constexpr int kMinCaretHeight = 8;
// A band this much taller than the typical line holds several lines that touch.
constexpr double kBlockHeightFactor = 1.8;
// A band at least this many times as high as most of its glyphs holds lines that touch (the marks
// above and below Vietnamese letters join lines set close together); one line with its accents,
// descenders or Thai vowel marks stays within about 2.3 times.
constexpr double kTouchingLinesGlyphFactor = 3.0;
// A band lower than a text line whose ink covers at most this share of its box is a row of marks.
constexpr double kSparseBandShare = 0.15;
// A gap this many line heights wide separates parts of a line that can be read on their own.
constexpr int kPartGapFactor = 2;
// Bitmap fonts (xterm's default) draw a full stop and the dots of a colon as a plus or a diamond
// of up to this many pixels a side, centred on the baseline: scaled up, the engine takes such a
// dot for a comma, and a colon for a semicolon.
constexpr int kMaxBitmapDotSide = 3;
// A connected shape whose box is at least this much ink is filled (a panel, a bubble, an icon, a
// dot): text glyphs cover far less of their box.
constexpr double kFilledShare = 0.6;
// Filled shapes from this size up (larger than a glyph or an icon) are panels that may hold text.
constexpr int kMinPanelWidth = 24;
constexpr int kMinPanelHeight = 16;
// Each side of a panel runs along this much of its box.
constexpr double kPanelSideCoverage = 0.9;
// A dot or an icon is at least this many pixels and this share of a letter's height high.
constexpr int kMinBlobSide = 4;
constexpr double kMinBlobHeight = 0.6;
// A symbol glyph (an emoji, an icon drawn in the text's font) has solid parts: the widest square of
// ink that fits in it is this many times that of the strokes of the text beside it...
constexpr double kSymbolThickness = 2.5;
constexpr int kMinSymbolStroke = 2;
// ...and this share of its own height. It is taller than the typical letter (as tall as the
// capitals or taller; small text's lowercase letters can run into solid blobs), and at most this
// many letters high...
constexpr double kSymbolSolidity = 0.35;
constexpr double kMinSymbolHeight = 1.2;
constexpr int kMaxSymbolHeight = 3;
// ...and at least this many pixels: below it, the joints of small bold letters are as solid.
constexpr int kMinSymbolPixels = 10;
// A colour emoji has at least this share of its pixels strongly coloured, at least this far from
// grey (the spread of red, green and blue, 0..255).
constexpr double kColourfulSymbol = 0.5;
constexpr int kSymbolChroma = 64;
// Panels inside panels, and columns inside columns, are taken apart this many levels deep.
constexpr int kMaxNesting = 3;
// A gutter at least this many line heights wide that runs through a text splits it into columns...
constexpr double kColumnGutterFactor = 1.2;
// ...when the lines on both sides are prose, at least this many line heights wide (the names and
// shortcuts of a menu, the labels and values of a form, stay rows).
constexpr double kColumnLineFactor = 8.0;
// A text is in columns only when this many of its lines continue across the gutter.
constexpr int kMinColumnLines = 3;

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

// How colourful each pixel is: the spread of its red, green and blue (0 for greys).
QImage chromaOf(const QImage &colour) {
    QImage chroma(colour.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < colour.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(colour.constScanLine(y));
        uchar *out = chroma.scanLine(y);
        for (int x = 0; x < colour.width(); ++x) {
            const auto [low, high] = std::minmax({qRed(line[x]), qGreen(line[x]), qBlue(line[x])});
            out[x] = static_cast<uchar>(high - low);
        }
    }
    return chroma;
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
    // The levels within the tolerance of each other that most of the edge has (a header bar's
    // gentle gradient is one background), and the most common level among them.
    int bestFirst = 0, bestNear = -1;
    for (int first = 0; first + 2 * kEdgeTolerance <= 255; ++first) {
        const int near = std::accumulate(histogram.begin() + first, histogram.begin() + first + 2 * kEdgeTolerance + 1, 0);
        if (near > bestNear) {
            bestFirst = first;
            bestNear = near;
        }
    }
    const auto window = histogram.begin() + bestFirst;
    const int level = static_cast<int>(std::max_element(window, window + 2 * kEdgeTolerance + 1) - histogram.begin());
    return {level, bestNear / (2.0 * (w + h))};
}

// Ink is what differs from the background by a `share` of the strongest contrast in the image.
InkMask inkMask(const QImage &gray, int background, double share = kInkContrastShare) {
    InkMask mask{gray.width(), gray.height(), std::vector<uint8_t>(static_cast<size_t>(gray.width()) * gray.height())};
    int strongest = 0;
    for (int y = 0; y < mask.height; ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < mask.width; ++x)
            strongest = std::max(strongest, std::abs(line[x] - background));
    }
    if (strongest < kFaintestTextContrast)
        return mask;
    const int threshold = std::max(std::min(kMinInkContrast, (strongest + 1) / 2), static_cast<int>(strongest * share));
    for (int y = 0; y < mask.height; ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < mask.width; ++x)
            mask.bits[static_cast<size_t>(y) * mask.width + x] = std::abs(line[x] - background) >= threshold;
    }
    return mask;
}

int longestRowRun(const InkMask &mask, int y, int left, int right) {
    int best = 0, run = 0;
    for (int x = left; x <= right; ++x) {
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
        ruleRows[y] = longestRowRun(mask, y, 0, mask.width - 1) >= mask.width * kRuleCoverage;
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
    // The top and bottom strokes of one outline run from side to side, less its rounded corners
    // (whose radius is at most half its height). Those of outlines side by side (a toolbar's
    // buttons) do not: each is taken away as a shape of its own.
    const int straight = interior.width() - interior.height();
    for (const int strokeRow : {*top - 1, *bottom + 1}) {
        if (longestRowRun(mask, strokeRow, interior.left(), interior.right()) < straight)
            return std::nullopt;
    }
    return interior;
}

// Paints the background over ink that touches the image's edge within `reachX` of its left and
// right ends or within `reachY` of its top and bottom: what is left of an outline or of the
// surround once the image was cut to the inside of a shape.
void clearEdgeInk(QImage &gray, int background, int reachX, int reachY, double share = kInkContrastShare) {
    const InkMask mask = inkMask(gray, background, share);
    const int w = mask.width, h = mask.height;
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

// What is left of rounded outline corners once the straight strokes are cut away. The corners are
// followed from the cut along their fainter anti-aliased rim: inside a filled button the fill is
// the background, and against it the rim where a corner meets the cut is too faint to be ink,
// while the middle of the corner's stroke is not.
void clearCornerRemnants(QImage &gray, int background) {
    clearEdgeInk(gray, background, std::max(2, gray.width() / 4), std::max(2, gray.height() / 3), kShapeContrastShare);
}

// The 8-connected shapes of ink, each with its box and its number of pixels.
struct Shapes {
    struct Shape {
        QRect box;
        int pixels = 0;
        double filledShare() const { return pixels / (static_cast<double>(box.width()) * box.height()); }
    };
    std::vector<int> labels;  // per pixel, the index of its shape, -1 for background
    std::vector<Shape> list;
};

Shapes inkShapes(const InkMask &mask) {
    Shapes shapes;
    shapes.labels.assign(mask.bits.size(), -1);
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(mask.bits.size()); ++start) {
        if (!mask.bits[start] || shapes.labels[start] >= 0)
            continue;
        const int label = static_cast<int>(shapes.list.size());
        Shapes::Shape shape;
        shape.box = QRect(start % mask.width, start / mask.width, 1, 1);
        shapes.labels[start] = label;
        stack.push_back(start);
        while (!stack.empty()) {
            const int index = stack.back();
            stack.pop_back();
            const int x = index % mask.width, y = index / mask.width;
            ++shape.pixels;
            shape.box |= QRect(x, y, 1, 1);
            for (int ny = std::max(0, y - 1); ny <= std::min(mask.height - 1, y + 1); ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(mask.width - 1, x + 1); ++nx) {
                    const int next = ny * mask.width + nx;
                    if (mask.bits[next] && shapes.labels[next] < 0) {
                        shapes.labels[next] = label;
                        stack.push_back(next);
                    }
                }
            }
        }
        shapes.list.push_back(shape);
    }
    return shapes;
}

// The most common grey level of a shape's own pixels: the fill of a panel.
int shapeLevel(const QImage &gray, const Shapes &shapes, int label) {
    std::array<int, 256> histogram{};
    const QRect box = shapes.list[label].box;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (shapes.labels[static_cast<size_t>(y) * gray.width() + x] == label)
                ++histogram[gray.constScanLine(y)[x]];
        }
    }
    return static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
}

// A filled shape's box, with what lies around the shape inside the box (the surround at rounded
// corners) and what touches the box's edge (a border, a shadow) painted in the shape's fill.
QImage panelImage(const QImage &gray, const Shapes &shapes, int label, int fill) {
    const QRect box = shapes.list[label].box;
    QImage panel = gray.copy(box);
    const int w = panel.width(), h = panel.height();
    const auto isPanel = [&](int x, int y) {
        return shapes.labels[static_cast<size_t>(box.y() + y) * gray.width() + box.x() + x] == label;
    };
    std::vector<uint8_t> outside(static_cast<size_t>(w) * h);
    std::vector<QPoint> stack;
    const auto push = [&](int x, int y) {
        const size_t index = static_cast<size_t>(y) * w + x;
        if (!outside[index] && !isPanel(x, y)) {
            outside[index] = 1;
            stack.emplace_back(x, y);
        }
    };
    for (int x = 0; x < w; ++x) {
        push(x, 0);
        push(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        push(0, y);
        push(w - 1, y);
    }
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        // With the shape's anti-aliased rim next to it.
        for (int y = std::max(0, p.y() - 1); y <= std::min(h - 1, p.y() + 1); ++y) {
            for (int x = std::max(0, p.x() - 1); x <= std::min(w - 1, p.x() + 1); ++x)
                panel.scanLine(y)[x] = static_cast<uchar>(fill);
        }
        if (p.x() > 0)
            push(p.x() - 1, p.y());
        if (p.x() + 1 < w)
            push(p.x() + 1, p.y());
        if (p.y() > 0)
            push(p.x(), p.y() - 1);
        if (p.y() + 1 < h)
            push(p.x(), p.y() + 1);
    }
    clearEdgeInk(panel, fill, w, h);
    return panel;
}

// Draws the text of a filled panel straight onto the background, as ink of the background's own
// polarity with its anti-aliasing, and the panel itself away: the panel's lines then line up
// with the text around it (a filled button beside an outlined one, a code block in prose).
void flattenPanel(QImage &gray, const Shapes &shapes, int label, int background) {
    const QRect box = shapes.list[label].box;
    const int fill = shapeLevel(gray, shapes, label);
    const QImage panel = panelImage(gray, shapes, label, fill);
    int strongest = 0;
    for (int y = 0; y < panel.height(); ++y) {
        for (int x = 0; x < panel.width(); ++x)
            strongest = std::max(strongest, std::abs(panel.constScanLine(y)[x] - fill));
    }
    const QRect rim = box.adjusted(-2, -2, 2, 2).intersected(gray.rect());
    for (int y = rim.top(); y <= rim.bottom(); ++y)
        std::fill_n(gray.scanLine(y) + rim.left(), rim.width(), static_cast<uchar>(background));
    if (strongest < kFaintestTextContrast)
        return;
    const int ink = background >= 128 ? 0 : 255;
    for (int y = 0; y < panel.height(); ++y) {
        uchar *line = gray.scanLine(box.y() + y) + box.x();
        for (int x = 0; x < panel.width(); ++x) {
            const double weight = std::abs(panel.constScanLine(y)[x] - fill) / static_cast<double>(strongest);
            line[x] = static_cast<uchar>(qRound(background + weight * (ink - background)));
        }
    }
}

// Underscores, one or two pixels high on the screen, are read as spaces once the line is scaled
// up; twice as high they are read as underscores. Dark ink on a light background only.
void thickenUnderscores(QImage &gray, const InkMask &mask, int background) {
    if (background < 128)
        return;
    const Shapes shapes = inkShapes(mask);
    for (int label = 0; label < static_cast<int>(shapes.list.size()); ++label) {
        const QRect box = shapes.list[label].box;
        if (box.height() > 2 || box.width() < 3 * box.height() || box.top() == 0)
            continue;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const uchar *line = gray.constScanLine(y);
            uchar *above = gray.scanLine(y - box.height());
            for (int x = box.left(); x <= box.right(); ++x) {
                if (shapes.labels[static_cast<size_t>(y) * mask.width + x] == label)
                    above[x] = std::min(above[x], line[x]);
            }
        }
    }
}

bool isFilled(const Shapes::Shape &shape) { return shape.filledShare() >= kFilledShare; }

// A panel's outline is a rectangle, perhaps with rounded corners: its four sides run along its
// box. Glyphs that run together in bold or large text do not.
bool isRectangular(const Shapes &shapes, int label, int imageWidth) {
    const QRect box = shapes.list[label].box;
    const int corner = std::min(box.width(), box.height()) / 3;
    const auto inShape = [&](int x, int y) { return shapes.labels[static_cast<size_t>(y) * imageWidth + x] == label; };
    const auto sideCovered = [&](int length, const auto &nearSide) {
        int covered = 0;
        for (int along = corner; along < length - corner; ++along)
            covered += nearSide(along);
        return covered >= kPanelSideCoverage * (length - 2 * corner);
    };
    // How far into the box a side may lie (a rounded corner, a stroke of more than one pixel).
    const int rowDepth = std::min(kMaxRuleThickness, box.height() / 2);
    const int columnDepth = std::min(kMaxRuleThickness, box.width() / 2);
    const auto rowNear = [&](int x, int from, int step) {
        for (int i = 0; i < rowDepth; ++i) {
            if (inShape(x, from + i * step))
                return true;
        }
        return false;
    };
    const auto columnNear = [&](int y, int from, int step) {
        for (int i = 0; i < columnDepth; ++i) {
            if (inShape(from + i * step, y))
                return true;
        }
        return false;
    };
    return sideCovered(box.width(), [&](int along) { return rowNear(box.left() + along, box.top(), 1); }) &&
           sideCovered(box.width(), [&](int along) { return rowNear(box.left() + along, box.bottom(), -1); }) &&
           sideCovered(box.height(), [&](int along) { return columnNear(box.top() + along, box.left(), 1); }) &&
           sideCovered(box.height(), [&](int along) { return columnNear(box.top() + along, box.right(), -1); });
}

// Whether every row and every column of a shape's box crosses the shape once: no glyph with a
// counter, a bowl or an arm (a, e, s, t, u) is.
bool isConvex(const Shapes &shapes, int label, int imageWidth) {
    const QRect box = shapes.list[label].box;
    const auto inShape = [&](int x, int y) { return shapes.labels[static_cast<size_t>(y) * imageWidth + x] == label; };
    for (int y = box.top(); y <= box.bottom(); ++y) {
        int runs = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            runs += inShape(x, y) && (x == box.left() || !inShape(x - 1, y));
        if (runs > 1)
            return false;
    }
    for (int x = box.left(); x <= box.right(); ++x) {
        int runs = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            runs += inShape(x, y) && (y == box.top() || !inShape(x, y - 1));
        if (runs > 1)
            return false;
    }
    return true;
}

// The typical height of the shapes: about the height of a lowercase letter. Where solid blobs are
// most of the shapes (the dots of Arabic letters outnumber the letters), of the other shapes.
int typicalShapeHeight(const Shapes &shapes) {
    std::vector<int> heights, outlinedHeights;
    for (const Shapes::Shape &shape : shapes.list) {
        heights.push_back(shape.box.height());
        if (!isFilled(shape))
            outlinedHeights.push_back(shape.box.height());
    }
    if (!outlinedHeights.empty() && 2 * outlinedHeights.size() < heights.size())
        heights.swap(outlinedHeights);
    if (heights.empty())
        return 0;
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

// For each shape, the side of the largest square of its ink.
std::vector<int> shapeThickness(const InkMask &mask, const Shapes &shapes) {
    std::vector<int> thickness(shapes.list.size());
    std::vector<int> square(mask.bits.size());
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const size_t index = static_cast<size_t>(y) * mask.width + x;
            if (!mask.bits[index])
                continue;
            square[index] = x > 0 && y > 0 ? 1 + std::min({square[index - 1], square[index - mask.width],
                                                           square[index - mask.width - 1]})
                                           : 1;
            int &shape = thickness[shapes.labels[index]];
            shape = std::max(shape, square[index]);
        }
    }
    return thickness;
}

template <typename T>
T median(std::vector<T> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The shapes of the text beside a shape: the others at least a letter high that cross its middle
// row. Bold text, headings and coloured text differ from the text around them, so a shape is
// measured against the text of its own line.
std::vector<int> shapesBeside(const Shapes &shapes, int label, int glyphHeight) {
    const int middle = shapes.list[label].box.center().y();
    std::vector<int> beside;
    for (int other = 0; other < static_cast<int>(shapes.list.size()); ++other) {
        const QRect box = shapes.list[other].box;
        if (other != label && box.height() >= kMinBlobHeight * glyphHeight && box.top() <= middle &&
            box.bottom() >= middle)
            beside.push_back(other);
    }
    return beside;
}

// A shape of about a capital letter's size and about as wide as high, as symbol glyphs are.
bool isSymbolSized(const Shapes::Shape &shape, int glyphHeight) {
    const QRect box = shape.box;
    return box.height() >= std::max<double>(kMinSymbolPixels, kMinSymbolHeight * glyphHeight) &&
           box.height() <= kMaxSymbolHeight * glyphHeight && box.width() <= 2 * box.height() &&
           box.height() <= 2 * box.width();
}

// A symbol glyph beside text (an emoji, an icon in the text's font: a speech bubble, a camera, a
// lock, a gear, a crescent moon, however much of its box it fills) that is solid where the
// letters beside it are strokes (thinner than two pixels
// they do not count: joints and anti-aliasing make them look thicker). The recognizer reads such
// glyphs as stray letters or signs.
bool isSolidSymbol(const Shapes &shapes, const std::vector<int> &thickness, int label, int glyphHeight) {
    const Shapes::Shape &shape = shapes.list[label];
    if (!isSymbolSized(shape, glyphHeight) || thickness[label] < kSymbolSolidity * shape.box.height())
        return false;
    std::vector<int> strokes;
    for (const int other : shapesBeside(shapes, label, glyphHeight))
        strokes.push_back(thickness[other]);
    return !strokes.empty() &&
           thickness[label] >= kSymbolThickness * std::max(kMinSymbolStroke, median(strokes));
}

// For each shape, the share of its pixels that are strongly coloured.
std::vector<double> colourfulShare(const Shapes &shapes, const QImage &chroma) {
    std::vector<int> colourful(shapes.list.size());
    for (int y = 0; y < chroma.height(); ++y) {
        const uchar *line = chroma.constScanLine(y);
        for (int x = 0; x < chroma.width(); ++x) {
            const int label = shapes.labels[static_cast<size_t>(y) * chroma.width() + x];
            if (label >= 0 && line[x] >= kSymbolChroma)
                ++colourful[label];
        }
    }
    std::vector<double> shares(shapes.list.size());
    for (size_t label = 0; label < shapes.list.size(); ++label)
        shares[label] = colourful[label] / static_cast<double>(shapes.list[label].pixels);
    return shares;
}

// The colour emoji beside text that is not coloured like them: shapes of strongly coloured pixels,
// of a symbol's size, that hold all the ink they touch (the inside of a letter on a coloured
// panel is held by the letter). Their boxes, each with a pixel around it.
QList<QRect> colourSymbols(const Shapes &glyphs, const QImage &chroma, int glyphHeight) {
    const int width = chroma.width();
    InkMask colourMask{width, chroma.height(), std::vector<uint8_t>(static_cast<size_t>(width) * chroma.height())};
    for (int y = 0; y < chroma.height(); ++y) {
        const uchar *line = chroma.constScanLine(y);
        for (int x = 0; x < width; ++x)
            colourMask.bits[static_cast<size_t>(y) * width + x] = line[x] >= kSymbolChroma;
    }
    const std::vector<double> colourful = colourfulShare(glyphs, chroma);
    QList<QRect> symbols;
    for (const Shapes::Shape &shape : inkShapes(colourMask).list) {
        if (!isFilled(shape) || !isSymbolSized(shape, glyphHeight))
            continue;
        const QRect box = shape.box.adjusted(-1, -1, 1, 1);
        const int middle = box.center().y();
        bool holdsItsInk = true;
        std::vector<double> beside;
        for (int label = 0; label < static_cast<int>(glyphs.list.size()) && holdsItsInk; ++label) {
            const QRect glyph = glyphs.list[label].box;
            if (glyph.intersects(box))
                holdsItsInk = box.contains(glyph);
            else if (glyph.height() >= kMinBlobHeight * glyphHeight && glyph.top() <= middle &&
                     glyph.bottom() >= middle)
                beside.push_back(colourful[label]);
        }
        if (holdsItsInk && !beside.empty() && median(beside) < kColourfulSymbol)
            symbols.append(box);
    }
    return symbols;
}

// Whether the band holds lines that touch: it is far higher than most of the glyph shapes inside it
// (the three-quarter mark of their heights, above the dots, accents and marks that are shapes of
// their own).
bool holdsTouchingLines(const Shapes &shapes, const Band &band) {
    std::vector<int> heights;
    for (const Shapes::Shape &shape : shapes.list) {
        if (shape.box.top() >= band.top && shape.box.bottom() <= band.bottom)
            heights.push_back(shape.box.height());
    }
    if (heights.empty())
        return false;
    const auto mark = heights.begin() + heights.size() * 3 / 4;
    std::nth_element(heights.begin(), mark, heights.end());
    return band.height() >= kTouchingLinesGlyphFactor * *mark;
}

// A dot or a small icon that stands apart: a solid convex blob, about as wide as high, not much
// lower than a letter (full stops, the dots of an i or a colon are), with no ink close to its
// left and none right next to it on its right (a small "r" that starts a word is as solid and
// convex, and runs into the letter after it).
bool isLoneBlob(const InkMask &mask, const Shapes &shapes, int label, int glyphHeight) {
    const Shapes::Shape &shape = shapes.list[label];
    const QRect box = shape.box;
    if (!isFilled(shape) || box.height() < kMinBlobHeight * glyphHeight || box.width() > 2 * box.height() ||
        box.height() > 2 * box.width() || !isConvex(shapes, label, mask.width))
        return false;
    const QRect image(0, 0, mask.width, mask.height);
    const QRect left = QRect(box.left() - box.width(), box.top(), box.width(), box.height()).intersected(image);
    const QRect right = QRect(box.right() + 1, box.top(), std::max(1, box.width() / 2), box.height()).intersected(image);
    for (const QRect &side : {left, right}) {
        for (int y = side.top(); y <= side.bottom(); ++y) {
            for (int x = side.left(); x <= side.right(); ++x) {
                if (mask.at(x, y))
                    return false;
            }
        }
    }
    return true;
}

// An outline around other ink (a button, a text field, a menu's border, the lines of a table):
// a thin stroke whose box holds other shapes.
// Text inside an outline crosses its middle rows, so only those are looked at.
bool isFrame(const Shapes &shapes, int label, int imageWidth) {
    const Shapes::Shape &shape = shapes.list[label];
    const QRect box = shape.box;
    if (box.width() < 16 || box.height() < 12 ||
        shape.pixels > kMaxRuleThickness * 2 * (box.width() + box.height()))
        return false;
    const QRect inside = box.adjusted(1, 1, -1, -1);
    for (const int y : {box.center().y() - box.height() / 4, box.center().y(), box.center().y() + box.height() / 4}) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int other = shapes.labels[static_cast<size_t>(y) * imageWidth + x];
            if (other >= 0 && other != label && inside.contains(shapes.list[other].box))
                return true;
        }
    }
    return false;
}

void paintShape(QImage &gray, const Shapes &shapes, int label, int background) {
    const QRect box = shapes.list[label].box;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (shapes.labels[static_cast<size_t>(y) * gray.width() + x] != label)
                continue;
            // With the anti-aliased rim around the stroke.
            for (int ny = std::max(0, y - 1); ny <= std::min(gray.height() - 1, y + 1); ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(gray.width() - 1, x + 1); ++nx)
                    gray.scanLine(ny)[nx] = static_cast<uchar>(background);
            }
        }
    }
}

// A mask seen along rows (`transposed` false) or along columns: `at(along, across)`.
struct MaskLines {
    const InkMask &mask;
    bool transposed = false;
    int length() const { return transposed ? mask.height : mask.width; }
    int count() const { return transposed ? mask.width : mask.height; }
    bool at(int along, int across) const { return transposed ? mask.at(across, along) : mask.at(along, across); }
    int inkBetween(int across, int first, int last) const {
        int ink = 0;
        for (int along = first; along <= last; ++along)
            ink += at(along, across);
        return ink;
    }
};

// The stretch of one row (or column) that a rule runs along: one solid run, or the dashes or dots
// of a broken rule, each at most `longestDash` long, at most kMaxDashGap apart and drawn to one
// pattern (the dashes between the ends, and the gaps, alike within kDashVariation); at least
// `minLength` long and at least a third ink.
struct RuleStretch {
    int first = 0;
    int last = -1;
    int ink = 0;
    int runs = 0;
    int length() const { return last - first + 1; }
};

std::optional<RuleStretch> ruleStretch(const MaskLines &lines, int across, int minLength, int longestDash) {
    std::optional<RuleStretch> best;
    RuleStretch chain;
    std::vector<int> dashes, gaps;
    const auto alike = [](const auto begin, const auto end) {
        if (begin >= end)
            return true;
        const auto [low, high] = std::minmax_element(begin, end);
        return *high - *low <= kDashVariation;
    };
    const auto endChain = [&] {
        const bool onePattern = dashes.size() < 3 || (alike(dashes.begin() + 1, dashes.end() - 1) &&
                                                      alike(gaps.begin(), gaps.end()));
        if (chain.runs > 0 && onePattern && chain.length() >= minLength && chain.ink * kRuleInkShare >= chain.length() &&
            (!best || chain.length() > best->length()))
            best = chain;
        chain = {};
        dashes.clear();
        gaps.clear();
    };
    int along = 0;
    while (along < lines.length()) {
        if (!lines.at(along, across)) {
            ++along;
            continue;
        }
        const int runStart = along;
        while (along < lines.length() && lines.at(along, across))
            ++along;
        const int run = along - runStart;
        if (chain.runs > 0 && (run > longestDash || runStart - chain.last - 1 > kMaxDashGap))
            endChain();
        if (chain.runs > 0)
            gaps.push_back(runStart - chain.last - 1);
        chain.first = chain.runs == 0 ? runStart : chain.first;
        chain.last = along - 1;
        chain.ink += run;
        ++chain.runs;
        dashes.push_back(run);
        if (run > longestDash)
            endChain();
    }
    endChain();
    return best;
}

// Paints the background over thin rules (separators, underlines, frames, the strokes of an
// outline the capture cut through), solid, dashed or dotted: they would be read as dashes, bars or
// a row of hyphens, or merge lines. A rule is at most kMaxRuleThickness thick and at least
// `minLength` long; a broken one also stands clear of other ink on both sides, as no stroke inside
// a line of text does. With `brokenOnly`, solid rules stay (outlines are taken away as shapes).
void clearRules(QImage &gray, const MaskLines &lines, int minLength, int longestDash, int background,
                bool brokenOnly) {
    const auto paint = [&](int across, int first, int last, bool rimOnly) {
        for (int along = first; along <= last; ++along) {
            if (rimOnly && lines.at(along, across))
                continue;
            const int x = lines.transposed ? across : along, y = lines.transposed ? along : across;
            gray.scanLine(y)[x] = static_cast<uchar>(background);
        }
    };
    int across = 0;
    while (across < lines.count()) {
        std::vector<RuleStretch> group;
        while (across + static_cast<int>(group.size()) < lines.count()) {
            const auto stretch = ruleStretch(lines, across + static_cast<int>(group.size()), minLength, longestDash);
            if (!stretch)
                break;
            group.push_back(*stretch);
        }
        if (group.empty() || static_cast<int>(group.size()) > kMaxRuleThickness) {
            across += std::max<int>(1, group.size());
            continue;
        }
        const int last = across + static_cast<int>(group.size()) - 1;
        int first = group.front().first, end = group.front().last, ink = 0;
        bool solid = false;
        for (const RuleStretch &stretch : group) {
            first = std::min(first, stretch.first);
            end = std::max(end, stretch.last);
            ink = std::max(ink, stretch.ink);
            solid = solid || stretch.runs == 1;
        }
        const auto clearSide = [&](int side) {
            return side < 0 || side >= lines.count() || kRuleIsolation * lines.inkBetween(side, first, end) <= ink;
        };
        if (solid ? !brokenOnly : clearSide(across - 1) && clearSide(last + 1)) {
            for (int line = across; line <= last; ++line)
                paint(line, first, end, false);
            for (const int rim : {across - 1, last + 1}) {
                if (rim >= 0 && rim < lines.count())
                    paint(rim, first, end, true);
            }
        }
        across = last + 1;
    }
}

// The typical height of the glyphs that are more than a stroke in both directions (not dashes,
// dots, bars or the strokes of "l" and "i"); 0 when there are none.
int typicalGlyphHeight(const InkMask &mask) {
    std::vector<int> heights;
    for (const Shapes::Shape &shape : inkShapes(mask).list) {
        if (std::min(shape.box.width(), shape.box.height()) > kMaxRuleThickness)
            heights.push_back(shape.box.height());
    }
    if (heights.empty())
        return 0;
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

// Horizontal rules run along at least half the image. Vertical ones (the sides of a dashed or
// dotted frame) are longer than three glyphs, which a bar or a text cursor is not; without glyphs,
// half the image as well. Solid vertical strokes stay: beside a heading of larger type, its
// brackets are as long (the outlines of buttons and fields are taken away as shapes). The dashes of a broken rule are shorter than two glyphs across
// and half a glyph upright: the strokes of outlines side by side, and the stems of letters set one
// above the other, are longer.
void clearRules(QImage &gray, const InkMask &mask, int background, bool brokenOnly) {
    const int glyphHeight = typicalGlyphHeight(mask);
    const auto longestDash = [glyphHeight](int glyphs, int per) {
        return glyphHeight > 0 ? std::max(kMaxRuleThickness, glyphs * glyphHeight / per) : kMaxDashGap;
    };
    if (mask.width >= 30)
        clearRules(gray, MaskLines{mask, false}, static_cast<int>(mask.width * kRuleCoverage), longestDash(2, 1),
                   background, brokenOnly);
    const int verticalLength = glyphHeight > 0 ? kVerticalRuleGlyphs * glyphHeight
                                               : static_cast<int>(mask.height * kRuleCoverage);
    clearRules(gray, MaskLines{mask, true}, verticalLength, longestDash(1, 2), background, true);
}

// A thin upright stroke: columns `left` to `right`, rows `top` to `bottom`.
struct UprightStroke {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int height() const { return bottom - top + 1; }
};

// The strokes at most kMaxCaretWidth wide whose columns are ink from `top` to `bottom` (give or take
// a pixel), at least kMinCaretHeight high.
std::vector<UprightStroke> uprightStrokes(const InkMask &mask) {
    std::vector<UprightStroke> strokes;
    for (int x = 0; x < mask.width; ++x) {
        int y = 0;
        while (y < mask.height) {
            if (!mask.at(x, y)) {
                ++y;
                continue;
            }
            const int top = y;
            while (y < mask.height && mask.at(x, y))
                ++y;
            const int bottom = y - 1;
            if (bottom - top + 1 < kMinCaretHeight)
                continue;
            const auto continues = std::find_if(strokes.begin(), strokes.end(), [&](const UprightStroke &stroke) {
                return stroke.right == x - 1 && std::abs(stroke.top - top) <= 1 && std::abs(stroke.bottom - bottom) <= 1;
            });
            if (continues != strokes.end()) {
                continues->right = x;
                continues->top = std::min(continues->top, top);
                continues->bottom = std::max(continues->bottom, bottom);
            } else {
                strokes.push_back({x, x, top, bottom});
            }
        }
    }
    std::erase_if(strokes, [](const UprightStroke &stroke) { return stroke.right - stroke.left + 1 > kMaxCaretWidth; });
    return strokes;
}

// A text editor's cursor: the one thin upright stroke that reaches above and below the text beside
// it, at least as wide as the stroke is high (a bar or a bracket in the text reaches as far as the
// tall letters and the descenders of its line, and there are more of them), at the start or the
// end of that text or touching a letter. It
// stands for no character, and read with the letter it touches it changes that letter ("krößere"
// for "Größere").
std::optional<UprightStroke> textCursor(const InkMask &mask) {
    std::optional<UprightStroke> cursor;
    for (const UprightStroke &stroke : uprightStrokes(mask)) {
        const int reach = 2 * stroke.height();
        int otherTop = mask.height, otherBottom = -1, otherLeft = mask.width, otherRight = -1;
        bool inkLeft = false, inkRight = false, touches = false;
        for (int y = stroke.top; y <= stroke.bottom; ++y) {
            for (int x = std::max(0, stroke.left - reach); x <= std::min(mask.width - 1, stroke.right + reach); ++x) {
                if ((x >= stroke.left && x <= stroke.right) || !mask.at(x, y))
                    continue;
                otherTop = std::min(otherTop, y);
                otherBottom = std::max(otherBottom, y);
                otherLeft = std::min(otherLeft, x);
                otherRight = std::max(otherRight, x);
                inkLeft = inkLeft || x < stroke.left;
                inkRight = inkRight || x > stroke.right;
                touches = touches || x == stroke.left - 1 || x == stroke.right + 1;
            }
        }
        // The text beside it is letters, not the flag of a "1" or the arm of a "t".
        if (otherBottom < 0 || otherTop <= stroke.top || otherBottom >= stroke.bottom ||
            otherRight - otherLeft + 1 < stroke.height())
            continue;
        if (cursor)
            return std::nullopt;
        if (!(inkLeft && inkRight) || touches)
            cursor = stroke;
        else
            return std::nullopt;
    }
    return cursor;
}

void clearTextCursor(QImage &gray, const InkMask &mask, int background) {
    const auto cursor = textCursor(mask);
    if (!cursor)
        return;
    for (int y = std::max(0, cursor->top - 1); y <= std::min(mask.height - 1, cursor->bottom + 1); ++y)
        std::fill_n(gray.scanLine(y) + cursor->left, cursor->right - cursor->left + 1, static_cast<uchar>(background));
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

// Whether a band between columns `left` and `right` is a flat stroke (underscores, an underline)
// rather than dots or accents: one of its rows holds a run of ink several times the band's height
// and about half a line height long.
bool isFlatStroke(const InkMask &mask, const Band &band, int left, int right, int typical) {
    for (int y = band.top; y <= band.bottom; ++y) {
        const int run = longestRowRun(mask, y, left, right);
        if (run >= 3 * band.height() && run * 2 >= typical)
            return true;
    }
    return false;
}

// The height of the band that holds the middle one of the ink pixels between columns `left` and
// `right`, the bands in order of height: a text line's, however many rows of dots or marks lie
// beside the lines (a Thai line has a row of marks above and one below, which outnumber it).
int inkWeightedMedianHeight(const InkMask &mask, int left, int right, const QList<Band> &bands) {
    std::vector<std::pair<int, long long>> heightAndInk;
    long long ink = 0;
    for (const Band &band : bands) {
        long long bandInk = 0;
        for (int y = band.top; y <= band.bottom; ++y) {
            const uint8_t *row = mask.bits.data() + static_cast<size_t>(y) * mask.width;
            bandInk += std::count_if(row + left, row + right + 1, [](uint8_t bit) { return bit != 0; });
        }
        heightAndInk.emplace_back(band.height(), bandInk);
        ink += bandInk;
    }
    std::sort(heightAndInk.begin(), heightAndInk.end());
    long long counted = 0;
    for (const auto &[height, bandInk] : heightAndInk) {
        counted += bandInk;
        if (2 * counted >= ink)
            return height;
    }
    return heightAndInk.back().first;
}

// Whether ink covers at most kSparseBandShare of the band's box between its first and last ink
// column: a row of marks (Thai vowels and tone marks stacked above a line stand almost as high as
// a small line's letters), where a line's letters cover far more.
bool isSparse(const InkMask &mask, const Band &band, int left, int right) {
    long long ink = 0;
    int first = right + 1, last = left - 1;
    for (int y = band.top; y <= band.bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (mask.at(x, y)) {
                ++ink;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return last >= first && ink <= kSparseBandShare * band.height() * (last - first + 1);
}

// Joins bands far lower than a text line (the dots of i and j, accents, a lone underscore), and
// sparse ones lower than it (Thai marks), to the line next to them when they stand close to it. Underscores and underlines lie
// below the letters of their own line, so a flat stroke close under a line joins it even when the
// next line's ascenders come closer.
void joinFragments(const InkMask &mask, int left, int right, QList<Band> &bands) {
    bool joined = true;
    while (joined && bands.size() > 1) {
        joined = false;
        // A rule holds more ink than a heading of thin strokes beside it.
        const int typical = std::max(medianHeight(bands), inkWeightedMedianHeight(mask, left, right, bands));
        const int closeGap = std::max(2, typical * 2 / 5);
        for (qsizetype i = 0; i < bands.size(); ++i) {
            if (bands[i].height() * 20 >= typical * 9 &&
                (bands[i].height() >= typical || !isSparse(mask, bands[i], left, right)))
                continue;
            const int gapAbove = i > 0 ? bands[i].top - bands[i - 1].bottom - 1 : INT_MAX;
            const int gapBelow = i + 1 < bands.size() ? bands[i + 1].top - bands[i].bottom - 1 : INT_MAX;
            if (std::min(gapAbove, gapBelow) > closeGap)
                continue;
            const bool joinsAbove = gapAbove <= gapBelow ||
                                    (gapAbove <= closeGap && isFlatStroke(mask, bands[i], left, right, typical));
            const qsizetype partner = joinsAbove ? i - 1 : i + 1;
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

// The rows of `source` that hold ink: a part of a line cut at a wide gap is as high as its own
// glyphs, whatever stands beside it in the line (a taller icon or spinner).
QRect inkRows(const InkMask &mask, const QRect &source) {
    const QList<Band> bands = inkBands(mask, source.left(), source.right(), source.top(), source.bottom());
    if (bands.isEmpty())
        return source;
    return QRect(QPoint(source.left(), bands.first().top), QPoint(source.right(), bands.last().bottom));
}

// The height of most of the text: of the parts of the bands that a line is cut into at wide gaps
// (see inkParts), each counted by its width, so that an icon or a spinner beside a line, taller
// than its letters, does not change the scale the line is read at.
int textHeight(const InkMask &mask, const QList<Band> &bands) {
    std::vector<std::pair<int, int>> heightsAndWidths;
    qint64 total = 0;
    for (const Band &band : bands) {
        for (const auto &[first, last] : inkParts(mask, band, 0, mask.width - 1, kPartGapFactor * band.height())) {
            const QRect part = inkRows(mask, QRect(QPoint(first, band.top), QPoint(last, band.bottom)));
            heightsAndWidths.emplace_back(part.height(), part.width());
            total += part.width();
        }
    }
    std::sort(heightsAndWidths.begin(), heightsAndWidths.end());
    qint64 counted = 0;
    for (const auto &[height, width] : heightsAndWidths) {
        counted += width;
        if (2 * counted >= total)
            return height;
    }
    return medianHeight(bands);
}

// Whether the shape is a bitmap font's dot: a plus or a diamond (not a solid square, which scales
// well) of at most kMaxBitmapDotSide pixels a side that looks the same mirrored either way. A
// comma's tail makes it lopsided.
bool isBitmapDot(const Shapes &shapes, int label, int width) {
    const Shapes::Shape &shape = shapes.list[label];
    const QRect box = shape.box;
    if (box.width() > kMaxBitmapDotSide || box.height() > kMaxBitmapDotSide ||
        std::abs(box.width() - box.height()) > 1 || shape.pixels == box.width() * box.height())
        return false;
    const auto inShape = [&](int x, int y) { return shapes.labels[static_cast<size_t>(y) * width + x] == label; };
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const int mirroredX = box.left() + box.right() - x, mirroredY = box.top() + box.bottom() - y;
            if (inShape(x, y) != inShape(mirroredX, y) || inShape(x, y) != inShape(x, mirroredY))
                return false;
        }
    }
    return true;
}

// Redraws the bitmap dots of a line's part (`source`, tight around its ink) in `gray` as small
// squares of two pixels a side whose bottom does not reach below the baseline (the bottom most of
// the part's taller glyphs share): how a full stop and a colon look in the fonts the engine knows.
// A dot high in the line (a degree sign) is left as it is.
void redrawBitmapDots(QImage &gray, const Shapes &shapes, const QRect &source, int background) {
    std::vector<int> dots;
    std::array<int, 64> bottoms{};
    for (int label = 0; label < static_cast<int>(shapes.list.size()); ++label) {
        const QRect box = shapes.list[label].box;
        if (!source.contains(box))
            continue;
        if (isBitmapDot(shapes, label, gray.width()))
            dots.push_back(label);
        else if (box.height() > kMaxBitmapDotSide + 1 && box.bottom() - source.top() < int(bottoms.size()))
            ++bottoms[box.bottom() - source.top()];
    }
    if (dots.empty())
        return;
    const auto mostCommon = std::max_element(bottoms.begin(), bottoms.end());
    const int baseline = *mostCommon > 0 ? source.top() + int(mostCommon - bottoms.begin()) : source.bottom();
    for (const int label : dots) {
        const QRect box = shapes.list[label].box;
        if (3 * (box.bottom() - source.top()) < source.height())
            continue;
        uchar ink = static_cast<uchar>(background);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            uchar *row = gray.scanLine(y);
            for (int x = box.left(); x <= box.right(); ++x) {
                if (shapes.labels[static_cast<size_t>(y) * gray.width() + x] != label)
                    continue;
                if (std::abs(row[x] - background) > std::abs(ink - background))
                    ink = row[x];
                row[x] = static_cast<uchar>(background);
            }
        }
        const int bottom = std::max(source.top() + 1, std::min(box.bottom(), baseline));
        const int left = std::min(box.left() + (box.width() - 1) / 2, source.right() - 1);
        for (int y = bottom - 1; y <= bottom; ++y)
            std::fill_n(gray.scanLine(y) + left, 2, ink);
    }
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

// The ink columns of a band between `left` and `right`: the first and the last, or nothing.
std::optional<std::pair<int, int>> inkExtent(const InkMask &mask, const Band &band, int left, int right) {
    const QList<std::pair<int, int>> parts = inkParts(mask, band, left, right, mask.width);
    if (parts.isEmpty())
        return std::nullopt;
    return std::pair{parts.first().first, parts.last().second};
}

// The gutter between two columns of prose, as its first and last empty pixel column.
std::optional<std::pair<int, int>> columnGutter(const InkMask &mask, const QList<Band> &bands, int typical) {
    std::vector<bool> hasInk(mask.width);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x)
            hasInk[x] = hasInk[x] || mask.at(x, y);
    }
    const auto first = std::find(hasInk.begin(), hasInk.end(), true);
    if (first == hasInk.end())
        return std::nullopt;
    const int last = static_cast<int>(hasInk.rend() - std::find(hasInk.rbegin(), hasInk.rend(), true)) - 1;
    std::optional<std::pair<int, int>> widest;
    for (int x = static_cast<int>(first - hasInk.begin()); x < last; ++x) {
        if (hasInk[x])
            continue;
        int end = x;
        while (!hasInk[end + 1])
            ++end;
        if (!widest || end - x > widest->second - widest->first)
            widest = std::pair{x, end};
        x = end;
    }
    if (!widest || widest->second - widest->first + 1 < kColumnGutterFactor * typical)
        return std::nullopt;
    std::vector<int> leftWidths, rightWidths;
    for (const Band &band : bands) {
        const auto left = inkExtent(mask, band, 0, widest->first - 1);
        const auto right = inkExtent(mask, band, widest->second + 1, mask.width - 1);
        if (!left || !right)
            continue;
        leftWidths.push_back(left->second - left->first + 1);
        rightWidths.push_back(right->second - right->first + 1);
    }
    if (leftWidths.size() < kMinColumnLines)
        return std::nullopt;
    for (std::vector<int> *widths : {&leftWidths, &rightWidths}) {
        std::nth_element(widths->begin(), widths->begin() + widths->size() / 2, widths->end());
        if ((*widths)[widths->size() / 2] < kColumnLineFactor * typical)
            return std::nullopt;
    }
    return widest;
}

// Prepares a screen image region by region: a text in columns column by column, so that the
// lines of one column never run into those of the other.
class Preparation {
public:
    // `chroma`: how colourful each pixel of the whole image is.
    explicit Preparation(QImage chroma) : m_chroma(std::move(chroma)) {}

    QList<PreparedPiece> pieces;

    // `gray` is the region, `offset` where it lies in the original image. A column cut out of a
    // region knows its background; the whole image finds it on its edge.
    void prepare(QImage gray, QPoint offset, std::optional<int> knownBackground, int nesting) {
        const QImage untouched = gray;
        const QPoint untouchedOffset = offset;
        const EdgeLevel edge = edgeLevel(gray);
        if (!knownBackground && edge.share < kUniformEdgeShare)
            return addPage(gray, offset, edge.level);
        int background = knownBackground.value_or(edge.level);
        InkMask mask = inkMask(gray, background);
        clearRules(gray, mask, background, true);
        mask = inkMask(gray, background);
        if (const auto interior = outlineInterior(mask)) {
            gray = gray.copy(*interior);
            offset += interior->topLeft();
            background = edgeLevel(gray).level;
            clearCornerRemnants(gray, background);
            mask = inkMask(gray, background);
        }
        if (takeOutShapes(gray, background, m_chroma.copy(QRect(offset, gray.size()))))
            mask = inkMask(gray, background);
        if (std::count(mask.bits.begin(), mask.bits.end(), 1) > kMaxInkShare * mask.bits.size())
            return addPage(untouched, untouchedOffset, edge.level);
        clearRules(gray, mask, background, false);
        mask = inkMask(gray, background);
        clearTextCursor(gray, mask, background);
        mask = inkMask(gray, background);
        if (isLightOnDark(gray, mask, background)) {
            gray.invertPixels();
            background = 255 - background;
        }
        thickenUnderscores(gray, mask, background);
        addText(gray, mask, background, offset, nesting);
    }

private:
    QImage m_chroma;
    int m_line = 0;
    int m_columns = -1;  // the text in columns that the pieces now added belong to
    int m_nextColumns = 0;

    void add(PreparedPiece piece, int line) {
        piece.line = line;
        piece.columns = m_columns;
        pieces.append(std::move(piece));
    }

    // An editor's cursor is taken away here too: a line captured with the editor's highlight of the
    // current line around it has no one background.
    void addPage(QImage gray, QPoint offset, int background) {
        clearTextCursor(gray, inkMask(gray, background), background);
        const double scale = std::max(gray.width(), gray.height()) <= kSmallPageSide ? kMaxUpscale : 1.0;
        add(makePiece(gray, gray.rect(), scale, PieceLayout::Page, background, offset), m_line++);
    }

    // Brings the text of filled panels (dialogs, cards, code blocks, bubbles, buttons) onto the
    // background, panels inside panels too, and paints over outlines and over lone dots and
    // icons, so that what is left is text on the background. Returns whether it changed anything.
    // `chroma` says how colourful the region's pixels are.
    static bool takeOutShapes(QImage &gray, int background, const QImage &chroma) {
        bool changed = false;
        for (int pass = 0; pass < kMaxNesting; ++pass) {
            const InkMask mask = inkMask(gray, background, kShapeContrastShare);
            const Shapes shapes = inkShapes(mask);
            bool flattened = false;
            for (int label = 0; label < static_cast<int>(shapes.list.size()); ++label) {
                const Shapes::Shape &shape = shapes.list[label];
                const bool panelSized = isFilled(shape) && shape.box.width() >= kMinPanelWidth &&
                                        shape.box.height() >= kMinPanelHeight;
                if (panelSized && isRectangular(shapes, label, mask.width)) {
                    flattenPanel(gray, shapes, label, background);
                    flattened = true;
                } else if (!panelSized && isFrame(shapes, label, mask.width) &&
                           isRectangular(shapes, label, mask.width)) {
                    paintShape(gray, shapes, label, background);
                    changed = true;
                }
            }
            changed = changed || flattened;
            if (!flattened)
                break;
        }
        // Dots and icons are told from glyphs by the glyphs' own outlines.
        const InkMask glyphMask = inkMask(gray, background);
        const Shapes glyphs = inkShapes(glyphMask);
        const int glyphHeight = std::max(kMinBlobSide, typicalShapeHeight(glyphs));
        const std::vector<int> thickness = shapeThickness(glyphMask, glyphs);
        for (int label = 0; label < static_cast<int>(glyphs.list.size()); ++label) {
            if (isLoneBlob(glyphMask, glyphs, label, glyphHeight) ||
                isSolidSymbol(glyphs, thickness, label, glyphHeight)) {
                paintShape(gray, glyphs, label, background);
                changed = true;
            }
        }
        for (const QRect &symbol : colourSymbols(glyphs, chroma, glyphHeight)) {
            const QRect inside = symbol.intersected(gray.rect());
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                std::fill_n(gray.scanLine(y) + inside.left(), inside.width(), static_cast<uchar>(background));
            changed = true;
        }
        return changed;
    }

    void addText(const QImage &gray, const InkMask &mask, int background, QPoint offset, int nesting) {
        QList<Band> bands = inkBands(mask, 0, mask.width - 1, 0, mask.height - 1);
        if (bands.isEmpty())
            return;
        joinFragments(mask, 0, mask.width - 1, bands);
        const int typical = medianHeight(bands);
        if (nesting < kMaxNesting) {
            if (const auto gutter = columnGutter(mask, bands, typical)) {
                const QRect left(0, 0, gutter->first, gray.height());
                const QRect right(QPoint(gutter->second + 1, 0), QPoint(gray.width() - 1, gray.height() - 1));
                const int outerColumns = m_columns;
                if (m_columns < 0)
                    m_columns = m_nextColumns++;
                for (const QRect &column : {left, right})
                    prepare(gray.copy(column), offset + column.topLeft(), background, nesting + 1);
                m_columns = outerColumns;
                return;
            }
        }
        const double scale = std::clamp(kBestLineHeight / textHeight(mask, bands), 1.0, kMaxUpscale);
        const Shapes shapes = inkShapes(mask);
        QImage redrawn = gray;
        const auto addLine = [&](const Band &band, int left, int right) {
            for (const auto &[first, last] : inkParts(mask, band, left, right, kPartGapFactor * band.height())) {
                const QRect source = inkRows(mask, QRect(QPoint(first, band.top), QPoint(last, band.bottom)));
                redrawBitmapDots(redrawn, shapes, source, background);
                add(makePiece(redrawn, source, scale, PieceLayout::Line, background, offset), m_line);
            }
            ++m_line;
        };
        const auto isLine = [&](const Band &band) {
            return (bands.size() == 1 || band.height() <= typical * kBlockHeightFactor) &&
                   !holdsTouchingLines(shapes, band);
        };
        for (const Band &band : bands) {
            if (isLine(band)) {
                addLine(band, 0, mask.width - 1);
                continue;
            }
            // Side-by-side columns whose lines do not line up, or lines that touch: the lines of
            // each column, and what still does not come apart as a block the engine splits itself.
            for (const auto &[left, right] : inkParts(mask, band, 0, mask.width - 1, kPartGapFactor * typical)) {
                QList<Band> columnBands = inkBands(mask, left, right, band.top, band.bottom);
                joinFragments(mask, left, right, columnBands);
                for (const Band &columnBand : columnBands) {
                    if (isLine(columnBand)) {
                        addLine(columnBand, left, right);
                        continue;
                    }
                    const QRect source(QPoint(left, columnBand.top), QPoint(right, columnBand.bottom));
                    add(makePiece(gray, source, scale, PieceLayout::Block, background, offset), m_line++);
                }
            }
        }
    }
};

}  // namespace

QRectF PreparedPiece::toOriginal(const QRectF &pieceRect) const {
    return QRectF(origin + pieceRect.topLeft() / scale, pieceRect.size() / scale);
}

QList<PreparedPiece> prepareScreenImage(const QImage &image) {
    if (image.isNull() || image.width() < 2 || image.height() < 2)
        return {};
    const QImage colour = opaqueColour(image);
    Preparation preparation(chromaOf(colour));
    preparation.prepare(colour.convertToFormat(QImage::Format_Grayscale8), QPoint(0, 0), std::nullopt, 0);
    return preparation.pieces;
}

QList<PieceLine> joinPieceLines(const QList<PreparedPiece> &pieces, const std::vector<QList<PieceLine>> &pieceLines,
                                QList<QList<PieceLine>> *parts) {
    QList<PieceLine> joined;
    int joinedLine = -1;  // the line of the last joined entry
    int joinedColumns = -1;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        bool continuesLine = pieces[i].line == joinedLine;
        for (const auto &[box, candidate] : pieceLines[i]) {
            const bool inSameColumns = pieces[i].columns >= 0 && pieces[i].columns == joinedColumns;
            joinedLine = pieces[i].line;
            joinedColumns = pieces[i].columns;
            if (!continuesLine && !inSameColumns) {
                joined.append({box, candidate});
                if (parts)
                    parts->append({{box, candidate}});
                continue;
            }
            extendLine(joined.last(), {box, candidate}, continuesLine ? QLatin1Char(' ') : QLatin1Char('\n'));
            if (parts)
                parts->last().append({box, candidate});
            continuesLine = false;
        }
    }
    return joined;
}

}  // namespace inklift
