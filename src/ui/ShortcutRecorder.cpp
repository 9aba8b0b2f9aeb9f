#include "ui/ShortcutRecorder.h"

#include "core/Text.h"
#include "hotkey/GlobalShortcutManager.h"
#include "platform/KeyCharacters.h"
#include "settings/SettingsManager.h"
#include "ui/UiStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace inklift {

namespace {

const QColor kRecordingColor(0xff, 0x95, 0x00);  // orange
constexpr int kLabelWidth = 120;
constexpr int kMinimumFieldWidth = 120;
constexpr int kFieldPadding = 12;
constexpr int kFieldBorder = 1;

// Why the stored shortcut does not start a capture, and what to do about it; empty while it does.
QString registrationProblem(const GlobalShortcutManager &shortcuts) {
    switch (shortcuts.state()) {
    case GlobalShortcutManager::State::Taken:
        return ShortcutRecorderRow::tr("Taken by another program — press another combination");
    case GlobalShortcutManager::State::Unusable:
        return ShortcutRecorderRow::tr("Not a key this keyboard can use as a shortcut — press another combination");
    case GlobalShortcutManager::State::Refused:
        if (const ManualShortcutBinding binding = shortcuts.manualBinding(); !binding.line.isEmpty()) {
            //: %1 is what to do on this desktop ("add this line to ~/.config/sway/config and reload
            //: sway"), %2 the line or command to use.
            return ShortcutRecorderRow::tr(
                       "This desktop gives programs no global shortcut. To capture with a key, %1:\n%2")
                .arg(translatedStep(binding), binding.line);
        }
        return ShortcutRecorderRow::tr("The desktop did not accept the shortcut; it does not start a capture");
    case GlobalShortcutManager::State::Registered:
    case GlobalShortcutManager::State::Unregistered:
        break;
    }
    return QString();
}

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

ShortcutRecorderRow::ShortcutRecorderRow(SettingsManager &settings, GlobalShortcutManager &shortcuts, QWidget *parent)
    : QWidget(parent),
      m_settings(settings),
      m_shortcuts(shortcuts),
      m_keyCatcher(new KeyCatchingView(this)),
      m_field(new QPushButton(m_keyCatcher)),
      m_companionButton(new QPushButton(this)),
      m_registrationProblem(new QLabel(this)) {
    auto *label = new QLabel(tr("Capture Text:"), this);
    // Wider where the language's words need it.
    const int labelWidth = std::max(kLabelWidth, label->sizeHint().width());
    label->setFixedWidth(labelWidth);

    // The field sits on the key catcher, which takes the focus when recording starts.
    m_field->setObjectName(QStringLiteral("shortcutField"));
    m_field->setFlat(true);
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

    m_registrationProblem->setObjectName(QStringLiteral("shortcutProblem"));
    m_registrationProblem->setTextFormat(Qt::PlainText);
    m_registrationProblem->setWordWrap(true);
    // It may hold a line to copy into the desktop's configuration.
    m_registrationProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    style::applyTextStyle(m_registrationProblem, style::TextStyle::Caption);
    QPalette problemPalette = m_registrationProblem->palette();
    problemPalette.setColor(QPalette::WindowText, style::destructiveRed());
    m_registrationProblem->setPalette(problemPalette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *layout = new QHBoxLayout;
    layout->addWidget(label);
    layout->addWidget(m_keyCatcher);
    layout->addWidget(m_companionButton);
    layout->addStretch();
    column->addLayout(layout);
    auto *problemRow = new QHBoxLayout;
    problemRow->addSpacing(labelWidth + layout->spacing());
    problemRow->addWidget(m_registrationProblem, 1);
    column->addLayout(problemRow);

    connect(m_field, &QPushButton::clicked, this, [this] { setRecording(!m_isRecordingShortcut); });
    connect(m_companionButton, &QPushButton::clicked, this, [this] {
        if (m_isRecordingShortcut)
            setRecording(false);
        else
            resetShortcut();
    });
    connect(&m_settings, &SettingsManager::captureShortcutChanged, this, &ShortcutRecorderRow::showState);
    connect(&m_shortcuts, &GlobalShortcutManager::stateChanged, this, &ShortcutRecorderRow::showState);
    showState();
}

bool ShortcutRecorderRow::handleKeyDown(const QKeyEvent &event) {
    if (!m_isRecordingShortcut)
        return false;
    if (event.key() == Qt::Key_Escape && event.modifiers() == Qt::NoModifier)
        setRecording(false);
    else
        recordShortcut(RecorderKeyPress::from(event));
    return true;
}

// Installed on the application while recording: the key presses of this window, and the shortcut
// lookups that would turn them into another control's shortcut, come here whichever widget has
// the focus.
bool ShortcutRecorderRow::eventFilter(QObject *watched, QEvent *event) {
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!isKey || !watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != window())
        return false;
    event->accept();
    if (event->type() == QEvent::KeyPress)
        handleKeyDown(static_cast<const QKeyEvent &>(*event));
    return true;
}

void ShortcutRecorderRow::recordShortcut(const RecorderKeyPress &press) {
    const std::optional<KeyboardShortcut> shortcut = recordedShortcut(press);
    if (!shortcut)
        return;
    // Refused before it is stored: a shortcut that could never start a capture is not kept.
    if (!m_shortcuts.canBeHotKey(*shortcut)) {
        m_refusal = tr("%1 cannot be a shortcut on this keyboard — press another combination")
                        .arg(shortcutDisplayText(*shortcut));
        showState();
        return;
    }
    m_settings.setCaptureShortcut(*shortcut);
    m_shortcuts.registerGlobalShortcut();
    setRecording(false);
}

void ShortcutRecorderRow::setRecording(bool recording) {
    if (recording == m_isRecordingShortcut)
        return;
    m_isRecordingShortcut = recording;
    m_keyCatcher->catchesShortcuts = recording;
    m_refusal.clear();
    // The keyboard is taken while recording, as the desktops' own shortcut editors take it, so that
    // a combination another program holds reaches the recorder too instead of that program. A
    // Wayland compositor lets no program take it.
    if (recording) {
        m_keyCatcher->setFocus(Qt::OtherFocusReason);
        if (QGuiApplication::platformName() != QLatin1String("wayland"))
            m_keyCatcher->grabKeyboard();
        qApp->installEventFilter(this);
    } else {
        m_keyCatcher->releaseKeyboard();
        qApp->removeEventFilter(this);
    }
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
    const QString shortcutText = m_settings.shortcutDisplayString();
    const QString recordingPrompt = tr("Press new shortcut...");
    m_field->setText(m_isRecordingShortcut ? recordingPrompt : shortcutText);
    // As wide as the wider of its two texts, so the row does not move when recording starts or ends.
    const QFontMetrics metrics(m_field->font());
    const int textWidth = std::max(metrics.horizontalAdvance(recordingPrompt), metrics.horizontalAdvance(shortcutText));
    m_field->setFixedWidth(std::max(kMinimumFieldWidth, textWidth + 2 * (kFieldPadding + kFieldBorder)));
    m_field->setStyleSheet(QStringLiteral("QPushButton#shortcutField { padding: 6px %4px;"
                                          " border-radius: 6px; border: %5px solid %1; background: %2; color: %3; }")
                               .arg(style::cssColor(accent, m_isRecordingShortcut ? 1.0 : 0.3),
                                    style::cssColor(accent, 0.1), style::cssColor(text, 1.0))
                               .arg(kFieldPadding)
                               .arg(kFieldBorder));
    m_companionButton->setText(m_isRecordingShortcut ? tr("Cancel") : tr("Reset"));
    const QString problem = m_isRecordingShortcut ? m_refusal : registrationProblem(m_shortcuts);
    m_registrationProblem->setText(problem);
    m_registrationProblem->setVisible(!problem.isEmpty());
}

}  // namespace inklift
