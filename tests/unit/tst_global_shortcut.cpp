#include "hotkey/GlobalShortcutManager.h"
#include "settings/SettingsManager.h"
#include "support/FakeHotKeyBackend.h"
#include "support/TestSupport.h"

#include <QThread>
#include <QtTest>

using namespace inklift;
using inklift::test::FakeHotKeyBackend;
using inklift::test::LogCapture;
using inklift::test::MemoryStore;

namespace {

using M = ShortcutModifier;

const QString kSuccess = QStringLiteral("✅ Global shortcut registered successfully");

struct Fixture {
    explicit Fixture(KeyboardShortcut shortcut = KeyboardShortcut::defaultCapture(), bool trusted = true) {
        settings.setCaptureShortcut(shortcut);
        backend.trusted = trusted;
    }
    GlobalShortcutManager &manager() {
        if (!created)
            created.emplace(settings, backend);
        return *created;
    }
    MemoryStore store;
    SettingsManager settings{store};
    FakeHotKeyBackend backend;
    std::optional<GlobalShortcutManager> created;
};

}  // namespace

class GlobalShortcutTest : public QObject {
    Q_OBJECT
private slots:
    void creationRegistersTheStoredShortcut() {
        LogCapture log;
        Fixture f({QStringLiteral("a"), M::Control | M::Option});
        f.manager();
        QCOMPARE(log.lines(), QStringList{kSuccess});
        QCOMPARE(f.backend.handlers.size(), 1u);
        QCOMPARE(f.backend.hotKeys.size(), 1u);
        const auto &hotKey = f.backend.hotKeys.begin()->second;
        QCOMPARE(hotKey.virtualKeyCode, 0u);  // the A key: code 0 is a valid code
        QCOMPARE(hotKey.modifierMask, 0x1800u);
        QCOMPARE(hotKey.id.signature, 0x5176686Bu);
        QCOMPARE(hotKey.id.id, 1u);
    }

    // Each failing step leaves the state the failure table gives, and the previous hot key is gone.
    void failures_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("installStatus");
        QTest::addColumn<int>("registerStatus");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("handlersAfter");
        QTest::newRow("key without a code") << "-" << 0 << 0 << "❌ Failed to convert shortcut to key code" << 0;
        QTest::newRow("handler refused") << "c" << -50 << 0 << "❌ Failed to install event handler: -50" << 0;
        QTest::newRow("combination taken") << "c" << 0 << int(HotKeyBackend::kHotKeyTaken)
                                           << "❌ Failed to register hot key: -9878" << 1;
    }
    void failures() {
        QFETCH(QString, key);
        QFETCH(int, installStatus);
        QFETCH(int, registerStatus);
        QFETCH(QString, line);
        QFETCH(int, handlersAfter);
        Fixture f;
        f.manager();
        QCOMPARE(f.backend.hotKeys.size(), 1u);

        LogCapture log;
        f.backend.installStatus = installStatus;
        f.backend.registerStatus = registerStatus;
        f.settings.setCaptureShortcut({key, M::Command});
        f.manager().registerGlobalShortcut();
        QCOMPARE(log.lines(), QStringList{line});
        QCOMPARE(f.backend.hotKeys.size(), 0u);
        QCOMPARE(int(f.backend.handlers.size()), handlersAfter);

        // A later registration starts from nothing again and succeeds.
        log.clear();
        f.backend.installStatus = f.backend.registerStatus = HotKeyBackend::kNoError;
        f.settings.setCaptureShortcut(KeyboardShortcut::defaultCapture());
        f.manager().registerGlobalShortcut();
        QCOMPARE(log.lines(), QStringList{kSuccess});
        QCOMPARE(f.backend.handlers.size(), 1u);
        QCOMPARE(f.backend.hotKeys.size(), 1u);
    }

    void reRegisteringTheSameShortcutReplacesTheOldHotKey() {
        Fixture f;
        f.manager();
        LogCapture log;
        f.manager().registerGlobalShortcut();
        f.manager().registerGlobalShortcut();
        QCOMPARE(log.lines(), QStringList({kSuccess, kSuccess}));
        QCOMPARE(f.backend.handlers.size(), 1u);
        QCOMPARE(f.backend.hotKeys.size(), 1u);
        f.manager().unregisterGlobalShortcut();
        QVERIFY(f.backend.handlers.empty());
        QVERIFY(f.backend.hotKeys.empty());
    }

    // Untrusted: the line, a second query that prompts, and whatever was registered stays.
    void untrustedLeavesTheStateAlone() {
        Fixture f;
        f.manager();
        LogCapture log;
        f.backend.trusted = false;
        f.backend.trustQueries.clear();
        f.settings.setCaptureShortcut({QStringLiteral("-"), M::Command});
        f.manager().registerGlobalShortcut();
        QCOMPARE(log.lines(), QStringList{"❌ Accessibility permission required for global shortcuts"});
        QCOMPARE(f.backend.trustQueries, QList<bool>({false, true}));
        QCOMPARE(f.backend.hotKeys.size(), 1u);
        QCOMPARE(f.backend.hotKeys.begin()->second.virtualKeyCode, 0x08u);

        // Granted later: the next registration works without a restart.
        f.backend.trusted = true;
        f.settings.setCaptureShortcut({QStringLiteral("k"), M::Command});
        log.clear();
        f.manager().registerGlobalShortcut();
        QCOMPARE(log.lines(), QStringList{kSuccess});
        QCOMPARE(f.backend.hotKeys.begin()->second.virtualKeyCode, 0x28u);
    }

    void untrustedAtCreationRegistersNothing() {
        LogCapture log;
        Fixture f(KeyboardShortcut::defaultCapture(), false);
        f.manager();
        QCOMPARE(log.lines(), QStringList{"❌ Accessibility permission required for global shortcuts"});
        QVERIFY(f.backend.handlers.empty());
        QVERIFY(f.backend.registrationAttempts.isEmpty());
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
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 2);
    }

    void otherPressesAreIgnored() {
        Fixture f;
        int calls = 0;
        QObject::connect(&f.manager(), &GlobalShortcutManager::captureTriggered, [&] { ++calls; });
        f.backend.press({GlobalShortcutManager::kHotKeyId.signature, 2});
        f.backend.press(GlobalShortcutManager::kHotKeyId);
        QTRY_COMPARE(calls, 1);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    void destructionReleasesEverything() {
        Fixture f;
        f.manager();
        f.created.reset();
        QVERIFY(f.backend.handlers.empty());
        QVERIFY(f.backend.hotKeys.empty());
    }
};

QTEST_MAIN(GlobalShortcutTest)
#include "tst_global_shortcut.moc"
