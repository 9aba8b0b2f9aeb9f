#include "platform/xkb/Keysyms.h"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <utility>

namespace inklift::xkb {

namespace {

constexpr auto kVirtualKeyKeysyms = std::to_array<std::pair<std::uint32_t, xkb_keysym_t>>({
    {0x00, XKB_KEY_a}, {0x0B, XKB_KEY_b}, {0x08, XKB_KEY_c}, {0x02, XKB_KEY_d}, {0x0E, XKB_KEY_e},
    {0x03, XKB_KEY_f}, {0x05, XKB_KEY_g}, {0x04, XKB_KEY_h}, {0x22, XKB_KEY_i}, {0x26, XKB_KEY_j},
    {0x28, XKB_KEY_k}, {0x25, XKB_KEY_l}, {0x2E, XKB_KEY_m}, {0x2D, XKB_KEY_n}, {0x1F, XKB_KEY_o},
    {0x23, XKB_KEY_p}, {0x0C, XKB_KEY_q}, {0x0F, XKB_KEY_r}, {0x01, XKB_KEY_s}, {0x11, XKB_KEY_t},
    {0x20, XKB_KEY_u}, {0x09, XKB_KEY_v}, {0x0D, XKB_KEY_w}, {0x07, XKB_KEY_x}, {0x10, XKB_KEY_y},
    {0x06, XKB_KEY_z}, {0x12, XKB_KEY_1}, {0x13, XKB_KEY_2}, {0x14, XKB_KEY_3}, {0x15, XKB_KEY_4},
    {0x17, XKB_KEY_5}, {0x16, XKB_KEY_6}, {0x1A, XKB_KEY_7}, {0x1C, XKB_KEY_8}, {0x19, XKB_KEY_9},
    {0x1D, XKB_KEY_0}, {0x31, XKB_KEY_space}, {0x30, XKB_KEY_Tab}, {0x24, XKB_KEY_Return},
    {0x33, XKB_KEY_BackSpace},
});
static_assert(kVirtualKeyKeysyms.size() == 40);

}  // namespace

std::optional<std::uint32_t> keysymForVirtualKey(std::uint32_t virtualKeyCode) {
    for (const auto &[code, keysym] : kVirtualKeyKeysyms) {
        if (code == virtualKeyCode)
            return keysym;
    }
    return std::nullopt;
}

std::optional<QString> keysymCharacter(std::uint32_t keysym) {
    if (keysym == XKB_KEY_BackSpace)
        return QString(QChar(0x7F));
    if (keysym == XKB_KEY_Delete || keysym == XKB_KEY_KP_Delete)
        return std::nullopt;
    const std::uint32_t character = xkb_keysym_to_utf32(keysym);
    if (character == 0)
        return std::nullopt;
    const char32_t text[] = {character};
    return QString::fromUcs4(text, 1);
}

}  // namespace inklift::xkb
