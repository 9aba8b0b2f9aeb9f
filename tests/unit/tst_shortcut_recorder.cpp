/*
 * Feeds synthetic key presses to a ShortcutRecorderRow and checks what it records, shows, logs and
 * registers. A Fixture puts the row into a small window, with settings over an in-memory store and
 * a fake hot key backend. A test clicks the field to start recording and calls press(); the result
 * is then read from the store, the field text, the log and the backend. Keys the row does not
 * consume arrive in the window's keysSeen, which separates swallowed presses from passed ones.
 */
#include "hotkey/GlobalShortcutManager.h"
#include "settings/SettingsManager.h"
#include "ui/ShortcutRecorder.h"
#include "support/FakeHotKeyBackend.h"
#include "support/TestSupport.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace inklift;
using inklift::test::FakeHotKeyBackend;
using inklift::test::LogCapture;
using inklift::test::MemoryStore;

namespace {

using M = ShortcutModifier;

// Keysyms of the keys the presses below are made with.
constexpr quint32 kKeysymK = 0x4b, kKeysymA = 0x61, kKeysymP = 0x70, kKeysymExclam = 0x21, kKeysymTab = 0xff09,
                  kKeysymBackSpace = 0xff08, kKeysymEscape = 0xff1b, kKeysymLeft = 0xff51, kKeysymShiftL = 0xffe1;

// The settings window stand-in: it sees the key presses the row lets through.
class Window : public QWidget {
public:
    // Qt key codes in order of arrival; empty means the row consumed every press.
    QList<int> keysSeen;

protected:
    void keyPressEvent(QKeyEvent *event) override { keysSeen.append(event->key()); }
};

// Members are destroyed in reverse order, so the window and the row it owns go before the shortcut
// manager, backend, settings and store. Keep the window declared after them.
struct Fixture {
    Fixture() {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(row = new ShortcutRecorderRow(settings, shortcuts, &window));
        field = row->findChild<QPushButton *>(QStringLiteral("shortcutField"));
        button = row->findChild<QPushButton *>(QStringLiteral("shortcutCompanionButton"));
        window.show();
        // Without an active window there is no focus widget and press() would bypass the row.
        // QVERIFY only returns from the current function, so in a constructor it would let the
        // test run on; qFatal stops it.
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the test window did not become active");
    }
    // A key press as the desktop delivers it: Qt's key, the modifiers and the keysym.
    void press(quint32 keysym, Qt::KeyboardModifiers modifiers, int key = Qt::Key_unknown) {
        // Goes to the focused widget, as a real key would, or to the window if nothing has the
        // focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        // The keysym travels as the native virtual key; the scan code and native modifiers stay 0.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, 0, keysym, 0);
        QApplication::sendEvent(target, &event);
    }
    MemoryStore store;
    SettingsManager settings{store};
    FakeHotKeyBackend backend;
    GlobalShortcutManager shortcuts{settings, backend};
    Window window;
    ShortcutRecorderRow *row = nullptr;
    QPushButton *field = nullptr;
    QPushButton *button = nullptr;
};

}  // namespace

class ShortcutRecorderTest : public QObject {
    Q_OBJECT
private slots:
    void clickingTheFieldTogglesRecording() {
        Fixture f;
        // Nothing is stored yet, so this is the default shortcut.
        QCOMPARE(f.field->text(), QStringLiteral("⌘⇧C"));
        QCOMPARE(f.button->text(), QStringLiteral("Reset"));
        QTest::mouseClick(f.field, Qt::LeftButton);
        QVERIFY(f.row->isRecordingShortcut());
        QCOMPARE(f.field->text(), QStringLiteral("Press new shortcut..."));
        QCOMPARE(f.button->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(f.field, Qt::LeftButton);
        QVERIFY(!f.row->isRecordingShortcut());
        QCOMPARE(f.field->text(), QStringLiteral("⌘⇧C"));
        // Starting and leaving a recording without a key press must not touch the store.
        QCOMPARE(f.store.writes, 0);
    }

    void acceptedPresses_data() {
        // storedBits is the sum of the modifiers: 1 for command, 2 for shift, 4 for control, 8 for
        // option. Command with shift is therefore 1 + 2 = "3".
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("storedBits");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("logLine");
        const QString success = QStringLiteral("✅ Global shortcut registered successfully");
        QTest::newRow("command shift K") << kKeysymK << int(Qt::MetaModifier | Qt::ShiftModifier) << "k" << "3"
                                         << "⌘⇧K" << success;
        // The key is stored in lower case, while the display shows it in upper case.
        QTest::newRow("option alone is enough") << kKeysymP << int(Qt::AltModifier) << "p" << "8" << "⌥P" << success;
        QTest::newRow("tab reaches the recorder") << kKeysymTab << int(Qt::MetaModifier) << "\t" << "1" << "⌘\t"
                                                  << success;
        QTest::newRow("backspace is the delete key") << kKeysymBackSpace << int(Qt::ControlModifier) << "\x7f"
                                                     << "4" << "⌃\x7f" << success;
        // Shift with a digit key records what the key types; the hot key then cannot be made.
        QTest::newRow("shifted digit") << kKeysymExclam << int(Qt::ShiftModifier) << "!" << "2" << "⇧!"
                                       << "❌ Failed to convert shortcut to key code";
    }
    void acceptedPresses() {
        QFETCH(quint32, keysym);
        QFETCH(int, modifiers);
        QFETCH(QString, key);
        QFETCH(QString, storedBits);
        QFETCH(QString, display);
        QFETCH(QString, logLine);
        Fixture f;
        QTest::mouseClick(f.field, Qt::LeftButton);
        // Created after the fixture and the click, so it holds only what the key press logs.
        LogCapture log;
        // No Qt key is passed, so it stays Key_unknown and the row has to find the character
        // through the keysym.
        f.press(keysym, Qt::KeyboardModifiers::fromInt(modifiers));
        QCOMPARE(f.store.values.value(QStringLiteral("captureShortcutKey")), key);
        QCOMPARE(f.store.values.value(QStringLiteral("captureShortcutModifiers")), storedBits);
        // Compares the complete list: one press, one line.
        QCOMPARE(log.lines(), QStringList{logLine});
        QVERIFY(!f.row->isRecordingShortcut());
        QCOMPARE(f.field->text(), display);
        QCOMPARE(f.button->text(), QStringLiteral("Reset"));
        QVERIFY(f.window.keysSeen.isEmpty());
    }

    // Presses without one of the four modifiers or without a character are consumed and change nothing.
    void rejectedPressesKeepRecording() {
        Fixture f;
        QTest::mouseClick(f.field, Qt::LeftButton);
        // Only the difference matters, so attempts made before the presses do not disturb the
        // check.
        const int attempts = f.backend.registrationAttempts.size();
        f.press(kKeysymA, Qt::NoModifier, Qt::Key_A);
        // A bare Escape neither ends the recording nor reaches the window.
        f.press(kKeysymEscape, Qt::NoModifier, Qt::Key_Escape);
        // These two flags are not among the four accepted modifiers, so the press counts as having
        // none.
        f.press(kKeysymA, Qt::KeypadModifier | Qt::GroupSwitchModifier, Qt::Key_A);
        // The last three presses have a modifier but yield no character: an arrow, a modifier key
        // by itself, and a press without a keysym.
        f.press(kKeysymLeft, Qt::ControlModifier, Qt::Key_Left);
        f.press(kKeysymShiftL, Qt::MetaModifier, Qt::Key_Shift);
        f.press(0, Qt::ControlModifier);
        QVERIFY(f.row->isRecordingShortcut());
        QCOMPARE(f.field->text(), QStringLiteral("Press new shortcut..."));
        QCOMPARE(f.store.writes, 0);
        QCOMPARE(f.backend.registrationAttempts.size(), attempts);
        QVERIFY(f.window.keysSeen.isEmpty());

        QTest::mouseClick(f.button, Qt::LeftButton);  // "Cancel"
        QVERIFY(!f.row->isRecordingShortcut());
        QCOMPARE(f.field->text(), QStringLiteral("⌘⇧C"));
        QCOMPARE(f.settings.captureShortcut(), KeyboardShortcut::defaultCapture());
        QCOMPARE(f.store.writes, 0);
    }

    void keysGoOnWhileNotRecording() {
        Fixture f;
        QTest::mouseClick(f.field, Qt::LeftButton);
        QTest::mouseClick(f.field, Qt::LeftButton);  // the key catcher keeps the focus, idle
        f.press(kKeysymK, Qt::MetaModifier | Qt::ShiftModifier, Qt::Key_K);
        // The focused widget passes the press on to its parents, so the window sees it exactly
        // once.
        QCOMPARE(f.window.keysSeen, QList<int>{Qt::Key_K});
        QCOMPARE(f.store.writes, 0);
    }

    void resetRestoresTheDefault() {
        Fixture f;
        f.settings.setCaptureShortcut({QStringLiteral("z"), M::Control | M::Option});
        // Registers the custom shortcut first, so that "Reset" has a live hot key to replace.
        f.shortcuts.registerGlobalShortcut();
        QCOMPARE(f.field->text(), QStringLiteral("⌃⌥Z"));
        LogCapture log;
        QTest::mouseClick(f.button, Qt::LeftButton);  // "Reset"
        // The default is stored explicitly as "c" with 3, command plus shift; the stored values
        // are not just removed.
        QCOMPARE(f.store.values.value(QStringLiteral("captureShortcutKey")), QStringLiteral("c"));
        QCOMPARE(f.store.values.value(QStringLiteral("captureShortcutModifiers")), QStringLiteral("3"));
        QCOMPARE(log.lines(), QStringList{"✅ Global shortcut registered successfully"});
        // Exactly one hot key remains, so the custom one was released when the default was
        // registered.
        QCOMPARE(f.backend.hotKeys.size(), 1u);
        QCOMPARE(f.backend.hotKeys.begin()->second.combination, Qt::META | Qt::SHIFT | Qt::Key_C);
        QCOMPARE(f.field->text(), QStringLiteral("⌘⇧C"));
        QVERIFY(!f.row->isRecordingShortcut());
    }
};

// Widgets and focus need a full QApplication, which this macro creates.
QTEST_MAIN(ShortcutRecorderTest)
#include "tst_shortcut_recorder.moc"
