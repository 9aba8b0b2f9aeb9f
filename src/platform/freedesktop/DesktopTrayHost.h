#pragma once

#include "platform/TrayHost.h"

namespace inklift {

// The XEmbed tray (the owner of the screen's _NET_SYSTEM_TRAY_Sn selection, X11 only) or a
// StatusNotifierItem host registered with org.kde.StatusNotifierWatcher on the session bus. It
// asks both itself, since Qt decides once, when the first tray icon is made, which kind it makes.
class DesktopTrayHost final : public TrayHost {
public:
    bool isAvailable() override;
};

}  // namespace inklift
