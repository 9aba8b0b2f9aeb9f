#pragma once

#include "core/KeyboardShortcut.h"

#include <QString>

#include <optional>

namespace inklift {

// How a person binds the capture key in the desktop itself where the desktop gives programs no
// global shortcut: what to do on the desktops named in XDG_CURRENT_DESKTOP, and the line to enter
// there. On sway that is a line of its configuration; elsewhere the session-bus command of
// "Capture", which the desktop's keyboard settings bind to a key of the person's choosing.
struct ManualShortcutBinding {
    QString step;  // "add this line to ~/.config/sway/config and reload sway", as the log says it
    QString line;
};
ManualShortcutBinding manualShortcutBinding(const QString &currentDesktops, const KeyboardShortcut &shortcut);
// The binding's step in the interface's language, as Settings shows it.
QString translatedStep(const ManualShortcutBinding &binding);

// The combination in sway's notation ("Mod4+Shift+c"), or none for a key without a keysym name.
std::optional<QString> swayCombination(const KeyboardShortcut &shortcut);

}  // namespace inklift
