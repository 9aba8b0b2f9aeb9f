/*
 * Turns a portal method call and its later Response signal into one outcome passed to a callback.
 * callPortal picks a handle token, derives the request object's path from it, subscribes there and
 * then sends the call; a heap-allocated request object holds the state until a response, a bus
 * error or its timer ends it. Whichever comes first wins, and the object then drops its
 * subscription and deletes itself. The interface checks work apart from this: they ask for a
 * property, blocking or not, and pass on just the error text.
 */
#include "platform/portal/PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

namespace inklift {
namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// One call and the Response signal of its request object; deletes itself when done.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    PortalRequest(QDBusConnection connection, QString service, std::function<void(PortalOutcome)> done)
        : m_connection(std::move(connection)), m_service(std::move(service)), m_done(std::move(done)) {}

    // Expects watch() to have run, since the reply handler compares against m_path and the timeout
    // sends Close to it. One timer covers two phases in turn: with the default timeouts, 10
    // seconds for the method's reply, then 5 minutes for the Response signal.
    void start(QDBusMessage call, PortalTimeouts timeouts) {
        auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call, int(timeouts.call.count())), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, timeouts](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *w;
            if (reply.isError()) {
                finish(PortalCallFailed{reply.error().message()});
                return;
            }
            // From here on a timeout reports accepted = true, and restarting the timer replaces
            // what is left of the call limit with the full answer limit.
            m_accepted = true;
            m_timer.start(timeouts.answer);
            if (reply.value().path() != m_path)
                watch(reply.value().path());
        });
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Sent without waiting for a reply, to whichever path is being watched: the predicted
            // one unless the portal named another.
            m_connection.send(
                QDBusMessage::createMethodCall(m_service, m_path, kRequestInterface, QStringLiteral("Close")));
            finish(PortalTimedOut{m_accepted});
        });
        m_timer.start(timeouts.call);
    }

    void watch(const QString &path) {
        // The earlier path is dropped first, so finish() has a single subscription to remove.
        unwatch();
        m_path = path;
        m_connection.connect(m_service, m_path, kRequestInterface, QStringLiteral("Response"), this,
                             SLOT(onResponse(uint, QVariantMap)));
    }

private slots:
    void onResponse(uint response, const QVariantMap &results) { finish(PortalAnswer{response, results}); }

private:
    void unwatch() {
        if (!m_path.isEmpty())
            m_connection.disconnect(m_service, m_path, kRequestInterface, QStringLiteral("Response"), this,
                                    SLOT(onResponse(uint, QVariantMap)));
    }
    // Response, bus error and timeout all end here, and the flag lets only the first through.
    // Cleanup comes before m_done, so the callback runs with the timer stopped and the signal
    // disconnected. Deletion is deferred because this can run inside a signal of the member timer
    // or the child watcher, which an immediate delete would destroy while it is still emitting.
    void finish(PortalOutcome outcome) {
        if (m_finished)
            return;
        m_finished = true;
        m_timer.stop();
        unwatch();
        deleteLater();
        m_done(std::move(outcome));
    }

    QDBusConnection m_connection;
    QString m_service;
    std::function<void(PortalOutcome)> m_done;
    QString m_path;
    QTimer m_timer;
    bool m_accepted = false;
    bool m_finished = false;
};

}  // namespace

QString portalToken() {
    static quint32 counter = 0;
    // The counter, 1 for the first token, keeps tokens apart; letters, digits and underscores are
    // all valid in an object path element.
    return QStringLiteral("inklift_%1_%2").arg(++counter).arg(QRandomGenerator::global()->generate());
}

QString portalObjectPath(const QDBusConnection &connection, const QString &kind, const QString &token) {
    QString sender = connection.baseService();
    // A unique bus name such as :1.42 becomes 1_42, because neither the colon nor the dot may
    // stand in an object path.
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/%2/%3/%4").arg(kPortalPath, kind, sender, token);
}

void callPortal(const QDBusConnection &connection, const QString &service, const QString &interface,
                const QString &method, const QVariantList &leadingArguments, QVariantMap options,
                PortalTimeouts timeouts, std::function<void(PortalOutcome)> done) {
    const QString token = portalToken();
    options.insert(QStringLiteral("handle_token"), token);
    QDBusMessage call = QDBusMessage::createMethodCall(service, kPortalPath, interface, method);
    // The options map is appended as one last argument and carries the same token that the watched
    // path is built from.
    call.setArguments(QVariantList(leadingArguments) << options);
    auto *request = new PortalRequest(connection, service, std::move(done));
    request->watch(portalObjectPath(connection, QStringLiteral("request"), token));
    request->start(call, timeouts);
}

namespace {

// Every portal interface has the property "version"; a portal without the interface fails to give it.
QDBusMessage interfaceVersionQuery(const QString &service, const QString &interface) {
    QDBusMessage get = QDBusMessage::createMethodCall(service, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << interface << QStringLiteral("version");
    return get;
}

// An empty result means a normal reply came; the version number itself is not looked at.
QString errorOf(const QDBusMessage &reply) {
    return reply.type() == QDBusMessage::ReplyMessage ? QString() : reply.errorMessage();
}

}  // namespace

QString portalInterfaceError(const QDBusConnection &connection, const QString &service, const QString &interface,
                             std::chrono::milliseconds timeout) {
    return errorOf(connection.call(interfaceVersionQuery(service, interface), QDBus::Block, int(timeout.count())));
}

void queryPortalInterface(const QDBusConnection &connection, const QString &service, const QString &interface,
                          std::chrono::milliseconds timeout, std::function<void(QString)> done) {
    auto *watcher = new QDBusPendingCallWatcher(
        connection.asyncCall(interfaceVersionQuery(service, interface), int(timeout.count())));
    // The watcher has no parent, so its own handler has to delete it.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher *finished) {
                         finished->deleteLater();
                         done(errorOf(finished->reply()));
                     });
}

}  // namespace inklift

#include "PortalRequest.moc"
