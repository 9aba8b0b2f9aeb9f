#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QThread>
#include <QVariantMap>

namespace inklift::test {

// A desktop portal of the test's own: `portal` is exported at the portal's object path under a
// service name of its own, on a bus connection and a thread of its own, since the code under test
// makes blocking calls to the portal from the main thread. Needs a session bus.
class FakePortalBus {
public:
    FakePortalBus(QObject *portal, const QString &name)
        : m_connectionName(QStringLiteral("fake-portal-") + name),
          m_service(QStringLiteral("app.inklift.test.%1_%2").arg(name).arg(QCoreApplication::applicationPid())),
          m_portal(portal) {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
        m_portal->moveToThread(&m_thread);
        m_thread.start();
        m_ready = bus.isConnected() &&
                  bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), m_portal,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) &&
                  bus.registerService(m_service);
    }
    ~FakePortalBus() {
        QDBusConnection::disconnectFromBus(m_connectionName);
        m_thread.quit();
        m_thread.wait();
        delete m_portal;
    }
    bool isReady() const { return m_ready; }
    QString service() const { return m_service; }
    QDBusConnection connection() const { return QDBusConnection(m_connectionName); }

    // A service name that nobody owns.
    static QString absentService() {
        return QStringLiteral("app.inklift.test.Absent_%1").arg(QCoreApplication::applicationPid());
    }
    // The path of the object that a caller's token names (kind "request" or "session").
    static QString objectPath(const QString &kind, const QString &caller, const QString &token) {
        QString sender = caller;
        sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        return QStringLiteral("/org/freedesktop/portal/desktop/%1/%2/%3").arg(kind, sender, token);
    }
    // Answers the request at `path` of `caller`, as the portal's Response signal.
    static void respond(const QDBusConnection &connection, const QString &caller, const QString &path, uint response,
                        const QVariantMap &results) {
        QDBusMessage signal = QDBusMessage::createTargetedSignal(caller, path, QStringLiteral("org.freedesktop.portal.Request"),
                                                                 QStringLiteral("Response"));
        signal << response << results;
        connection.send(signal);
    }

private:
    QString m_connectionName;
    QString m_service;
    QObject *m_portal;
    QThread m_thread;
    bool m_ready = false;
};

}  // namespace inklift::test
