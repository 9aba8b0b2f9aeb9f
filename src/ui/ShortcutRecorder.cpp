/*
 * Records a new global shortcut from a key press in the settings window. A click on the field
 * starts recording and moves the focus to the widget around it, which offers each key press to the
 * row before Qt's own handling. The press is reduced to characters and modifiers, then either
 * turned down or stored and registered as the shortcut. The recording flag lives in the row and is
 * mirrored in the key catcher, so both change together in setRecording.
 */
#include "ui/ShortcutRecorder.h"

#include "core/Text.h"
#include "hotkey/GlobalShortcutManager.h"
#include "platform/KeyCharacters.h"
#include "settings/SettingsManager.h"
#include "ui/UiStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace inklift {

namespace {

const QColor kRecordingColor(0xff, 0x95, 0x00);  // orange

}  // namespace

RecorderKeyPress RecorderKeyPress::from(const QKeyEvent &event) {
    return {inklift::charactersIgnoringModifiers(event), event.modifiers()};
}

std::optional<KeyboardShortcut> recordedShortcut(const RecorderKeyPress &press) {
    if (!press.charactersIgnoringModifiers || press.charactersIgnoringModifiers->isEmpty())
        return std::nullopt;
    const ShortcutModifiers modifiers = shortcutModifiers(press.modifiers);
    // Without this check a plain letter could become a global shortcut and get in the way of
    // typing. Ctrl+Shift+K passes and gives the key "k" with control and shift.
    if (!modifiers)
        return std::nullopt;
    // Takes a whole grapheme, not one QChar, so a character made of several code units is not cut
    // apart.
    return KeyboardShortcut{leadingGraphemes(*press.charactersIgnoringModifiers, 1).toLower(), modifiers};
}

KeyCatchingView::KeyCatchingView(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::ClickFocus); }

bool KeyCatchingView::event(QEvent *event) {
    // Qt sends ShortcutOverride before it triggers a shortcut; accepting it makes the combination
    // arrive as a normal KeyPress. Without this, Ctrl+Return would press the settings window's
    // Done button instead of being recorded.
    if (event->type() == QEvent::ShortcutOverride && catchesShortcuts) {
        event->accept();
        return true;
    }
    // Ahead of QWidget's own handling, which would take Tab and Shift+Tab for focus changes.
    if (event->type() == QEvent::KeyPress && onKeyDown && onKeyDown(static_cast<const QKeyEvent &>(*event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void KeyCatchingView::mousePressEvent(QMouseEvent *event) {
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

// The field is created as a child of the key catcher, which works because m_keyCatcher is declared
// before m_field and so is initialised first.
ShortcutRecorderRow::ShortcutRecorderRow(SettingsManager &settings, GlobalShortcutManager &shortcuts, QWidget *parent)
    : QWidget(parent),
      m_settings(settings),
      m_shortcuts(shortcuts),
      m_keyCatcher(new KeyCatchingView(this)),
      m_field(new QPushButton(m_keyCatcher)),
      m_companionButton(new QPushButton(this)) {
    auto *label = new QLabel(QStringLiteral("Capture Text:"), this);
    label->setFixedWidth(120);

    // The field sits on the key catcher, which takes the focus when recording starts.
    m_field->setObjectName(QStringLiteral("shortcutField"));
    m_field->setFlat(true);
    m_field->setMinimumWidth(120);
    // The button must not take the focus on a click, or key presses would go to it and not to the
    // key catcher.
    m_field->setFocusPolicy(Qt::NoFocus);
    m_field->setCursor(Qt::PointingHandCursor);
    style::applyTextStyle(m_field, style::TextStyle::Monospaced);
    auto *catcherLayout = new QHBoxLayout(m_keyCatcher);
    catcherLayout->setContentsMargins(0, 0, 0, 0);
    catcherLayout->addWidget(m_field, 0, Qt::AlignCenter);
    m_keyCatcher->onKeyDown = [this](const QKeyEvent &event) { return handleKeyDown(event); };

    m_companionButton->setObjectName(QStringLiteral("shortcutCompanionButton"));
    m_companionButton->setFocusPolicy(Qt::NoFocus);
    style::applyTextStyle(m_companionButton, style::TextStyle::Caption);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_keyCatcher);
    layout->addWidget(m_companionButton);
    layout->addStretch();

    connect(m_field, &QPushButton::clicked, this, [this] { setRecording(!m_isRecordingShortcut); });
    connect(m_companionButton, &QPushButton::clicked, this, [this] {
        if (m_isRecordingShortcut)
            setRecording(false);
        else
            resetShortcut();
    });
    connect(&m_settings, &SettingsManager::captureShortcutChanged, this, &ShortcutRecorderRow::showState);
    showState();
}

// While recording, a press is used up even when it gives no shortcut, so recording goes on and a
// plain Tab does not move the focus away.
bool ShortcutRecorderRow::handleKeyDown(const QKeyEvent &event) {
    if (!m_isRecordingShortcut)
        return false;
    recordShortcut(RecorderKeyPress::from(event));
    return true;
}

void ShortcutRecorderRow::recordShortcut(const RecorderKeyPress &press) {
    const std::optional<KeyboardShortcut> shortcut = recordedShortcut(press);
    if (!shortcut)
        return;
    // registerGlobalShortcut is not given the shortcut, so the new one has to be stored before the
    // call.
    m_settings.setCaptureShortcut(*shortcut);
    m_shortcuts.registerGlobalShortcut();
    setRecording(false);
}

void ShortcutRecorderRow::setRecording(bool recording) {
    m_isRecordingShortcut = recording;
    m_keyCatcher->catchesShortcuts = recording;
    if (recording)
        m_keyCatcher->setFocus(Qt::OtherFocusReason);
    showState();
}

// No showState call is made here: the field follows the setting through captureShortcutChanged.
void ShortcutRecorderRow::resetShortcut() {
    m_settings.setCaptureShortcut(KeyboardShortcut::defaultCapture());
    m_shortcuts.registerGlobalShortcut();
}

void ShortcutRecorderRow::showState() {
    const QColor accent = m_isRecordingShortcut ? kRecordingColor : style::secondaryText();
    const QColor text = m_isRecordingShortcut ? kRecordingColor : palette().color(QPalette::WindowText);
    m_field->setText(m_isRecordingShortcut ? QStringLiteral("Press new shortcut...") : m_settings.shortcutDisplayString());
    m_field->setStyleSheet(QStringLiteral("QPushButton#shortcutField { padding: 6px 12px;"
                                          " border-radius: 6px; border: 1px solid %1; background: %2; color: %3; }")
                               .arg(style::cssColor(accent, m_isRecordingShortcut ? 1.0 : 0.3),
                                    style::cssColor(accent, 0.1), style::cssColor(text, 1.0)));
    m_companionButton->setText(m_isRecordingShortcut ? QStringLiteral("Cancel") : QStringLiteral("Reset"));
}

}  // namespace inklift
