#include "platform/KeyCharacters.h"

#include "platform/xkb/Keysyms.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace inklift {

namespace {

template <typename T, void (*Release)(T *)>
struct Releaser {
    void operator()(T *object) const { Release(object); }
};
using Context = std::unique_ptr<xkb_context, Releaser<xkb_context, xkb_context_unref>>;
using Keymap = std::unique_ptr<xkb_keymap, Releaser<xkb_keymap, xkb_keymap_unref>>;
using State = std::unique_ptr<xkb_state, Releaser<xkb_state, xkb_state_unref>>;

// The keysym of the pressed key with only Shift held, in the layout group of the press, read
// from the server's current keymap; none when Qt does not run on X11 or the event has no keycode.
std::optional<xkb_keysym_t> shiftOnlyKeysym(const QKeyEvent &event) {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || event.nativeScanCode() == 0)
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return std::nullopt;
    const Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return std::nullopt;
    const Keymap keymap(xkb_x11_keymap_new_from_device(context.get(), connection,
                                                       xkb_x11_get_core_keyboard_device_id(connection),
                                                       XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return std::nullopt;
    const State state(xkb_state_new(keymap.get()));
    if (!state)
        return std::nullopt;
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
    const xkb_mod_mask_t held =
        event.modifiers().testFlag(Qt::ShiftModifier) && shift != XKB_MOD_INVALID ? 1u << shift : 0;
    // The core event state carries the layout group in bits 13 and 14.
    const xkb_layout_index_t group = (event.nativeModifiers() >> 13) & 0x3;
    xkb_state_update_mask(state.get(), held, 0, 0, 0, 0, group);
    return xkb_state_key_get_one_sym(state.get(), event.nativeScanCode());
}

}  // namespace

std::optional<QString> charactersIgnoringModifiers(const QKeyEvent &event) {
    if (const std::optional<xkb_keysym_t> keysym = shiftOnlyKeysym(event))
        return xkb::keysymCharacter(*keysym);
    // Elsewhere Qt's own keysym of the press, which Control and Super do not change.
    return xkb::keysymCharacter(event.nativeVirtualKey());
}

}  // namespace inklift
