#include "hotkey/KeyTranslation.h"

#include <utility>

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
    constexpr std::pair<ShortcutModifier, std::uint32_t> kMaskBits[] = {
        {ShortcutModifier::Command, HotKeyBackend::kHotKeyCommand},
        {ShortcutModifier::Shift, HotKeyBackend::kHotKeyShift},
        {ShortcutModifier::Control, HotKeyBackend::kHotKeyControl},
        {ShortcutModifier::Option, HotKeyBackend::kHotKeyOption},
    };
    std::uint32_t mask = 0;
    for (const auto &[modifier, bit] : kMaskBits) {
        if (shortcut.modifiers.testFlag(modifier))
            mask |= bit;
    }
    return {virtualKeyCode(shortcut.key.toLower()), mask};
}

}  // namespace inklift
