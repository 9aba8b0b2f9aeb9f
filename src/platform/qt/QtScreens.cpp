/*
 * Copies what Qt currently knows about the screens into plain values, so a result holds no QScreen
 * pointer and goes stale when displays change.
 */
#include "platform/qt/QtScreens.h"

#include <QGuiApplication>
#include <QScreen>

namespace inklift {

std::optional<MainScreenInfo> screenInfo(const QScreen *screen) {
    if (!screen)
        return std::nullopt;
    return MainScreenInfo{screen->name(), QRectF(screen->geometry()), QRectF(screen->availableGeometry()),
                          screen->devicePixelRatio()};
}

std::optional<MainScreenInfo> primaryScreenInfo() { return screenInfo(QGuiApplication::primaryScreen()); }

QList<DisplayInfo> screenDisplays() {
    QList<DisplayInfo> list;
    QScreen *primary = QGuiApplication::primaryScreen();
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        // Sizes are in device-independent pixels: 3840 physical pixels at ratio 2 give 1920.
        // Without a primary screen no entry is marked.
        list.append({screen->name(), g.width(), g.height(), QRectF(g), screen == primary});
    }
    return list;
}

bool isWaylandSession() {
    // Through XWayland Qt reports "xcb", so only the session variable tells; unset, it compares
    // unequal.
    return QGuiApplication::platformName() == QLatin1String("wayland") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

}  // namespace inklift
