#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace inklift {

// The pointer marker: a 20-point white cross and a 3-point dot, each with a 1-point black shadow.
void paintCrosshairAt(QPainter &painter, QPointF centre);

// A small viewfinder glyph (four corners around two text lines) that fills `box`.
void paintViewfinderGlyph(QPainter &painter, const QRectF &box, const QColor &color);

}  // namespace inklift
