#pragma once

#include "core/KeyboardShortcut.h"

#include <QMenu>

#include <functional>

namespace inklift {

class GlobalShortcutManager;
class ImageFileChooser;
class ProgramLauncher;
class RecentCaptureRow;
class ScreenCaptureManager;
class SettingsManager;
class UpdateManager;

// The tray menu. Its content follows seven published inputs (capture state, whether there is an
// area to capture again, current text, history, capture shortcut and whether it is registered,
// update availability) and is rebuilt on the next turn of the event loop after any of them
// changes, or at once when the menu is about to show with a change pending.
//
// It takes one of two forms. Popped up by the application (an XEmbed tray), a recent capture is
// one row: its preview above its capture time in the secondary colour; choosing it copies the
// entry's text and its context menu (right button, or the Menu key) holds "Copy" and "Delete".
// The key equivalents shown beside "Capture Text" (only while the shortcut is registered) and
// "Quit Inklift" act while the menu is open. Exported to a StatusNotifierItem host, which draws
// the menu itself from plain items over D-Bus, a recent capture is its preview followed by its
// capture time as a submenu holding "Copy" and "Delete"; the two key equivalents go with their
// items for the host to show, and act only as the desktop's (the hot key) and not at all (Quit),
// because the host's menu never hands key presses back.
//
// The items that open a window emit a request; the application opens the window. So does
// "Extract from Clipboard".
class TrayMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int kRecentCapturesShown = 5;
    static constexpr int kPreviewLength = 50;
    static inline const KeyboardShortcut kQuitShortcut{QStringLiteral("q"), ShortcutModifier::Control};

    TrayMenu(ScreenCaptureManager &captureManager, SettingsManager &settings, GlobalShortcutManager &shortcuts,
             UpdateManager &updates, ProgramLauncher &launcher, ImageFileChooser &imageFileChooser,
             QWidget *parent = nullptr);

    // Whether a StatusNotifierItem host shows the menu; false (the default) when it pops up here.
    void setExportedToHost(bool exported);
    bool isExportedToHost() const { return m_exportedToHost; }

    void rebuild();

signals:
    // "Show Captured Text": the result window with the current text.
    void showTextRequested();
    // "View All (N)": the result window with the history.
    void showHistoryRequested();
    void settingsRequested();
    // "Extract from Clipboard": the application reads the clipboard, which on Wayland needs one of
    // its windows to have the focus.
    void extractFromClipboardRequested();

protected:
    // A new palette (the desktop's theme changed) redraws the glyphs in its colours.
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void scheduleRebuild();
    void addRecentCaptures();
    void addRecentCapture(const QString &preview, const QString &time, const std::function<void()> &copy,
                          const std::function<void()> &remove);
    void addPrivacyItems();
    QAction *addItem(const QIcon &icon, const QString &title, std::function<void()> action);
    // Closes the menu, then runs the action, as a click on it would.
    void chooseFromKeyboard(QAction *action);
    void showHighlight();

    ScreenCaptureManager &m_captureManager;
    SettingsManager &m_settings;
    GlobalShortcutManager &m_shortcuts;
    UpdateManager &m_updates;
    ProgramLauncher &m_launcher;
    ImageFileChooser &m_imageFileChooser;
    bool m_exportedToHost = false;
    bool m_rebuildPending = false;
    QAction *m_captureItem = nullptr;
    QAction *m_quitItem = nullptr;
    QList<QMenu *> m_rowMenus;
    QList<RecentCaptureRow *> m_rows;
};

}  // namespace inklift
