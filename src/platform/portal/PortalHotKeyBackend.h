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

#include <chrono>
#include <map>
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
// The portal answers asynchronously: registerHotKey reports a pending registration, and the
// backend logs success once the desktop lists the shortcut as bound, or else why it is not.
class PortalHotKeyBackend final : public QObject, public HotKeyBackend {
    Q_OBJECT
public:
    static const QString kShortcutId;  // "capture-text"

    explicit PortalHotKeyBackend(QDBusConnection connection = QDBusConnection::sessionBus(),
                                 QString service = QStringLiteral("org.freedesktop.portal.Desktop"),
                                 PortalTimeouts timeouts = kDefaultPortalTimeouts);
    ~PortalHotKeyBackend() override;

    bool isProcessTrusted(bool prompt) override;
    Result installPressHandler(PressHandler handler) override;
    void removePressHandler(Handle handler) override;
    Result registerHotKey(std::uint32_t virtualKeyCode, std::uint32_t modifierMask, HotKeyId id) override;
    void unregisterHotKey(Handle hotKey) override;

    // The combination in the desktop shortcut notation ("LOGO+SHIFT+c"), or none for a key code
    // without a key.
    static std::optional<QString> triggerText(std::uint32_t virtualKeyCode, std::uint32_t modifierMask);

private slots:
    void onActivated(const QDBusMessage &signal);

private:
    QList<PortalShortcut> wantedShortcuts() const;
    static bool listsCaptureShortcut(const QVariantMap &results);
    void listShortcuts(quint64 binding);
    void bindShortcut(quint64 binding);
    void reportBound();
    void closeSession();

    QDBusConnection m_connection;
    QString m_service;
    PortalTimeouts m_timeouts;
    std::optional<bool> m_offered;
    std::map<Handle, PressHandler> m_handlers;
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
