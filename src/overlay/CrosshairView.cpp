#include "overlay/CrosshairView.h"

namespace inklift {

void paintCrosshairAt(QPainter &painter, QPointF centre) {
    const QRectF horizontal(centre.x() - 10, centre.y() - 0.5, 20, 1);
    const QRectF vertical(centre.x() - 0.5, centre.y() - 10, 1, 20);
    const QRectF dot(centre.x() - 1.5, centre.y() - 1.5, 3, 3);
    painter.save();
    painter.setPen(Qt::NoPen);
    // The shadow: the same shapes in black, grown by the 1-point radius, under the white ones.
    painter.setBrush(QColor(0, 0, 0, 140));
    painter.drawRect(horizontal.adjusted(-1, -1, 1, 1));
    painter.drawRect(vertical.adjusted(-1, -1, 1, 1));
    painter.drawEllipse(dot.adjusted(-1, -1, 1, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(horizontal);
    painter.drawRect(vertical);
    painter.drawEllipse(dot);
    painter.restore();
}

void paintViewfinderGlyph(QPainter &painter, const QRectF &box, const QColor &color) {
    painter.save();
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
