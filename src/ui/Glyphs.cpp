/*
 * Draws line-art symbols with QPainter and packs them into icons. A table maps each glyph to a
 * function that draws in 24 by 24 grid units, and drawGlyph scales the painter so the same
 * coordinates serve every pixel size. The functions receive a round-capped pen in the requested
 * colour and no brush. As each painter draws one glyph only, they may change pen, brush or
 * composition mode without restoring them.
 */
#include "ui/Glyphs.h"

#include "ui/UiStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace inklift {
namespace {

// Side of the drawing grid. A 48 pixel pixmap doubles each coordinate and a 16 pixel one takes two
// thirds, so the 1.8 unit pen becomes 1.2 pixels wide there.
constexpr double kCanvas = 24.0;

void drawViewfinderCorners(QPainter &p) {
    // lo and hi add up to 24, which centres the frame; arms of 5 leave a gap from 8 to 16 on each
    // side.
    const double lo = 3, hi = 21, arm = 5;
    p.drawPolyline(QPolygonF({QPointF(lo, lo + arm), QPointF(lo, lo), QPointF(lo + arm, lo)}));
    p.drawPolyline(QPolygonF({QPointF(hi - arm, lo), QPointF(hi, lo), QPointF(hi, lo + arm)}));
    p.drawPolyline(QPolygonF({QPointF(lo, hi - arm), QPointF(lo, hi), QPointF(lo + arm, hi)}));
    p.drawPolyline(QPolygonF({QPointF(hi - arm, hi), QPointF(hi, hi), QPointF(hi, hi - arm)}));
}

void drawViewfinder(QPainter &p) {
    drawViewfinderCorners(p);
    p.drawLine(QPointF(8, 9.5), QPointF(16, 9.5));
    p.drawLine(QPointF(8, 12.5), QPointF(16, 12.5));
    p.drawLine(QPointF(8, 15.5), QPointF(13, 15.5));
}

// Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so this arc
// starts at the top, ends at the right and leaves the upper right quarter open.
void drawSameArea(QPainter &p) {
    drawViewfinderCorners(p);
    // Three quarters of a circle, its arrowhead at the open end.
    p.drawArc(QRectF(7.5, 7.5, 9, 9), 90 * 16, 270 * 16);
    p.drawPolyline(QPolygonF({QPointF(14.2, 5.6), QPointF(16.5, 7.8), QPointF(14.2, 10)}));
}

void drawTextBubble(QPainter &p) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(3, 4, 18, 13), 4, 4);
    QPainterPath tail;
    tail.moveTo(7, 16);
    tail.lineTo(6, 21);
    tail.lineTo(12, 16.5);
    // Uniting the two shapes removes the outline where they overlap, so the tail opens into the
    // bubble.
    p.drawPath(bubble.united(tail));
    p.drawLine(QPointF(7.5, 9), QPointF(16.5, 9));
    p.drawLine(QPointF(7.5, 12.5), QPointF(13.5, 12.5));
}

void drawPhoto(QPainter &p) {
    p.drawRoundedRect(QRectF(3, 5, 18, 14), 2.5, 2.5);
    p.drawPolyline(QPolygonF({QPointF(4, 17), QPointF(9.5, 11.5), QPointF(13, 15), QPointF(15.5, 12.5),
                              QPointF(20, 17)}));
    p.drawEllipse(QPointF(15.5, 8.8), 1.4, 1.4);
}

void drawClipboard(QPainter &p) {
    p.drawRoundedRect(QRectF(5, 5, 14, 16), 2, 2);
    p.drawRoundedRect(QRectF(9, 3, 6, 4), 1.2, 1.2);
    p.drawLine(QPointF(8.5, 11), QPointF(15.5, 11));
    p.drawLine(QPointF(8.5, 14.5), QPointF(15.5, 14.5));
    p.drawLine(QPointF(8.5, 18), QPointF(12.5, 18));
}

void drawTrash(QPainter &p) {
    p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
    p.drawPolyline(QPolygonF({QPointF(9.5, 6.5), QPointF(9.5, 4), QPointF(14.5, 4), QPointF(14.5, 6.5)}));
    p.drawPolyline(QPolygonF({QPointF(6, 6.5), QPointF(7.2, 20.5), QPointF(16.8, 20.5), QPointF(18, 6.5)}));
    p.drawLine(QPointF(10, 10), QPointF(10.3, 17));
    p.drawLine(QPointF(14, 10), QPointF(13.7, 17));
}

void drawGear(QPainter &p) {
    QPainterPath gear;
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth * 2; ++i) {
        // Sixteen steps of 22.5 degrees alternate between tooth tips (radius 9) and gaps (radius
        // 7). Each step adds a point 0.17 radians to either side, which makes it flat. That offset
        // must stay below half a step, about 0.196, or neighbouring points would change order and
        // the outline would cross itself.
        const double angle = i * M_PI / kTeeth;
        const double radius = (i % 2 == 0) ? 9.0 : 7.0;
        for (double edge : {-0.17, 0.17}) {
            const QPointF point(12 + radius * qCos(angle + edge), 12 + radius * qSin(angle + edge));
            // A lineTo on an empty path would start from the origin and add a stray line from the
            // corner.
            if (gear.elementCount() == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    p.drawPath(gear);
    p.drawEllipse(QPointF(12, 12), 2.8, 2.8);
}

void drawUpdateBadge(QPainter &p) {
    // The requested colour is known only from the pen, so it is read before the pen is replaced.
    const QColor color = p.pen().color();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(12, 17.5), QPointF(12, 7));
    p.drawPolyline(QPolygonF({QPointF(7.5, 11.5), QPointF(12, 7), QPointF(16.5, 11.5)}));
}

void drawLockShield(QPainter &p) {
    QPainterPath shield;
    shield.moveTo(12, 2.5);
    shield.lineTo(20, 5.5);
    shield.cubicTo(20, 13, 17, 18.5, 12, 21.5);
    shield.cubicTo(7, 18.5, 4, 13, 4, 5.5);
    shield.closeSubpath();
    p.drawPath(shield);
    p.drawRect(QRectF(9, 11, 6, 4.5));
    // The upper half of an ellipse, ending at y 10.5; the pen's width bridges the half unit down
    // to the lock's body.
    p.drawArc(QRectF(10, 7.5, 4, 6), 0, 180 * 16);
}

void drawKey(QPainter &p) {
    p.drawEllipse(QPointF(7.5, 12), 4, 4);
    p.drawLine(QPointF(11.5, 12), QPointF(21, 12));
    p.drawLine(QPointF(17, 12), QPointF(17, 15.5));
    p.drawLine(QPointF(20, 12), QPointF(20, 15));
}

void drawCloseCircle(QPainter &p) {
    const QColor color = p.pen().color();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    // Clear mode erases along the strokes, so the cross is a transparent cut through the disc and
    // the pen's black never shows.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.3, 8.3), QPointF(15.7, 15.7));
    p.drawLine(QPointF(15.7, 8.3), QPointF(8.3, 15.7));
}

void drawMagnifyingGlass(QPainter &p) {
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
}

void drawClock(QPainter &p) {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawPolyline(QPolygonF({QPointF(12, 6.5), QPointF(12, 12), QPointF(16, 14)}));
}

void drawOpenMenu(QPainter &p) {
    for (double y : {6.5, 12.0, 17.5})
        p.drawLine(QPointF(4.5, y), QPointF(19.5, y));
}

struct GlyphEntry {
    Glyph glyph;
    void (*draw)(QPainter &);
};

// A new Glyph value needs a row here; without one, entryFor falls back to the first row, the
// viewfinder.
constexpr GlyphEntry kGlyphs[] = {
    {Glyph::Viewfinder, drawViewfinder},
    {Glyph::SameArea, drawSameArea},
    {Glyph::TextBubble, drawTextBubble},
    {Glyph::Photo, drawPhoto},
    {Glyph::Clipboard, drawClipboard},
    {Glyph::Trash, drawTrash},
    {Glyph::Gear, drawGear},
    {Glyph::UpdateBadge, drawUpdateBadge},
    {Glyph::LockShield, drawLockShield},
    {Glyph::Key, drawKey},
    {Glyph::CloseCircle, drawCloseCircle},
    {Glyph::MagnifyingGlass, drawMagnifyingGlass},
    {Glyph::Clock, drawClock},
    {Glyph::OpenMenu, drawOpenMenu},
};

const GlyphEntry &entryFor(Glyph glyph) {
    for (const GlyphEntry &entry : kGlyphs) {
        if (entry.glyph == glyph)
            return entry;
    }
    return kGlyphs[0];
}

QPixmap drawGlyph(const GlyphEntry &entry, const QColor &color, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined, and the transparent fill also gives it the alpha
    // channel that the cross in drawCloseCircle needs.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kCanvas, size / kCanvas);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    entry.draw(painter);
    return pixmap;
}

// Pixel sizes drawn separately from the shapes, so strokes stay sharp instead of being scaled from
// one pixmap.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64};

}  // namespace

QIcon glyphIcon(Glyph glyph, const QColor &color) {
    const GlyphEntry &entry = entryFor(glyph);
    QIcon icon;
    for (int size : kSizes)
        icon.addPixmap(drawGlyph(entry, color, size));
    return icon;
}

QIcon withUpdateBadge(const QIcon &base) {
    const GlyphEntry &badge = entryFor(Glyph::UpdateBadge);
    QIcon icon;
    for (int size : kSizes) {
        QPixmap pixmap = base.pixmap(size, size);
        // An icon without a pixmap, such as a null QIcon, still gets the badge, on a transparent
        // square.
        if (pixmap.isNull()) {
            pixmap = QPixmap(size, size);
            pixmap.fill(Qt::transparent);
        }
        QPainter painter(&pixmap);
        // Multiplying first matters, as 11 / 20 alone is 0 in integers. Size 16 gives 176 / 20 =
        // 8, so the badge fills the lower right quarter from (8, 8).
        const int badgeSize = size * 11 / 20;
        painter.drawPixmap(size - badgeSize, size - badgeSize, drawGlyph(badge, style::successGreen(), badgeSize));
        // Painting ends before the icon takes its copy of the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace inklift
