/*
 * Draws a ring of spokes that fade from one to the next; a timer advances the step and asks for a
 * repaint, and runs only between the show and hide events.
 */
#include "ui/BusySpinner.h"

#include "ui/UiStyle.h"

#include <QPainter>

namespace inklift {
namespace {
constexpr int kSpokes = 12;
}

BusySpinner::BusySpinner(int size, QWidget *parent) : QWidget(parent) {
    setFixedSize(size, size);
    // Twelve steps of 80 ms make a turn of 960 ms.
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void BusySpinner::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const double radius = width() / 2.0;
    QColor color = style::secondaryText();
    for (int i = 0; i < kSpokes; ++i) {
        // With m_step 3, spoke 2 gets (2 + 12 - 3) % 12 = 11 and full opacity, while spoke 3 gets
        // 0 and an opacity of 0.15. Adding kSpokes keeps the remainder from going negative.
        color.setAlphaF(0.15 + 0.85 * ((i + kSpokes - m_step) % kSpokes) / double(kSpokes - 1));
        painter.setPen(QPen(color, std::max(1.5, radius / 5), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.rotate(360.0 / kSpokes);
    }
}

void BusySpinner::showEvent(QShowEvent *) { m_timer.start(); }
void BusySpinner::hideEvent(QHideEvent *) { m_timer.stop(); }

}  // namespace inklift
