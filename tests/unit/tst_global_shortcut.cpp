/*
 * Checks how the capture shortcut becomes a hot key of the desktop, against a fake backend that
 * records registrations and can be told to refuse, delay or distrust them. A test sets up the
 * stored shortcut and the backend first, then creates the manager, which registers at once; later
 * steps change either side and ask for a new registration. The outcome is read from four places
 * that have to agree: the captured log lines, the manager's state, its published failure text and
 * the hot keys the backend still holds. Retries, manual key bindings for desktops without the
 * service, and the delivery of presses are covered in the same way.
 */
#include "hotkey/GlobalShortcutManager.h"
#include "settings/SettingsManager.h"
#include "support/FakeHotKeyBackend.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace inklift;
using inklift::test::FakeHotKeyBackend;
using inklift::test::LogCapture;
using inklift::test::MemoryStore;

// Lets the failure table below keep optional failures in its columns, which Qt Test stores by
// metatype. The macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(std::optional<inklift::HotKeyFailure>)

namespace {

using M = ShortcutModifier;

const QString kSuccess = QStringLiteral("✅ Global shortcut registered successfully");
const QString kTakenLine = QStringLiteral("❌ Failed to register hot key: Super+Shift+C is already taken by another program");
const HotKeyFailure kTaken{HotKeyFailure::Kind::Taken, QStringLiteral("is already taken by another program")};
// The second line is the wording for a desktop that is not recognised, the same step and command
// as in the "unknown" row further down.
const QStringList kUntrustedLines{
    "❌ Accessibility permission required for global shortcuts",
    "💡 This desktop has no global-shortcut service: to capture with a key, bind a key to this command in the "
    "desktop's keyboard settings: dbus-send --session --type=method_call --dest=app.inklift.Inklift "
    "/app/inklift/Inklift app.inklift.Inklift.Capture"};

// Everything one test needs, with the manager left out until it is asked for. Member order
// matters: members are destroyed from the last to the first, so the manager goes before the
// backend and the settings it was given, and the settings go before their store.
struct Fixture {
    // Shortcut and trust are set here because the manager reads both as soon as it is created.
    explicit Fixture(KeyboardShortcut shortcut = KeyboardShortcut::defaultCapture(), bool trusted = true) {
        settings.setCaptureShortcut(shortcut);
        backend.trusted = trusted;
    }
    // Creates the manager on the first call and returns the same one afterwards. The interval
    // therefore counts only on that first call; a test that wants a short one must pass it before
    // any plain manager() call.
    GlobalShortcutManager &manager(std::chrono::milliseconds takenRetryInterval = GlobalShortcutManager::kTakenRetryInterval) {
        if (!created)
            created.emplace(settings, backend, takenRetryInterval);
        return *created;
    }
    MemoryStore store;
    SettingsManager settings{store};
    FakeHotKeyBackend backend;
    // Optional, so that a test can configure the backend before creation, and can destroy the
    // manager while the backend lives on to be inspected.
    std::optional<GlobalShortcutManager> created;
};

// The timer of the periodic retry, the manager's only one.
QTimer &retryTimer(GlobalShortcutManager &manager) { return *manager.findChild<QTimer *>(); }

}  // namespace

class GlobalShortcutTest : public QObject {
    Q_OBJECT
private slots:
    void creationRegistersTheStoredShortcut() {
        // Capturing has to begin before manager(), since the success line is written during
        // creation.
        LogCapture log;
        Fixture f({QStringLiteral("a"), M::Control | M::Option});
        f.manager();
        QCOMPARE(log.lines(), QStringList{kSuccess});
        QVERIFY(f.backend.reportsPresses);
        QCOMPARE(f.backend.hotKeys.size(), 1u);
        const auto &hotKey = f.backend.hotKeys.begin()->second;
        // Control and Option arrive as Qt's CTRL and ALT, and the stored lowercase "a" as Key_A.
        QCOMPARE(hotKey.combination, Qt::CTRL | Qt::ALT | Qt::Key_A);
        QCOMPARE(hotKey.id.signature, 0x5176686Bu);
        QCOMPARE(hotKey.id.id, 1u);
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Registered);
        QVERIFY(f.manager().registrationFailure().isEmpty());
    }

    // Each failing step logs what happened, publishes it with the state, and leaves the state
    // the failure table gives; the previous hot key is gone.
    void failures_data() {
        using Kind = HotKeyFailure::Kind;
        using State = GlobalShortcutManager::State;
        // The two failure columns are what the backend answers at its two steps, reporting presses
        // and then registering the combination. In "line" and "published", %1 stands for the
        // display string of the shortcut.
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<HotKeyFailure>>("reportingFailure");
        QTest::addColumn<std::optional<HotKeyFailure>>("registrationFailure");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("published");
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("reportsPresses");
        // A typed empty value: Qt Test checks that the type streamed into a row is that of its
        // column, which a bare std::nullopt is not.
        const std::optional<HotKeyFailure> none;
        // Conversion fails before the backend is involved, yet reportsPresses has to end as false:
        // the reporting turned on by the first registration is taken down too.
        QTest::newRow("key without a code")
            << "\x1b" << none << none << "❌ Failed to convert shortcut to key code"
            << "%1 cannot be a global shortcut: its key types no character" << State::Unusable << false;
        QTest::newRow("presses cannot be reported")
            << "c" << std::optional(HotKeyFailure{Kind::Refused, "no connection to the X server"}) << none
            << "❌ Failed to install event handler: no connection to the X server"
            << "no connection to the X server" << State::Refused << false;
        // From here on the failure comes at the second step, so the reporting of presses,
        // installed just before, stays on. The state follows the kind of failure: Taken, Unusable
        // or Refused.
        QTest::newRow("combination taken")
            << "c" << none << std::optional(HotKeyFailure{Kind::Taken, "is already taken by another program"})
            << "❌ Failed to register hot key: %1 is already taken by another program"
            << "%1 is already taken by another program" << State::Taken << true;
        QTest::newRow("key not on the keyboard")
            << "c" << none
            << std::optional(HotKeyFailure{Kind::Unusable, "is on no key of the current keyboard layout"})
            << "❌ Failed to register hot key: %1 is on no key of the current keyboard layout"
            << "%1 is on no key of the current keyboard layout" << State::Unusable << true;
        QTest::newRow("desktop error")
            << "c" << none << std::optional(HotKeyFailure{Kind::Refused, "was refused by the X server (error 2)"})
            << "❌ Failed to register hot key: %1 was refused by the X server (error 2)"
            << "%1 was refused by the X server (error 2)" << State::Refused << true;
    }
    void failures() {
        QFETCH(QString, key);
        QFETCH(std::optional<HotKeyFailure>, reportingFailure);
        QFETCH(std::optional<HotKeyFailure>, registrationFailure);
        QFETCH(QString, line);
        QFETCH(QString, published);
        QFETCH(GlobalShortcutManager::State, state);
        QFETCH(bool, reportsPresses);
        Fixture f;
        // Registers the default shortcut successfully first, so that the failure that follows has
        // an old hot key to remove.
        f.manager();
        QCOMPARE(f.backend.hotKeys.size(), 1u);

        LogCapture log;
        // Expects one signal for the whole failed registration: the removal of the old hot key
        // must not announce a state of its own on the way from Registered to the failure.
        QSignalSpy changes(&f.manager(), &GlobalShortcutManager::stateChanged);
        f.backend.reportingFailure = reportingFailure;
        f.backend.registrationFailure = registrationFailure;
        // Storing a shortcut does not register it; the explicit call below does. Otherwise the log
        // would hold two lines instead of one.
        f.settings.setCaptureShortcut({key, M::Command});
        f.manager().registerGlobalShortcut();
        const QString shortcut = f.settings.shortcutDisplayString();
        QCOMPARE(log.lines(), QStringList{line.arg(shortcut)});
        QCOMPARE(f.manager().registrationFailure(), published.arg(shortcut));
        QCOMPARE(f.manager().state(), state);
        QVERIFY(!f.manager().isShortcutActive());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(f.backend.hotKeys.size(), 0u);
        QCOMPARE(f.backend.reportsPresses, reportsPresses);

        // A later registration starts from nothing again and succeeds.
        log.clear();
        // Both answers are cleared, as either one alone would make the next registration fail
        // again.
        f.backend.reportingFailure.reset();
        f.backend.registrationFailure.reset();
        f.settings.setCaptureShortcut(KeyboardShortcut::defaultCapture());
        f.manager().registerGlobalShortcut();
        QCOMPARE(log.lines(), QStringList{kSuccess});
        QVERIFY(f.backend.reportsPresses);
        QCOMPARE(f.backend.hotKeys.size(), 1u);
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Registered);
        QVERIFY(f.manager().registrationFailure().isEmpty());
    }

    // A desktop that answers later: nothing is logged or published as registered until it does.
    void laterAnswers() {
        Fixture f;
        // Set before the manager exists, because the registration made at creation is the one left
        // waiting.
        f.backend.answersLater = true;
        LogCapture log;
        f.manager();
        QVERIFY(log.lines().isEmpty());
        // While the answer is pending the state is Unregistered with an empty failure text, so
        // waiting is not shown as an error.
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Unregistered);
        QVERIFY(f.manager().registrationFailure().isEmpty());
        f.backend.confirm();
        QCOMPARE(log.lines(), QStringList{kSuccess});
        QVERIFY(f.manager().isShortcutActive());

        log.clear();
        f.manager().registerGlobalShortcut();
        f.backend.fail({HotKeyFailure::Kind::Refused, QStringLiteral("was not bound by the desktop: refused")});
        const QString failure = f.settings.shortcutDisplayString() + " was not bound by the desktop: refused";
        QCOMPARE(log.lines(), QStringList{"❌ Failed to register hot key: " + failure});
        QCOMPARE(f.manager().registrationFailure(), failure);
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Refused);
        // The backend held the hot key while its answer was pending; a late refusal has to remove
        // it as an immediate one does.
        QVERIFY(f.backend.hotKeys.empty());

        // The answer to a registration that was replaced in the meantime changes nothing.
        log.clear();
        f.manager().registerGlobalShortcut();
        // The key of the first of two pending registrations. The second call replaces it, and the
        // confirmation is then emitted by hand for the old key, which must be told apart from the
        // one now awaited.
        const auto replaced = f.backend.hotKeys.rbegin()->first;
        f.manager().registerGlobalShortcut();
        emit f.backend.registrationConfirmed(replaced);
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Unregistered);
    }

    // Asking again for an unchanged shortcut is not skipped: each call registers anew and logs
    // success, while the backend ends with one hot key and not three. Unregistering then also
    // turns off the reporting of presses.
    void reRegisteringTheSameShortcutReplacesTheOldHotKey() {
        Fixture f;
        f.manager();
        LogCapture log;
        f.manager().registerGlobalShortcut();
        f.manager().registerGlobalShortcut();
        QCOMPARE(log.lines(), QStringList({kSuccess, kSuccess}));
        QVERIFY(f.backend.reportsPresses);
        QCOMPARE(f.backend.hotKeys.size(), 1u);
        f.manager().unregisterGlobalShortcut();
        QVERIFY(!f.backend.reportsPresses);
        QVERIFY(f.backend.hotKeys.empty());
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Unregistered);
    }

    // Untrusted: the line, a second query that prompts, and whatever was registered stays.
    void untrustedLeavesTheStateAlone() {
        Fixture f;
        f.manager();
        LogCapture log;
        f.backend.trusted = false;
        // Drops the queries made at creation, leaving those of the next registration. The recorded
        // flag tells whether the query prompts: first false, then true.
        f.backend.trustQueries.clear();
        // A key that cannot be converted. That the log shows the permission lines and not the
        // conversion error proves that trust is checked first.
        f.settings.setCaptureShortcut({QStringLiteral("\x1b"), M::Command});
        f.manager().registerGlobalShortcut();
        QCOMPARE(log.lines(), kUntrustedLines);
        QCOMPARE(f.backend.trustQueries, QList<bool>({false, true}));
        QCOMPARE(f.backend.hotKeys.size(), 1u);
        QCOMPARE(f.backend.hotKeys.begin()->second.combination.key(), Qt::Key_C);
        // The stored shortcut is not the one registered.
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Refused);

        // Granted later: the next registration works without a restart.
        f.backend.trusted = true;
        f.settings.setCaptureShortcut({QStringLiteral("k"), M::Command});
        log.clear();
        f.manager().registerGlobalShortcut();
        QCOMPARE(log.lines(), QStringList{kSuccess});
        QCOMPARE(f.backend.hotKeys.begin()->second.combination.key(), Qt::Key_K);
    }

    void untrustedAtCreationRegistersNothing() {
        LogCapture log;
        Fixture f(KeyboardShortcut::defaultCapture(), false);
        f.manager();
        QCOMPARE(log.lines(), kUntrustedLines);
        QVERIFY(!f.backend.reportsPresses);
        // No attempt at all, rather than an attempt that failed: without trust the backend is not
        // asked to register.
        QVERIFY(f.backend.registrationAttempts.isEmpty());
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Refused);
        QCOMPARE(f.manager().registrationFailure(),
                 QStringLiteral("This desktop does not let programs register global shortcuts"));
    }

    // Without the desktop's hot keys, how to bind the key in the desktop itself: logged after the
    // permission line and published for Settings, for the shortcut stored.
    void untrustedSaysHowToBindTheKeyThere_data() {
        // "step" tells the person where to bind the key, and "line" is the text to put there: a
        // complete config line for sway, the bare command for the others.
        QTest::addColumn<QString>("desktops");
        QTest::addColumn<KeyboardShortcut>("shortcut");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("line");
        const QString command = QStringLiteral("dbus-send --session --type=method_call --dest=app.inklift.Inklift "
                                               "/app/inklift/Inklift app.inklift.Inklift.Capture");
        const QString sway = QStringLiteral("add this line to ~/.config/sway/config and reload sway");
        QTest::newRow("sway") << "sway" << KeyboardShortcut::defaultCapture() << sway
                              << "bindsym Mod4+Shift+c exec " + command;
        // Option becomes Mod1, and the letter is written by its keysym name, odiaeresis, rather
        // than as the character itself.
        QTest::newRow("sway, Ctrl+Alt+Ö") << "sway" << KeyboardShortcut{"ö", M::Control | M::Option} << sway
                                          << "bindsym Ctrl+Mod1+odiaeresis exec " + command;
        // The carriage return stored for the key is likewise written by name, as Return.
        QTest::newRow("sway, Super+Return") << "sway" << KeyboardShortcut{"\r", M::Command} << sway
                                            << "bindsym Mod4+Return exec " + command;
        // The variable may list several names separated by colons; GNOME has to be found although
        // it comes second.
        QTest::newRow("GNOME among others") << "ubuntu:GNOME" << KeyboardShortcut::defaultCapture()
                                            << "add a custom shortcut in Settings → Keyboard → View and Customize "
                                               "Shortcuts → Custom Shortcuts with this command"
                                            << command;
        QTest::newRow("KDE") << "KDE" << KeyboardShortcut::defaultCapture()
                             << "add one in System Settings → Shortcuts → Add New → Command or Script with this command"
                             << command;
        QTest::newRow("unknown") << "" << KeyboardShortcut::defaultCapture()
                                 << "bind a key to this command in the desktop's keyboard settings" << command;
    }
    void untrustedSaysHowToBindTheKeyThere() {
        QFETCH(QString, desktops);
        QFETCH(KeyboardShortcut, shortcut);
        QFETCH(QString, step);
        QFETCH(QString, line);
        const QByteArray saved = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", desktops.toUtf8());
        LogCapture log;
        Fixture f(shortcut, false);
        f.manager();
        // Restored before the first comparison: a failing QCOMPARE returns from the function, and
        // the changed variable would then reach the tests that follow.
        qputenv("XDG_CURRENT_DESKTOP", saved);
        QCOMPARE(log.lines().value(1),
                 "💡 This desktop has no global-shortcut service: to capture with a key, " + step + ": " + line);
        QCOMPARE(f.manager().manualBinding().step, step);
        QCOMPARE(f.manager().manualBinding().line, line);
        // Granted: nothing left to bind by hand.
        f.backend.trusted = true;
        f.manager().registerGlobalShortcut();
        QVERIFY(f.manager().manualBinding().line.isEmpty());
    }

    // A taken combination is tried again: on request (Settings opening) and once a minute, each
    // time logging only an outcome that is new; the tries end once it is no longer taken.
    void takenIsRetriedLoggingOnlyChanges() {
        Fixture f;
        f.backend.registrationFailure = kTaken;
        LogCapture log;
        f.manager();
        QCOMPARE(log.lines(), QStringList{kTakenLine});
        // Counted from here, so the checks below do not depend on how many attempts creation
        // itself made.
        const qsizetype attempts = f.backend.registrationAttempts.size();
        f.manager().retryTakenShortcut();
        f.manager().retryTakenShortcut();
        // Both retries reached the backend, although the log still has its single line: silence
        // means an unchanged outcome, not a skipped try.
        QCOMPARE(f.backend.registrationAttempts.size(), attempts + 2);
        QCOMPARE(log.lines(), QStringList{kTakenLine});
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Taken);

        f.backend.registrationFailure.reset();
        f.manager().retryTakenShortcut();
        QCOMPARE(log.lines(), QStringList({kTakenLine, kSuccess}));
        QVERIFY(f.manager().isShortcutActive());
        // Registered: nothing to try again.
        f.manager().retryTakenShortcut();
        // Two failed retries and the successful one make three; the call made while registered
        // adds none.
        QCOMPARE(f.backend.registrationAttempts.size(), attempts + 3);
        // A request of the person's (Reset, recording the same combination) always logs its outcome.
        f.manager().registerGlobalShortcut();
        QCOMPARE(log.lines(), QStringList({kTakenLine, kSuccess, kSuccess}));
    }
    void takenIsRetriedPeriodically() {
        Fixture f;
        f.backend.registrationFailure = kTaken;
        LogCapture log;
        f.manager(std::chrono::milliseconds(20));
        // Three attempts are the one at creation and at least two by the timer, with the log still
        // at one line.
        QTRY_VERIFY(f.backend.registrationAttempts.size() >= 3);
        QCOMPARE(log.lines(), QStringList{kTakenLine});
        f.backend.registrationFailure.reset();
        QTRY_VERIFY(f.manager().isShortcutActive());
        QCOMPARE(log.lines(), QStringList({kTakenLine, kSuccess}));
        // The timer has to stop on success; left running, it would keep waking the program for
        // nothing.
        QVERIFY(!retryTimer(f.manager()).isActive());
    }
    void otherFailuresAreNotRetried() {
        Fixture f;
        f.backend.registrationFailure = HotKeyFailure{HotKeyFailure::Kind::Unusable, "is on no key of the current keyboard layout"};
        // At 1 ms a timer started by mistake would soon show, but the test does not wait for it:
        // it checks that a direct request makes no attempt and that the timer is inactive.
        f.manager(std::chrono::milliseconds(1));
        const qsizetype attempts = f.backend.registrationAttempts.size();
        f.manager().retryTakenShortcut();
        QCOMPARE(f.backend.registrationAttempts.size(), attempts);
        QVERIFY(!retryTimer(f.manager()).isActive());
    }

    // Whether a shortcut can be the hot key: its key translates, and the keyboard has it.
    void canBeHotKey() {
        Fixture f;
        // The three cases below differ in one point each: ß translates and is on the keyboard, ö
        // translates but is missing from it, and the escape character does not translate.
        f.backend.keysNotOnKeyboard = {Qt::Key_Odiaeresis};
        QVERIFY(f.manager().canBeHotKey({QStringLiteral("ß"), M::Control}));
        QVERIFY(!f.manager().canBeHotKey({QStringLiteral("ö"), M::Control | M::Option}));
        QVERIFY(!f.manager().canBeHotKey({QStringLiteral("\x1b"), M::Control}));
        // The single attempt is that of creation. The question is answered without a trial
        // registration, which could disturb the current hot key.
        QCOMPARE(f.backend.registrationAttempts.size(), 1);
    }

    // Each matching press calls the trigger once, later, on the main thread; no debouncing.
    void pressesCallTheTriggerLater() {
        Fixture f;
        int calls = 0;
        QObject::connect(&f.manager(), &GlobalShortcutManager::captureTriggered, [&] {
            // Checked inside the handler, because that is where the thread matters. A failed
            // comparison leaves the lambda before the press is counted.
            QCOMPARE(QThread::currentThread(), qApp->thread());
            ++calls;
        });
        f.backend.press(GlobalShortcutManager::kHotKeyId);
        f.backend.press({0, GlobalShortcutManager::kHotKeyId.id});  // the signature is not compared
        // Nothing has run yet: a press is delivered through the event loop and not inside the
        // backend's call. The two presses then arrive as two calls, not merged into one.
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 2);
    }

    void otherPressesAreIgnored() {
        Fixture f;
        int calls = 0;
        QObject::connect(&f.manager(), &GlobalShortcutManager::captureTriggered, [&] { ++calls; });
        // The right signature with another id. It is sent before the matching press, so if it were
        // delivered it would be counted as well.
        f.backend.press({GlobalShortcutManager::kHotKeyId.signature, 2});
        f.backend.press(GlobalShortcutManager::kHotKeyId);
        QTRY_COMPARE(calls, 1);
        // One more round of events after the expected call, to catch a second one that arrives
        // late.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    void destructionReleasesEverything() {
        Fixture f;
        f.manager();
        // Destroys the manager alone; the backend outlives it and shows what was released.
        f.created.reset();
        QVERIFY(!f.backend.reportsPresses);
        QVERIFY(f.backend.hotKeys.empty());
    }
};

// Supplies main() with an application object, which the queued deliveries and the timers need. The
// .moc include after it is required because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(GlobalShortcutTest)
#include "tst_global_shortcut.moc"
