#pragma once

#include "platform/HotKeyBackend.h"

#include <memory>

namespace inklift {

// Hot keys as passive key grabs on the X root window, on Qt's own xcb connection. A virtual key
// code becomes the keysym of its US-layout key and then the keycodes that carry that keysym in
// the current keyboard map; command is Super (Mod4), option Alt (Mod1). Each combination is
// grabbed once for every state of Caps Lock, Num Lock and Scroll Lock (the last two where the map
// has them), and grabbed anew when the keyboard map changes (another layout selected).
//
// Statuses: kHotKeyTaken when the server refuses a grab because another client holds it
// (BadAccess); kHotKeyUnavailable when the key is on no key of the current map; kInternalError
// without an X connection (Qt not on X11) or for any other X error.
class X11HotKeyBackend final : public HotKeyBackend {
public:
    X11HotKeyBackend();
    ~X11HotKeyBackend() override;

    bool isProcessTrusted(bool prompt) override;
    Result installPressHandler(PressHandler handler) override;
    void removePressHandler(Handle handler) override;
    Result registerHotKey(std::uint32_t virtualKeyCode, std::uint32_t modifierMask, HotKeyId id) override;
    void unregisterHotKey(Handle hotKey) override;

private:
    struct Grabs;
    std::unique_ptr<Grabs> m_grabs;
};

}  // namespace inklift
