#pragma once

#include <QString>
#include <Qt>

#include <cstdint>
#include <optional>

// Keysyms, the key names that X11 and Wayland keyboards share.
namespace inklift::xkb {

// The keysym of a hot key's key: the letters, digits, Space, Tab, Return and Backspace, and any
// other key of a character (Qt names it by its upper case, the keysym is that of the lower case);
// none for keys without a character (Escape, arrows, function keys) and control characters.
std::optional<std::uint32_t> keysymForHotKey(Qt::Key key);
// The keysym's name ("c", "odiaeresis", "Return"), as shortcut notations write keys; none when it
// has none.
std::optional<QString> keysymName(std::uint32_t keysym);

// The character a keysym types, or none for keys that type nothing (arrows, function and modifier
// keys). Backspace types DEL (U+007F), the character of the key at its place in the hot-key key
// table; the forward Delete key, which would type the same character, counts as a function key.
std::optional<QString> keysymCharacter(std::uint32_t keysym);

}  // namespace inklift::xkb
