#pragma once

#include <QString>

#include <optional>

class QKeyEvent;

namespace inklift {

// The characters the key of a key press types in the keyboard layout the press was made in, with
// Shift applied and Control, Alt and Super ignored: Ctrl+Shift+K gives "K", never a control
// character. None for keys that type nothing (arrows, function and modifier keys).
std::optional<QString> charactersIgnoringModifiers(const QKeyEvent &event);

}  // namespace inklift
