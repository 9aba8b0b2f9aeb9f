#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace inklift {

// The full-screen selection overlay: the frozen screen under a 30 % dimming, a crosshair at the
// pointer, an instructions panel that fades in after 0.2 s, and, while dragging, the outline
// with a size and position label. Reports a rectangle over 10 x 10 points through `onSelection`
// and anything smaller, a click, a right click or Escape through `onCancel`, once: after its report it ignores
// all input until its owner removes it. The selection stays on the view, also when the pointer
// is dragged onto another screen.
class ScreenSelectionView : public QWidget {
    Q_OBJECT
public:
    using SelectionHandler = std::function<void(const QRectF &)>;
    using CancelHandler = std::function<void()>;

    ScreenSelectionView(SelectionHandler onSelection, CancelHandler onCancel, const QImage &frozenScreen,
                        QWidget *parent = nullptr);

    QRectF selectionRect() const;
    bool isInstructionsVisible() const { return m_isVisible; }
    QPointF mouseLocation() const { return m_mouseLocation; }
    // Centre of the size and position label of size `label` for a selection in a view of size
    // `view`: 40 points above the selection, or 40 points below it when the label does not fit
    // above, or inside its top edge when it fits neither; always whole on the view.
    static QPointF labelCentre(const QRectF &selection, QSizeF label, QSizeF view);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The pointer's position, held within the view.
    QPointF pointOnScreen(const QMouseEvent &event) const;
    void report(const std::function<void()> &callback);
    // The area the crosshair, panel, outline and label cover now.
    QRect decorationBounds() const;
    // Repaints what the decorations covered before and cover now.
    void refresh();
    void paintCrosshair(QPainter &painter) const;
    void paintSelection(QPainter &painter) const;
    void paintInstructions(QPainter &painter) const;

    QPointF m_startPoint;
    QPointF m_currentPoint;
    bool m_isDragging = false;
    bool m_isVisible = false;
    QPointF m_mouseLocation;
    SelectionHandler m_onSelection;
    CancelHandler m_onCancel;
    bool m_hasReported = false;

    QImage m_frozenScreen;
    QVariantAnimation m_panelOpacity;  // 0.3 s ease-in-out
    QVariantAnimation m_outline;       // 0.1 s ease-out towards the current rectangle
    bool m_appeared = false;
    QRect m_paintedDecoration;
};

}  // namespace inklift
