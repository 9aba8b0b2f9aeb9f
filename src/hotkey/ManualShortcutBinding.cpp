/*
 * Builds the advice for binding the capture key by hand. The desktop is chosen by name in the
 * order sway, GNOME, KDE, with a general instruction for others. Only the sway line spells out a
 * key, found through convertShortcut and the xkb keysym names; the others get the bare bus
 * command. The step stays in its source wording, which translatedStep later uses as the lookup
 * key.
 */
#include "hotkey/ManualShortcutBinding.h"

#include "core/SessionBusCommand.h"
#include "hotkey/KeyTranslation.h"
#include "platform/xkb/Keysyms.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace inklift {

namespace {

bool names(const QString &currentDesktops, QLatin1String desktop) {
    // The variable is a colon-separated list, so "ubuntu:GNOME" names GNOME. Whole entries are
    // compared, and an empty variable names no desktop.
    const QStringList listed = currentDesktops.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return std::any_of(listed.begin(), listed.end(),
                       [&](const QString &name) { return name.compare(desktop, Qt::CaseInsensitive) == 0; });
}

}  // namespace

std::optional<QString> swayCombination(const KeyboardShortcut &shortcut) {
    const std::optional<QKeyCombination> combination = convertShortcut(shortcut);
    // Each lookup passes on a missing result, so the one check below covers the combination, the
    // keysym and its name.
    const std::optional<std::uint32_t> keysym = combination ? xkb::keysymForHotKey(combination->key()) : std::nullopt;
    const std::optional<QString> key = keysym ? xkb::keysymName(*keysym) : std::nullopt;
    if (!key)
        return std::nullopt;
    // The order of this table is the order in the result, whatever order the modifiers were
    // pressed in.
    constexpr std::pair<ShortcutModifier, const char *> kSwayModifiers[] = {{ShortcutModifier::Command, "Mod4"},
                                                                          {ShortcutModifier::Control, "Ctrl"},
                                                                          {ShortcutModifier::Option, "Mod1"},
                                                                          {ShortcutModifier::Shift, "Shift"}};
    QStringList parts;
    for (const auto &[modifier, name] : kSwayModifiers) {
        if (shortcut.modifiers.testFlag(modifier))
            parts.append(QLatin1String(name));
    }
    parts.append(*key);
    return parts.join(QLatin1Char('+'));
}

ManualShortcutBinding manualShortcutBinding(const QString &currentDesktops, const KeyboardShortcut &shortcut) {
    const QString command = bus::commandLine(QStringLiteral("Capture"));
    if (names(currentDesktops, QLatin1String("sway"))) {
        // A key without a name still yields a complete line, with an example combination in its
        // place.
        const QString combination = swayCombination(shortcut).value_or(QStringLiteral("Mod4+Shift+c"));
        return {QString::fromUtf8(QT_TRANSLATE_NOOP("inklift::ManualShortcutBinding",
                                                    "add this line to ~/.config/sway/config and reload sway")),
                QStringLiteral("bindsym %1 exec %2").arg(combination, command)};
    }
    if (names(currentDesktops, QLatin1String("GNOME")))
        return {QString::fromUtf8(QT_TRANSLATE_NOOP("inklift::ManualShortcutBinding",
                                                    "add a custom shortcut in Settings → Keyboard → View and Customize "
                                                    "Shortcuts → Custom Shortcuts with this command")),
                command};
    if (names(currentDesktops, QLatin1String("KDE")))
        return {QString::fromUtf8(QT_TRANSLATE_NOOP("inklift::ManualShortcutBinding",
                                                    "add one in System Settings → Shortcuts → Add New → Command or "
                                                    "Script with this command")),
                command};
    return {QString::fromUtf8(QT_TRANSLATE_NOOP("inklift::ManualShortcutBinding",
                                                "bind a key to this command in the desktop's keyboard settings")),
            command};
}

QString translatedStep(const ManualShortcutBinding &binding) {
    // The context and the source text must equal those marked with QT_TRANSLATE_NOOP above;
    // without a match, translate returns the step unchanged.
    return QCoreApplication::translate("inklift::ManualShortcutBinding", binding.step.toUtf8().constData());
}

}  // namespace inklift
