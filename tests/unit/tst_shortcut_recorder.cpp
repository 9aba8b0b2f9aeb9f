/*
 * Drives the shortcut recorder row with synthetic mouse clicks and key presses and checks what
 * comes out at both ends: the widget texts the user sees, and the values written to an in-memory
 * store or registered with a fake hot key backend. A press goes from the focused widget through
 * the row to the settings and the shortcut manager, or on to the surrounding window when the row
 * lets it pass. The tests build their own fixture, so stored values and registrations do not carry
 * over between them. Write counts, registration attempts and captured log lines serve to show that
 * a press had no effect.
 */
#include "hotkey/GlobalShortcutManager.h"
#include "settings/SettingsManager.h"
#include "ui/ShortcutRecorder.h"
#include "support/FakeHotKeyBackend.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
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
                  kKeysymBackSpace = 0xff08, kKeysymEscape = 0xff1b, kKeysymLeft = 0xff51, kKeysymShiftL = 0xffe1,
                  kKeysymOdiaeresis = 0xf6;

// The settings window stand-in: it sees the key presses the row lets through.
class Window : public QWidget {
public:
    // Qt key codes in the order they arrived. An empty list after a press shows that the press was
    // consumed before it could climb to the window.
    QList<int> keysSeen;

protected:
    void keyPressEvent(QKeyEvent *event) override { keysSeen.append(event->key()); }
};

// A shown, active window with the recorder row above a checkbox, which gives the focus somewhere
// else to go. The window owns the widgets through Qt's parent links, so the raw pointers are only
// borrowed.
struct Fixture {
    Fixture() {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(row = new ShortcutRecorderRow(settings, shortcuts, &window));
        layout->addWidget(checkBox = new QCheckBox(QStringLiteral("Play sound effects"), &window));
        // The row's inner widgets are found by object name. Renaming one there makes findChild
        // return null, and the tests would then crash on the pointer rather than fail with a
        // message.
        field = row->findChild<QPushButton *>(QStringLiteral("shortcutField"));
        button = row->findChild<QPushButton *>(QStringLiteral("shortcutCompanionButton"));
        window.show();
        // Focus exists only in an active window, and press() depends on it. qFatal is used because
        // a failing QVERIFY would merely return from the constructor and let the test run on.
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the test window did not become active");
    }
    // A key press as the desktop delivers it: Qt's key, the modifiers and the keysym.
    void press(quint32 keysym, Qt::KeyboardModifiers modifiers, int key = Qt::Key_unknown) {
        // Delivery starts at the focused widget, and an unaccepted press climbs to its parents,
        // which is how Window gets to see it. sendEvent goes straight to this target and is not
        // redirected to the keyboard grabber.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        // The keysym travels as the native virtual key, and no text is set. With the default
        // Key_unknown, the keysym is therefore all that tells which key was pressed.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, 0, keysym, 0);
        QApplication::sendEvent(target, &event);
    }
    // Members are declared in order of dependency: the store before the settings, both the
    // settings and the backend before the manager, and the window last. Destruction runs in
    // reverse, so the row is gone before the objects it was given.
    MemoryStore store;
    SettingsManager settings{store};
    FakeHotKeyBackend backend;
    GlobalShortcutManager shortcuts{settings, backend};
    Window window;
    ShortcutRecorderRow *row = nullptr;
    QPushButton *field = nullptr;
    QPushButton *button = nullptr;
    QCheckBox *checkBox = nullptr;
};

}  // namespace

class ShortcutRecorderTest : public QObject {
    Q_OBJECT
private slots:
    void clickingTheFieldTogglesRecording() {
        Fixture f;
        QCOMPARE(f.field->text(), QStringLiteral("Super+Shift+C"));
        QCOMPARE(f.button->text(), QStringLiteral("Reset"));
        // Size and position are taken while idle, so that the checks below can tell whether the
        // longer prompt or the "Cancel" label shifts the layout.
        const int idleWidth = f.field->width();
        const QPoint buttonPosition = f.button->pos();
        QTest::mouseClick(f.field, Qt::LeftButton);
        QVERIFY(f.row->isRecordingShortcut());
        QCOMPARE(f.field->text(), QStringLiteral("Press new shortcut..."));
        QCOMPARE(f.button->text(), QStringLiteral("Cancel"));
        QCOMPARE(f.field->width(), idleWidth);
        // An unchanged width alone would also hold for a cut-off prompt, so the text itself must
        // fit in the field.
        QVERIFY(f.field->fontMetrics().horizontalAdvance(f.field->text()) < idleWidth);
        // Layout changes are carried out by posted events. Without this the button would still be
        // at its old place even if a move were pending.
        QApplication::processEvents();
        QCOMPARE(f.button->pos(), buttonPosition);
        QTest::mouseClick(f.field, Qt::LeftButton);
        QVERIFY(!f.row->isRecordingShortcut());
        QCOMPARE(f.field->text(), QStringLiteral("Super+Shift+C"));
        QCOMPARE(f.store.writes, 0);
    }

    // The stored modifiers are a decimal sum: Super is 1, Shift 2, Ctrl 4 and Alt 8. Super+Shift
    // is thus stored as "3" and Ctrl+Alt as "12".
    void acceptedPresses_data() {
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("storedBits");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("logLine");
        const QString success = QStringLiteral("✅ Global shortcut registered successfully");
        // The keysym is the capital K that Shift produces, but the key is stored in lower case and
        // capitalised only for display.
        QTest::newRow("command shift K") << kKeysymK << int(Qt::MetaModifier | Qt::ShiftModifier) << "k" << "3"
                                         << "Super+Shift+K" << success;
        QTest::newRow("option alone is enough") << kKeysymP << int(Qt::AltModifier) << "p" << "8" << "Alt+P" << success;
        QTest::newRow("tab reaches the recorder") << kKeysymTab << int(Qt::MetaModifier) << "\t" << "1" << "Super+Tab"
                                                  << success;
        // The stored character is 0x7f, not the 0x08 that a backspace character would be.
        QTest::newRow("backspace is the delete key") << kKeysymBackSpace << int(Qt::ControlModifier) << "\x7f"
                                                     << "4" << "Ctrl+Backspace" << success;
        // Shift with a digit key records what the key types, which is the key's shifted symbol.
        QTest::newRow("shifted digit") << kKeysymExclam << int(Qt::ShiftModifier) << "!" << "2" << "Shift+!" << success;
        QTest::newRow("German letter") << kKeysymOdiaeresis << int(Qt::ControlModifier | Qt::AltModifier) << "ö"
                                       << "12" << "Ctrl+Alt+Ö" << success;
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
        // Capturing starts after the fixture and the click, so the single expected line must come
        // from the press itself.
        LogCapture log;
        // No Qt key is passed, so these rows pass only if the key is worked out from the keysym.
        f.press(keysym, Qt::KeyboardModifiers::fromInt(modifiers));
        QCOMPARE(f.store.values.value(QStringLiteral("captureShortcutKey")), key);
        QCOMPARE(f.store.values.value(QStringLiteral("captureShortcutModifiers")), storedBits);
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
        // Only the difference matters here, as attempts may have been made before recording began.
        const int attempts = f.backend.registrationAttempts.size();
        // The first two presses have a character but none of the four modifiers; keypad and group
        // switch do not count. The last three have a modifier but no character: an arrow, a
        // modifier key by itself, and a press without a keysym.
        f.press(kKeysymA, Qt::NoModifier, Qt::Key_A);
        f.press(kKeysymA, Qt::KeypadModifier | Qt::GroupSwitchModifier, Qt::Key_A);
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
        QCOMPARE(f.field->text(), QStringLiteral("Super+Shift+C"));
        QCOMPARE(f.settings.captureShortcut(), KeyboardShortcut::defaultCapture());
        QCOMPARE(f.store.writes, 0);
    }

    // A click elsewhere in the window moves the focus but not the recording: the next combination is
    // still recorded. Escape ends recording without a change.
    void recordingLastsUntilACombinationOrEscape() {
        Fixture f;
        QTest::mouseClick(f.field, Qt::LeftButton);
        // A checkbox reacts only on its box and label, not on the whole width the layout gives it,
        // so the click is aimed near the left edge. The isChecked() check proves that it landed.
        QTest::mouseClick(f.checkBox, Qt::LeftButton, {}, QPoint(8, f.checkBox->height() / 2));
        QVERIFY(f.checkBox->isChecked());
        QCOMPARE(QApplication::focusWidget(), f.checkBox);
        QVERIFY(f.row->isRecordingShortcut());
        QCOMPARE(f.field->text(), QStringLiteral("Press new shortcut..."));
        // This press is sent to the checkbox, which now has the focus, and must still be recorded.
        f.press(kKeysymK, Qt::MetaModifier | Qt::ShiftModifier, Qt::Key_K);
        QCOMPARE(f.settings.captureShortcut(), (KeyboardShortcut{QStringLiteral("k"), M::Command | M::Shift}));
        QVERIFY(!f.row->isRecordingShortcut());

        QTest::mouseClick(f.field, Qt::LeftButton);
        QTest::mouseClick(&f.window, Qt::LeftButton, {}, QPoint(2, f.window.height() - 2));  // blank space
        // The combination recorded above has already written to the store, so Escape is measured
        // against this count and not against zero.
        const int writes = f.store.writes;
        f.press(kKeysymEscape, Qt::NoModifier, Qt::Key_Escape);
        QVERIFY(!f.row->isRecordingShortcut());
        QCOMPARE(f.button->text(), QStringLiteral("Reset"));
        QCOMPARE(f.store.writes, writes);
        QVERIFY(f.window.keysSeen.isEmpty());
        f.press(kKeysymA, Qt::NoModifier, Qt::Key_A);  // idle again: keys go on as usual
        QCOMPARE(f.window.keysSeen, QList<int>{Qt::Key_A});
    }

    void keysGoOnWhileNotRecording() {
        Fixture f;
        QTest::mouseClick(f.field, Qt::LeftButton);
        QTest::mouseClick(f.field, Qt::LeftButton);  // the key catcher keeps the focus, idle
        // The same combination is recorded in other tests; here it has to reach the window, since
        // recording was switched off by the second click.
        f.press(kKeysymK, Qt::MetaModifier | Qt::ShiftModifier, Qt::Key_K);
        QCOMPARE(f.window.keysSeen, QList<int>{Qt::Key_K});
        QCOMPARE(f.store.writes, 0);
    }

    // A combination the desktop refuses is stored, and the line under the field says why it does
    // nothing until another one is pressed.
    void refusedCombinationIsShownUnderTheField_data() {
        using Kind = HotKeyFailure::Kind;
        // The kind is passed as an int and cast back in the test, which spares registering the
        // enum as a Qt meta type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("taken") << int(Kind::Taken)
                               << "Taken by another program — press another combination";
        QTest::newRow("not on the keyboard")
            << int(Kind::Unusable)
            << "Not a key this keyboard can use as a shortcut — press another combination";
        QTest::newRow("desktop error") << int(Kind::Refused)
                                       << "The desktop did not accept the shortcut; it does not start a capture";
    }
    void refusedCombinationIsShownUnderTheField() {
        QFETCH(int, kind);
        QFETCH(QString, problem);
        Fixture f;
        auto *line = f.row->findChild<QLabel *>(QStringLiteral("shortcutProblem"));
        QVERIFY(line && !line->isVisible());
        // Set before the press, because accepting the combination is what leads to the
        // registration that has to fail.
        f.backend.registrationFailure = HotKeyFailure{HotKeyFailure::Kind(kind), QStringLiteral("failed")};
        QTest::mouseClick(f.field, Qt::LeftButton);
        f.press(kKeysymK, Qt::MetaModifier | Qt::ShiftModifier);
        QCOMPARE(f.field->text(), QStringLiteral("Super+Shift+K"));
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), problem);
        // The field's bottom edge is mapped into the row's coordinates, the same ones the label's
        // geometry uses as long as it is a direct child of the row.
        QVERIFY(line->geometry().top() >= f.field->mapTo(f.row, QPoint(0, f.field->height())).y());

        QTest::mouseClick(f.field, Qt::LeftButton);
        QVERIFY(!line->isVisible());  // while recording, the field speaks
        f.backend.registrationFailure.reset();
        f.press(kKeysymP, Qt::AltModifier);
        QVERIFY(!line->isVisible());
    }

    // A combination that could never start a capture is refused before it is stored: the line says
    // so, recording goes on, and the next usable combination is taken.
    void unusableKeysAreRefusedWithoutStoring_data() {
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("refusal");
        // The same press is accepted in acceptedPresses; it is refused here only because the test
        // lists this letter as not on the keyboard.
        QTest::newRow("a letter the keyboard lacks") << kKeysymOdiaeresis << int(Qt::ControlModifier | Qt::AltModifier)
                                                     << "Ctrl+Alt+Ö cannot be a shortcut on this keyboard — press another combination";
        // Only a bare Escape ends recording. With Ctrl held it is judged as a combination,
        // refused, and recording continues.
        QTest::newRow("a key of a control character") << kKeysymEscape << int(Qt::ControlModifier)
                                                      << "Ctrl+Esc cannot be a shortcut on this keyboard — press another combination";
    }
    void unusableKeysAreRefusedWithoutStoring() {
        QFETCH(quint32, keysym);
        QFETCH(int, modifiers);
        QFETCH(QString, refusal);
        Fixture f;
        f.backend.keysNotOnKeyboard = {Qt::Key_Odiaeresis};
        auto *line = f.row->findChild<QLabel *>(QStringLiteral("shortcutProblem"));
        QTest::mouseClick(f.field, Qt::LeftButton);
        // An unchanged count shows that the refusal comes before any attempt to register the
        // combination.
        const qsizetype attempts = f.backend.registrationAttempts.size();
        LogCapture log;
        f.press(keysym, Qt::KeyboardModifiers::fromInt(modifiers));
        QVERIFY(f.row->isRecordingShortcut());
        QCOMPARE(f.field->text(), QStringLiteral("Press new shortcut..."));
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), refusal);
        QCOMPARE(f.store.writes, 0);
        QCOMPARE(f.backend.registrationAttempts.size(), attempts);
        QVERIFY(log.lines().isEmpty());

        // There is no new click on the field: the recording that survived the refusal takes this
        // press.
        f.press(kKeysymK, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!f.row->isRecordingShortcut());
        QCOMPARE(f.settings.captureShortcut(), (KeyboardShortcut{QStringLiteral("k"), M::Control | M::Option}));
        QVERIFY(!line->isVisible());
    }

    // While recording, the keyboard is the recorder's, so that combinations other programs hold
    // reach it; it is given back when recording ends, however it ends.
    void recordingTakesTheKeyboard() {
        Fixture f;
        // The grab belongs to the whole application, so one left over from an earlier test would
        // show up here.
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
        QTest::mouseClick(f.field, Qt::LeftButton);
        // isAncestorOf() is false for the row itself, so the grabber has to be a widget inside it.
        QVERIFY(QWidget::keyboardGrabber() && f.row->isAncestorOf(QWidget::keyboardGrabber()));
        f.press(kKeysymK, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
        QTest::mouseClick(f.field, Qt::LeftButton);
        QVERIFY(QWidget::keyboardGrabber());
        f.press(kKeysymEscape, Qt::NoModifier, Qt::Key_Escape);
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
        QTest::mouseClick(f.field, Qt::LeftButton);
        QTest::mouseClick(f.button, Qt::LeftButton);  // "Cancel"
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
    }

    // On a desktop that gives programs no hot key, the line under the field says how to bind the
    // key in the desktop itself, in a form that can be selected and copied.
    void withoutHotKeysTheLineSaysHowToBindOne() {
        const QByteArray saved = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", "sway");
        Fixture f;
        f.backend.trusted = false;
        f.shortcuts.registerGlobalShortcut();
        // Put back before the first check, because a failing check returns at once and would leave
        // "sway" set for the tests that follow.
        qputenv("XDG_CURRENT_DESKTOP", saved);
        auto *line = f.row->findChild<QLabel *>(QStringLiteral("shortcutProblem"));
        QVERIFY(line->isVisible());
        // The instruction carries the current shortcut in sway's notation: the default
        // Super+Shift+C becomes Mod4+Shift+c.
        QCOMPARE(line->text(), QStringLiteral("This desktop gives programs no global shortcut. To capture with a key, add "
                                              "this line to ~/.config/sway/config and reload sway:\n"
                                              "bindsym Mod4+Shift+c exec dbus-send --session --type=method_call "
                                              "--dest=app.inklift.Inklift /app/inklift/Inklift app.inklift.Inklift.Capture"));
        QVERIFY(line->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    }

    void resetRestoresTheDefault() {
        Fixture f;
        f.settings.setCaptureShortcut({QStringLiteral("z"), M::Control | M::Option});
        f.shortcuts.registerGlobalShortcut();
        QCOMPARE(f.field->text(), QStringLiteral("Ctrl+Alt+Z"));
        LogCapture log;
        QTest::mouseClick(f.button, Qt::LeftButton);  // "Reset"
        // Reset writes the default out as ordinary values, "c" and 1 + 2 = "3", instead of
        // removing the entries.
        QCOMPARE(f.store.values.value(QStringLiteral("captureShortcutKey")), QStringLiteral("c"));
        QCOMPARE(f.store.values.value(QStringLiteral("captureShortcutModifiers")), QStringLiteral("3"));
        QCOMPARE(log.lines(), QStringList{"✅ Global shortcut registered successfully"});
        // Exactly one hot key may remain. A second would mean that Ctrl+Alt+Z was still held after
        // the reset.
        QCOMPARE(f.backend.hotKeys.size(), 1u);
        QCOMPARE(f.backend.hotKeys.begin()->second.combination, Qt::META | Qt::SHIFT | Qt::Key_C);
        QCOMPARE(f.field->text(), QStringLiteral("Super+Shift+C"));
        QVERIFY(!f.row->isRecordingShortcut());
    }
};

// Supplies main() with the application object that widgets need. The .moc include below it is
// required because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(ShortcutRecorderTest)
#include "tst_shortcut_recorder.moc"
