#include "hotkey/KeyTranslation.h"

namespace inklift {

std::optional<std::uint32_t> virtualKeyCode(const QString &key) {
    const QString lowered = key.toLower();
    const std::u16string_view text(reinterpret_cast<const char16_t *>(lowered.utf16()), lowered.size());
    for (const VirtualKeyEntry &entry : kVirtualKeyTable) {
        if (entry.key == text)
            return entry.code;
    }
    return std::nullopt;
}

HotKeyCombination convertShortcut(const KeyboardShortcut &shortcut) {
    std::uint32_t mask = 0;
    if (shortcut.modifiers.testFlag(ShortcutModifier::Command))
        mask |= HotKeyBackend::kHotKeyCommand;
    if (shortcut.modifiers.testFlag(ShortcutModifier::Shift))
        mask |= HotKeyBackend::kHotKeyShift;
    if (shortcut.modifiers.testFlag(ShortcutModifier::Control))
        mask |= HotKeyBackend::kHotKeyControl;
    if (shortcut.modifiers.testFlag(ShortcutModifier::Option))
        mask |= HotKeyBackend::kHotKeyOption;
    return {virtualKeyCode(shortcut.key.toLower()), mask};
}

}  // namespace inklift
