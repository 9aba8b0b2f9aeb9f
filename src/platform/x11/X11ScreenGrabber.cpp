/*
 * Grabs the primary screen through Qt and answers with either an image or an error. displays() and
 * grabNow() refuse to work unless Qt runs on its xcb plugin; mainScreen() makes no such check.
 */
#include "platform/x11/X11ScreenGrabber.h"

#include "platform/qt/QtScreens.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace inklift {
namespace {

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

GrabError notOnX11() {
    return {QStringLiteral("Screen capture needs an X11 display (running on \"%1\")")
                .arg(QGuiApplication::platformName())};
}

}  // namespace

std::optional<MainScreenInfo> X11ScreenGrabber::mainScreen() const { return primaryScreenInfo(); }

std::variant<QList<DisplayInfo>, GrabError> X11ScreenGrabber::displays() {
    if (!onX11())
        return notOnX11();
    return screenDisplays();
}

// The callback runs on the caller's thread before this call returns, for errors as well as images.
void X11ScreenGrabber::grabMainScreen(std::function<void(GrabResult)> done) { done(grabNow()); }

ScreenGrabber::GrabResult X11ScreenGrabber::grabNow() {
    if (!onX11())
        return notOnX11();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return GrabError{QStringLiteral("No screen to capture")};
    const QRect g = screen->geometry();
    // Coordinates relative to the screen: grabWindow(0) takes them from the screen's own origin.
    const QPixmap pixmap = screen->grabWindow(0, 0, 0, g.width(), g.height());
    if (pixmap.isNull())
        return GrabError{QStringLiteral("The X server refused the screen grab")};
    // RGB32 has no alpha channel, so the result is opaque whatever the pixmap's own format is.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(screen->devicePixelRatio());
    return image;
}

}  // namespace inklift
