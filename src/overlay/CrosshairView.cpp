/*
 * Draws two small marks with the caller's painter: a cross with a dot in its middle, and four
 * corner brackets around two lines. Nothing is kept between calls; the shapes follow from the
 * arguments, and for the cross also from the pixel ratio of the paint device. Both functions save
 * and restore the painter, so its pen, brush and render hints come back unchanged.
 */
#include "overlay/CrosshairView.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace inklift {

void paintCrosshairAt(QPainter &painter, QPointF centre) {
    // In whole device pixels, so that the bars stay sharp at any scale: each bar is one point
    // (at least one pixel) thick and covers the pixel under the pointer.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // One device pixel, in points. The sizes below are counted in pixels and multiplied by this at
    // the end: ratio 2 gives bars 2 pixels thick with arms of 20, ratio 1.5 gives 2 and 15.
    const double pixel = 1.0 / ratio;
    const double thickness = std::max(1.0, std::round(ratio));
    const double arm = std::round(10 * ratio);
    const double shadow = thickness;
    // A bar 1 or 2 pixels thick starts at the pointer's pixel; one of 3 starts a pixel earlier,
    // which centres it.
    const double left = std::floor(centre.x() * ratio) - std::floor((thickness - 1) / 2);
    const double top = std::floor(centre.y() * ratio) - std::floor((thickness - 1) / 2);
    const auto points = [pixel](double x, double y, double width, double height) {
        return QRectF(x * pixel, y * pixel, width * pixel, height * pixel);
    };
    const QRectF horizontal = points(left - arm, top, 2 * arm + thickness, thickness);
    const QRectF vertical = points(left, top - arm, thickness, 2 * arm + thickness);
    const QPointF middle(vertical.center().x(), horizontal.center().y());
    const double dotRadius = 1.5;
    const double grown = shadow * pixel;
    painter.save();
    painter.setPen(Qt::NoPen);
    // The shadow: the same shapes in black, grown by one point, under the white ones.
    for (const auto &[color, growth] : {std::pair{QColor(0, 0, 0, 140), grown}, std::pair{QColor(Qt::white), 0.0}}) {
        painter.setBrush(color);
        // The bars already lie on pixel edges, where smoothing could only blur them; the round dot
        // needs it.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawRect(horizontal.adjusted(-growth, -growth, growth, growth));
        painter.drawRect(vertical.adjusted(-growth, -growth, growth, growth));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawEllipse(middle, dotRadius + growth, dotRadius + growth);
    }
    painter.restore();
}

void paintViewfinderGlyph(QPainter &painter, const QRectF &box, const QColor &color) {
    painter.save();
    // Only the width sets the scale, so the box is expected to be square. At 24 wide the brackets
    // run from 2.88 to 21.12, with arms of 6 and a pen of 2.
    const double s = box.width();
    QPen pen(color, std::max(1.0, s / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double lo = 0.12 * s, hi = 0.88 * s, arm = 0.25 * s;
    const QPointF o = box.topLeft();
    auto corner = [&](QPointF a, QPointF b, QPointF c) { painter.drawPolyline(QPolygonF({o + a, o + b, o + c})); };
    corner({lo, lo + arm}, {lo, lo}, {lo + arm, lo});
    corner({hi - arm, lo}, {hi, lo}, {hi, lo + arm});
    corner({lo, hi - arm}, {lo, hi}, {lo + arm, hi});
    corner({hi - arm, hi}, {hi, hi}, {hi, hi - arm});
    painter.drawLine(o + QPointF(0.32 * s, 0.42 * s), o + QPointF(0.68 * s, 0.42 * s));
    painter.drawLine(o + QPointF(0.32 * s, 0.58 * s), o + QPointF(0.56 * s, 0.58 * s));
    painter.restore();
}

}  // namespace inklift
