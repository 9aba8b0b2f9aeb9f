/*
 * Draws the selection overlay and turns one mouse drag into a rectangle in the view's own
 * coordinates. Until the left press it shows a crosshair and a panel that fades in; from then on
 * it shows the outline and a label. Handlers change the points and call refresh, which repaints
 * only the old and new decoration, so decorationBounds must cover what the paint methods draw over
 * the dimmed background. A drag ends in the selection or the cancel callback, and m_hasReported
 * then shuts out further presses, moves and releases.
 */
#include "overlay/ScreenSelectionView.h"

#include "core/Log.h"
#include "overlay/CrosshairView.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace inklift {
namespace {

constexpr double kMinimumSelection = 10.0;
constexpr int kInstructionsDelayMs = 200;
constexpr int kInstructionsFadeMs = 300;
constexpr int kOutlineAnimationMs = 100;
// Half extents that hold the instructions panel and the crosshair with their shadows;
// only these areas are repainted as the pointer moves.
constexpr QSizeF kPanelHalfExtent(240, 90);
constexpr double kCrosshairHalfExtent = 13;

QRectF around(QPointF centre, QSizeF halfExtent) {
    return {centre.x() - halfExtent.width(), centre.y() - halfExtent.height(), 2 * halfExtent.width(),
            2 * halfExtent.height()};
}

QFont styledFont(int pixelSize, QFont::Weight weight = QFont::Normal) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Text styles of the overlay, in pixels.
const QFont &title2MediumFont() { static const QFont f = styledFont(20, QFont::Medium); return f; }
// These fonts are built at the first call and not at program start, because a QFont needs the
// QGuiApplication to exist.
const QFont &subheadlineFont() { static const QFont f = styledFont(14); return f; }
const QFont &captionFont() { static const QFont f = styledFont(12); return f; }
const QFont &caption2Font() { static const QFont f = styledFont(11); return f; }

QColor withOpacity(QColor color, double opacity) {
    // Replaces the colour's own alpha and does not scale it.
    color.setAlphaF(opacity);
    return color;
}

// One row of a centred text stack.
struct StackRow {
    QString text;
    QFont font;
    QColor color;
    bool withGlyph = false;  // the viewfinder glyph before the text
};

QSizeF rowSize(const StackRow &row) {
    const QFontMetricsF metrics(row.font);
    double width = metrics.horizontalAdvance(row.text);
    // The glyph is a square as high as the row, with a gap of 6 after it. paintStack moves x by
    // the same amount, so the two must change together.
    if (row.withGlyph)
        width += metrics.height() + 6;
    return {width, metrics.height()};
}

// The rounded black panel of a stack of rows centred on `centre`, with the given inset and spacing.
QRectF stackPanel(const QList<StackRow> &rows, QPointF centre, double spacing, double inset) {
    double width = 0, height = 0;
    for (const StackRow &row : rows) {
        const QSizeF size = rowSize(row);
        width = std::max(width, size.width());
        height += size.height();
    }
    // Gaps lie only between rows: three rows at spacing 4 add 8. The list must not be empty, or
    // one spacing would be subtracted.
    height += spacing * (rows.size() - 1);
    return {centre.x() - width / 2 - inset, centre.y() - height / 2 - inset, width + 2 * inset, height + 2 * inset};
}

// Draws rows centred on `centre`, on a rounded black panel with the given inset and spacing.
void paintStack(QPainter &painter, const QList<StackRow> &rows, QPointF centre, double spacing, double inset,
                double cornerRadius, double backgroundOpacity) {
    const QRectF panel = stackPanel(rows, centre, spacing, inset);
    QPainterPath path;
    path.addRoundedRect(panel, cornerRadius, cornerRadius);
    painter.fillPath(path, withOpacity(Qt::black, backgroundOpacity));

    // Rows start inside the inset that stackPanel added, and each is centred by its own width.
    double y = panel.top() + inset;
    for (const StackRow &row : rows) {
        const QSizeF size = rowSize(row);
        double x = centre.x() - size.width() / 2;
        if (row.withGlyph) {
            const double glyph = size.height();
            paintViewfinderGlyph(painter, QRectF(x, y, glyph, glyph), row.color);
            x += glyph + 6;
        }
        painter.setFont(row.font);
        painter.setPen(row.color);
        painter.drawText(QRectF(x, y, size.width(), size.height()), Qt::AlignLeft | Qt::AlignVCenter, row.text);
        y += size.height() + spacing;
    }
}

constexpr double kLabelSpacing = 4;
constexpr double kLabelInset = 8;
constexpr double kLabelDistance = 40;  // from the selection's edge to the label's centre
constexpr double kLabelScreenMargin = 4;

// The size and position label of a selection.
QList<StackRow> selectionLabelRows(const QRectF &rect) {
    // Values are cut, not rounded: a width of 120.9 shows as 120. The position counts from the
    // view's top-left corner.
    return {
        {QStringLiteral("Inklift"), captionFont(), Qt::white, true},
        {QStringLiteral("%1 × %2").arg(static_cast<qint64>(std::trunc(rect.width())))
             .arg(static_cast<qint64>(std::trunc(rect.height()))),
         caption2Font(), withOpacity(Qt::white, 0.8)},
        {QStringLiteral("📍 %1, %2").arg(static_cast<qint64>(std::trunc(rect.x())))
             .arg(static_cast<qint64>(std::trunc(rect.y()))),
         caption2Font(), withOpacity(Qt::yellow, 0.9)},
    };
}

QSizeF selectionLabelSize(const QRectF &rect) {
    // The centre does not affect the size, so any point will do. Using the rows that are painted
    // keeps the repaint area in step with the label.
    return stackPanel(selectionLabelRows(rect), QPointF(), kLabelSpacing, kLabelInset).size();
}

}  // namespace

ScreenSelectionView::ScreenSelectionView(SelectionHandler onSelection, CancelHandler onCancel,
                                         const QImage &frozenScreen, QWidget *parent)
    : QWidget(parent),
      m_onSelection(std::move(onSelection)),
      m_onCancel(std::move(onCancel)),
      m_frozenScreen(frozenScreen) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    // Tells Qt that paintEvent fills every pixel itself. That holds only with a frozen image;
    // without one the dimming is translucent and needs a cleared background.
    setAttribute(Qt::WA_OpaquePaintEvent, !m_frozenScreen.isNull());

    m_panelOpacity.setDuration(kInstructionsFadeMs);
    m_panelOpacity.setEasingCurve(QEasingCurve::InOutQuad);
    m_panelOpacity.setStartValue(0.0);
    m_panelOpacity.setEndValue(1.0);
    connect(&m_panelOpacity, &QVariantAnimation::valueChanged, this, &ScreenSelectionView::refresh);

    m_outline.setDuration(kOutlineAnimationMs);
    m_outline.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_outline, &QVariantAnimation::valueChanged, this, &ScreenSelectionView::refresh);
}

QRect ScreenSelectionView::decorationBounds() const {
    if (!m_isDragging) {
        const double c = kCrosshairHalfExtent;
        // The panel's centre, half the width and y 100, must match the one in paintInstructions,
        // or parts of the panel would not be repainted.
        return (around(m_mouseLocation, QSizeF(c, c)) | around(QPointF(width() / 2.0, 100), kPanelHalfExtent))
            .toAlignedRect();
    }
    const QRectF rect = selectionRect();
    // During the animation the drawn outline lags behind the selection, so the area takes in both.
    const QRectF outline = m_outline.currentValue().toRectF() | m_outline.endValue().toRectF() | rect;
    const QSizeF label = selectionLabelSize(rect);
    const QPointF centre = labelCentre(rect, label, size());
    // Half of the 2-wide pen lies outside the rectangle; a margin of 3 leaves 2 more for smoothed
    // edges.
    return (outline.adjusted(-3, -3, 3, 3) | around(centre, label / 2 + QSizeF(2, 2))).toAlignedRect();
}

void ScreenSelectionView::refresh() {
    const QRect bounds = decorationBounds();
    // The previous area is included so that the old crosshair or outline is erased. It must be
    // read here before the next line replaces it.
    update(m_paintedDecoration | bounds);
    m_paintedDecoration = bounds;
}

QRectF ScreenSelectionView::selectionRect() const {
    // Works for a drag in any direction: from (200, 150) to (50, 40) gives x 50, y 40 and a size
    // of 150 by 110.
    const double x = std::min(m_startPoint.x(), m_currentPoint.x());
    const double y = std::min(m_startPoint.y(), m_currentPoint.y());
    return {x, y, std::max(m_startPoint.x(), m_currentPoint.x()) - x,
            std::max(m_startPoint.y(), m_currentPoint.y()) - y};
}

QPointF ScreenSelectionView::labelCentre(const QRectF &selection, QSizeF label, QSizeF view) {
    const double halfWidth = label.width() / 2, halfHeight = label.height() / 2;
    const double lowest = kLabelScreenMargin + halfHeight, highest = view.height() - kLabelScreenMargin - halfHeight;
    const double above = selection.top() - kLabelDistance, below = selection.bottom() + kLabelDistance;
    // Above the selection where the label fits between it and the top of the screen, else below it,
    // else inside it at its top edge.
    double y = selection.top() + kLabelScreenMargin + halfHeight;
    // With a label 60 high, lowest is 34. A selection top of 100 puts the centre at 60 and the
    // label's bottom at 90, which fits; a top of 60 would put the centre at 20, so the space below
    // is tried. The second test matters for labels higher than 80, which would reach into the
    // selection.
    if (above >= lowest && above + halfHeight <= selection.top())
        y = above;
    else if (below <= highest && below - halfHeight >= selection.bottom())
        y = below;
    // The inner max keeps the upper bound from falling under the lower one in a view narrower than
    // the label, which std::clamp does not allow.
    const double x = std::clamp(selection.center().x(), kLabelScreenMargin + halfWidth,
                                std::max(kLabelScreenMargin + halfWidth, view.width() - kLabelScreenMargin - halfWidth));
    return {x, std::clamp(y, lowest, std::max(lowest, highest))};
}

void ScreenSelectionView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A window can be shown again; the pointer lookup and the delayed panel belong to the first
    // time only.
    if (m_appeared)
        return;
    m_appeared = true;
    // The crosshair starts where the pointer is, not where the first move will put it.
    const QPointF pointer = mapFromGlobal(QCursor::pos());
    // A pointer outside this view leaves the crosshair where it is.
    if (rect().contains(pointer.toPoint()) && !m_isDragging) {
        m_mouseLocation = pointer;
        refresh();
    }
    // With this as context, the timer does nothing if the view is destroyed within the delay.
    QTimer::singleShot(kInstructionsDelayMs, this, [this] {
        m_isVisible = true;
        m_panelOpacity.start();
    });
}

QPointF ScreenSelectionView::pointOnScreen(const QMouseEvent &event) const {
    // While a button is held, moves arrive from outside the view too; an x of -5 becomes 0, so the
    // selection stays within the view.
    return {std::clamp(event.position().x(), 0.0, double(width())),
            std::clamp(event.position().y(), 0.0, double(height()))};
}

void ScreenSelectionView::report(const std::function<void()> &callback) {
    // Set before the call, so that input handled during the callback cannot report a second time.
    m_hasReported = true;
    callback();
}

void ScreenSelectionView::mousePressEvent(QMouseEvent *event) {
    if (m_hasReported)
        return;
    if (event->button() == Qt::RightButton) {
        report(m_onCancel);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Another left press during a drag keeps the first corner and moves only the opposite one.
    if (!m_isDragging) {
        m_startPoint = pointOnScreen(*event);
        m_isDragging = true;
    }
    m_currentPoint = pointOnScreen(*event);
    m_outline.stop();
    // Both ends take the rectangle of the press, so the first move animates from there and not
    // from an older value.
    m_outline.setStartValue(selectionRect());
    m_outline.setEndValue(selectionRect());
    refresh();
}

void ScreenSelectionView::mouseMoveEvent(QMouseEvent *event) {
    if (m_hasReported)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        m_mouseLocation = event->position();
        // Once a drag has begun the crosshair is no longer painted, so its position is stored
        // without a repaint.
        if (!m_isDragging)
            refresh();
        return;
    }
    // Read before the animation is restarted, so the outline goes on from where it is drawn. Each
    // move gives it a new 100 ms to reach the latest selection.
    const QRectF shown = m_outline.currentValue().toRectF();
    m_currentPoint = pointOnScreen(*event);
    m_outline.stop();
    m_outline.setStartValue(shown);
    m_outline.setEndValue(selectionRect());
    m_outline.start();
    refresh();
}

void ScreenSelectionView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || m_hasReported)
        return;
    // The release normally comes where the last move left the pointer: then nothing is redrawn,
    // and the capture that follows does not wait for a repaint.
    if (const QPointF released = pointOnScreen(*event); m_currentPoint != released) {
        m_currentPoint = released;
        refresh();
    }
    const QRectF rect = selectionRect();
    // Both sides must exceed the minimum: 11 by 11 is a selection, while 10 by 50 or a plain click
    // ends the overlay as a cancel.
    if (rect.width() > kMinimumSelection && rect.height() > kMinimumSelection) {
        logLine("🎯 Selection made: ", rect);
        report([&] { m_onSelection(rect); });
    } else {
        report(m_onCancel);
    }
}

void ScreenSelectionView::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape is consumed even after a report, so it does not travel on to the parent.
        if (!m_hasReported)
            report(m_onCancel);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScreenSelectionView::leaveEvent(QEvent *event) {
    // Parks the crosshair in the top-left corner while the pointer is elsewhere.
    m_mouseLocation = QPointF(0, 0);
    refresh();
    QWidget::leaveEvent(event);
}

void ScreenSelectionView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The image is scaled to the view, so its pixel size may differ from the view's, as on a
    // high-density screen.
    if (!m_frozenScreen.isNull())
        painter.drawImage(rect(), m_frozenScreen);
    // The dimming covers the selected area as well; the outline alone marks it.
    painter.fillRect(rect(), withOpacity(Qt::black, 0.3));
    if (!m_isDragging) {
        paintCrosshair(painter);
        paintInstructions(painter);
    } else {
        paintSelection(painter);
    }
}

void ScreenSelectionView::paintCrosshair(QPainter &painter) const { paintCrosshairAt(painter, m_mouseLocation); }

void ScreenSelectionView::paintSelection(QPainter &painter) const {
    const QRectF rect = selectionRect();
    // A drag along one axis only has no area yet and shows neither outline nor label.
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // Only a running animation supplies the outline; otherwise the exact selection is drawn.
    const QRectF outline = m_outline.state() == QAbstractAnimation::Running ? m_outline.currentValue().toRectF() : rect;
    QPen pen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);

    const QList<StackRow> rows = selectionLabelRows(rect);
    // The label is placed by the true selection and not by the moving outline, the same rule as in
    // decorationBounds.
    const QPointF centre = labelCentre(rect, stackPanel(rows, QPointF(), kLabelSpacing, kLabelInset).size(), size());
    paintStack(painter, rows, centre, kLabelSpacing, kLabelInset, 6, 0.7);
}

void ScreenSelectionView::paintInstructions(QPainter &painter) const {
    // Until the delay has passed the panel stays hidden, whatever value the animation holds.
    const double opacity = m_isVisible ? m_panelOpacity.currentValue().toDouble() : 0.0;
    if (opacity <= 0)
        return;
    painter.save();
    // Multiplies with the colours' own alpha: halfway through the fade, the panel's 0.8 is drawn
    // as 0.4. The save and restore around it keep this from later painting.
    painter.setOpacity(opacity);
    const QList<StackRow> rows = {
        {QStringLiteral("Inklift"), title2MediumFont(), Qt::white, true},
        {tr("Click and drag to select text area"), subheadlineFont(), withOpacity(Qt::white, 0.9)},
        {tr("Press Esc or right-click to cancel"), captionFont(), withOpacity(Qt::white, 0.7)},
    };
    // The panel with these rows and insets has to fit within kPanelHalfExtent, so longer texts or
    // larger fonts may need a larger extent there.
    paintStack(painter, rows, QPointF(width() / 2.0, 100), 12, 20, 12, 0.8);
    painter.restore();
}

}  // namespace inklift
