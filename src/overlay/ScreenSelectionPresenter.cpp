#include "overlay/ScreenSelectionPresenter.h"

#include "overlay/ScreenSelectionView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace inklift {

QWidget *ScreenSelectionPresenter::present(const QRectF &frame, const QImage &frozenScreen,
                                           std::function<void(const QRectF &)> onSelection,
                                           std::function<void()> onCancel) {
    auto *window = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                                            Qt::X11BypassWindowManagerHint);
    window->setObjectName(QStringLiteral("inklift-overlay"));
    window->setWindowTitle(ScreenSelectionView::tr("Inklift Capture"));
    // On Wayland the full-screen window goes to the output of its screen.
    if (QScreen *screen = QGuiApplication::screenAt(frame.center().toPoint()))
        window->setScreen(screen);
    window->setGeometry(frame.toRect());

    auto *view = new ScreenSelectionView(std::move(onSelection), std::move(onCancel), frozenScreen, window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);

    // A Wayland client cannot place its windows: only a full-screen window covers the screen.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        window->showFullScreen();
    else
        window->show();
    window->raise();
    window->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    return window;
}

}  // namespace inklift
