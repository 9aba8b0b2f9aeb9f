#include "app/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace inklift {
namespace {

// Four viewfinder corners around three lines of "text", on a dark rounded tile.
QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x6f, 0xeb));
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);

    QPen corner(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(corner);
    painter.setBrush(Qt::NoBrush);
    const double lo = 6, hi = 26, arm = 6;
    painter.drawPolyline(QPolygonF({QPointF(lo, lo + arm), QPointF(lo, lo), QPointF(lo + arm, lo)}));
    painter.drawPolyline(QPolygonF({QPointF(hi - arm, lo), QPointF(hi, lo), QPointF(hi, lo + arm)}));
    painter.drawPolyline(QPolygonF({QPointF(lo, hi - arm), QPointF(lo, hi), QPointF(lo + arm, hi)}));
    painter.drawPolyline(QPolygonF({QPointF(hi - arm, hi), QPointF(hi, hi), QPointF(hi, hi - arm)}));

    QPen line(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(line);
    painter.drawLine(QPointF(11, 12.5), QPointF(21, 12.5));
    painter.drawLine(QPointF(11, 16.5), QPointF(21, 16.5));
    painter.drawLine(QPointF(11, 20.5), QPointF(17, 20.5));
    return pixmap;
}

}  // namespace

QIcon appIcon() {
    QIcon drawn;
    for (int size : {16, 22, 24, 32, 44, 48, 64, 128})
        drawn.addPixmap(drawIcon(size));
    return QIcon::fromTheme(QStringLiteral("inklift"), drawn);
}

}  // namespace inklift
