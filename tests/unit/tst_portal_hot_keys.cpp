/*
 * Tests the portal hot-key backend and GlobalShortcutManager against a GlobalShortcuts service
 * faked on the session bus. Constructing a manager starts the registration: the backend creates a
 * session, the fake binds shortcuts as its binds mode says, and the outcome of a request follows
 * later as a Response to the caller. The tests then watch the log, the fake's binding and its
 * counters. A mutex and atomics guard that state, since bus calls and test code reach it from
 * different threads. One fake serves all tests, so its binding is forgotten before each.
 */
#include "hotkey/GlobalShortcutManager.h"
#include "platform/portal/PortalHotKeyBackend.h"
#include "settings/SettingsManager.h"
#include "support/FakePortalBus.h"
#include "support/TestSupport.h"

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QMutex>
#include <QTimer>
#include <QtTest>

#include <atomic>

using namespace inklift;
using namespace inklift::test;
using namespace std::chrono_literals;

namespace {

// A portal session; records that it was closed.
class FakeSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")
public:
    FakeSession(std::atomic<int> &closed, QObject *parent) : QObject(parent), m_closed(closed) {}
public slots:
    // Called over the bus when a client closes the session. The count only grows and is kept from
    // test to test, so a test compares it with a value taken earlier.
    void Close() { ++m_closed; }

private:
    std::atomic<int> &m_closed;
};

// The GlobalShortcuts service, binding as one of the desktops does.
class FakeGlobalShortcuts : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)

public:
    enum class Binds {
        AtCreation,  // the shortcuts of CreateSession's options (Plasma 5.27); BindShortcuts binds none
        OnRequest,   // those of BindShortcuts, listed in its answer (later portals)
        Nothing,     // answers every request, binds nothing
        Refuses,     // the user refuses BindShortcuts
    };
    // Read when a request arrives, so a test sets it before it constructs the manager that
    // registers.
    std::atomic<Binds> binds = Binds::AtCreation;
    std::atomic<int> closedSessions = 0;
    std::atomic<int> bindRequests = 0;

    // QtDBus can read and write a custom type only once it is registered; without this the
    // shortcut lists in options, arguments and answers could not cross the bus.
    FakeGlobalShortcuts() {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
    }
    uint version() const { return 1; }

    // What is bound, and in which session.
    QList<PortalShortcut> bound() const {
        QMutexLocker lock(&m_mutex);
        return m_bound;
    }
    // Clears the binding and the request count, but neither closedSessions nor binds.
    void forget() {
        QMutexLocker lock(&m_mutex);
        m_bound.clear();
        m_boundSession.clear();
        bindRequests = 0;
    }
    QString boundSession() const {
        QMutexLocker lock(&m_mutex);
        return m_boundSession;
    }
    // Sends Activated for whatever session and id the test names, bound or not, so a test can also
    // play a stale session or a foreign shortcut. The arguments keep the signal's order and types:
    // session path, id, 64-bit timestamp, options.
    void activate(const QString &session, const QString &shortcutId) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
                                                         QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(session)) << shortcutId << qulonglong(0) << QVariantMap();
        connection().send(signal);
    }

public slots:
    // QtDBus fills the trailing QDBusMessage parameter itself. It gives the caller's bus name,
    // which together with the caller's token makes the session path.
    QDBusObjectPath CreateSession(const QVariantMap &options, const QDBusMessage &message) {
        const QString session = FakePortalBus::objectPath(QStringLiteral("session"), message.service(),
                                                          options.value(QStringLiteral("session_handle_token")).toString());
        // The session must be on the bus before the answer names it, as the client may call Close
        // on it at once.
        connection().registerObject(session, new FakeSession(closedSessions, this), QDBusConnection::ExportAllSlots);
        if (binds == Binds::AtCreation)
            bind(session, qdbus_cast<QList<PortalShortcut>>(options.value(QStringLiteral("shortcuts"))));
        return answer(message, options, 0, {{QStringLiteral("session_handle"), session}});
    }
    QDBusObjectPath ListShortcuts(const QDBusObjectPath &session, const QVariantMap &options, const QDBusMessage &message) {
        QList<PortalShortcut> listed;
        if (session.path() == boundSession())
            listed = bound();
        return answer(message, options, 0, {{QStringLiteral("shortcuts"), QVariant::fromValue(listed)}});
    }
    // The type is spelled in full: the bus finds the slot's argument type by its name.
    QDBusObjectPath BindShortcuts(const QDBusObjectPath &session, const QList<inklift::PortalShortcut> &list, const QString &,
                                  const QVariantMap &options, const QDBusMessage &message) {
        ++bindRequests;
        QList<PortalShortcut> listed;
        if (binds == Binds::OnRequest) {
            bind(session.path(), list);
            listed = list;
        }
        // Response 1 tells the client that the user cancelled, 0 that the request went through.
        // Under Nothing the answer is 0 with an empty list, so only the list shows that nothing
        // was bound.
        return answer(message, options, binds == Binds::Refuses ? 1 : 0,
                      {{QStringLiteral("shortcuts"), QVariant::fromValue(listed)}});
    }

private:
    QDBusConnection connection() const { return QDBusConnection(QStringLiteral("fake-portal-GlobalShortcuts")); }
    // The list and its session change under one lock and replace the previous binding as a whole,
    // so an earlier session then lists nothing.
    void bind(const QString &session, const QList<PortalShortcut> &list) {
        QMutexLocker lock(&m_mutex);
        m_bound = list;
        m_boundSession = session;
    }
    QDBusObjectPath answer(const QDBusMessage &message, const QVariantMap &options, uint response,
                           const QVariantMap &results) {
        const QString path = FakePortalBus::objectPath(QStringLiteral("request"), message.service(),
                                                       options.value(QStringLiteral("handle_token")).toString());
        // The zero timer sends the Response from the event loop after this slot has returned. The
        // lambda copies what it needs, because the references passed in are no longer valid by
        // then.
        QTimer::singleShot(0, this, [this, caller = message.service(), path, response, results] {
            FakePortalBus::respond(connection(), caller, path, response, results);
        });
        return QDBusObjectPath(path);
    }

    mutable QMutex m_mutex;
    QList<PortalShortcut> m_bound;
    QString m_boundSession;
};

using M = ShortcutModifier;

}  // namespace

class PortalHotKeysTest : public QObject {
    Q_OBJECT

    FakeGlobalShortcuts *m_portal = new FakeGlobalShortcuts;
    FakePortalBus m_bus{m_portal, QStringLiteral("GlobalShortcuts")};

private slots:
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected())
            skipAll("needs a session bus");
        QVERIFY(m_bus.isReady());
    }

    // Runs before each data row too. With the bound session empty at the start, a test can take
    // the first non-empty one as its own.
    void init() { m_portal->forget(); }

    // The expected strings show the mapping: Command becomes LOGO, Option ALT and Control CTRL.
    // The key comes last, a space as "space" and a carriage return as "Return", so Control and
    // Option with "a" give CTRL+ALT+a.
    void triggers_data() {
        QTest::addColumn<KeyboardShortcut>("shortcut");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("default") << KeyboardShortcut::defaultCapture() << "SHIFT+LOGO+c";
        QTest::newRow("control option a") << KeyboardShortcut{QStringLiteral("a"), M::Control | M::Option} << "CTRL+ALT+a";
        QTest::newRow("space") << KeyboardShortcut{QStringLiteral(" "), M::Command} << "LOGO+space";
        QTest::newRow("return") << KeyboardShortcut{QStringLiteral("\r"), M::Control} << "CTRL+Return";
        QTest::newRow("digit") << KeyboardShortcut{QStringLiteral("7"), M::Shift} << "SHIFT+7";
    }
    // The stored shortcut becomes the preferred trigger of the one bound shortcut.
    void triggers() {
        QFETCH(KeyboardShortcut, shortcut);
        QFETCH(QString, trigger);
        LogCapture log;
        MemoryStore store;
        SettingsManager settings(store);
        // Stored before the manager exists, so its first registration already uses this shortcut.
        settings.setCaptureShortcut(shortcut);
        PortalHotKeyBackend backend(QDBusConnection::sessionBus(), m_bus.service());
        GlobalShortcutManager manager(settings, backend);
        QTRY_COMPARE(log.lines(), QStringList{"✅ Global shortcut registered successfully"});
        QCOMPARE(m_portal->bound().size(), 1);
        const PortalShortcut bound = m_portal->bound().first();
        QCOMPARE(bound.id, QStringLiteral("capture-text"));
        QCOMPARE(bound.properties.value(QStringLiteral("preferred_trigger")).toString(), trigger);
        QCOMPARE(bound.properties.value(QStringLiteral("description")).toString(), QStringLiteral("Capture Text"));
    }

    void activationTriggersACaptureOnlyForTheCurrentBinding() {
        MemoryStore store;
        SettingsManager settings(store);
        PortalHotKeyBackend backend(QDBusConnection::sessionBus(), m_bus.service());
        GlobalShortcutManager manager(settings, backend);
        int captures = 0;
        QObject::connect(&manager, &GlobalShortcutManager::captureTriggered, [&captures] { ++captures; });
        QTRY_VERIFY(!m_portal->boundSession().isEmpty());
        const QString firstSession = m_portal->boundSession();

        m_portal->activate(firstSession, QStringLiteral("capture-text"));
        QTRY_COMPARE(captures, 1);
        // Must not count. Nothing is checked right here; the exact count of 2 at the end covers
        // it.
        m_portal->activate(firstSession, QStringLiteral("another-shortcut"));

        const int closedBefore = m_portal->closedSessions;
        manager.registerGlobalShortcut();
        QTRY_VERIFY(m_portal->boundSession() != firstSession);
        QTRY_COMPARE(m_portal->closedSessions.load(), closedBefore + 1);
        // The stale signal goes first. If it counted, the count would go from 1 over 2 to 3; as 2
        // may be seen on the way, the wait below leaves time for the third.
        m_portal->activate(firstSession, QStringLiteral("capture-text"));
        m_portal->activate(m_portal->boundSession(), QStringLiteral("capture-text"));
        QTRY_COMPARE(captures, 2);
        QTest::qWait(200);
        QCOMPARE(captures, 2);
    }

    // Success is reported only once the desktop lists the shortcut as bound; a session that
    // holds it from its creation is not asked again (Plasma 5.27 would open its settings page).
    void successOnlyForABoundShortcut_data() {
        QTest::addColumn<FakeGlobalShortcuts::Binds>("binds");
        QTest::addColumn<int>("bindRequests");
        QTest::addColumn<QString>("line");
        using B = FakeGlobalShortcuts::Binds;
        QTest::newRow("bound at creation") << B::AtCreation << 0 << "✅ Global shortcut registered successfully";
        QTest::newRow("bound on request") << B::OnRequest << 1 << "✅ Global shortcut registered successfully";
        QTest::newRow("bound nothing") << B::Nothing << 1
                                       << "❌ Failed to register hot key: %1 was not bound by the desktop: it bound none";
        QTest::newRow("refused") << B::Refuses << 1
                                 << "❌ Failed to register hot key: %1 was not bound by the desktop: refused";
    }
    void successOnlyForABoundShortcut() {
        QFETCH(FakeGlobalShortcuts::Binds, binds);
        QFETCH(int, bindRequests);
        QFETCH(QString, line);
        m_portal->binds = binds;
        LogCapture log;
        MemoryStore store;
        SettingsManager settings(store);
        PortalHotKeyBackend backend(QDBusConnection::sessionBus(), m_bus.service());
        GlobalShortcutManager manager(settings, backend);
        line = line.arg(settings.shortcutDisplayString());
        QTRY_COMPARE(log.lines(), QStringList{line});
        // Leaves time for a second line, such as a success after a failure.
        QTest::qWait(100);
        QCOMPARE(log.lines(), QStringList{line});
        QCOMPARE(m_portal->bindRequests.load(), bindRequests);
        // init() does not reset the mode, so without this the tests that follow would still meet
        // the last row's refusal.
        m_portal->binds = FakeGlobalShortcuts::Binds::AtCreation;
    }

    // Without the service (GNOME before 48, wlroots desktops) the permission line comes once, with
    // how to bind the key in the desktop instead, and nothing is registered.
    void withoutTheServiceOnlyThePermissionLineIsReported() {
        LogCapture log;
        MemoryStore store;
        SettingsManager settings(store);
        PortalHotKeyBackend backend(QDBusConnection::sessionBus(), FakePortalBus::absentService(), {2s, 2s});
        GlobalShortcutManager manager(settings, backend);
        // Checked without waiting: both lines must be logged by the time the manager's constructor
        // returns.
        QCOMPARE(log.lines().value(0), QStringLiteral("❌ Accessibility permission required for global shortcuts"));
        QVERIFY(log.lines().value(1).startsWith(QStringLiteral("💡 This desktop has no global-shortcut service: ")));
        QTest::qWait(100);
        QCOMPARE(log.lines().size(), 2);
    }
};

QTEST_MAIN(PortalHotKeysTest)
#include "tst_portal_hot_keys.moc"
