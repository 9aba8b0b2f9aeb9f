#pragma once

#include <QMenu>

#include <functional>
#include <memory>

namespace inklift {

class ProgramLauncher;
class ScreenCaptureManager;
class SettingsManager;
class UpdateManager;
class WindowRegistry;

// The tray menu. Its content follows five published inputs (capture state, current text, history,
// capture shortcut, update availability) and is rebuilt on the next turn of the event loop after
// any of them changes, or at once when the menu is about to show with a change pending.
//
// The menu holds plain actions and submenus only, so a StatusNotifierItem host, which receives it
// over D-Bus, shows the same items as the XEmbed tray. A recent capture is two items: its preview,
// which copies the entry's text when chosen, and below it its capture time, a submenu holding
// "Copy" and "Delete" in place of a context menu, which such hosts cannot show on a row.
class MenuBarMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int kRecentCapturesShown = 5;
    static constexpr int kPreviewLength = 50;

    MenuBarMenu(ScreenCaptureManager &captureManager, SettingsManager &settings, UpdateManager &updates,
                WindowRegistry &windows, ProgramLauncher &launcher, QWidget *parent = nullptr);

    void rebuild();

private:
    void scheduleRebuild();
    void addRecentCaptures();
    QAction *addItem(const QIcon &icon, const QString &title, std::function<void()> action);

    ScreenCaptureManager &m_captureManager;
    SettingsManager &m_settings;
    UpdateManager &m_updates;
    WindowRegistry &m_windows;
    ProgramLauncher &m_launcher;
    bool m_rebuildPending = false;
    QList<QMenu *> m_rowMenus;
};

// The production menu, on the process-wide managers.
std::unique_ptr<QMenu> createMenuBarMenu(ScreenCaptureManager &captureManager, WindowRegistry &windows);

}  // namespace inklift
