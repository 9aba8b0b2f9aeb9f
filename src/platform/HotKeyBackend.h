#pragma once

#include <cstdint>
#include <functional>

namespace inklift {

// Identifies a hot key at registration and in its press events.
struct HotKeyId {
    std::uint32_t signature = 0;  // four-character code
    std::uint32_t id = 0;
};

// The desktop's system-wide hot keys. A key is given as the virtual key code and modifier mask
// of `convertShortcut` (hotkey/KeyTranslation.h); the backend maps both onto its own keys.
// Every call is made on the main thread, and press handlers are called there too.
class HotKeyBackend {
public:
    using Status = std::int32_t;
    // The statuses every backend reports, so a logged status means the same on every desktop.
    static constexpr Status kNoError = 0;
    static constexpr Status kInternalError = -9868;     // no desktop connection, or it failed the request
    static constexpr Status kHotKeyTaken = -9878;       // another program holds the combination
    static constexpr Status kHotKeyUnavailable = -9879;  // the key code is unknown or not on the keyboard
    // The desktop answers later: the backend itself logs the registration's success or failure.
    static constexpr Status kRegistrationPending = 1;

    // Bits of the modifier mask.
    static constexpr std::uint32_t kHotKeyCommand = 0x0100;
    static constexpr std::uint32_t kHotKeyShift = 0x0200;
    static constexpr std::uint32_t kHotKeyOption = 0x0800;
    static constexpr std::uint32_t kHotKeyControl = 0x1000;

    using Handle = std::uint64_t;
    // `handle` is meaningful only when `status` is kNoError or kRegistrationPending.
    struct Result {
        Status status = kNoError;
        Handle handle = 0;
    };
    using PressHandler = std::function<void(const HotKeyId &pressed)>;

    virtual ~HotKeyBackend() = default;

    // Whether the desktop lets this process watch the keyboard; with `prompt` the desktop may ask
    // the user to grant it. Desktops without such a permission always answer true.
    virtual bool isProcessTrusted(bool prompt) = 0;

    virtual Result installPressHandler(PressHandler handler) = 0;
    virtual void removePressHandler(Handle handler) = 0;

    // Takes the combination for this process, for every state of the lock keys. On failure nothing
    // of the combination stays taken.
    virtual Result registerHotKey(std::uint32_t virtualKeyCode, std::uint32_t modifierMask, HotKeyId id) = 0;
    virtual void unregisterHotKey(Handle hotKey) = 0;
};

}  // namespace inklift
