/*
 * Builds the window that shows the captured text for editing, copying and web search, with the
 * capture history on a second panel. The capture manager holds the text and the history: its
 * signals refill the editor and rebuild the list, and the buttons call back into it. Typed edits
 * stay in the editor, whose text is what Copy All and Search use. updatePanel() alone picks the
 * visible panel, from m_showingHistory and whether the editor is empty. The constructor creates
 * every panel before it fills the editor, because a text change already runs updatePanel().
 */
#include "ui/CapturedTextWindow.h"

#include "capture/ScreenCaptureManager.h"
#include "core/KeyboardShortcut.h"
#include "core/Text.h"
#include "hotkey/GlobalShortcutManager.h"
#include "platform/UrlOpener.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"
#include "ui/HistoryText.h"
#include "ui/UiStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace inklift {
namespace {

// Captured paragraphs have lines of up to about 70 characters; the editor opens wide enough to
// show such lines as they were on the screen, unbroken, with room for the odd longer one.
constexpr int kReadableColumns = 74;
constexpr int kReadableRows = 14;

// The editor of the current text, asking for kReadableColumns x kReadableRows characters of its
// font; it can still be made narrower than that.
class CapturedTextEditor : public QPlainTextEdit {
public:
    // Under the default policy the scroll area ignores viewportSizeHint(). This one uses it for
    // the first show and keeps the result, so text that arrives later does not change the size
    // asked for.
    CapturedTextEditor() { setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow); }

protected:
    QSize viewportSizeHint() const override {
        const QFontMetrics metrics(font());
        // The document margin counts on both sides, and the cursor needs room after the last
        // column. A margin of 4 and a cursor 1 pixel wide make 9 pixels; with an x of 8 pixels the
        // width is 74 * 8 + 9 = 601 before the viewport's margins.
        const int margins = qCeil(2 * document()->documentMargin()) + cursorWidth();
        const QMargins viewport = viewportMargins();
        return {metrics.horizontalAdvance(QString(kReadableColumns, u'x')) + margins + viewport.left() + viewport.right(),
                metrics.lineSpacing() * kReadableRows + margins + viewport.top() + viewport.bottom()};
    }
};

QPushButton *smallButton(const QString &title) {
    auto *button = new QPushButton(title);
    style::applyTextStyle(button, style::TextStyle::Caption);
    return button;
}

constexpr int kCopiedShownMs = 1500;

// A new title replaces a button's shortcut with the title's mnemonic: the key is set again.
void retitle(QPushButton *button, const QString &title) {
    const QKeySequence shortcut = button->shortcut();
    button->setText(title);
    button->setShortcut(shortcut);
}

// A copy button says "Copied" for a moment after each copy, at a width that holds both titles.
void showCopied(QPushButton *button, const QString &title) {
    const QString copied = CapturedTextWindow::tr("Copied");
    const QFontMetrics metrics(button->font());
    const int textGrowth = metrics.horizontalAdvance(copied) - metrics.horizontalAdvance(title);
    // Measured only while the button shows its own title; during "Copied" the size hint already
    // includes the longer text and the growth would count twice. With titles of 30 and 42 pixels
    // and a hint of 50, the minimum becomes 62.
    if (button->text() == title && textGrowth > 0)
        button->setMinimumWidth(button->sizeHint().width() + textGrowth);
    retitle(button, copied);
    // The timer is found again by its object name, so a button has one at most, and as the
    // button's child it is deleted along with it. Its handler keeps the title of the first call,
    // so a button must be given the same title each time.
    auto *restore = button->findChild<QTimer *>(QStringLiteral("copiedTimer"));
    if (!restore) {
        restore = new QTimer(button);
        restore->setObjectName(QStringLiteral("copiedTimer"));
        restore->setSingleShot(true);
        restore->setInterval(kCopiedShownMs);
        QObject::connect(restore, &QTimer::timeout, button, [button, title] { retitle(button, title); });
    }
    // Starting a running timer begins its interval anew: a second copy after 1000 ms keeps
    // "Copied" up until 2500 ms after the first.
    restore->start();
}

}  // namespace

QUrl webSearchUrl(const QString &endpoint, const QString &text) {
    // Reserved characters must be encoded too, or an & or # in the text would end the query early:
    // "a&b c" becomes "a%26b%20c". The result is plain ASCII, so reading it as Latin-1 loses
    // nothing.
    const QString encoded = QString::fromLatin1(text.toUtf8().toPercentEncoding());
    const QUrl url(endpoint + QStringLiteral("/search?q=") + encoded, QUrl::StrictMode);
    // An endpoint that does not make a strictly valid address gives an empty QUrl, which search()
    // does not open.
    return url.isValid() ? url : QUrl();
}

QString searchQuery(const QString &text) {
    QString query = text;
    // Has to come before the single characters, so that "a\r\nb" gives one space and not two. The
    // paragraph separator in the list below matters because QTextCursor::selectedText() uses it in
    // place of a newline.
    query.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar lineBreak : {QChar(u'\n'), QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        query.replace(lineBreak, u' ');
    return query;
}

// An empty activeShortcut means that no shortcut can be offered. The hint then names the tray
// icon, or Settings when there is no icon either.
QString captureHint(const QString &activeShortcut, bool trayIconShown) {
    if (trayIconShown && activeShortcut.isEmpty())
        return CapturedTextWindow::tr("Use the tray icon to capture text");
    if (trayIconShown)
        return CapturedTextWindow::tr("Use the tray icon or press %1 to capture text").arg(activeShortcut);
    if (activeShortcut.isEmpty())
        return CapturedTextWindow::tr("Set a capture shortcut in Settings to capture text");
    return CapturedTextWindow::tr("Press %1 to capture text").arg(activeShortcut);
}

CapturedTextWindow::CapturedTextWindow(ScreenCaptureManager &captureManager, SettingsManager &settings,
                                       GlobalShortcutManager &shortcuts, SoundManager &sound, UrlOpener &urlOpener,
                                       QWidget *parent)
    : QWidget(parent),
      m_captureManager(captureManager),
      m_settings(settings),
      m_shortcuts(shortcuts),
      m_sound(sound),
      m_urlOpener(urlOpener) {

    m_panelToggle = new QPushButton;
    m_panelToggle->setObjectName(QStringLiteral("panelToggle"));
    m_panelToggle->setFlat(true);
    m_panelToggle->setCursor(Qt::PointingHandCursor);
    style::applyTextStyle(m_panelToggle, style::TextStyle::Subheadline);
    const QColor secondary = style::secondaryText();
    m_panelToggle->setStyleSheet(
        QStringLiteral("QPushButton { font-weight: 500; color: %1; padding: 4px 8px;"
                       " background: %2; border: none; border-radius: 4px; }")
            .arg(secondary.name(), style::cssColor(secondary, 0.1)));
    connect(m_panelToggle, &QPushButton::clicked, this, [this] { setShowingHistory(!m_showingHistory); });

    m_menuButton = style::menuButton();
    m_menuButton->hide();
    // Opens the menu from the keyboard. Until setMenu() has supplied one, the key does nothing
    // here.
    auto *openMenu = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(openMenu, &QShortcut::activated, this, [this] {
        if (m_menuButton->menu())
            m_menuButton->showMenu();
    });

    style::closeOnEscape(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(style::headerBar({m_panelToggle, m_menuButton}, 12));
    column->addWidget(style::divider());
    m_notice = style::label(QString(), style::TextStyle::Subheadline);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(12, 8, 12, 8);
    m_notice->hide();
    column->addWidget(m_notice);

    m_panels = new QStackedWidget;
    m_currentEmpty = style::emptyState(Glyph::Viewfinder, tr("No text captured yet"), QString());
    // showCaptureHint() uses this pointer unchecked, so emptyState() has to create a label with
    // this object name even for an empty explanation.
    m_captureHint = m_currentEmpty->findChild<QLabel *>(QStringLiteral("emptyStateExplanation"));
    showCaptureHint();
    connect(&settings, &SettingsManager::captureShortcutChanged, this, &CapturedTextWindow::showCaptureHint);
    connect(&shortcuts, &GlobalShortcutManager::stateChanged, this, &CapturedTextWindow::showCaptureHint);
    // These two calls also set the members that updatePanel(), showLineBreaksToggle() and
    // rebuildHistoryList() write to, so they must come before the first use of any of those.
    m_currentText = makeCurrentTextPanel();
    m_historyPanel = makeHistoryPanel();
    m_panels->addWidget(m_currentEmpty);
    m_panels->addWidget(m_currentText);
    m_panels->addWidget(m_historyPanel);
    column->addWidget(m_panels, 1);

    connect(&captureManager, &ScreenCaptureManager::lineRenderingsChanged, this,
            &CapturedTextWindow::showLineBreaksToggle);
    // A new text from the manager replaces the editor's content, including edits made there, and
    // brings the window back from the history.
    connect(&captureManager, &ScreenCaptureManager::capturedTextChanged, this, [this] {
        m_editor->setPlainText(m_captureManager.capturedText());
        showCurrentPanel();
    });
    connect(&captureManager, &ScreenCaptureManager::captureHistoryChanged, this,
            &CapturedTextWindow::rebuildHistoryList);

    // The signals connected above report later changes only, so the present state is fetched once
    // by hand. The call to updatePanel() sets the titles and the count even if filling the editor
    // changed nothing.
    m_editor->setPlainText(captureManager.capturedText());
    rebuildHistoryList();
    showLineBreaksToggle();
    updatePanel();
    // The focus the window gets when it is first activated: typing goes into the text.
    m_editor->setFocus(Qt::OtherFocusReason);
}

QWidget *CapturedTextWindow::makeCurrentTextPanel() {
    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(style::label(tr("Captured Text"), style::TextStyle::Headline));
    titleRow->addStretch(1);
    // Shown for a capture whose paragraphs read differently with their lines joined.
    m_lineBreaksToggle = new QPushButton;
    m_lineBreaksToggle->setObjectName(QStringLiteral("lineBreaksToggle"));
    // Only asks the manager for the other rendering; the button's title is set in
    // showLineBreaksToggle().
    connect(m_lineBreaksToggle, &QPushButton::clicked, this,
            [this] { m_captureManager.setLinesJoined(!m_captureManager.linesJoined()); });
    titleRow->addWidget(m_lineBreaksToggle);
    m_copyAll = new QPushButton(tr("Copy All"));
    m_copyAll->setObjectName(QStringLiteral("copyAll"));
    style::makeProminent(m_copyAll);
    // The key is given twice, here for Qt and below for the tooltip's text, and both must change
    // together. With Shift added, Ctrl+C stays free for copying the editor's selection.
    m_copyAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    const KeyboardShortcut copyAllShortcut{QStringLiteral("c"), ShortcutModifier::Control | ShortcutModifier::Shift};
    m_copyAll->setToolTip(tr("Copy All (%1)").arg(shortcutDisplayText(copyAllShortcut)));
    connect(m_copyAll, &QPushButton::clicked, this, &CapturedTextWindow::copyAll);
    titleRow->addWidget(m_copyAll);
    //: Empties the current text.
    auto *clear = new QPushButton(tr("Clear"));
    connect(clear, &QPushButton::clicked, this, &CapturedTextWindow::clearText);
    titleRow->addWidget(clear);
    column->addLayout(titleRow);

    m_editor = new CapturedTextEditor;
    m_editor->setObjectName(QStringLiteral("editor"));
    style::applyTextStyle(m_editor, style::TextStyle::Monospaced);
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: palette(base); border: 1px solid %1;"
                                           " border-radius: 8px; padding: 4px; }")
                                .arg(style::cssColor(style::secondaryText(), 0.3)));
    // Each edit updates the character count, and deleting the last character switches to the empty
    // state.
    connect(m_editor, &QPlainTextEdit::textChanged, this, &CapturedTextWindow::updatePanel);
    column->addWidget(m_editor, 1);

    auto *bottomRow = new QHBoxLayout;
    auto *search = new QPushButton(glyphIcon(Glyph::MagnifyingGlass, palette().color(QPalette::ButtonText)),
                                   tr("Search"));
    connect(search, &QPushButton::clicked, this, &CapturedTextWindow::search);
    bottomRow->addWidget(search);
    bottomRow->addStretch(1);
    m_characterCount = style::label(QString(), style::TextStyle::Caption, true);
    m_characterCount->setObjectName(QStringLiteral("characterCount"));
    bottomRow->addWidget(m_characterCount);
    column->addLayout(bottomRow);
    return panel;
}

QWidget *CapturedTextWindow::makeHistoryPanel() {
    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget;
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->addWidget(style::label(tr("Capture History"), style::TextStyle::Headline));
    headerRow->addStretch(1);
    auto *clearAll = new QPushButton(tr("Clear All"));
    // The rows are not touched here; they are rebuilt when the manager emits
    // captureHistoryChanged.
    connect(clearAll, &QPushButton::clicked, &m_captureManager, &ScreenCaptureManager::clearHistory);
    headerRow->addWidget(clearAll);
    column->addWidget(header);
    column->addWidget(style::divider());

    m_historyContent = new QStackedWidget;
    m_historyEmpty = style::emptyState(Glyph::Clock, tr("No capture history"),
                                       tr("Your captured text will appear here"));
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list is resized to the width of the view, so long lines wrap inside their rows instead
    // of scrolling sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    m_historyRows = new QVBoxLayout(list);
    m_historyRows->setSpacing(8);
    scroll->setWidget(list);
    m_historyListPage = scroll;
    m_historyContent->addWidget(m_historyEmpty);
    m_historyContent->addWidget(m_historyListPage);
    column->addWidget(m_historyContent, 1);
    return panel;
}

QWidget *CapturedTextWindow::makeHistoryRow(const CapturedTextItem &item) {
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("historyRow"));
    // The selector names the row itself because QLabel is a QFrame too: a plain QFrame rule would
    // also style the labels inside.
    row->setStyleSheet(QStringLiteral("QFrame#historyRow { background: palette(base); border-radius: 8px; }"));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(8);

    QLabel *text = style::label(item.text, style::TextStyle::Monospaced);
    text->setObjectName(QStringLiteral("historyText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Longer texts are cut off at the end of their fifth line.
    text->setMaximumHeight(5 * text->fontMetrics().lineSpacing());
    column->addWidget(text);

    auto *commands = new QHBoxLayout;
    commands->setSpacing(8);
    commands->addWidget(style::label(historyTimestamp(item.timestamp), style::TextStyle::Caption, true));
    commands->addStretch(1);
    const QString copyTitle = tr("Copy");
    QPushButton *copy = smallButton(copyTitle);
    style::makeProminent(copy);
    // The text is captured by value, since item refers into a list that rebuildHistoryList() drops
    // when it returns. The whole text is copied, also when the row shows only five lines of it.
    connect(copy, &QPushButton::clicked, this, [this, copy, copyTitle, text = item.text] {
        m_captureManager.copyToClipboard(text);
        showCopied(copy, copyTitle);
    });
    //: Makes the history entry the current text again.
    QPushButton *load = smallButton(tr("Load"));
    // Sets the editor as well as the manager, so the entry replaces any edits made in the editor
    // without depending on a signal from the manager.
    connect(load, &QPushButton::clicked, this, [this, text = item.text] {
        m_editor->setPlainText(text);
        m_captureManager.setCapturedText(text);
        showCurrentPanel();
    });
    QPushButton *remove = smallButton(tr("Delete"));
    QPalette redText = remove->palette();
    redText.setColor(QPalette::ButtonText, style::destructiveRed());
    remove->setPalette(redText);
    // The entry is named by its id, not by its place in the list, which shifts as entries come and
    // go.
    connect(remove, &QPushButton::clicked, this, [this, id = item.id] { m_captureManager.removeHistoryItem(id); });
    for (QPushButton *button : {copy, load, remove})
        commands->addWidget(button);
    column->addLayout(commands);
    return row;
}

void CapturedTextWindow::rebuildHistoryList() {
    // takeAt() hands over the layout item but not its widget, so both are deleted. The stretch at
    // the end has no widget, and deleting a null pointer does nothing.
    while (QLayoutItem *child = m_historyRows->takeAt(0)) {
        delete child->widget();
        delete child;
    }
    const CaptureHistory history = m_captureManager.captureHistory();
    for (const CapturedTextItem &item : history)
        m_historyRows->addWidget(makeHistoryRow(item));
    // Takes up the spare height so that a few rows stay at the top. It is an item of the layout as
    // well, so the next rebuild removes it with the rows.
    m_historyRows->addStretch(1);
    m_historyContent->setCurrentWidget(history.isEmpty() ? m_historyEmpty : m_historyListPage);
}

QString CapturedTextWindow::editableText() const { return m_editor->toPlainText(); }

void CapturedTextWindow::setShowingHistory(bool value) {
    m_showingHistory = value;
    updatePanel();
}

void CapturedTextWindow::showCurrentPanel() { setShowingHistory(false); }

void CapturedTextWindow::showLineBreaksToggle() {
    m_lineBreaksToggle->setVisible(m_captureManager.canToggleLineBreaks());
    // The title names what a click will do, not the present state: joined lines offer "Keep line
    // breaks".
    m_lineBreaksToggle->setText(m_captureManager.linesJoined() ? tr("Keep line breaks") : tr("Join lines"));
}

void CapturedTextWindow::updatePanel() {
    const QString text = editableText();
    //: The header's toggle names the panel it goes to: the current text, or the history.
    m_panelToggle->setText(m_showingHistory ? tr("Current") : tr("History"));
    m_panelToggle->setToolTip(m_showingHistory ? tr("Show Current Text") : tr("Show History"));
    m_characterCount->setText(tr("%n characters", nullptr, int(graphemeCount(text))));
    // The history wins over the text: while it is chosen, an empty editor makes no difference.
    // Otherwise an empty text shows the hint page and any other text the editor.
    QWidget *shown = m_showingHistory ? m_historyPanel : (text.isEmpty() ? m_currentEmpty : m_currentText);
    // A hidden editor must not keep the focus: typing would bring its text back unseen.
    if (m_panels->currentWidget() == m_currentText && shown != m_currentText && m_editor->hasFocus())
        setFocus();
    m_panels->setCurrentWidget(shown);
}

// An inactive shortcut is passed on as an empty string, so the hint never names keys that would
// not start a capture. Runs again when the shortcut, its state or the tray icon changes.
void CapturedTextWindow::showCaptureHint() {
    m_captureHint->setText(captureHint(m_shortcuts.isShortcutActive() ? m_settings.shortcutDisplayString() : QString(),
                                       m_trayIconShown));
}

void CapturedTextWindow::setTrayIconShown(bool shown) {
    m_trayIconShown = shown;
    showCaptureHint();
}

// Null takes the menu away and hides the button. The button does not become the owner of the menu,
// so the caller must keep it alive while it is set.
void CapturedTextWindow::setMenu(QMenu *menu) {
    m_menuButton->setMenu(menu);
    m_menuButton->setVisible(menu != nullptr);
}

void CapturedTextWindow::setNotice(const QString &notice) {
    m_notice->setText(notice);
    m_notice->setVisible(!notice.isEmpty());
}

// Copies what the editor holds now, with the user's edits, and not the text the manager last
// delivered. The sound setting is checked here because SoundManager leaves that to its callers.
void CapturedTextWindow::copyAll() {
    m_captureManager.copyToClipboard(editableText());
    showCopied(m_copyAll, tr("Copy All"));
    if (m_settings.playSoundEffects())
        m_sound.playSuccessSound();
}

// Emptying the editor leads through textChanged to the empty state; the manager is told separately
// because edits are not passed on to it. clear() also drops the undo history, so undo cannot bring
// the text back.
void CapturedTextWindow::clearText() {
    m_editor->clear();
    m_captureManager.setCapturedText(QString());
}

void CapturedTextWindow::search() {
    // Without a selection the whole text of the editor is searched for.
    const QString selection = m_editor->textCursor().selectedText();
    const QUrl url = webSearchUrl(QStringLiteral(INKLIFT_WEB_SEARCH_ENDPOINT),
                                  searchQuery(selection.isEmpty() ? editableText() : selection));
    if (url.isValid())
        m_urlOpener.open(url);
}

}  // namespace inklift
