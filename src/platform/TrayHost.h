#pragma once

namespace inklift {

// Whether the desktop shows tray icons: an XEmbed system tray on X11, or a StatusNotifierItem host
// on the session bus. Some desktops have neither, or start theirs after the program.
class TrayHost {
public:
    virtual ~TrayHost() = default;
    // Asked on the main thread; answers within a fraction of a second.
    virtual bool isAvailable() = 0;
};

}  // namespace inklift
