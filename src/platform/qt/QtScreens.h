#pragma once

#include "platform/ScreenGrabber.h"

#include <QList>

#include <optional>

class QScreen;

namespace inklift {

// The screen's geometry in points and Qt's device pixel ratio, or none for no screen.
std::optional<MainScreenInfo> screenInfo(const QScreen *screen);
// Qt's primary screen as the main screen, or none.
std::optional<MainScreenInfo> primaryScreenInfo();
// Every screen Qt knows, the primary one marked.
QList<DisplayInfo> screenDisplays();

// Whether the desktop session is Wayland: either Qt talks Wayland, or an X11 connection goes
// through a Wayland compositor's X server, whose root window holds only the X clients.
bool isWaylandSession();

}  // namespace inklift
