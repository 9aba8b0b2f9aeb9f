/*
 * Draws the app's icon in code and hands it out as a QIcon or an image. drawIcon paints one pixmap
 * for a size and a state, and drawnIcon collects several sizes in one icon. A theme icon named
 * inklift goes before the drawn idle icon, while the busy icon is always drawn. Pixmaps need a
 * running QGuiApplication, so call these functions only once it exists.
 */
#include "app/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace inklift {
namespace {

enum class IconState { Idle, Busy };

// Four viewfinder corners around three lines of "text" (three dots while busy), on a rounded
// tile: blue, or grey while busy.
QPixmap drawIcon(int size, IconState state) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on, coordinates run from 0 to 32 at any size; at 64 px the 2.6 wide corner pen
    // becomes 5.2 px.
    painter.scale(size / 32.0, size / 32.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(state == IconState::Busy ? QColor(0x6b, 0x72, 0x80) : QColor(0x1f, 0x6f, 0xeb));
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);

    QPen corner(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(corner);
    // Without this the polylines would still be open, but the tile's brush should not carry over
    // to later shapes.
    painter.setBrush(Qt::NoBrush);
    const double lo = 6, hi = 26, arm = 6;
    painter.drawPolyline(QPolygonF({QPointF(lo, lo + arm), QPointF(lo, lo), QPointF(lo + arm, lo)}));
    painter.drawPolyline(QPolygonF({QPointF(hi - arm, lo), QPointF(hi, lo), QPointF(hi, lo + arm)}));
    painter.drawPolyline(QPolygonF({QPointF(lo, hi - arm), QPointF(lo, hi), QPointF(lo + arm, hi)}));
    painter.drawPolyline(QPolygonF({QPointF(hi - arm, hi), QPointF(hi, hi), QPointF(hi, hi - arm)}));

    if (state == IconState::Busy) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        for (double x : {11.0, 16.0, 21.0})
            painter.drawEllipse(QPointF(x, 16.5), 1.8, 1.8);
        return pixmap;
    }
    QPen line(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(line);
    painter.drawLine(QPointF(11, 12.5), QPointF(21, 12.5));
    painter.drawLine(QPointF(11, 16.5), QPointF(21, 16.5));
    painter.drawLine(QPointF(11, 20.5), QPointF(17, 20.5));
    return pixmap;
}

QIcon drawnIcon(IconState state) {
    QIcon drawn;
    for (int size : {16, 22, 24, 32, 44, 48, 64, 128})
        drawn.addPixmap(drawIcon(size, state));
    return drawn;
}

}  // namespace

QIcon appIcon() { return QIcon::fromTheme(QStringLiteral("inklift"), drawnIcon(IconState::Idle)); }

QIcon appBusyIcon() { return drawnIcon(IconState::Busy); }

QImage appIconImageWhereNotInstalled(int size) {
    // A null image tells the caller that the theme already has the icon.
    if (QIcon::hasThemeIcon(QStringLiteral("inklift")))
        return QImage();
    return drawIcon(size, IconState::Idle).toImage();
}

}  // namespace inklift
