#pragma once

#include "core/CapturedTextItem.h"

#include <QUrl>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace inklift {

class ScreenCaptureManager;
class SettingsManager;
class SoundManager;
class UrlOpener;

// The web search for a text: the endpoint, "/search?q=", then the text's UTF-8 bytes with every
// byte but A-Z a-z 0-9 - . _ ~ written as %XX. An empty URL when the result is not a valid URL.
QUrl webSearchUrl(const QString &endpoint, const QString &text);

// The result window ("captured-text"): the current text in an editor with its commands, or the
// history with per-entry commands. Its only state of its own is the edited text and which panel
// is shown; a new `capturedText` replaces the edited text and brings the current-text panel back.
class CapturedTextWindow : public QWidget {
    Q_OBJECT
public:
    CapturedTextWindow(ScreenCaptureManager &captureManager, SettingsManager &settings, SoundManager &sound,
                       UrlOpener &urlOpener, QWidget *parent = nullptr);

    QString editableText() const;
    bool showingHistory() const { return m_showingHistory; }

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

    ScreenCaptureManager &m_captureManager;
    SettingsManager &m_settings;
    SoundManager &m_sound;
    UrlOpener &m_urlOpener;
    bool m_showingHistory = false;

    QPushButton *m_panelToggle = nullptr;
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
    QLabel *m_characterCount = nullptr;
};

}  // namespace inklift
