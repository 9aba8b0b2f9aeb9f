#pragma once

#include "app/WindowRegistry.h"
#include "overlay/ScreenSelectionPresenter.h"
#include "platform/curl/CurlHttpsFetcher.h"
#include "platform/qt/DesktopUrlOpener.h"
#include "platform/gtk/GtkImageFileChooser.h"
#include "platform/qt/DetachedProgramLauncher.h"
#include "platform/posix/SystemWordList.h"
#include "platform/zxing/ZxingCodeReader.h"
#include "platform/qt/QtImageFileDialog.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <memory>

namespace inklift {

class AutostartEntry;
class AutostartManager;
class Clipboard;
class DesktopNotifications;
class ReadingIndicator;
class GlobalShortcutManager;
class HotKeyBackend;
class KeyValueStore;
class NotificationManager;
class ScreenCaptureManager;
class ScreenGrabber;
class SessionBusService;
class SettingsManager;
class SoundManager;
class SoundOutput;
class TextEngine;
class TrayHost;
class TrayMenu;
class UpdateManager;

// The application and the one place that builds the production back ends and the managers, in
// the start-up order: settings, shortcut manager with the capture trigger, launch-time update
// check on a worker thread, then (in `buildScenes`) sound, capture and the scenes. It owns them
// all and hands them to the views.
class InkliftApp : public QObject {
    Q_OBJECT
public:
    InkliftApp();
    ~InkliftApp() override;

    // Builds the scenes: the tray icon with its menu, and the two windows opened by identifier.
    // Without a tray, the result window opens once to say how to capture, and the icon is shown
    // as soon as a tray appears.
    void buildScenes();
    // Answers the session bus: its trigger starts a capture, and a second start of the program
    // brings the result window forward (once a capture under way has ended).
    void connectSessionBus(SessionBusService &service);

    WindowRegistry &windows() { return m_windows; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon.get(); }

    static const QString kCapturedTextWindow;  // "captured-text"
    static const QString kSettingsWindow;      // "settings"

private:
    // The tray menu's items, answered by opening the windows they name: the tray icon's menu, and
    // the one behind the result window's menu button, which reaches them where no tray draws a menu.
    TrayMenu *makeMenu(QWidget *parent);
    // The desktop's file chooser: Qt's, drawn by their platform themes, on the Qt desktops (KDE
    // Plasma, LXQt); GTK's elsewhere.
    ImageFileChooser &imageFileChooser();
    void extractFromClipboard();
    void showTrayIcon();
    void waitForTray();
    void notifyOnceIfShortcutUnavailable();
    // Opens the result window now, or when the capture under way has ended.
    void showCapturedTextWindow();

    DesktopUrlOpener m_urlOpener;
    CurlHttpsFetcher m_httpsFetcher;
    DetachedProgramLauncher m_launcher;
    QtImageFileDialog m_imageFileDialog;
    GtkImageFileChooser m_gtkImageFileChooser{m_imageFileDialog};
    std::unique_ptr<KeyValueStore> m_store;
    std::unique_ptr<HotKeyBackend> m_hotKeyBackend;
    std::unique_ptr<SettingsManager> m_settingsManager;
    std::unique_ptr<GlobalShortcutManager> m_globalShortcutManager;
    std::unique_ptr<UpdateManager> m_updateManager;
    std::unique_ptr<AutostartEntry> m_autostartEntry;
    std::unique_ptr<AutostartManager> m_autostartManager;

    std::unique_ptr<SoundOutput> m_soundOutput;
    std::unique_ptr<ScreenGrabber> m_screenGrabber;
    std::unique_ptr<TextEngine> m_textEngine;
    std::unique_ptr<Clipboard> m_clipboard;
    ScreenSelectionPresenter m_overlayPresenter;
    ZxingCodeReader m_codeReader;
    SystemWordList m_wordList;
    std::unique_ptr<SoundManager> m_soundManager;
    std::unique_ptr<ScreenCaptureManager> m_screenCaptureManager;
    std::unique_ptr<DesktopNotifications> m_notifications;
    std::unique_ptr<NotificationManager> m_notificationManager;

    WindowRegistry m_windows;
    std::unique_ptr<TrayMenu> m_menu;
    std::unique_ptr<TrayHost> m_trayHost;
    QTimer m_trayPoll;
    QMetaObject::Connection m_shortcutOutcomeWatch;
    QMetaObject::Connection m_windowAfterCapture;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
    std::unique_ptr<ReadingIndicator> m_readingIndicator;
};

}  // namespace inklift
