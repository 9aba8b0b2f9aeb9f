#pragma once

#include "platform/HotKeyBackend.h"

#include <memory>

namespace inklift {

// Hot keys as passive key grabs on the X root window, on Qt's own xcb connection. The key becomes
// its keysym and then the keycodes that carry that keysym in the current keyboard map (in the first
// layout, else shifted where Shift is held, else in the second layout); Meta is Super (Mod4), Alt
// is Mod1. Each combination is
// grabbed once for every state of Caps Lock, Num Lock and Scroll Lock (the last two where the map
// has them), and grabbed anew when the keyboard map changes (another layout selected).
//
// A grab the server refuses because another client holds the combination (BadAccess) fails as
// "already taken by another program". Without an X connection (Qt not on X11) every request fails.
class X11HotKeyBackend final : public HotKeyBackend {
    Q_OBJECT
public:
    explicit X11HotKeyBackend(QObject *parent = nullptr);
    ~X11HotKeyBackend() override;

    bool isProcessTrusted(bool prompt) override;
    std::optional<HotKeyFailure> startReportingPresses() override;
    void stopReportingPresses() override;
    bool canRegister(QKeyCombination combination) override;
    Registration registerHotKey(QKeyCombination combination, HotKeyId id) override;
    void unregisterHotKey(Handle hotKey) override;

private:
    struct Grabs;
    std::unique_ptr<Grabs> m_grabs;
};

}  // namespace inklift
