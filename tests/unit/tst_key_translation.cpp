/*
 * Checks how a stored shortcut, a key string with modifier bits, becomes a Qt key combination, and
 * how a Qt key becomes an X keysym and the trigger text of the portal backend. The slot
 * convertShortcut runs once for each row of its data function and takes a Qt key of 0 to mean that
 * no combination may come back. The two later tests start from Qt keys, the first mainly from
 * kHotKeyKeyTable and the second from keys outside it.
 */
#include "hotkey/KeyTranslation.h"
#include "platform/portal/PortalHotKeyBackend.h"
#include "platform/xkb/Keysyms.h"

#include <QtTest>

#include <xkbcommon/xkbcommon-keysyms.h>

using namespace inklift;

namespace {
using M = ShortcutModifier;
}  // namespace

class KeyTranslationTest : public QObject {
    Q_OBJECT
private slots:
    void convertShortcut_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("qtKey");  // 0: the key cannot be a hot key
        QTest::addColumn<int>("qtModifiers");

        const int commandShift = int(M::Command | M::Shift);
        const int metaShift = int(Qt::MetaModifier | Qt::ShiftModifier);
        // The whole table: each key alone must give its own key.
        const char *const keys = "abcdefghijklmnopqrstuvwxyz1234567890";
        // The expected key is worked out from the upper case: 'a' (0x61) must give 0x41, which is
        // Qt::Key_A, while '1' has no other case and stays 0x31, Qt::Key_1.
        for (int i = 0; keys[i]; ++i)
            QTest::addRow("key %c", keys[i]) << QString(QChar(keys[i])) << commandShift
                                            << int(QChar(keys[i]).toUpper().unicode()) << metaShift;
        QTest::newRow("space") << " " << commandShift << int(Qt::Key_Space) << metaShift;
        QTest::newRow("tab") << "\t" << commandShift << int(Qt::Key_Tab) << metaShift;
        QTest::newRow("return") << "\r" << commandShift << int(Qt::Key_Return) << metaShift;
        QTest::newRow("delete is the Backspace key") << "\x7f" << commandShift << int(Qt::Key_Backspace) << metaShift;

        QTest::newRow("upper case A is the A key") << "A" << commandShift << int(Qt::Key_A) << metaShift;
        QTest::newRow("upper case Z") << "Z" << commandShift << int(Qt::Key_Z) << metaShift;
        // Other keys of one character are Qt's keys of their upper case.
        for (const char *key : {"-", "=", ",", ".", "/", ";", "[", "]", "!"})
            QTest::addRow("sign %s", QByteArray(key).toPercentEncoding().constData())
                << QString::fromLatin1(key) << commandShift << int(key[0]) << metaShift;
        // Qt::Key_Odiaeresis has the code of the capital, 0xd6, so both cases of the letter must
        // end at the same key.
        QTest::newRow("German letter") << "ö" << commandShift << int(Qt::Key_Odiaeresis) << metaShift;
        QTest::newRow("upper case German letter") << "Ö" << commandShift << int(Qt::Key_Odiaeresis) << metaShift;
        QTest::newRow("Cyrillic letter") << "ж" << commandShift << 0x416 << metaShift;
        // The upper case of ß is "SS", which is no single key, so the letter's own code 0xdf has
        // to be kept.
        QTest::newRow("sharp s has no upper case of one character") << "ß" << commandShift << 0xdf << metaShift;
        // Return is stored as "\r", so "\n" does not count as that key, and a delete character is
        // a key only when it is alone. Percent encoding keeps the row names printable: "\x1b"
        // becomes "%1B".
        for (const char *key : {"\x1b", "\n", "\x7f\x7f", ""})
            QTest::addRow("no key for %s", QByteArray(key).toPercentEncoding().constData())
                << QString::fromLatin1(key) << commandShift << 0 << 0;
        // 0x85 lies above 0x7f: a test for ASCII control characters alone would let it pass as a
        // key.
        QTest::newRow("control character beyond ASCII") << "\u0085" << commandShift << 0 << 0;
        // Full lower-casing of U+0130 gives "i" plus a combining dot: two characters, no match.
        QTest::newRow("dotted capital I") << "\u0130" << commandShift << 0 << 0;
        QTest::newRow("two characters") << "ab" << commandShift << 0 << 0;

        // The stored modifiers: command is Super (Qt's Meta), option is Alt.
        QTest::newRow("no modifiers") << "c" << 0 << int(Qt::Key_C) << 0;
        QTest::newRow("command") << "c" << int(M::Command) << int(Qt::Key_C) << int(Qt::MetaModifier);
        QTest::newRow("shift") << "c" << int(M::Shift) << int(Qt::Key_C) << int(Qt::ShiftModifier);
        QTest::newRow("control") << "c" << int(M::Control) << int(Qt::Key_C) << int(Qt::ControlModifier);
        QTest::newRow("option") << "c" << int(M::Option) << int(Qt::Key_C) << int(Qt::AltModifier);
        QTest::newRow("option and control") << "c" << int(M::Option | M::Control) << int(Qt::Key_C)
                                            << int(Qt::AltModifier | Qt::ControlModifier);
        // Bits 0x10 and 0x20 are set on top of command, and the result must equal that of command
        // alone.
        QTest::newRow("unknown bits ignored") << "c" << (int(M::Command) | 0x30) << int(Qt::Key_C)
                                              << int(Qt::MetaModifier);
    }
    void convertShortcut() {
        QFETCH(QString, key);
        QFETCH(int, modifiers);
        QFETCH(int, qtKey);
        QFETCH(int, qtModifiers);
        // The namespace has to be written out, since inside this class the plain name
        // convertShortcut finds the test slot.
        const std::optional<QKeyCombination> result =
            inklift::convertShortcut({key, ShortcutModifiers::fromInt(modifiers)});
        if (!qtKey) {
            QVERIFY(!result);
            // hotKeyKey gets no modifiers, so its refusal shows that the key itself is the reason.
            QVERIFY(!hotKeyKey(key));
            return;
        }
        QVERIFY(result);
        QCOMPARE(int(result->key()), qtKey);
        QCOMPARE(int(result->keyboardModifiers()), qtModifiers);
    }

    // Every key of the table has a keysym, the one its key types, and the desktop shortcut
    // notation names it.
    void everyTableKeyHasItsKeysym() {
        for (const HotKeyKeyEntry &entry : kHotKeyKeyTable) {
            const std::optional<std::uint32_t> keysym = xkb::keysymForHotKey(entry.qtKey);
            QVERIFY(keysym);
            const QString key = QString::fromUtf16(entry.key.data(), entry.key.size());
            // The way round must close: from the table entry to the Qt key, to the keysym, and
            // back to the character the entry stores.
            QCOMPARE(xkb::keysymCharacter(*keysym), std::optional(key));
            QVERIFY(PortalHotKeyBackend::triggerText(QKeyCombination(Qt::ControlModifier, entry.qtKey)));
        }
        QCOMPARE(xkb::keysymForHotKey(Qt::Key_Backspace), std::optional<std::uint32_t>(XKB_KEY_BackSpace));
        QVERIFY(!xkb::keysymForHotKey(Qt::Key_Escape));
        QVERIFY(!xkb::keysymForHotKey(Qt::Key(0x85)));
    }

    // Keys beyond the table have the keysym of their lower case, and the notation names it.
    void otherCharacterKeysHaveTheirKeysyms() {
        // Qt's key has the code of the capital but the keysym is that of the small letter: 0xd6
        // for Ö leads to odiaeresis. In the trigger the modifiers come first, CTRL before ALT,
        // then the keysym's name in its own case.
        const struct {
            Qt::Key key;
            std::uint32_t keysym;
            const char *trigger;
        } keys[] = {
            {Qt::Key_Odiaeresis, XKB_KEY_odiaeresis, "CTRL+ALT+odiaeresis"},
            {Qt::Key_Minus, XKB_KEY_minus, "CTRL+ALT+minus"},
            {Qt::Key_Exclam, XKB_KEY_exclam, "CTRL+ALT+exclam"},
            {Qt::Key(0x416), XKB_KEY_Cyrillic_zhe, "CTRL+ALT+Cyrillic_zhe"},
        };
        for (const auto &[key, keysym, trigger] : keys) {
            QCOMPARE(xkb::keysymForHotKey(key), std::optional(keysym));
            QCOMPARE(PortalHotKeyBackend::triggerText(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, key)),
                     std::optional(QString::fromLatin1(trigger)));
        }
        QVERIFY(!PortalHotKeyBackend::triggerText(QKeyCombination(Qt::ControlModifier, Qt::Key_F1)));
    }
};

QTEST_APPLESS_MAIN(KeyTranslationTest)
#include "tst_key_translation.moc"
