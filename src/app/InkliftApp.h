#pragma once

#include "app/WindowRegistry.h"
#include "notification/NotificationManager.h"
#include "platform/freedesktop/FreedesktopNotifications.h"
#include "platform/freedesktop/XdgAutostartEntry.h"
#include "settings/AutostartManager.h"

#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

class QMenu;

namespace inklift {

class ExtractionBusyIndicator;
class GlobalShortcutManager;
class ScreenCaptureManager;
class SessionBusService;
class UpdateManager;

// The application: takes hold of the managers in the start-up order, wires the hot key to the
// capture controller, and owns the tray icon and the two windows.
class InkliftApp : public QObject {
    Q_OBJECT
public:
    InkliftApp();
    ~InkliftApp() override;

    // Builds the scenes: the tray icon with its menu, and the two windows opened by identifier.
    void buildScenes();
    // Answers the session bus: its trigger starts a capture, and a second start of the program
    // brings the result window forward.
    void connectSessionBus(SessionBusService &service);

    WindowRegistry &windows() { return m_windows; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon.get(); }

    static const QString kCapturedTextWindow;  // "captured-text"
    static const QString kSettingsWindow;      // "settings"

private:
    GlobalShortcutManager &m_globalShortcutManager;
    ScreenCaptureManager *m_screenCaptureManager = nullptr;
    UpdateManager *m_updateManager = nullptr;
    XdgAutostartEntry m_autostartEntry;
    AutostartManager m_autostartManager{m_autostartEntry};
    FreedesktopNotifications m_notifications;
    std::unique_ptr<NotificationManager> m_notificationManager;
    WindowRegistry m_windows;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
    std::unique_ptr<ExtractionBusyIndicator> m_busyIndicator;
};

}  // namespace inklift
