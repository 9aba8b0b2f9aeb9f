#pragma once

#include <QFlags>
#include <QMetaType>
#include <QString>

namespace inklift {

// The bit values are the settings file's own numbering ("captureShortcutModifiers").
enum class ShortcutModifier : unsigned {
    Command = 1,  // Super (the logo key) on Linux
    Shift = 2,
    Control = 4,
    Option = 8,   // Alt on Linux
};
Q_DECLARE_FLAGS(ShortcutModifiers, ShortcutModifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(ShortcutModifiers)

// The order in which modifiers are stored, tested and displayed.
inline constexpr ShortcutModifier kShortcutModifierOrder[] = {
    ShortcutModifier::Command, ShortcutModifier::Shift, ShortcutModifier::Control, ShortcutModifier::Option};

struct KeyboardShortcut {
    QString key;  // one user-perceived character; recorded shortcuts carry it lower-cased
    ShortcutModifiers modifiers;

    static KeyboardShortcut defaultCapture() {
        return {QStringLiteral("c"), ShortcutModifier::Command | ShortcutModifier::Shift};
    }
    bool operator==(const KeyboardShortcut &other) const = default;
};

}  // namespace inklift

Q_DECLARE_METATYPE(inklift::KeyboardShortcut)
