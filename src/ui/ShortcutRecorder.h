#pragma once

#include "core/KeyboardShortcut.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace inklift {

class GlobalShortcutManager;
class SettingsManager;

// What the recorder reads from a key press.
struct RecorderKeyPress {
    std::optional<QString> charactersIgnoringModifiers;
    Qt::KeyboardModifiers modifiers;  // Meta is Super, the command modifier; Alt is option

    static RecorderKeyPress from(const QKeyEvent &event);
};

// The shortcut a key press records: its first character lower-cased, with command, shift, control
// and option as pressed. None for a press without characters or without one of those modifiers.
std::optional<KeyboardShortcut> recordedShortcut(const RecorderKeyPress &press);

// A widget that can hold the keyboard focus and offers every key press to `onKeyDown` first,
// Tab and keys bound to shortcuts included; a press the handler declines (false) goes on to the
// usual handling. A click gives it the focus.
class KeyCatchingView : public QWidget {
    Q_OBJECT
public:
    explicit KeyCatchingView(QWidget *parent = nullptr);

    std::function<bool(const QKeyEvent &event)> onKeyDown;
    // While true, key combinations bound to shortcuts elsewhere in the window reach `onKeyDown`.
    bool catchesShortcuts = false;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// The "Capture Text:" row of the settings window: the shortcut field, which records a new
// combination after a click, and the "Reset"/"Cancel" button beside it. A recorded combination is
// stored and registered as the global shortcut at once. Recording lasts until a combination is
// recorded, the field or "Cancel" is clicked or Escape is pressed: every key pressed in the window
// meanwhile goes to the recorder, wherever a click has put the focus, and the keyboard is taken
// from other programs. A combination whose key the keyboard cannot make a hot key is refused
// without being stored, and recording goes on. Under the field, a line says why the stored
// shortcut is not registered, while it is not (on a desktop without hot keys: how to bind one
// there), or why a recorded combination was refused.
class ShortcutRecorderRow : public QWidget {
    Q_OBJECT
public:
    ShortcutRecorderRow(SettingsManager &settings, GlobalShortcutManager &shortcuts, QWidget *parent = nullptr);

    bool isRecordingShortcut() const { return m_isRecordingShortcut; }

    // While recording: stores and registers the shortcut the press gives; other presses change nothing.
    void recordShortcut(const RecorderKeyPress &press);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKeyDown(const QKeyEvent &event);
    void setRecording(bool recording);
    void resetShortcut();
    void showState();

    SettingsManager &m_settings;
    GlobalShortcutManager &m_shortcuts;
    bool m_isRecordingShortcut = false;
    KeyCatchingView *m_keyCatcher;
    QPushButton *m_field;
    QPushButton *m_companionButton;
    QLabel *m_registrationProblem;
    QString m_refusal;  // why the last combination pressed while recording was not taken
};

}  // namespace inklift
