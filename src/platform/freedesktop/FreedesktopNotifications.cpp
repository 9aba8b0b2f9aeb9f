/*
 * Shows desktop messages over D-Bus. show() makes sure it is known whether the service reads
 * markup, asking with GetCapabilities if need be, and notify() then sends the message with the
 * body escaped to match. Both calls are answered through the event loop, so neither blocks the
 * caller, while isAvailable() waits for the bus. The id from the last answered Notify is kept, so
 * that the next message takes the place of that one.
 */
#include "platform/freedesktop/FreedesktopNotifications.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace inklift {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

QDBusMessage notificationsCall(const QString &method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

// Runs `done` with the reply once the call has been answered (or has failed).
template <typename Reply, typename Done>
void whenAnswered(QDBusConnection &connection, QObject *context, const QDBusMessage &call, Done done) {
    // The watcher belongs to `context`: if that object dies before the answer, the watcher dies
    // too and `done` never runs, which keeps a captured `this` valid.
    auto *watcher = new QDBusPendingCallWatcher(connection.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done] {
        // Deletion has to wait for the event loop, since the watcher is still emitting its signal
        // and `done` reads the reply from it next.
        watcher->deleteLater();
        done(Reply(*watcher));
    });
}

// The "image-data" hint: raw RGBA rows, (iiibiiay) on the bus.
struct NotificationImage {
    QImage rgba;
};

QDBusArgument &operator<<(QDBusArgument &argument, const NotificationImage &image) {
    const QImage &rgba = image.rgba;
    argument.beginStructure();
    // The order is width, height, bytes per row, alpha, bits per sample, channels, data. A 48 x 48
    // image sends 48, 48, 192, true, 8, 4 and 9216 bytes.
    argument << rgba.width() << rgba.height() << int(rgba.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char *>(rgba.constBits()), rgba.sizeInBytes());
    argument.endStructure();
    return argument;
}

// Only sent; the service's reading of it is never asked for.
const QDBusArgument &operator>>(const QDBusArgument &argument, NotificationImage &) { return argument; }

}  // namespace
}  // namespace inklift

Q_DECLARE_METATYPE(inklift::NotificationImage)

namespace inklift {

// The pixels are converted once here because the hint claims 8-bit RGBA. A null image stays null,
// which notify() takes as the sign to use the icon name.
FreedesktopNotifications::FreedesktopNotifications(QImage iconImage, QDBusConnection connection, QObject *parent)
    : QObject(parent),
      m_connection(std::move(connection)),
      m_iconImage(iconImage.convertToFormat(QImage::Format_RGBA8888)) {
    qDBusRegisterMetaType<NotificationImage>();
}

bool FreedesktopNotifications::isAvailable() const {
    QDBusConnectionInterface *bus = m_connection.interface();
    if (!bus)
        return false;
    // A service that is not running still counts when the bus can start it on demand, as the first
    // message will do.
    if (bus->isServiceRegistered(kService).value())
        return true;
    const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kService);
}

QString FreedesktopNotifications::bodyFor(const QString &text, bool serviceReadsMarkup) {
    return serviceReadsMarkup ? text.toHtmlEscaped() : text;
}

void FreedesktopNotifications::show(const QString &summary, const QString &body) {
    // This tests whether the answer is known, not whether it is yes: a stored false also goes
    // straight to notify().
    if (m_serviceReadsMarkup) {
        notify(summary, body);
        return;
    }
    whenAnswered<QDBusPendingReply<QStringList>>(
        m_connection, this, notificationsCall(QStringLiteral("GetCapabilities")),
        [this, summary, body](const QDBusPendingReply<QStringList> &capabilities) {
            // On an error this message is dropped and the answer stays unknown, so the next show()
            // asks again.
            if (capabilities.isError())
                return;
            m_serviceReadsMarkup = capabilities.value().contains(QStringLiteral("body-markup"));
            notify(summary, body);
        });
}

void FreedesktopNotifications::notify(const QString &summary, const QString &body) {
    QDBusMessage call = notificationsCall(QStringLiteral("Notify"));
    QVariantMap hints = {
        {QStringLiteral("desktop-entry"), QStringLiteral("inklift")},
        {QStringLiteral("transient"), true},
        {QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)},
    };
    if (!m_iconImage.isNull())
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(NotificationImage{m_iconImage}));
    const QString iconName = m_iconImage.isNull() ? QStringLiteral("inklift") : QString();
    // An id of 0 asks for a new message, any other replaces the one it names; the final -1 leaves
    // the display time to the service.
    call << QStringLiteral("Inklift") << m_shownId << iconName << summary
         << bodyFor(body, *m_serviceReadsMarkup) << QStringList() << hints << -1;
    whenAnswered<QDBusPendingReply<uint>>(m_connection, this, call, [this](const QDBusPendingReply<uint> &id) {
        if (!id.isError())
            m_shownId = id.value();
    });
}

}  // namespace inklift
