#pragma once

#include "platform/ScreenGrabber.h"

#include <QList>

#include <optional>

namespace inklift {

// Qt's primary screen as the main screen (geometry in points, Qt's device pixel ratio), or none.
std::optional<MainScreenInfo> primaryScreenInfo();
// Every screen Qt knows, the primary one marked.
QList<DisplayInfo> screenDisplays();

// Whether the desktop session is Wayland: either Qt talks Wayland, or an X11 connection goes
// through a Wayland compositor's X server, whose root window holds only the X clients.
bool isWaylandSession();

}  // namespace inklift
