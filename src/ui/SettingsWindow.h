#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QToolButton;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

namespace inklift {

class AutostartManager;
class BusySpinner;
class GlobalShortcutManager;
class NotificationManager;
class SettingsManager;
class SoundManager;
class UpdateManager;

// The settings window ("settings"): every control writes its setting the moment it is changed;
// the Updates section shows what the update manager publishes, and the outcome of a check started
// with "Check for Updates". It opens at least 450 points wide and tall enough for its content.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    SettingsWindow(SettingsManager &settings, GlobalShortcutManager &shortcuts, SoundManager &sound,
                   UpdateManager &updates, AutostartManager &autostart, NotificationManager &notifications,
                   QWidget *parent = nullptr);

    // "Inklift v<version> (<build>)".
    static QString versionText(const QString &shortVersion, const QString &build);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // An open window grows to show what its content gained, as far as its screen allows.
    void growToContent();
    QWidget *makeCaptureSection();
    QLayout *makeRecognitionLanguagesRow();
    void showRecognitionLanguages();
    QWidget *makeSoundSection();
    QWidget *makeStartupSection();
    QWidget *makeUpdatesSection();
    QWidget *makeFooter();
    void showSettings();
    void showUpdateState();

    SettingsManager &m_settings;
    SoundManager &m_sound;
    UpdateManager &m_updates;
    AutostartManager &m_autostart;
    // Whether the desktop can show notifications, asked once when the window opens.
    bool m_notificationsAvailable;

    QCheckBox *m_playSoundEffects = nullptr;
    QCheckBox *m_autoCopy = nullptr;
    QCheckBox *m_showNotification = nullptr;
    QCheckBox *m_readCodes = nullptr;
    QComboBox *m_lineBreaks = nullptr;
    QComboBox *m_historyLimit = nullptr;
    QToolButton *m_recognitionLanguages = nullptr;
    QComboBox *m_successSound = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_saveFailure = nullptr;
    QCheckBox *m_startAtLogin = nullptr;
    QLabel *m_autostartFailure = nullptr;
    QPushButton *m_checkForUpdates = nullptr;
    bool m_checkRequested = false;
    QLabel *m_checkOutcome = nullptr;
    BusySpinner *m_spinner = nullptr;
    QFrame *m_updateBox = nullptr;
    QLabel *m_updateTitle = nullptr;
    QLabel *m_requiredBadge = nullptr;
    QLabel *m_releaseNotes = nullptr;
};

}  // namespace inklift
