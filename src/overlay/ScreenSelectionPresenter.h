#pragma once

#include "capture/SelectionOverlayPresenter.h"

namespace inklift {

// The overlay window: frameless, above everything, holding one `ScreenSelectionView`.
class ScreenSelectionPresenter final : public SelectionOverlayPresenter {
public:
    QWidget *present(const QRectF &frame, const QImage &frozenScreen, std::function<void(const QRectF &)> onSelection,
                     std::function<void()> onCancel) override;
};

}  // namespace inklift
