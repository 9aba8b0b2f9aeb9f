/*
 * Turns stored key text and modifiers into a Qt key combination, trying the table first and then
 * any single character.
 */
#include "hotkey/KeyTranslation.h"

#include <QList>

namespace inklift {

std::optional<Qt::Key> hotKeyKey(const QString &key) {
    const QString lowered = key.toLower();
    const std::u16string_view text(reinterpret_cast<const char16_t *>(lowered.utf16()), lowered.size());
    for (const HotKeyKeyEntry &entry : kHotKeyKeyTable) {
        if (entry.key == text)
            return entry.qtKey;
    }
    // UCS-4 joins surrogate pairs, so a character beyond U+FFFF still counts as one. "ö" becomes
    // U+00D6, the value of Qt::Key_Odiaeresis.
    const QList<uint> characters = lowered.toUcs4();
    if (characters.size() != 1 || QChar::category(char32_t(characters.front())) == QChar::Other_Control)
        return std::nullopt;
    return Qt::Key(QChar::toUpper(char32_t(characters.front())));
}

std::optional<QKeyCombination> convertShortcut(const KeyboardShortcut &shortcut) {
    const std::optional<Qt::Key> key = hotKeyKey(shortcut.key);
    if (!key)
        return std::nullopt;
    return QKeyCombination(qtModifiers(shortcut.modifiers), *key);
}

}  // namespace inklift
