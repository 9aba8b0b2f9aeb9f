/*
 * Stateless conversions from Qt keys to keysyms and from keysyms to names or text, by range checks
 * first and libxkbcommon's lookups for the rest; a failed lookup comes back as nullopt.
 */
#include "platform/xkb/Keysyms.h"

#include <xkbcommon/xkbcommon.h>

namespace inklift::xkb {

std::optional<std::uint32_t> keysymForHotKey(Qt::Key key) {
    // The keysyms of Latin-1 keys are their characters: lower-case letters, digits and space.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XKB_KEY_a + (key - Qt::Key_A);
    // Space has to be taken here, since the range check further down rejects everything up to
    // 0x20.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
        return std::uint32_t(key);
    // Qt numbers these keys above 0x10FFFF (Tab is 0x01000001), so that same check would drop
    // them.
    switch (key) {
    case Qt::Key_Tab:
        return XKB_KEY_Tab;
    case Qt::Key_Return:
        return XKB_KEY_Return;
    case Qt::Key_Backspace:
        return XKB_KEY_BackSpace;
    default:
        break;
    }
    // Qt's keys of characters are their code points; its other keys lie above Unicode.
    if (key <= 0x20 || key > 0x10FFFF || QChar::category(char32_t(key)) == QChar::Other_Control)
        return std::nullopt;
    // Key_Odiaeresis is U+00D6, lowered to U+00F6, which gives the keysym of the unshifted key.
    const xkb_keysym_t keysym = xkb_utf32_to_keysym(QChar::toLower(char32_t(key)));
    if (keysym == XKB_KEY_NoSymbol)
        return std::nullopt;
    return keysym;
}

std::optional<QString> keysymName(std::uint32_t keysym) {
    char name[64];
    if (xkb_keysym_get_name(keysym, name, sizeof name) <= 0)
        return std::nullopt;
    return QString::fromLatin1(name);
}

std::optional<QString> keysymCharacter(std::uint32_t keysym) {
    // Answered before the lookup, which would give U+0008.
    if (keysym == XKB_KEY_BackSpace)
        return QString(QChar(0x7F));
    if (keysym == XKB_KEY_Delete || keysym == XKB_KEY_KP_Delete)
        return std::nullopt;
    const std::uint32_t character = xkb_keysym_to_utf32(keysym);
    // Zero means no character; control characters pass, so Return gives U+000D.
    if (character == 0)
        return std::nullopt;
    const char32_t text[] = {character};
    return QString::fromUcs4(text, 1);
}

}  // namespace inklift::xkb
