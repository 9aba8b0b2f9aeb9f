#include "app/InkliftApp.h"

#include "app/ExtractionBusyIndicator.h"
#include "app/SessionBusService.h"
#include "capture/ScreenCaptureManager.h"
#include "hotkey/GlobalShortcutManager.h"
#include "ui/CapturedTextWindow.h"
#include "ui/MenuBarMenu.h"
#include "settings/SettingsManager.h"
#include "settings/SettingsWindow.h"
#include "update/UpdateManager.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMetaObject>
#include <QThreadPool>

namespace inklift {

const QString InkliftApp::kCapturedTextWindow = QStringLiteral("captured-text");
const QString InkliftApp::kSettingsWindow = QStringLiteral("settings");

InkliftApp::InkliftApp() : m_globalShortcutManager(GlobalShortcutManager::shared()) {
    m_globalShortcutManager.onCaptureTriggered = [] {
        QMetaObject::invokeMethod(
            qApp, [] { ScreenCaptureManager::shared().startCapture(); }, Qt::QueuedConnection);
    };
    m_updateManager = &UpdateManager::shared();
    QThreadPool::globalInstance()->start([] { UpdateManager::shared().checkForUpdatesIfNeeded(); },
                                         QThread::LowestPriority);
}

InkliftApp::~InkliftApp() = default;

void InkliftApp::buildScenes() {
    m_screenCaptureManager = &ScreenCaptureManager::shared();
    m_notificationManager = std::make_unique<NotificationManager>(SettingsManager::shared(), m_notifications);
    connect(m_screenCaptureManager, &ScreenCaptureManager::textRead, m_notificationManager.get(),
            &NotificationManager::notifyTextRead);
    connect(m_screenCaptureManager, &ScreenCaptureManager::nothingRead, m_notificationManager.get(),
            &NotificationManager::notifyNothingRead);

    m_windows.registerWindow(kCapturedTextWindow, QStringLiteral("Inklift - Captured Text"),
                             [this] { return createCapturedTextWindow(*m_screenCaptureManager); });
    m_windows.registerWindow(kSettingsWindow, QStringLiteral("Inklift - Settings"),
                             [this] { return createSettingsWindow(m_autostartManager, *m_notificationManager); });

    m_menu = createMenuBarMenu(*m_screenCaptureManager, m_windows);
    m_trayIcon = std::make_unique<QSystemTrayIcon>();
    m_busyIndicator = std::make_unique<ExtractionBusyIndicator>(*m_screenCaptureManager, *m_trayIcon);
    m_trayIcon->setContextMenu(m_menu.get());
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_menu->popup(QCursor::pos());
    });
    m_trayIcon->show();
}

void InkliftApp::connectSessionBus(SessionBusService &service) {
    service.onCaptureRequested = [] { ScreenCaptureManager::shared().startCapture(); };
    service.onActivateRequested = [this] { m_windows.openWindow(kCapturedTextWindow); };
}

}  // namespace inklift
