#include "core/KeyboardShortcut.h"

#include <QStringList>

namespace inklift {
namespace {

struct ModifierName {
    ShortcutModifier modifier;
    const char *name;
};
constexpr ModifierName kModifierNames[] = {
    {ShortcutModifier::Command, "Super"},
    {ShortcutModifier::Control, "Ctrl"},
    {ShortcutModifier::Option, "Alt"},
    {ShortcutModifier::Shift, "Shift"},
};

// Keys whose character is a control character or blank.
QString keyName(const QString &key) {
    if (key == QLatin1String("\t"))
        return QStringLiteral("Tab");
    if (key == QLatin1String("\r") || key == QLatin1String("\n"))
        return QStringLiteral("Return");
    if (key == QLatin1String(" "))
        return QStringLiteral("Space");
    // The Backspace key types DEL here, as on the keyboards the stored shortcuts were first made on.
    if (key == QLatin1String("\x7f") || key == QLatin1String("\b"))
        return QStringLiteral("Backspace");
    if (key == QLatin1String("\x1b"))
        return QStringLiteral("Esc");
    return key.toUpper();
}

}  // namespace

QString shortcutDisplayText(const KeyboardShortcut &shortcut) {
    QStringList parts;
    for (const auto &[modifier, name] : kModifierNames) {
        if (shortcut.modifiers.testFlag(modifier))
            parts.append(QLatin1String(name));
    }
    parts.append(keyName(shortcut.key));
    return parts.join(QLatin1Char('+'));
}

}  // namespace inklift
