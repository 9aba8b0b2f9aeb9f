#include "app/InkliftApp.h"

#include "app/AppIcon.h"
#include "app/ReadingIndicator.h"
#include "app/SessionBusService.h"
#include "capture/ScreenCaptureManager.h"
#include "core/Log.h"
#include "core/DesktopLanguages.h"
#include "core/RecognitionLanguages.h"
#include "hotkey/GlobalShortcutManager.h"
#include "notification/NotificationManager.h"
#include "platform/freedesktop/FreedesktopNotifications.h"
#include "platform/freedesktop/XdgAutostartEntry.h"
#include "platform/canberra/CanberraSoundOutput.h"
#include "platform/freedesktop/DesktopTrayHost.h"
#include "platform/portal/PortalHotKeyBackend.h"
#include "platform/portal/PortalScreenGrabber.h"
#include "platform/posix/AddressSpaceLimit.h"
#include "platform/qt/ImageThreads.h"
#include "platform/qt/IniFileStore.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtScreens.h"
#include "platform/tesseract/TesseractBackend.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/X11HotKeyBackend.h"
#include "platform/x11/X11ScreenGrabber.h"
#include "reading/TextReader.h"
#include "settings/AutostartManager.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"
#include "ui/CapturedTextWindow.h"
#include "ui/ImageExtraction.h"
#include "ui/SettingsWindow.h"
#include "ui/TrayMenu.h"
#include "ui/UiStyle.h"
#include "update/UpdateManager.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThreadPool>
#include <QWindow>

#include <memory>
#include <utility>

namespace inklift {
namespace {

constexpr int kTrayPollMs = 1000;
constexpr int kClipboardFocusWaitMs = 3000;

// Wayland does not let a program grab keys for the whole desktop or read the screen by itself, so
// there this and the grabber below go through the desktop portal.
std::unique_ptr<HotKeyBackend> hotKeyBackendForSession() {
    if (isWaylandSession())
        return std::make_unique<PortalHotKeyBackend>();
    return std::make_unique<X11HotKeyBackend>();
}

std::unique_ptr<ScreenGrabber> screenGrabberForSession() {
    if (isWaylandSession()) {
        logLine("📱 Screen capture back end: portal");
        return std::make_unique<PortalScreenGrabber>();
    }
    logLine("📱 Screen capture back end: X11");
    return std::make_unique<X11ScreenGrabber>();
}

// KDE Plasma and LXQt draw Qt's file dialog as their own through their platform themes.
bool isQtDesktop() {
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    return desktops.contains(QLatin1String("KDE"), Qt::CaseInsensitive) ||
           desktops.contains(QLatin1String("LXQt"), Qt::CaseInsensitive);
}

}  // namespace

const QString InkliftApp::kCapturedTextWindow = QStringLiteral("captured-text");
const QString InkliftApp::kSettingsWindow = QStringLiteral("settings");

InkliftApp::InkliftApp()
    : m_store(std::make_unique<IniFileStore>(IniFileStore::defaultPath())),
      m_hotKeyBackend(hotKeyBackendForSession()),
      m_settingsManager(std::make_unique<SettingsManager>(*m_store)),
      m_globalShortcutManager(std::make_unique<GlobalShortcutManager>(*m_settingsManager, *m_hotKeyBackend)) {
    adaptToAddressSpaceLimit();
    startImageThreads();
    connect(m_globalShortcutManager.get(), &GlobalShortcutManager::captureTriggered, this,
            [this] { m_screenCaptureManager->startCapture(); }, Qt::QueuedConnection);
    m_updateManager = std::make_unique<UpdateManager>(*m_store, m_urlOpener, m_httpsFetcher);
    m_autostartEntry = std::make_unique<XdgAutostartEntry>();
    m_autostartManager = std::make_unique<AutostartManager>(*m_autostartEntry);
    QThreadPool::globalInstance()->start([updates = m_updateManager.get()] { updates->checkForUpdatesIfNeeded(); },
                                         QThread::LowestPriority);
}

InkliftApp::~InkliftApp() {
    // The launch-time check, an extraction under way and the open windows still refer to the
    // managers and the text engine.
    QThreadPool::globalInstance()->waitForDone();
    waitForExtractions();
    for (const QString &identifier : {kCapturedTextWindow, kSettingsWindow})
        delete m_windows.openedWindow(identifier);
}

void InkliftApp::buildScenes() {
    QApplication::setStyle(style::applicationStyle());
    // Title bars and task bars show it (_NET_WM_ICON).
    QApplication::setWindowIcon(appIcon());
    m_soundOutput = std::make_unique<CanberraSoundOutput>();
    m_soundManager = std::make_unique<SoundManager>(*m_settingsManager, *m_soundOutput);
    m_screenGrabber = screenGrabberForSession();
    m_textEngine = std::make_unique<TextReader>(std::make_shared<TesseractBackend>());
    const auto expectLanguages = [this] {
        m_textEngine->setExpectedLanguages(
            expectedRecognitionLanguages(m_settingsManager->recognitionLanguages(), desktopLanguages()));
    };
    expectLanguages();
    connect(m_settingsManager.get(), &SettingsManager::recognitionLanguagesChanged, this, expectLanguages);
    if (isWaylandSession())
        m_clipboard = std::make_unique<QtClipboard>();
    else
        m_clipboard = std::make_unique<X11Clipboard>();
    m_screenCaptureManager = std::make_unique<ScreenCaptureManager>(
        *m_settingsManager, *m_soundManager,
        ScreenCaptureManager::Services{*m_screenGrabber, *m_textEngine, *m_clipboard, m_overlayPresenter,
                                       m_codeReader, m_wordList});
    m_notifications = std::make_unique<FreedesktopNotifications>(appIconImageWhereNotInstalled(64));
    m_notificationManager = std::make_unique<NotificationManager>(*m_settingsManager, *m_notifications);
    connect(m_screenCaptureManager.get(), &ScreenCaptureManager::textRead, m_notificationManager.get(),
            &NotificationManager::notifyTextRead);
    connect(m_screenCaptureManager.get(), &ScreenCaptureManager::nothingRead, m_notificationManager.get(),
            &NotificationManager::notifyNothingRead);
    // Text that could not go to the clipboard is shown where it can be copied.
    connect(m_screenCaptureManager.get(), &ScreenCaptureManager::clipboardKept, m_notificationManager.get(),
            &NotificationManager::notifyClipboardKept);
    connect(m_screenCaptureManager.get(), &ScreenCaptureManager::clipboardKept, this,
            &InkliftApp::showCapturedTextWindow);
    m_shortcutOutcomeWatch = connect(m_globalShortcutManager.get(), &GlobalShortcutManager::stateChanged, this,
                                     &InkliftApp::notifyOnceIfShortcutUnavailable);
    notifyOnceIfShortcutUnavailable();

    m_windows.registerWindow(kCapturedTextWindow, tr("Inklift - Captured Text"), [this] {
        auto *window = new CapturedTextWindow(*m_screenCaptureManager, *m_settingsManager, *m_globalShortcutManager,
                                              *m_soundManager, m_urlOpener);
        window->setMenu(makeMenu(window));
        window->setTrayIconShown(m_trayIcon != nullptr);
        return window;
    });
    m_windows.registerWindow(kSettingsWindow, tr("Inklift - Settings"), [this] {
        return new SettingsWindow(*m_settingsManager, *m_globalShortcutManager, *m_soundManager, *m_updateManager,
                                  *m_autostartManager, *m_notificationManager);
    });

    m_menu.reset(makeMenu(nullptr));

    m_trayHost = std::make_unique<DesktopTrayHost>();
    if (m_trayHost->isAvailable())
        showTrayIcon();
    else
        waitForTray();
}

ImageFileChooser &InkliftApp::imageFileChooser() {
    if (isQtDesktop())
        return m_imageFileDialog;
    return m_gtkImageFileChooser;
}

TrayMenu *InkliftApp::makeMenu(QWidget *parent) {
    auto *menu = new TrayMenu(*m_screenCaptureManager, *m_settingsManager, *m_globalShortcutManager, *m_updateManager,
                              m_launcher, imageFileChooser(), parent);
    connect(menu, &TrayMenu::showTextRequested, this, [this] { m_windows.openWindow(kCapturedTextWindow); });
    connect(menu, &TrayMenu::showHistoryRequested, this, [this] {
        if (auto *window = qobject_cast<CapturedTextWindow *>(m_windows.openWindow(kCapturedTextWindow)))
            window->showHistoryPanel();
    });
    connect(menu, &TrayMenu::settingsRequested, this, [this] { m_windows.openWindow(kSettingsWindow); });
    connect(menu, &TrayMenu::extractFromClipboardRequested, this, &InkliftApp::extractFromClipboard);
    return menu;
}

// A Wayland compositor tells a program what the clipboard holds only while one of its windows has
// the keyboard focus, just before it gets it; chosen from a tray host's menu or called on the bus,
// the program has none. There the result window opens first, and the clipboard is read once it has
// the focus, or after kClipboardFocusWaitMs without it (a desktop that does not give it).
void InkliftApp::extractFromClipboard() {
    const auto extract = [this] { extractTextFromClipboard(*m_screenCaptureManager, m_screenCaptureManager->clipboard()); };
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
        extract();
        return;
    }
    QWidget *window = m_windows.openWindow(kCapturedTextWindow);
    if (!window || window->isActiveWindow()) {
        extract();
        return;
    }
    auto *waiting = new QObject(this);
    const auto extractOnce = [waiting, extract, done = std::make_shared<bool>(false)] {
        if (std::exchange(*done, true))
            return;
        waiting->deleteLater();
        extract();
    };
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, waiting, [window, extractOnce](QWindow *focused) {
        if (focused && focused == window->windowHandle())
            extractOnce();
    });
    QTimer::singleShot(kClipboardFocusWaitMs, waiting, extractOnce);
}

// Made only once a tray is there: Qt chooses between the XEmbed icon and the StatusNotifierItem
// when it makes its first tray icon, and never again.
void InkliftApp::showTrayIcon() {
    m_trayIcon = std::make_unique<QSystemTrayIcon>();
    m_readingIndicator = std::make_unique<ReadingIndicator>(*m_screenCaptureManager, *m_trayIcon);
    m_trayIcon->setContextMenu(m_menu.get());
    // A StatusNotifierItem host takes the menu over D-Bus; an XEmbed tray leaves it to pop up here.
    m_menu->setExportedToHost(m_menu->platformMenu() != nullptr);
    // On Wayland a menu of the program's own can pop up only over one of its windows, and a tray
    // click gives it none: the menu stays with the tray host, which draws the exported menu, and
    // a click's primary action opens the result window.
    const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland");
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this,
            [this, wayland](QSystemTrayIcon::ActivationReason reason) {
                if (reason != QSystemTrayIcon::Trigger)
                    return;
                if (wayland)
                    m_windows.openWindow(kCapturedTextWindow);
                else
                    m_menu->popup(QCursor::pos());
            });
    m_trayIcon->show();
}

// Once per run, when the stored shortcut first turns out not to be a hot key because of the
// combination itself (taken, or on no key of this layout); a desktop without hot keys is no news.
void InkliftApp::notifyOnceIfShortcutUnavailable() {
    using State = GlobalShortcutManager::State;
    const State state = m_globalShortcutManager->state();
    if (state == State::Unregistered)
        return;
    disconnect(m_shortcutOutcomeWatch);
    using Problem = NotificationManager::ShortcutProblem;
    if (state == State::Taken || state == State::Unusable)
        m_notificationManager->notifyShortcutUnavailable(state == State::Taken ? Problem::Taken : Problem::Unusable,
                                                         m_settingsManager->shortcutDisplayString());
}

void InkliftApp::waitForTray() {
    logLine("⚠️ No system tray is available; the icon appears when one starts");
    const QString shortcut = m_globalShortcutManager->isShortcutActive()
                                 //: Goes in place of %1 of the notice without a tray, after its first
                                 //: sentence: keep the space before it where sentences are spaced apart.
                                 ? tr(" Press %1 to capture text.").arg(m_settingsManager->shortcutDisplayString())
                                 : QString();
    if (auto *window = qobject_cast<CapturedTextWindow *>(m_windows.openWindow(kCapturedTextWindow))) {
        window->setNotice(tr("No system tray is running, so Inklift has no icon yet; it appears as soon as "
                              "a tray starts.%1 Starting Inklift again brings this window back.")
                              .arg(shortcut));
    }
    m_trayPoll.setInterval(kTrayPollMs);
    connect(&m_trayPoll, &QTimer::timeout, this, [this] {
        if (!m_trayHost->isAvailable())
            return;
        m_trayPoll.stop();
        logLine("✅ System tray available; the icon is shown");
        showTrayIcon();
        if (auto *window = qobject_cast<CapturedTextWindow *>(m_windows.openedWindow(kCapturedTextWindow))) {
            window->setNotice(QString());
            window->setTrayIconShown(true);
        }
    });
    m_trayPoll.start();
}

void InkliftApp::connectSessionBus(SessionBusService &service) {
    connect(&service, &SessionBusService::captureRequested, this, [this] { m_screenCaptureManager->startCapture(); });
    connect(&service, &SessionBusService::captureSameAreaRequested, this,
            [this] { m_screenCaptureManager->captureSameArea(); });
    connect(&service, &SessionBusService::activateRequested, this, &InkliftApp::showCapturedTextWindow);
    connect(&service, &SessionBusService::extractFromClipboardRequested, this, &InkliftApp::extractFromClipboard);
    // Queued: the file chooser waits for the person, and the call is answered first.
    connect(&service, &SessionBusService::extractFromImageRequested, this,
            [this] { extractTextFromImageFile(*m_screenCaptureManager, imageFileChooser()); }, Qt::QueuedConnection);
    connect(&service, &SessionBusService::showSettingsRequested, this, [this] { m_windows.openWindow(kSettingsWindow); });
}

// While the overlay is up it keeps the focus, so that Escape cancels the capture, and nothing is
// raised over it: the window opens once the capture has ended.
void InkliftApp::showCapturedTextWindow() {
    if (!m_screenCaptureManager->isCapturing()) {
        m_windows.openWindow(kCapturedTextWindow);
        return;
    }
    if (m_windowAfterCapture)
        return;
    m_windowAfterCapture = connect(m_screenCaptureManager.get(), &ScreenCaptureManager::isCapturingChanged, this, [this] {
        if (m_screenCaptureManager->isCapturing())
            return;
        disconnect(m_windowAfterCapture);
        m_windows.openWindow(kCapturedTextWindow);
    });
}

}  // namespace inklift
