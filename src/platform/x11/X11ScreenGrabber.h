#pragma once

#include "platform/ScreenGrabber.h"

namespace inklift {

// Screen grabs of the X server's root window (through Qt's xcb connection) and the X screen's
// monitors as displays. The main screen is the primary monitor.
class X11ScreenGrabber final : public ScreenGrabber {
public:
    std::optional<MainScreenInfo> mainScreen() const override;
    std::variant<QList<DisplayInfo>, GrabError> displays() override;
    void grabMainScreen(std::function<void(GrabResult)> done) override;

private:
    GrabResult grabNow();
};

}  // namespace inklift
