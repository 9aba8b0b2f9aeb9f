#pragma once

#include "core/CapturedTextItem.h"

#include <QUrl>
#include <QWidget>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace inklift {

class GlobalShortcutManager;
class ScreenCaptureManager;
class SettingsManager;
class SoundManager;
class UrlOpener;

// The web search for a text: the endpoint, "/search?q=", then the text's UTF-8 bytes with every
// byte but A-Z a-z 0-9 - . _ ~ written as %XX. An empty URL when the result is not a valid URL.
QUrl webSearchUrl(const QString &endpoint, const QString &text);

// What "Search" looks for: the text with each line break as a space.
QString searchQuery(const QString &text);

// How to capture, as the empty current-text panel says it: "Use the tray icon or press
// Super+Shift+C to capture text", without the shortcut when it is not registered and without the
// tray icon while there is none.
QString captureHint(const QString &activeShortcut, bool trayIconShown);

// The result window ("captured-text"): the current text in an editor with its commands, or the
// history with per-entry commands. Its only state of its own is the edited text and which panel
// is shown; a new `capturedText` replaces the edited text and brings the current-text panel back.
class CapturedTextWindow : public QWidget {
    Q_OBJECT
public:
    CapturedTextWindow(ScreenCaptureManager &captureManager, SettingsManager &settings,
                       GlobalShortcutManager &shortcuts, SoundManager &sound, UrlOpener &urlOpener,
                       QWidget *parent = nullptr);

    // The menu of the header's menu button (every command of the tray menu, for desktops whose
    // tray draws no menu); without one the button is hidden. The window does not own it.
    void setMenu(QMenu *menu);

    // A line above both panels, for what the application has to tell (for example that there is
    // no tray icon yet); hidden when empty.
    void setNotice(const QString &notice);
    // Whether the tray icon is there for the empty panel's hint to point to; at first it is.
    void setTrayIconShown(bool shown);

    QString editableText() const;
    bool showingHistory() const { return m_showingHistory; }
    void showHistoryPanel() { setShowingHistory(true); }

private:
    void setShowingHistory(bool value);
    void showCurrentPanel();
    void updatePanel();
    void rebuildHistoryList();
    QWidget *makeCurrentTextPanel();
    QWidget *makeHistoryPanel();
    QWidget *makeHistoryRow(const CapturedTextItem &item);
    void copyAll();
    void clearText();
    void search();
    void showCaptureHint();
    void showLineBreaksToggle();

    ScreenCaptureManager &m_captureManager;
    SettingsManager &m_settings;
    GlobalShortcutManager &m_shortcuts;
    SoundManager &m_sound;
    UrlOpener &m_urlOpener;
    bool m_showingHistory = false;
    bool m_trayIconShown = true;

    QPushButton *m_panelToggle = nullptr;
    QToolButton *m_menuButton = nullptr;
    QStackedWidget *m_panels = nullptr;
    QWidget *m_currentEmpty = nullptr;
    QWidget *m_currentText = nullptr;
    QWidget *m_historyPanel = nullptr;
    QStackedWidget *m_historyContent = nullptr;
    QWidget *m_historyEmpty = nullptr;
    QWidget *m_historyListPage = nullptr;
    QVBoxLayout *m_historyRows = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    QPushButton *m_copyAll = nullptr;
    QPushButton *m_lineBreaksToggle = nullptr;
    QLabel *m_characterCount = nullptr;
    QLabel *m_captureHint = nullptr;
    QLabel *m_notice = nullptr;
};

}  // namespace inklift
