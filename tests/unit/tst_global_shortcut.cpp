/*
 * Runs GlobalShortcutManager against a fake hot key backend and checks what it logs, which state
 * and failure text it publishes, and which hot keys remain. A registration reads the stored
 * shortcut, asks whether the program is trusted, converts the key, starts press reporting and then
 * claims the combination; the failure tests stop it at each of these steps. Creating the manager
 * already registers, so Fixture delays that until manager() is first called. Tests set up the
 * backend, and often the log capture, before that call. The backend may also answer later, and an
 * answer then counts only for the registration still in force.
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

// Lets the optional failure travel through the test table as a column type. The macro has to stand
// at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(std::optional<inklift::HotKeyFailure>)

namespace {

using M = ShortcutModifier;

const QString kSuccess = QStringLiteral("✅ Global shortcut registered successfully");

struct Fixture {
    // Shortcut and trust are set here because the manager registers as it is created; a later
    // change would miss that first registration.
    explicit Fixture(KeyboardShortcut shortcut = KeyboardShortcut::defaultCapture(), bool trusted = true) {
        settings.setCaptureShortcut(shortcut);
        backend.trusted = trusted;
    }
    // The first call creates the manager and thereby registers; later calls return the same
    // object. A LogCapture has to exist before the first call if a test wants to see the line from
    // creation.
    GlobalShortcutManager &manager() {
        if (!created)
            created.emplace(settings, backend);
        return *created;
    }
    MemoryStore store;
    SettingsManager settings{store};
    FakeHotKeyBackend backend;
    // Declared last, so the manager is destroyed first, while the settings and the backend it
    // refers to still exist.
    std::optional<GlobalShortcutManager> created;
};

}  // namespace

class GlobalShortcutTest : public QObject {
    Q_OBJECT
private slots:
    void creationRegistersTheStoredShortcut() {
        LogCapture log;
        // Differs from the default in key and modifiers, so a manager that ignored the settings
        // would be noticed. Control and Option arrive at the backend as CTRL and ALT.
        Fixture f({QStringLiteral("a"), M::Control | M::Option});
        f.manager();
        QCOMPARE(log.lines(), QStringList{kSuccess});
        QVERIFY(f.backend.reportsPresses);
        QCOMPARE(f.backend.hotKeys.size(), 1u);
        const auto &hotKey = f.backend.hotKeys.begin()->second;
        QCOMPARE(hotKey.combination, Qt::CTRL | Qt::ALT | Qt::Key_A);
        QCOMPARE(hotKey.id.signature, 0x5176686Bu);
        QCOMPARE(hotKey.id.id, 1u);
        // This second call to manager() returns the existing object. It does not register again.
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Registered);
        QVERIFY(f.manager().registrationFailure().isEmpty());
    }

    // Each failing step logs what happened, publishes it with the state, and leaves the state
    // the failure table gives; the previous hot key is gone.
    void failures_data() {
        using Kind = HotKeyFailure::Kind;
        using State = GlobalShortcutManager::State;
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<HotKeyFailure>>("reportingFailure");
        QTest::addColumn<std::optional<HotKeyFailure>>("registrationFailure");
        // In this column and the next, %1 stands for the shortcut as displayed, which the test
        // fills in after storing it.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("published");
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("reportsPresses");
        // A named empty optional gives the cells the exact type of their column, which Qt Test
        // requires.
        const std::optional<HotKeyFailure> none;
        // The key cannot be converted, so the attempt ends before press reporting starts, and the
        // last column is false.
        QTest::newRow("key without a code")
            << "-" << none << none << "❌ Failed to convert shortcut to key code"
            << "%1 cannot be a global shortcut: only letters, digits, Space, Tab, Return and Backspace can"
            << State::Unusable << false;
        QTest::newRow("presses cannot be reported")
            << "c" << std::optional(HotKeyFailure{Kind::Refused, "no connection to the X server"}) << none
            << "❌ Failed to install event handler: no connection to the X server"
            << "no connection to the X server" << State::Refused << false;
        // Press reporting comes before the hot key, so in this row and the two below it is on and
        // stays on although the combination was not obtained.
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
        // Registers the default shortcut successfully first, so that the failing attempt has an
        // old hot key to remove.
        f.manager();
        QCOMPARE(f.backend.hotKeys.size(), 1u);

        // Created after that first registration, so its success line is not among the lines
        // compared below.
        LogCapture log;
        QSignalSpy changes(&f.manager(), &GlobalShortcutManager::stateChanged);
        f.backend.reportingFailure = reportingFailure;
        f.backend.registrationFailure = registrationFailure;
        f.settings.setCaptureShortcut({key, M::Command});
        f.manager().registerGlobalShortcut();
        const QString shortcut = f.settings.shortcutDisplayString();
        // arg() leaves texts without %1 as they are, so rows with and without the shortcut share
        // this check.
        QCOMPARE(log.lines(), QStringList{line.arg(shortcut)});
        QCOMPARE(f.manager().registrationFailure(), published.arg(shortcut));
        QCOMPARE(f.manager().state(), state);
        QVERIFY(!f.manager().isShortcutActive());
        // State and failure text change together and are announced by a single signal.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(f.backend.hotKeys.size(), 0u);
        QCOMPARE(f.backend.reportsPresses, reportsPresses);

        // A later registration starts from nothing again and succeeds.
        log.clear();
        // The fake keeps failing until it is told otherwise, so both failures are cleared before
        // the retry.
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
        f.backend.answersLater = true;
        LogCapture log;
        f.manager();
        // The backend has accepted the request but not answered. Success must not be claimed yet,
        // and there is no failure text either.
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Unregistered);
        QVERIFY(f.manager().registrationFailure().isEmpty());
        f.backend.confirm();
        QCOMPARE(log.lines(), QStringList{kSuccess});
        QVERIFY(f.manager().isShortcutActive());

        log.clear();
        // Starts a second registration, which the backend then turns down. The confirmed one
        // before it does not survive: the backend ends up with no hot key.
        f.manager().registerGlobalShortcut();
        f.backend.fail({HotKeyFailure::Kind::Refused, QStringLiteral("was not bound by the desktop: refused")});
        const QString failure = f.settings.shortcutDisplayString() + " was not bound by the desktop: refused";
        QCOMPARE(log.lines(), QStringList{"❌ Failed to register hot key: " + failure});
        QCOMPARE(f.manager().registrationFailure(), failure);
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Refused);
        QVERIFY(f.backend.hotKeys.empty());

        // The answer to a registration that was replaced in the meantime changes nothing.
        log.clear();
        f.manager().registerGlobalShortcut();
        // Keeps the key of the pending registration, because the next call replaces it.
        const auto replaced = f.backend.hotKeys.rbegin()->first;
        f.manager().registerGlobalShortcut();
        // Delivers the late answer with the old key. Had the manager accepted it, it would report
        // Registered while its current request is still open.
        emit f.backend.registrationConfirmed(replaced);
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Unregistered);
    }

    void reRegisteringTheSameShortcutReplacesTheOldHotKey() {
        Fixture f;
        f.manager();
        LogCapture log;
        f.manager().registerGlobalShortcut();
        f.manager().registerGlobalShortcut();
        // Each repetition logs success, yet one hot key remains: the old one is released before
        // the same combination is claimed again.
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
        // Drops the query made during creation, so the list below holds those of the next attempt
        // alone.
        f.backend.trustQueries.clear();
        // This key cannot be converted either. That the log names the missing permission, and not
        // the key, shows that trust is checked first.
        f.settings.setCaptureShortcut({QStringLiteral("-"), M::Command});
        f.manager().registerGlobalShortcut();
        QCOMPARE(log.lines(), QStringList{"❌ Accessibility permission required for global shortcuts"});
        // The first query is silent; the second, with true, is the one that may prompt the user.
        QCOMPARE(f.backend.trustQueries, QList<bool>({false, true}));
        QCOMPARE(f.backend.hotKeys.size(), 1u);
        // The hot key from creation is still in force with the letter C, because the attempt ended
        // before anything was released.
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
        QCOMPARE(log.lines(), QStringList{"❌ Accessibility permission required for global shortcuts"});
        QVERIFY(!f.backend.reportsPresses);
        // The attempts are checked as well as the result: without trust the backend is not even
        // asked.
        QVERIFY(f.backend.registrationAttempts.isEmpty());
        QCOMPARE(f.manager().state(), GlobalShortcutManager::State::Refused);
        QCOMPARE(f.manager().registrationFailure(),
                 QStringLiteral("This desktop does not let programs register global shortcuts"));
    }

    // Each matching press calls the trigger once, later, on the main thread; no debouncing.
    void pressesCallTheTriggerLater() {
        Fixture f;
        int calls = 0;
        QObject::connect(&f.manager(), &GlobalShortcutManager::captureTriggered, [&] {
            QCOMPARE(QThread::currentThread(), qApp->thread());
            ++calls;
        });
        f.backend.press(GlobalShortcutManager::kHotKeyId);
        f.backend.press({0, GlobalShortcutManager::kHotKeyId.id});  // the signature is not compared
        // Both presses have been made, but the trigger is queued and not called from inside
        // press(), so the count is still 0 until the event loop runs.
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 2);
    }

    void otherPressesAreIgnored() {
        Fixture f;
        int calls = 0;
        QObject::connect(&f.manager(), &GlobalShortcutManager::captureTriggered, [&] { ++calls; });
        // The id decides: 2 does not match, although the signature does.
        f.backend.press({GlobalShortcutManager::kHotKeyId.signature, 2});
        // A valid press sent after the ignored one serves as a marker. Once it has arrived, a
        // wrongly accepted first press would have arrived too and made the count 2.
        f.backend.press(GlobalShortcutManager::kHotKeyId);
        QTRY_COMPARE(calls, 1);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    void destructionReleasesEverything() {
        Fixture f;
        f.manager();
        // Destroys the manager while the backend lives on, so what is left behind can be
        // inspected.
        f.created.reset();
        QVERIFY(!f.backend.reportsPresses);
        QVERIFY(f.backend.hotKeys.empty());
    }
};

QTEST_MAIN(GlobalShortcutTest)
#include "tst_global_shortcut.moc"
