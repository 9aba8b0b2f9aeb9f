#pragma once

#include <QFlags>
#include <QMetaType>
#include <QString>
#include <Qt>

#include <utility>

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

// Qt's modifier for each stored one: Command is the logo key (Meta in Qt), Option is Alt.
inline constexpr std::pair<ShortcutModifier, Qt::KeyboardModifier> kQtModifierOf[] = {
    {ShortcutModifier::Command, Qt::MetaModifier},
    {ShortcutModifier::Shift, Qt::ShiftModifier},
    {ShortcutModifier::Control, Qt::ControlModifier},
    {ShortcutModifier::Option, Qt::AltModifier},
};

inline Qt::KeyboardModifiers qtModifiers(ShortcutModifiers modifiers) {
    Qt::KeyboardModifiers qt;
    for (const auto &[stored, qtModifier] : kQtModifierOf) {
        if (modifiers.testFlag(stored))
            qt |= qtModifier;
    }
    return qt;
}

// The stored modifiers among Qt's; Qt's others (keypad, group switch) have none.
inline ShortcutModifiers shortcutModifiers(Qt::KeyboardModifiers qt) {
    ShortcutModifiers modifiers;
    for (const auto &[stored, qtModifier] : kQtModifierOf) {
        if (qt.testFlag(qtModifier))
            modifiers |= stored;
    }
    return modifiers;
}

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
