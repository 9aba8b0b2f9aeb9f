#pragma once

#include "platform/HotKeyBackend.h"
#include "platform/portal/PortalRequest.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace inklift {

// One shortcut of a GlobalShortcuts session as it travels on the bus: (sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;  // "description", "preferred_trigger", "trigger_description"
};
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut);

// Hot keys through the desktop portal's GlobalShortcuts service (KDE Plasma, and GNOME from 48),
// for Wayland desktops where no program may watch the keyboard itself. The combination becomes
// the preferred trigger of one shortcut bound in a portal session; the desktop may let the user
// confirm or change it. A desktop without the service counts as not trusted, so the registration
// reports the permission line and the session-bus capture trigger stays the way to bind a key.
//
// The portal answers asynchronously: registerHotKey reports a pending registration, confirmed once
// the desktop lists the shortcut as bound, or else failed with what the desktop answered.
class PortalHotKeyBackend final : public HotKeyBackend {
    Q_OBJECT
public:
    static const QString kShortcutId;  // "capture-text"

    explicit PortalHotKeyBackend(QDBusConnection connection = QDBusConnection::sessionBus(),
                                 QString service = QStringLiteral("org.freedesktop.portal.Desktop"),
                                 PortalTimeouts timeouts = kDefaultPortalTimeouts);
    ~PortalHotKeyBackend() override;

    bool isProcessTrusted(bool prompt) override;
    std::optional<HotKeyFailure> startReportingPresses() override;
    void stopReportingPresses() override;
    // Every key with a keysym name: the desktop decides about the rest when it binds the trigger.
    bool canRegister(QKeyCombination combination) override;
    Registration registerHotKey(QKeyCombination combination, HotKeyId id) override;
    void unregisterHotKey(Handle hotKey) override;

    // The combination in the desktop shortcut notation ("SHIFT+LOGO+c"), or none for a key that
    // cannot be a hot key.
    static std::optional<QString> triggerText(QKeyCombination combination);

private slots:
    void onActivated(const QDBusMessage &signal);

private:
    QList<PortalShortcut> wantedShortcuts() const;
    static bool listsCaptureShortcut(const QVariantMap &results);
    void listShortcuts(quint64 binding);
    void bindShortcut(quint64 binding);
    void reportFailure(const QString &description);
    void closeSession();

    QDBusConnection m_connection;
    QString m_service;
    PortalTimeouts m_timeouts;
    std::optional<bool> m_offered;
    bool m_reportsPresses = false;
    Handle m_nextHandle = 1;

    struct Binding {
        Handle handle = 0;
        HotKeyId id;
        QString trigger;
    };
    std::optional<Binding> m_binding;
    quint64 m_bindingNumber = 0;  // tells the answers of a replaced binding from the current one
    QString m_sessionPath;
};

}  // namespace inklift

Q_DECLARE_METATYPE(inklift::PortalShortcut)
