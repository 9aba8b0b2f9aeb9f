#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <variant>

namespace inklift {

// How a desktop portal request ended.
struct PortalAnswer {
    uint response = 0;  // 0 success, 1 cancelled or refused by the user, 2 ended otherwise
    QVariantMap results;
};
struct PortalCallFailed {
    QString message;  // the bus error of the method call
};
struct PortalTimedOut {
    bool accepted = false;  // the portal had accepted the request, and its answer did not come
};
using PortalOutcome = std::variant<PortalAnswer, PortalCallFailed, PortalTimedOut>;

inline const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Calls a portal method whose last argument is its options and whose answer comes later, as the
// Response signal of a request object. The signal is watched on the path that the handle token
// predicts before the call is made, so an answer cannot slip by between the call's reply and the
// subscription; a portal that names another path gets that one watched. `done` is called once,
// on the calling thread's event loop. The call itself must be accepted within `timeout`; the
// answer may then take up to `answerTimeout`, since the desktop may be showing a dialog and
// waiting for the user. A request without an answer by then is closed.
struct PortalTimeouts {
    std::chrono::milliseconds call;
    std::chrono::milliseconds answer;
};
// Ten seconds for the portal to accept a request, five minutes for the user to answer its dialog.
inline constexpr PortalTimeouts kDefaultPortalTimeouts{std::chrono::seconds(10), std::chrono::minutes(5)};
void callPortal(const QDBusConnection &connection, const QString &service, const QString &interface,
                const QString &method, const QVariantList &leadingArguments, QVariantMap options,
                PortalTimeouts timeouts, std::function<void(PortalOutcome)> done);

// Empty when the portal offers the interface, or else the bus error's text. A blocking call of
// at most `timeout`.
QString portalInterfaceError(const QDBusConnection &connection, const QString &service, const QString &interface,
                             std::chrono::milliseconds timeout);

// The same answer without blocking: `done` gets it on the calling thread's event loop.
void queryPortalInterface(const QDBusConnection &connection, const QString &service, const QString &interface,
                          std::chrono::milliseconds timeout, std::function<void(QString error)> done);

// The object path of a portal object named by `token` (a request or a session) for this connection.
QString portalObjectPath(const QDBusConnection &connection, const QString &kind, const QString &token);
// A token for a request or session handle, unique within the process.
QString portalToken();

}  // namespace inklift
