#pragma once

#include "core/KeyboardShortcut.h"
#include "platform/HotKeyBackend.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Translation of the stored shortcut into the hot-key form: a virtual key code naming a physical
// key of the ANSI layout, and a modifier mask. Pure; the registration backends map both onto the
// desktop's own key codes and modifiers.
namespace inklift {

struct VirtualKeyEntry {
    std::u16string_view key;  // lower case
    std::uint32_t code;
};

// Tested in this order; the first equal key wins.
inline constexpr std::array kVirtualKeyTable = std::to_array<VirtualKeyEntry>({
    {u"a", 0x00}, {u"b", 0x0B}, {u"c", 0x08}, {u"d", 0x02}, {u"e", 0x0E}, {u"f", 0x03}, {u"g", 0x05},
    {u"h", 0x04}, {u"i", 0x22}, {u"j", 0x26}, {u"k", 0x28}, {u"l", 0x25}, {u"m", 0x2E}, {u"n", 0x2D},
    {u"o", 0x1F}, {u"p", 0x23}, {u"q", 0x0C}, {u"r", 0x0F}, {u"s", 0x01}, {u"t", 0x11}, {u"u", 0x20},
    {u"v", 0x09}, {u"w", 0x0D}, {u"x", 0x07}, {u"y", 0x10}, {u"z", 0x06},
    {u"1", 0x12}, {u"2", 0x13}, {u"3", 0x14}, {u"4", 0x15}, {u"5", 0x17},
    {u"6", 0x16}, {u"7", 0x1A}, {u"8", 0x1C}, {u"9", 0x19}, {u"0", 0x1D},
    {u" ", 0x31}, {u"\t", 0x30}, {u"\r", 0x24}, {u"\x7f", 0x33},
});
static_assert(kVirtualKeyTable.size() == 40);

struct HotKeyCombination {
    std::optional<std::uint32_t> virtualKeyCode;  // none: the key has no entry (0 is the A key)
    std::uint32_t modifierMask = 0;               // kHotKey* bits of HotKeyBackend
    bool operator==(const HotKeyCombination &) const = default;
};

// The code of the key text (compared as a whole, after lower-casing), or none.
std::optional<std::uint32_t> virtualKeyCode(const QString &key);
// The key lower-cased with the full Unicode mapping and looked up; the mask is built even when
// the key has no code.
HotKeyCombination convertShortcut(const KeyboardShortcut &shortcut);

}  // namespace inklift
