/*
 * Builds the settings page as one scrolling column of sections and keeps its controls in step with
 * the managers that hold the values. A change by the user goes from the control straight to a
 * manager's setter; the managers' change signals lead back to showSettings() or showUpdateState(),
 * which read everything afresh. The make methods create the widgets with little or no state, so
 * all of them must have run before either show method, which use the widget pointers unchecked.
 * Filling a control must not count as a user's change, so check boxes are set with their signals
 * blocked, and pickers and menu items write on signals that only a user's choice or a trigger
 * sends.
 */
#include "ui/SettingsWindow.h"

#include "core/BuildInfo.h"
#include "core/DesktopLanguages.h"
#include "core/RecognitionLanguages.h"
#include "core/Text.h"
#include "hotkey/GlobalShortcutManager.h"
#include "notification/NotificationManager.h"
#include "settings/AutostartManager.h"
#include "settings/SettingsManager.h"
#include "ui/ShortcutRecorder.h"
#include "sound/SoundManager.h"
#include "ui/BusySpinner.h"
#include "ui/UiStyle.h"
#include "update/UpdateManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace inklift {
namespace {

// The only limits on offer. A stored limit outside this list, 30 for instance, leaves the picker
// without a selection until the user picks one.
constexpr std::int64_t kHistoryLimitChoices[] = {10, 25, 50, 100};

// What the update box shows of a release at most. The feed may hold a field as long as the feed
// itself; laid out whole, it would hold the window for seconds, take hundreds of megabytes and
// widen the window to the screen.
constexpr qsizetype kShownVersionLength = 24;
// Both lengths go to releaseTextForDisplay(), which measures with graphemeCount() and not with
// QString::size().
constexpr qsizetype kShownNotesLength = 1000;
// Counts the line feeds of the text itself; a long line that wraps can still take several rows on
// screen.
constexpr qsizetype kShownNotesLines = 12;
// A run of characters without a break opportunity longer than this gets one, so the notes wrap
// within the width a label of ordinary notes asks for.
constexpr qsizetype kLongestUnbrokenRun = 40;

// U+202A to U+202E and U+2066 to U+2069, the closing characters included. All lie below U+10000,
// so testing single QChars misses none. The plain direction marks U+200E and U+200F stay.
bool isDirectionalFormatting(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// The feed's text as the update box shows it: without the embeddings, overrides and isolates
// that would show parts of it reversed, cut to `maxLines` lines and `maxLength` characters
// (an ellipsis marks the cut), with a break opportunity in every long unbroken run.
QString releaseTextForDisplay(QString text, qsizetype maxLength, qsizetype maxLines) {
    // Goes first, so that characters which are not shown use up none of the allowed length.
    text.removeIf(isDirectionalFormatting);
    // Set by either limit, so a text that exceeds both still ends in a single ellipsis.
    bool cut = false;
    qsizetype lineEnd = -1;
    for (qsizetype line = 0; line < maxLines && (line == 0 || lineEnd >= 0); ++line)
        lineEnd = text.indexOf(QLatin1Char('\n'), lineEnd + 1);
    if (lineEnd >= 0) {
        text.truncate(lineEnd);
        cut = true;
    }
    // Measured after the line cut, so only the lines that are kept count towards the length.
    if (graphemeCount(text) > maxLength) {
        text = leadingGraphemes(text, maxLength);
        cut = true;
    }
    QString shown;
    // Walks whole graphemes, so a break opportunity cannot land between a letter and its combining
    // marks.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    qsizetype run = 0;
    // toNextBoundary() returns -1 past the last boundary, which ends the loop; for an empty text
    // that is the first call, and nothing is added.
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        const QStringView grapheme = QStringView(text).mid(start, end - start);
        // Any white space starts the count anew. In a run of 100 letters the 41st makes the count
        // 41, gets a zero-width space in front of it and becomes number 1 of the next stretch, so
        // the next break comes before the 81st.
        run = grapheme.front().isSpace() ? 0 : run + 1;
        if (run > kLongestUnbrokenRun) {
            shown += QChar(0x200B);
            run = 1;
        }
        shown += grapheme;
        start = end;
    }
    return cut ? shown + QChar(0x2026) : shown;
}

// A section of the scrolling area: its title in the headline style above its rows.
struct Section {
    QWidget *widget;
    QVBoxLayout *rows;
};
// The widget has no parent yet: the constructor's addWidget() puts it under m_content, which then
// owns it. The layout belongs to the widget, so a caller adds to rows and hands on only the
// widget.
Section makeSection(const QString &title) {
    auto *widget = new QWidget;
    auto *rows = new QVBoxLayout(widget);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    rows->addWidget(style::label(title, style::TextStyle::Headline));
    return {widget, rows};
}

// A menu-style picker that changes only when a choice is picked: the wheel scrolls the page it
// is on instead, and does not give it the focus.
class Picker : public QComboBox {
public:
    // StrongFocus takes in Tab and click but not the wheel, which a combo box accepts by default.
    Picker() { setFocusPolicy(Qt::StrongFocus); }

protected:
    void wheelEvent(QWheelEvent *event) override {
        // The nearest scrolling ancestor takes the event. It goes to the viewport because that is
        // where a QAbstractScrollArea receives its wheel events.
        for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
            if (auto *page = qobject_cast<QAbstractScrollArea *>(ancestor)) {
                QCoreApplication::sendEvent(page->viewport(), event);
                return;
            }
        }
        // Outside a scrolling area the event is left unaccepted, so Qt offers it to the parent and
        // the choice still does not change.
        event->ignore();
    }
};

// A menu-style picker whose accessible name is its label.
QComboBox *makePicker(const QString &objectName, const QString &accessibleName, int width) {
    // Created without a parent; the layout it is added to gives it one. The fixed width also sets
    // minimumWidth(), which makeCaptureSection() reads back to widen the line break picker.
    auto *picker = new Picker;
    picker->setObjectName(objectName);
    picker->setAccessibleName(accessibleName);
    picker->setFixedWidth(width);
    return picker;
}

// A menu of check items that stays open when one is clicked, for choosing several.
class StayOpenMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    // QMenu closes itself when the button is released over an item. Triggering the action here and
    // returning skips that, while the tick and the triggered signal work as usual. Disabled or
    // uncheckable items, and a release over no item, keep the normal handling.
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (QAction *action = activeAction(); action && action->isEnabled() && action->isCheckable()) {
            action->trigger();
            return;
        }
        QMenu::mouseReleaseEvent(event);
    }
};

// 120 wide, or wider where the language's words need it.
QLabel *fixedWidthLabel(const QString &text) {
    QLabel *result = style::label(text, style::TextStyle::Body);
    result->setFixedWidth(std::max(120, result->sizeHint().width()));
    return result;
}

// Selects the choice whose data equals the value, or none when no choice does.
void selectChoice(QComboBox *picker, const QVariant &value) {
    QSignalBlocker blocker(picker);
    // findData() returns -1 for an unknown value, and setCurrentIndex(-1) clears the selection.
    // The type of the value should match what the items were given, as with qint64 for the history
    // limit.
    picker->setCurrentIndex(picker->findData(value));
}

}  // namespace

// Both values are filled in by one arg() call, so a "%2" inside the version would stay as text and
// not be replaced by the build.
QString SettingsWindow::versionText(const QString &shortVersion, const QString &build) {
    return QStringLiteral("Inklift v%1 (%2)").arg(shortVersion, build);
}

// The managers are kept by reference and must outlive the window. The shortcut manager is not kept
// here; only the recorder row holds on to it. Whether notifications are available has to be known
// before makeCaptureSection() runs, hence its place in the initializer list.
SettingsWindow::SettingsWindow(SettingsManager &settings, GlobalShortcutManager &shortcuts, SoundManager &sound,
                               UpdateManager &updates, AutostartManager &autostart,
                               NotificationManager &notifications, QWidget *parent)
    : QWidget(parent),
      m_settings(settings),
      m_sound(sound),
      m_updates(updates),
      m_autostart(autostart),
      m_notificationsAvailable(notifications.isServiceAvailable()) {
    // The other program may have let the combination go since it was last tried.
    shortcuts.retryTakenShortcut();

    // No margins here, so the scroll bar sits at the window's edge; the space around the sections
    // comes from the layout inside the scrolling area.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    style::closeOnEscape(this);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("settingsScroll"));
    // The content follows the viewport's width, which is what lets the word-wrapped labels wrap.
    // As there is no horizontal scroll bar, content wider than the window would be cut off;
    // sizeHint() asks for enough width.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    auto *blocks = new QVBoxLayout(m_content);
    blocks->setSpacing(16);

    // Stands above the sections, so it is in view when the page is scrolled to its top. Empty
    // until showSettings() fills it and decides whether it shows.
    m_saveFailure = style::label(QString(), style::TextStyle::Caption);
    m_saveFailure->setObjectName(QStringLiteral("saveFailure"));
    m_saveFailure->setWordWrap(true);
    m_saveFailure->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(style::destructiveRed().name()));
    blocks->addWidget(m_saveFailure);

    // The recorder row listens to the settings and the shortcut manager itself, so showSettings()
    // has nothing to do for the shortcut.
    const Section shortcutSection = makeSection(tr("Keyboard Shortcuts"));
    shortcutSection.rows->addWidget(new ShortcutRecorderRow(settings, shortcuts));
    shortcutSection.rows->addWidget(style::label(tr("Click the shortcut field and press your desired key combination"),
                                         style::TextStyle::Caption, true));
    blocks->addWidget(shortcutSection.widget);
    blocks->addWidget(style::divider());
    blocks->addWidget(makeCaptureSection());
    blocks->addWidget(style::divider());
    blocks->addWidget(makeSoundSection());
    blocks->addWidget(style::divider());
    blocks->addWidget(makeStartupSection());
    blocks->addWidget(style::divider());
    blocks->addWidget(makeUpdatesSection());
    blocks->addWidget(style::divider());
    blocks->addWidget(makeFooter());
    blocks->addStretch(1);
    m_scroll->setWidget(m_content);
    m_content->installEventFilter(this);
    column->addWidget(m_scroll, 1);

    // One slot serves all of these, as showSettings() rereads every value. A new setting needs its
    // own line here, or a change made elsewhere would not show in an open window. With the window
    // as receiver, the connections end when it is destroyed.
    connect(&settings, &SettingsManager::playSoundEffectsChanged, this, &SettingsWindow::showSettings);
    connect(&settings, &SettingsManager::autoCopyToClipboardChanged, this, &SettingsWindow::showSettings);
    connect(&settings, &SettingsManager::historyLimitChanged, this, &SettingsWindow::showSettings);
    connect(&settings, &SettingsManager::successSoundChanged, this, &SettingsWindow::showSettings);
    connect(&settings, &SettingsManager::showCaptureNotificationChanged, this, &SettingsWindow::showSettings);
    connect(&settings, &SettingsManager::recognitionLanguagesChanged, this, &SettingsWindow::showSettings);
    connect(&settings, &SettingsManager::readCodesChanged, this, &SettingsWindow::showSettings);
    connect(&settings, &SettingsManager::lineBreaksChanged, this, &SettingsWindow::showSettings);
    connect(&settings, &SettingsManager::saveFailureChanged, this, &SettingsWindow::showSettings);
    connect(&autostart, &AutostartManager::startAtLoginChanged, this, &SettingsWindow::showSettings);
    // The update state arrives in several separate signals, so showUpdateState() can run between
    // two of them and must cope with a state that is only half changed.
    connect(&updates, &UpdateManager::updateAvailableChanged, this, &SettingsWindow::showUpdateState);
    connect(&updates, &UpdateManager::latestReleaseChanged, this, &SettingsWindow::showUpdateState);
    connect(&updates, &UpdateManager::isCheckingChanged, this, &SettingsWindow::showUpdateState);
    connect(&updates, &UpdateManager::lastCheckOutcomeChanged, this, &SettingsWindow::showUpdateState);
    // The first fill. The window is not visible yet, so the growToContent() call inside
    // showUpdateState() returns at once.
    showSettings();
    showUpdateState();
}

QWidget *SettingsWindow::makeCaptureSection() {
    const auto [section, rows] = makeSection(tr("Capture Settings"));

    m_playSoundEffects = new QCheckBox(tr("Play sound effects"));
    // toggled is also sent when code changes the box, not just the user. That is why
    // showSettings() blocks the signals of each check box made here; a new box needs a blocker
    // there as well.
    connect(m_playSoundEffects, &QCheckBox::toggled, &m_settings, &SettingsManager::setPlaySoundEffects);
    rows->addWidget(m_playSoundEffects);
    m_autoCopy = new QCheckBox(tr("Automatically copy to clipboard"));
    connect(m_autoCopy, &QCheckBox::toggled, &m_settings, &SettingsManager::setAutoCopyToClipboard);
    rows->addWidget(m_autoCopy);
    // Without a notification service the setting would do nothing: it shows off and cannot be changed.
    m_showNotification = new QCheckBox(tr("Show a notification after capture"));
    m_showNotification->setEnabled(m_notificationsAvailable);
    if (!m_notificationsAvailable)
        m_showNotification->setToolTip(tr("This desktop has no notification service"));
    connect(m_showNotification, &QCheckBox::toggled, &m_settings, &SettingsManager::setShowCaptureNotification);
    rows->addWidget(m_showNotification);
    m_readCodes = new QCheckBox(tr("Read QR codes and barcodes"));
    connect(m_readCodes, &QCheckBox::toggled, &m_settings, &SettingsManager::setReadCodes);
    rows->addWidget(m_readCodes);

    auto *limitRow = new QHBoxLayout;
    limitRow->addWidget(style::label(tr("History limit:"), style::TextStyle::Body));
    m_historyLimit = makePicker(QStringLiteral("historyLimit"), tr("History limit"), 80);
    for (std::int64_t choice : kHistoryLimitChoices)
        m_historyLimit->addItem(QString::number(choice), QVariant::fromValue<qint64>(choice));
    // activated comes only from a choice by the user, so selecting the stored value in
    // showSettings() does not write it back. The number is read from the item's data, not from its
    // text.
    connect(m_historyLimit, &QComboBox::activated, this,
            [this](int index) { m_settings.setHistoryLimit(m_historyLimit->itemData(index).toLongLong()); });
    limitRow->addWidget(m_historyLimit);
    limitRow->addSpacing(16);
    limitRow->addWidget(style::label(tr("Line breaks:"), style::TextStyle::Body));
    m_lineBreaks = makePicker(QStringLiteral("lineBreaks"), tr("Line breaks"), 200);
    // The choices are stored as int, and showSettings() looks them up with the same cast; the two
    // must stay alike for findData() to find the entry.
    m_lineBreaks->addItem(tr("As on screen"), static_cast<int>(LineBreaks::AsOnScreen));
    m_lineBreaks->addItem(tr("Join the lines of a paragraph"),
                          static_cast<int>(LineBreaks::JoinParagraphLines));
    // Wider where the language's words for the choices need it.
    m_lineBreaks->setFixedWidth(std::max(m_lineBreaks->minimumWidth(), m_lineBreaks->sizeHint().width()));
    connect(m_lineBreaks, &QComboBox::activated, this, [this](int index) {
        m_settings.setLineBreaks(static_cast<LineBreaks>(m_lineBreaks->itemData(index).toInt()));
    });
    limitRow->addWidget(m_lineBreaks);
    limitRow->addStretch(1);
    rows->addLayout(limitRow);
    rows->addLayout(makeRecognitionLanguagesRow());
    return section;
}

// "Automatic" or a set of the languages, each by its own name, in a menu that stays open while
// languages are ticked; untick the last one and it is "Automatic" again.
QLayout *SettingsWindow::makeRecognitionLanguagesRow() {
    auto *row = new QHBoxLayout;
    row->addWidget(style::label(tr("Recognition languages:"), style::TextStyle::Body));
    m_recognitionLanguages = new QToolButton;
    m_recognitionLanguages->setObjectName(QStringLiteral("recognitionLanguages"));
    m_recognitionLanguages->setAccessibleName(tr("Recognition languages"));
    // The button has no action of its own, so a click opens the menu at once.
    m_recognitionLanguages->setPopupMode(QToolButton::InstantPopup);
    m_recognitionLanguages->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button is the menu's parent because setMenu() does not take ownership.
    auto *menu = new StayOpenMenu(m_recognitionLanguages);
    // Gets no data, unlike the languages below; showRecognitionLanguages() knows this entry by its
    // empty tag.
    QAction *automatic = menu->addAction(tr("Automatic"));
    automatic->setCheckable(true);
    automatic->setToolTip(tr("The desktop's languages and English, and other scripts the image clearly shows"));
    connect(automatic, &QAction::triggered, this, [this] { m_settings.setRecognitionLanguages({}); });
    menu->addSeparator();
    for (const ReadableLanguage &language : kReadableLanguages) {
        QAction *action = menu->addAction(QString::fromUtf8(language.nativeName));
        action->setCheckable(true);
        action->setData(QLatin1String(language.tag));
        // Starts from the stored list, not from the ticks, and writes the whole list back. With X
        // stored, ticking Y writes X, Y; unticking both leaves an empty list, which means
        // "Automatic". The tag is captured as a QString of its own, so the action does not depend
        // on the loop variable.
        connect(action, &QAction::triggered, this, [this, tag = QString::fromLatin1(language.tag)](bool ticked) {
            QStringList chosen = m_settings.recognitionLanguages();
            if (ticked)
                chosen.append(tag);
            else
                chosen.removeAll(tag);
            m_settings.setRecognitionLanguages(chosen);
        });
    }
    m_recognitionLanguages->setMenu(menu);
    row->addWidget(m_recognitionLanguages);
    row->addStretch(1);
    return row;
}

// The ticks show what is stored, while the button's text names the languages that
// expectedRecognitionLanguages() derives from it. Under "Automatic" no language is ticked, yet the
// button still lists those expected.
void SettingsWindow::showRecognitionLanguages() {
    const QStringList chosen = m_settings.recognitionLanguages();
    const QStringList expected = expectedRecognitionLanguages(chosen, desktopLanguages());
    QStringList names;
    const QList<QAction *> actions = m_recognitionLanguages->menu()->actions();
    for (QAction *action : actions) {
        // A separator is an action without data too and would otherwise be taken for "Automatic".
        if (action->isSeparator())
            continue;
        const QString tag = action->data().toString();
        QSignalBlocker blocker(action);
        action->setChecked(tag.isEmpty() ? chosen.isEmpty() : chosen.contains(tag));
    }
    // The names follow the order of the expected list, not that of the menu. A tag with no entry
    // in kReadableLanguages adds no name.
    for (const QString &tag : expected) {
        for (const ReadableLanguage &language : kReadableLanguages) {
            if (tag == QLatin1String(language.tag))
                names.append(QString::fromUtf8(language.nativeName));
        }
    }
    const QString list = names.join(QStringLiteral(", "));
    m_recognitionLanguages->setText(chosen.isEmpty() ? tr("Automatic (%1)").arg(list) : list);
}

QWidget *SettingsWindow::makeSoundSection() {
    const auto [section, rows] = makeSection(tr("Sound Settings"));

    auto *soundRow = new QHBoxLayout;
    soundRow->addWidget(fixedWidthLabel(tr("Success sound:")));
    m_successSound = makePicker(QStringLiteral("successSound"), tr("Success sound"), 120);
    // The name is both the text shown and the stored value, so showSettings() can find it by what
    // successSound() returns.
    for (const QString &name : SettingsManager::availableSounds())
        m_successSound->addItem(name, name);
    connect(m_successSound, &QComboBox::activated, this,
            [this](int index) { m_settings.setSuccessSound(m_successSound->itemData(index).toString()); });
    soundRow->addWidget(m_successSound);
    auto *play = new QPushButton(tr("Play Sound"));
    style::applyTextStyle(play, style::TextStyle::Caption);
    // Reads the setting at the moment of the click. A pick is written at once, so this plays the
    // sound last chosen.
    connect(play, &QPushButton::clicked, this, [this] { m_sound.playNamedSound(m_settings.successSound()); });
    soundRow->addWidget(play);
    soundRow->addStretch(1);
    rows->addLayout(soundRow);
    return section;
}

QWidget *SettingsWindow::makeStartupSection() {
    //: The section of what happens when the user logs in.
    const auto [section, rows] = makeSection(tr("Startup"));
    m_startAtLogin = new QCheckBox(tr("Start Inklift at login"));
    m_startAtLogin->setObjectName(QStringLiteral("startAtLogin"));
    connect(m_startAtLogin, &QCheckBox::toggled, &m_autostart, &AutostartManager::setStartAtLogin);
    rows->addWidget(m_startAtLogin);
    // Filled by showSettings() from the autostart manager's failure() and hidden while that is
    // empty.
    m_autostartFailure = style::label(QString(), style::TextStyle::Caption, true);
    m_autostartFailure->setObjectName(QStringLiteral("autostartFailure"));
    m_autostartFailure->setWordWrap(true);
    rows->addWidget(m_autostartFailure);
    return section;
}

QWidget *SettingsWindow::makeUpdatesSection() {
    const auto [section, rows] = makeSection(tr("Updates"));

    auto *checkRow = new QHBoxLayout;
    m_checkForUpdates = new QPushButton(tr("Check for Updates"));
    connect(m_checkForUpdates, &QPushButton::clicked, this, [this] {
        // Set before the call, because the check may report a change while checkForUpdates() is
        // still running, and showUpdateState() shows the outcome only with this flag. Nothing
        // clears it while the window exists.
        m_checkRequested = true;
        m_updates.checkForUpdates(true);
    });
    checkRow->addWidget(m_checkForUpdates);
    // 16 * 0.8 is 12.8, rounded to 13.
    m_spinner = new BusySpinner(qRound(16 * 0.8));
    checkRow->addWidget(m_spinner);
    checkRow->addStretch(1);
    rows->addLayout(checkRow);
    m_checkOutcome = style::label(QString(), style::TextStyle::Caption, true);
    m_checkOutcome->setObjectName(QStringLiteral("updateCheckOutcome"));
    m_checkOutcome->setWordWrap(true);
    rows->addWidget(m_checkOutcome);

    m_updateBox = new QFrame;
    m_updateBox->setObjectName(QStringLiteral("updateBox"));
    // The selector names the box because QLabel is a QFrame too: a plain QFrame rule would give
    // the labels inside the same background and corners.
    m_updateBox->setStyleSheet(QStringLiteral("QFrame#updateBox { background: %1; border-radius: 8px; }")
                                   .arg(style::cssColor(style::successGreen(), 0.1)));
    auto *box = new QVBoxLayout(m_updateBox);
    box->setSpacing(8);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(style::glyphLabel(Glyph::UpdateBadge, style::successGreen(), 18));
    m_updateTitle = style::label(QString(), style::TextStyle::Headline);
    m_updateTitle->setObjectName(QStringLiteral("updateTitle"));
    titleRow->addWidget(m_updateTitle);
    //: A badge beside the title of an update that must be installed.
    m_requiredBadge = style::label(tr("Required"), style::TextStyle::Caption);
    m_requiredBadge->setObjectName(QStringLiteral("requiredBadge"));
    m_requiredBadge->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; padding: 2px 6px;"
                                                  " border-radius: 4px; }")
                                       .arg(style::destructiveRed().name()));
    titleRow->addWidget(m_requiredBadge);
    titleRow->addStretch(1);
    box->addLayout(titleRow);
    m_releaseNotes = style::label(QString(), style::TextStyle::Caption, true);
    m_releaseNotes->setObjectName(QStringLiteral("releaseNotes"));
    m_releaseNotes->setWordWrap(true);
    box->addWidget(m_releaseNotes);
    auto *download = new QPushButton(tr("Download Update"));
    style::makeProminent(download);
    connect(download, &QPushButton::clicked, this, [this] { m_updates.openDownloadPage(); });
    box->addWidget(download, 0, Qt::AlignLeft);
    rows->addWidget(m_updateBox);
    return section;
}

QWidget *SettingsWindow::makeFooter() {
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    const BuildInfo build = BuildInfo::current();
    QLabel *version = style::label(versionText(build.shortVersion, build.build), style::TextStyle::Caption, true);
    version->setObjectName(QStringLiteral("versionText"));
    row->addWidget(version);
    row->addStretch(1);
    auto *done = new QPushButton(tr("Done"));
    style::makeProminent(done);
    done->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    // The keypad's Enter is the same key to a person.
    auto *enter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), done);
    connect(enter, &QShortcut::activated, done, &QPushButton::click);
    // Closing has nothing to save, as each control has already written its change.
    connect(done, &QPushButton::clicked, this, &QWidget::close);
    row->addWidget(done);
    return footer;
}

void SettingsWindow::showSettings() {
    {
        // setChecked() sends toggled when the state changes, and toggled is connected to the
        // setters, so without the blockers a refresh would write settings. The notification box
        // shows the danger best: with no service it is shown off whatever is stored, and that
        // "off" would replace the user's stored choice.
        QSignalBlocker soundBlocker(m_playSoundEffects);
        QSignalBlocker copyBlocker(m_autoCopy);
        QSignalBlocker notificationBlocker(m_showNotification);
        QSignalBlocker autostartBlocker(m_startAtLogin);
        QSignalBlocker codesBlocker(m_readCodes);
        m_readCodes->setChecked(m_settings.readCodes());
        m_playSoundEffects->setChecked(m_settings.playSoundEffects());
        m_autoCopy->setChecked(m_settings.autoCopyToClipboard());
        m_showNotification->setChecked(m_notificationsAvailable && m_settings.showCaptureNotification());
        m_startAtLogin->setChecked(m_autostart.startAtLogin());
    }
    // The sentence is built even when there is no failure; the visibility set next keeps it from
    // showing with empty brackets.
    m_saveFailure->setText(tr("Changes could not be saved (%1); they hold until Inklift quits.")
                               .arg(m_settings.saveFailure()));
    m_saveFailure->setVisible(!m_settings.saveFailure().isEmpty());
    m_autostartFailure->setText(m_autostart.failure());
    m_autostartFailure->setVisible(!m_autostart.failure().isEmpty());
    selectChoice(m_historyLimit, QVariant::fromValue<qint64>(m_settings.historyLimit()));
    showRecognitionLanguages();
    selectChoice(m_successSound, m_settings.successSound());
    selectChoice(m_lineBreaks, static_cast<int>(m_settings.lineBreaks()));
}

// Only ever makes the window taller, so a height the user has enlarged is kept. With 500 now,
// content of 700 and a screen offering 600, it becomes 600; with content of 400 it stays at 500. A
// window not yet shown is left alone, as it takes its size from sizeHint() when it opens.
void SettingsWindow::growToContent() {
    if (!isVisible() || !screen())
        return;
    const int wanted = std::min(sizeHint().height(), screen()->availableGeometry().height());
    if (wanted > height())
        resize(width(), wanted);
}

bool SettingsWindow::eventFilter(QObject *watched, QEvent *event) {
    // After the content's layout has taken in what changed (a message of two lines under the
    // shortcut field, say), so that "Done" stays in sight.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &SettingsWindow::growToContent, Qt::QueuedConnection);
    // The filter only observes: the base returns false, so the content still gets its event.
    return QWidget::eventFilter(watched, event);
}

QSize SettingsWindow::sizeHint() const {
    // The scrolling area's own hint ignores what it holds: the window asks for all of its content,
    // and opening it bounds that by the screen. Its width leaves room for the scroll bar that a
    // screen too low for the content brings, which would otherwise cover the content's right side.
    const QSize content = m_content->sizeHint();
    const int scrollBar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    // With a scroll bar of 15, content 430 wide gives 445 and so the minimum of 450, while content
    // 470 wide gives 485.
    return {std::max(450, content.width() + scrollBar), content.height()};
}

// Takes the whole update state from the manager each time, so it does not matter which signal led
// here or in what order they came.
void SettingsWindow::showUpdateState() {
    m_checkForUpdates->setEnabled(!m_updates.isChecking());
    m_spinner->setVisible(m_updates.isChecking());
    m_checkOutcome->setText(m_updates.lastCheckOutcome());
    // The outcome shows only after the button was used in this window, once the check is over, and
    // if there is something to say.
    m_checkOutcome->setVisible(m_checkRequested && !m_updates.isChecking() && !m_updates.lastCheckOutcome().isEmpty());
    const auto &release = m_updates.latestRelease();
    // Both are asked for because each has its own signal; the release is read below only when it
    // is present.
    const bool showBox = m_updates.updateAvailable() && release.has_value();
    m_updateBox->setVisible(showBox);
    // A window not yet shown would otherwise keep the section's size from before these changes.
    m_updateBox->parentWidget()->updateGeometry();
    // Runs before the texts below are set. If they need more room, the layout request they cause
    // brings growToContent() back through eventFilter().
    growToContent();
    // The hidden box keeps its old texts; they are set anew before the user can see it again.
    if (!showBox)
        return;
    // A version of 30 characters shows as its first 24 and an ellipsis; one with a line feed shows
    // only its first line, also with an ellipsis.
    m_updateTitle->setText(
        tr("Update Available: %1").arg(releaseTextForDisplay(release->version, kShownVersionLength, 1)));
    m_requiredBadge->setVisible(release->isRequired);
    m_releaseNotes->setText(releaseTextForDisplay(release->releaseNotes, kShownNotesLength, kShownNotesLines));
}

}  // namespace inklift
