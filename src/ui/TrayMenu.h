#pragma once

#include <QMenu>

#include <functional>

namespace inklift {

class ProgramLauncher;
class ScreenCaptureManager;
class SettingsManager;
class UpdateManager;

// The tray menu. Its content follows five published inputs (capture state, current text, history,
// capture shortcut, update availability) and is rebuilt on the next turn of the event loop after
// any of them changes, or at once when the menu is about to show with a change pending.
//
// The menu holds plain actions and submenus only, so a StatusNotifierItem host, which receives it
// over D-Bus, shows the same items as the XEmbed tray. A recent capture is two items: its preview,
// which copies the entry's text when chosen, and below it its capture time, a submenu holding
// "Copy" and "Delete" in place of a context menu, which such hosts cannot show on a row.
//
// The items that open a window emit a request; the application opens the window.
class TrayMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int kRecentCapturesShown = 5;
    static constexpr int kPreviewLength = 50;

    TrayMenu(ScreenCaptureManager &captureManager, SettingsManager &settings, UpdateManager &updates,
             ProgramLauncher &launcher, QWidget *parent = nullptr);

    void rebuild();

signals:
    // "Show Captured Text" or "View All (N)".
    void showTextRequested();
    void settingsRequested();

private:
    void scheduleRebuild();
    void addRecentCaptures();
    QAction *addItem(const QIcon &icon, const QString &title, std::function<void()> action);

    ScreenCaptureManager &m_captureManager;
    SettingsManager &m_settings;
    UpdateManager &m_updates;
    ProgramLauncher &m_launcher;
    bool m_rebuildPending = false;
    QList<QMenu *> m_rowMenus;
};

}  // namespace inklift
