#pragma once

#include <QImage>
#include <QRectF>

#include <functional>

class QWidget;

namespace inklift {

// Shows the selection overlay of a capture run; the capture manager asks for it and removes it.
class SelectionOverlayPresenter {
public:
    virtual ~SelectionOverlayPresenter() = default;

    // Shows a top-level window over `frame` with the frozen screen under the overlay, focused, and
    // returns it. The overlay reports a selection in its own coordinates or a cancel.
    virtual QWidget *present(const QRectF &frame, const QImage &frozenScreen,
                             std::function<void(const QRectF &)> onSelection, std::function<void()> onCancel) = 0;
};

}  // namespace inklift
