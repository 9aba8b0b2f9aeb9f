#include "hotkey/KeyTranslation.h"

#include <QtTest>

using namespace inklift;

namespace {
using M = ShortcutModifier;
constexpr std::uint32_t kNone = 0xFFFFFFFF;  // stands for "no key code" in the table below
}  // namespace

class KeyTranslationTest : public QObject {
    Q_OBJECT
private slots:
    void convertShortcut_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("code");
        QTest::addColumn<quint32>("mask");

        const int commandShift = int(M::Command | M::Shift);
        // The whole table, in order: each key alone must give its own code.
        const char *const keys = "abcdefghijklmnopqrstuvwxyz1234567890";
        const quint32 codes[] = {0x00, 0x0B, 0x08, 0x02, 0x0E, 0x03, 0x05, 0x04, 0x22, 0x26, 0x28, 0x25,
                                 0x2E, 0x2D, 0x1F, 0x23, 0x0C, 0x0F, 0x01, 0x11, 0x20, 0x09, 0x0D, 0x07,
                                 0x10, 0x06, 0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1A, 0x1C, 0x19, 0x1D};
        for (int i = 0; keys[i]; ++i)
            QTest::addRow("key %c", keys[i]) << QString(QChar(keys[i])) << commandShift << codes[i] << 0x0300u;
        QTest::newRow("space") << " " << commandShift << 0x31u << 0x0300u;
        QTest::newRow("tab") << "\t" << commandShift << 0x30u << 0x0300u;
        QTest::newRow("return") << "\r" << commandShift << 0x24u << 0x0300u;
        QTest::newRow("delete") << "\x7f" << commandShift << 0x33u << 0x0300u;

        QTest::newRow("upper case A is the A key") << "A" << commandShift << 0x00u << 0x0300u;
        QTest::newRow("upper case Z") << "Z" << commandShift << 0x06u << 0x0300u;
        for (const char *key : {"-", "=", ",", ".", "/", ";", "[", "]", "!", "\x1b", "\n", ""})
            QTest::addRow("no entry for %s", QByteArray(key).toPercentEncoding().constData())
                << QString::fromLatin1(key) << commandShift << kNone << 0x0300u;
        QTest::newRow("letter outside a-z") << "é" << commandShift << kNone << 0x0300u;
        // Full lower-casing of U+0130 gives "i" plus a combining dot: two characters, no match.
        QTest::newRow("dotted capital I") << "\u0130" << commandShift << kNone << 0x0300u;
        QTest::newRow("two characters") << "ab" << commandShift << kNone << 0x0300u;

        QTest::newRow("no modifiers") << "c" << 0 << 0x08u << 0u;
        QTest::newRow("command") << "c" << int(M::Command) << 0x08u << 0x0100u;
        QTest::newRow("shift") << "c" << int(M::Shift) << 0x08u << 0x0200u;
        QTest::newRow("control") << "c" << int(M::Control) << 0x08u << 0x1000u;
        QTest::newRow("option") << "c" << int(M::Option) << 0x08u << 0x0800u;
        QTest::newRow("option and control") << "c" << int(M::Option | M::Control) << 0x08u << 0x1800u;
        QTest::newRow("all four") << "c" << int(M::Command | M::Shift | M::Control | M::Option) << 0x08u << 0x1B00u;
        QTest::newRow("unknown bits ignored") << "c" << (int(M::Command) | 0x30) << 0x08u << 0x0100u;
    }
    void convertShortcut() {
        QFETCH(QString, key);
        QFETCH(int, modifiers);
        QFETCH(quint32, code);
        QFETCH(quint32, mask);
        const HotKeyCombination result =
            inklift::convertShortcut({key, ShortcutModifiers::fromInt(modifiers)});
        const std::optional<std::uint32_t> expected = code == kNone ? std::nullopt : std::optional(code);
        QCOMPARE(result.virtualKeyCode, expected);
        QCOMPARE(result.modifierMask, mask);
        QCOMPARE(virtualKeyCode(key.toLower()), expected);
    }
};

QTEST_APPLESS_MAIN(KeyTranslationTest)
#include "tst_key_translation.moc"
