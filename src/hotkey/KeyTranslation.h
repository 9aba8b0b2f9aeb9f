#pragma once

#include "core/KeyboardShortcut.h"

#include <QKeyCombination>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

// Translation of the stored shortcut into the combination a hot key is registered with, in Qt's
// terms: the keys of the table, and any other key that types one character that is not a control
// character ("ö", "-", "ж"), as Qt names it: by its upper case. Whether the keyboard has that key is
// the hot-key back end's to say. Pure.
namespace inklift {

struct HotKeyKeyEntry {
    std::u16string_view key;  // lower case
    Qt::Key qtKey;
};

// Tested in this order; the first equal key wins. DEL (U+007F) is the Backspace key.
inline constexpr std::array kHotKeyKeyTable = std::to_array<HotKeyKeyEntry>({
    {u"a", Qt::Key_A}, {u"b", Qt::Key_B}, {u"c", Qt::Key_C}, {u"d", Qt::Key_D}, {u"e", Qt::Key_E},
    {u"f", Qt::Key_F}, {u"g", Qt::Key_G}, {u"h", Qt::Key_H}, {u"i", Qt::Key_I}, {u"j", Qt::Key_J},
    {u"k", Qt::Key_K}, {u"l", Qt::Key_L}, {u"m", Qt::Key_M}, {u"n", Qt::Key_N}, {u"o", Qt::Key_O},
    {u"p", Qt::Key_P}, {u"q", Qt::Key_Q}, {u"r", Qt::Key_R}, {u"s", Qt::Key_S}, {u"t", Qt::Key_T},
    {u"u", Qt::Key_U}, {u"v", Qt::Key_V}, {u"w", Qt::Key_W}, {u"x", Qt::Key_X}, {u"y", Qt::Key_Y},
    {u"z", Qt::Key_Z},
    {u"1", Qt::Key_1}, {u"2", Qt::Key_2}, {u"3", Qt::Key_3}, {u"4", Qt::Key_4}, {u"5", Qt::Key_5},
    {u"6", Qt::Key_6}, {u"7", Qt::Key_7}, {u"8", Qt::Key_8}, {u"9", Qt::Key_9}, {u"0", Qt::Key_0},
    {u" ", Qt::Key_Space}, {u"\t", Qt::Key_Tab}, {u"\r", Qt::Key_Return}, {u"\x7f", Qt::Key_Backspace},
});
static_assert(kHotKeyKeyTable.size() == 40);

// The key of the key text (compared as a whole, after lower-casing): a key of the table, else the
// Qt key of a single character; none for anything else (a control character, several characters).
std::optional<Qt::Key> hotKeyKey(const QString &key);
// The key lower-cased with the full Unicode mapping and looked up, with Qt's modifiers of the
// stored ones; none when the key cannot be a hot key.
std::optional<QKeyCombination> convertShortcut(const KeyboardShortcut &shortcut);

}  // namespace inklift
