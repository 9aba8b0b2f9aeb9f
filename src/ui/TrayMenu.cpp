/*
 * Builds the tray menu afresh from the current state of the managers, and routes a choice back to
 * them or out as a signal. Change signals mark a rebuild as pending and queue it; the rebuild
 * deletes the old items, creates new ones in display order and keeps pointers to those that key
 * handling and highlighting need later. Whether the menu is exported decides the form of a recent
 * capture and how key equivalents are passed on. In the popped-up form the recent captures are
 * widgets that draw their own highlight, so it is brought in line with the active action after
 * mouse, hover and key events.
 */
#include "ui/TrayMenu.h"

#include "capture/ScreenCaptureManager.h"
#include "hotkey/GlobalShortcutManager.h"
#include "hotkey/KeyTranslation.h"
#include "platform/ProgramLauncher.h"
#include "settings/SettingsManager.h"
#include "ui/Glyphs.h"
#include "ui/HistoryText.h"
#include "ui/ImageExtraction.h"
#include "ui/PrivacySettings.h"
#include "ui/ShortcutRecorder.h"
#include "ui/UiStyle.h"
#include "update/UpdateManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace inklift {
namespace {

// Menu titles treat "&" as a mnemonic marker and a tab as the start of the key equivalent column.
QString menuTitleFor(const QString &text) {
    QString title = text;
    // "Q&A" becomes "Q&&A", which the menu draws as "Q&A" again. A tab left in the text would push
    // what follows it into the key equivalent column.
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    title.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return title;
}

// A title with its key equivalent, which the menu draws right-aligned in the secondary column.
QString withKeyEquivalent(const QString &title, const KeyboardShortcut &shortcut) {
    // The menu splits the text at the tab, so the title must not hold one of its own.
    return title + QLatin1Char('\t') + shortcutDisplayText(shortcut);
}

// The shortcut an exported item carries for the host to show beside it. It acts nowhere here: the
// menu widget it belongs to is never shown.
void exportKeyEquivalent(QAction *item, const KeyboardShortcut &shortcut) {
    // A shortcut without a Qt key combination leaves the item as it is, with nothing for the host
    // to show.
    if (const std::optional<QKeyCombination> combination = convertShortcut(shortcut)) {
        item->setShortcutContext(Qt::WidgetShortcut);
        item->setShortcut(QKeySequence(*combination));
    }
}

// The preview as the row shows it: at most its first two lines, tabs as spaces.
QString twoLinePreview(const QString &preview) {
    QString text = preview;
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // "a\nb\nc" gives "a\nb"; a text of one line or none comes back whole, because mid() stops at
    // the end of the list.
    return text.split(QLatin1Char('\n')).mid(0, 2).join(QLatin1Char('\n'));
}

// Read from the application at the time of the call, so a rebuild after a theme change picks up
// the new colour.
QColor menuGlyphColor() { return QApplication::palette().color(QPalette::WindowText); }

}  // namespace

// A recent capture in the popped-up menu. Left clicks pass through to the menu, which chooses
// the row's action; the right button opens the row's "Copy"/"Delete" menu.
class RecentCaptureRow : public QWidget {
public:
    // The menu is held by reference and must outlive the row. The row gets no parent here: the
    // QWidgetAction it is handed to takes ownership of it.
    RecentCaptureRow(QMenu &menu, const QString &preview, const QString &time, std::function<void()> copy,
                     std::function<void()> remove)
        : m_menu(menu), m_copy(std::move(copy)), m_remove(std::move(remove)) {
        setObjectName(QStringLiteral("recentCaptureRow"));
        auto *column = new QVBoxLayout(this);
        // The left margin follows the style's icon size: 16 pixel icons give 30.
        const int indent = style()->pixelMetric(QStyle::PM_SmallIconSize) + 14;
        column->setContentsMargins(indent, 3, 24, 3);
        column->setSpacing(1);
        // QWidget has a style() member, but a name before "::" is never looked up as a function,
        // so this is the namespace.
        m_preview = style::label(twoLinePreview(preview), style::TextStyle::Body);
        m_preview->setObjectName(QStringLiteral("recentCapturePreview"));
        m_time = style::label(time, style::TextStyle::Caption);
        m_time->setObjectName(QStringLiteral("recentCaptureTime"));
        column->addWidget(m_preview);
        column->addWidget(m_time);
        // Gives both labels their colours from the menu's palette, so it has to come after they
        // are created.
        showHighlight(false);
    }

    // Must be called before the row joins the menu's list of rows: with a null action the row
    // would count as highlighted whenever no action is active.
    void setAction(QAction *action) { m_action = action; }
    QAction *action() const { return m_action; }

    void showHighlight(bool highlighted) {
        m_highlighted = highlighted;
        // Text and background are switched as a pair, so the secondary colour below is mixed from
        // two colours that are really seen together.
        const QPalette menuPalette = m_menu.palette();
        const QColor text = menuPalette.color(highlighted ? QPalette::HighlightedText : QPalette::WindowText);
        const QColor background = menuPalette.color(highlighted ? QPalette::Highlight : QPalette::Window);
        QPalette previewPalette = m_preview->palette();
        previewPalette.setColor(QPalette::WindowText, text);
        m_preview->setPalette(previewPalette);
        // The secondary colour: halfway between the text and what it is drawn on.
        QPalette timePalette = m_time->palette();
        // The mean of a channel is cut to a whole number: text 255 on background 48 gives 151.
        timePalette.setColor(QPalette::WindowText,
                             QColor((text.red() + background.red()) / 2, (text.green() + background.green()) / 2,
                                    (text.blue() + background.blue()) / 2));
        m_time->setPalette(timePalette);
        update();
    }

    // "Copy" and "Delete" at `position`; what is chosen closes the whole menu first.
    void showCommands(const QPoint &position) {
        QMenu commands;
        // The row has no Q_OBJECT, so a bare tr() would look the words up in QWidget's translation
        // context instead of the menu's.
        QAction *copy = commands.addAction(TrayMenu::tr("Copy"));
        QAction *remove = commands.addAction(TrayMenu::tr("Delete"));
        // Blocks in its own event loop until the small menu closes. Null means it was dismissed
        // without a choice; the tray menu is then left open.
        QAction *chosen = commands.exec(position);
        if (!chosen)
            return;
        m_menu.hide();
        if (chosen == copy)
            m_copy();
        else if (chosen == remove)
            m_remove();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        // A plain row paints nothing and lets the menu's background show through. The labels are
        // children and are painted after this, so the fill lies behind their text.
        if (!m_highlighted)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), m_menu.palette().color(QPalette::Highlight));
    }
    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() != Qt::RightButton) {
            // An ignored mouse event goes on to the parent widget, here the menu that contains the
            // row.
            event->ignore();
            return;
        }
        event->accept();
        showCommands(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        // Mirrors the press: a right-button release that went on to the menu would end a click
        // whose beginning the menu never saw.
        if (event->button() == Qt::RightButton)
            event->accept();
        else
            event->ignore();
    }

private:
    QMenu &m_menu;
    std::function<void()> m_copy;
    std::function<void()> m_remove;
    QAction *m_action = nullptr;
    QLabel *m_preview;
    QLabel *m_time;
    bool m_highlighted = false;
};

// The collaborators are kept as references and must outlive the menu. The closing rebuild() is
// needed because key handling uses the capture and quit items without a null check.
TrayMenu::TrayMenu(ScreenCaptureManager &captureManager, SettingsManager &settings, GlobalShortcutManager &shortcuts,
                   UpdateManager &updates, ProgramLauncher &launcher, ImageFileChooser &imageFileChooser,
                   QWidget *parent)
    : QMenu(parent),
      m_captureManager(captureManager),
      m_settings(settings),
      m_shortcuts(shortcuts),
      m_updates(updates),
      m_launcher(launcher),
      m_imageFileChooser(imageFileChooser) {
    setTitle(QStringLiteral("Inklift"));
    connect(&captureManager, &ScreenCaptureManager::isCapturingChanged, this, &TrayMenu::scheduleRebuild);
    // A capture started by the hot key while the menu is open must not leave the menu over the overlay.
    connect(&captureManager, &ScreenCaptureManager::isCapturingChanged, this, [this] {
        if (m_captureManager.isCapturing())
            hide();
    });
    connect(&captureManager, &ScreenCaptureManager::canCaptureSameAreaChanged, this, &TrayMenu::scheduleRebuild);
    connect(&captureManager, &ScreenCaptureManager::capturedTextChanged, this, &TrayMenu::scheduleRebuild);
    connect(&captureManager, &ScreenCaptureManager::captureHistoryChanged, this, &TrayMenu::scheduleRebuild);
    connect(&settings, &SettingsManager::captureShortcutChanged, this, &TrayMenu::scheduleRebuild);
    connect(&shortcuts, &GlobalShortcutManager::stateChanged, this, &TrayMenu::scheduleRebuild);
    connect(&updates, &UpdateManager::updateAvailableChanged, this, &TrayMenu::scheduleRebuild);
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (m_rebuildPending)
            rebuild();
    });
    // Covers moves of the active item that come from the keyboard as well as from the mouse.
    connect(this, &QMenu::hovered, this, &TrayMenu::showHighlight);
    rebuild();
}

// Rebuilds at once, so the items have the right form when this returns. It must therefore not be
// called from an action of this menu, which the rebuild would delete.
void TrayMenu::setExportedToHost(bool exported) {
    m_exportedToHost = exported;
    rebuild();
}

// Deferred, because the change may come from an action of this menu that rebuilding would delete.
void TrayMenu::scheduleRebuild() {
    // Several changes in one turn of the event loop share one rebuild, for example when a capture
    // changes both the text and the history.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The menu may have been shown in the meantime and rebuilt then; the flag is already
            // false in that case and the work is not done twice.
            if (m_rebuildPending)
                rebuild();
        },
        Qt::QueuedConnection);
}

// The menu owns the item, so clear() deletes it and the connection goes with it. Whatever the
// action captures has to stay valid until then.
QAction *TrayMenu::addItem(const QIcon &icon, const QString &title, std::function<void()> action) {
    QAction *item = addAction(icon, title);
    connect(item, &QAction::triggered, this, std::move(action));
    return item;
}

void TrayMenu::rebuild() {
    m_rebuildPending = false;
    // The rows belong to their widget actions, which clear() deletes, so the list is emptied first
    // and never holds dead pointers.
    m_rows.clear();
    clear();
    // clear() takes the submenus out of the menu but does not delete them: they are children of
    // this menu and would pile up with each rebuild.
    qDeleteAll(m_rowMenus);
    m_rowMenus.clear();

    const QColor glyphColor = menuGlyphColor();
    // Read once for the whole rebuild, so the recent captures and "Clear History" appear and
    // vanish together.
    const bool hasHistory = !m_captureManager.captureHistory().isEmpty();
    // A shortcut travels in one of two ways: behind a tab in the title when the menu is drawn
    // here, or as the action's own shortcut when a host draws it.
    const bool showsKeyEquivalents = !m_exportedToHost;

    const bool shortcutShown = showsKeyEquivalents && m_shortcuts.isShortcutActive();
    const QString captureText = tr("Capture Text");
    m_captureItem = addItem(glyphIcon(Glyph::Viewfinder, glyphColor),
                            shortcutShown ? withKeyEquivalent(captureText, m_settings.captureShortcut()) : captureText,
                            [this] { m_captureManager.startCapture(); });
    // Key handling checks this state too, so the shortcut starts no second capture while one is
    // running.
    m_captureItem->setEnabled(!m_captureManager.isCapturing());
    if (m_exportedToHost && m_shortcuts.isShortcutActive())
        exportKeyEquivalent(m_captureItem, m_settings.captureShortcut());
    QAction *sameArea = addItem(glyphIcon(Glyph::SameArea, glyphColor), tr("Capture Same Area"),
                                [this] { m_captureManager.captureSameArea(); });
    sameArea->setEnabled(m_captureManager.canCaptureSameArea() && !m_captureManager.isCapturing());
    addSeparator();

    if (hasHistory) {
        addRecentCaptures();
        addSeparator();
    }

    QAction *showText = addItem(glyphIcon(Glyph::TextBubble, glyphColor), tr("Show Captured Text"),
                                [this] { emit showTextRequested(); });
    showText->setEnabled(!m_captureManager.capturedText().isEmpty());
    addItem(glyphIcon(Glyph::Photo, glyphColor), tr("Extract from Image..."),
            [this] { extractTextFromImageFile(m_captureManager, m_imageFileChooser); });
    addItem(glyphIcon(Glyph::Clipboard, glyphColor), tr("Extract from Clipboard"),
            [this] { emit extractFromClipboardRequested(); });
    addSeparator();

    if (hasHistory) {
        addItem(glyphIcon(Glyph::Trash, style::destructiveRed()), tr("Clear History"),
                [this] { m_captureManager.clearHistory(); });
        addSeparator();
    }

    const QIcon gear = glyphIcon(Glyph::Gear, glyphColor);
    addItem(m_updates.updateAvailable() ? withUpdateBadge(gear) : gear, tr("Settings"),
            [this] { emit settingsRequested(); });
    addPrivacyItems();
    const QString quitText = tr("Quit Inklift");
    m_quitItem = addItem(QIcon(), showsKeyEquivalents ? withKeyEquivalent(quitText, kQuitShortcut) : quitText,
                         [] { QCoreApplication::quit(); });
    if (m_exportedToHost)
        exportKeyEquivalent(m_quitItem, kQuitShortcut);
}

// Only where the desktop has a settings page for the pane and its program is installed.
void TrayMenu::addPrivacyItems() {
    // An unset variable gives an empty string, and the lookup below then decides whether there is
    // a command for it.
    const QString desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    const struct {
        PrivacyPane pane;
        Glyph glyph;
        // QT_TR_NOOP just marks the literal for the translation tools; the lookup happens when
        // tr() gets the title in the loop.
        const char *title;
    } items[] = {
        {PrivacyPane::ScreenRecording, Glyph::LockShield, QT_TR_NOOP("Screen Recording Permissions")},
        {PrivacyPane::Accessibility, Glyph::Key, QT_TR_NOOP("Accessibility Permissions")},
    };
    for (const auto &item : items) {
        const std::optional<SettingsCommand> command = privacySettingsCommand(item.pane, desktops);
        if (!command || !m_launcher.isInstalled(command->program))
            continue;
        // The command is copied into the closure because the local one ends with this pass of the
        // loop, long before the item can be chosen.
        addItem(glyphIcon(item.glyph, menuGlyphColor()), tr(item.title),
                [this, command = *command] { m_launcher.startDetached(command.program, command.arguments); });
    }
}

void TrayMenu::changeEvent(QEvent *event) {
    // Icons and row labels get their colours when they are built, so a new palette needs new
    // items. The rebuild is queued, not run inside the event.
    if (event->type() == QEvent::PaletteChange)
        scheduleRebuild();
    QMenu::changeEvent(event);
}

void TrayMenu::addRecentCaptures() {
    addAction(tr("Recent Captures"))->setEnabled(false);
    const CaptureHistory history = m_captureManager.captureHistory();
    // With a limit of 5, seven entries give five rows and "View All (7)"; exactly five give five
    // rows and no such item.
    const qsizetype shown = std::min<qsizetype>(history.size(), kRecentCapturesShown);
    for (qsizetype i = 0; i < shown; ++i) {
        const CapturedTextItem &item = history.at(i);
        addRecentCapture(historyPreview(item.text, kPreviewLength), historyTimestamp(item.timestamp),
                         [this, text = item.text] { m_captureManager.copyToClipboard(text); },
                         [this, id = item.id] { m_captureManager.removeHistoryItem(id); });
    }
    if (history.size() > kRecentCapturesShown) {
        addItem(QIcon(), tr("View All (%1)").arg(history.size()),
                [this] { emit showHistoryRequested(); });
    }
}

void TrayMenu::addRecentCapture(const QString &preview, const QString &time, const std::function<void()> &copy,
                                const std::function<void()> &remove) {
    if (m_exportedToHost) {
        addItem(QIcon(), menuTitleFor(preview), copy);
        auto *rowMenu = new QMenu(menuTitleFor(time), this);
        connect(rowMenu->addAction(tr("Copy")), &QAction::triggered, this, copy);
        connect(rowMenu->addAction(tr("Delete")), &QAction::triggered, this, remove);
        addMenu(rowMenu);
        // Remembered so that the next rebuild can delete it.
        m_rowMenus.append(rowMenu);
        return;
    }
    auto *row = new RecentCaptureRow(*this, preview, time, copy, remove);
    auto *action = new QWidgetAction(this);
    action->setText(menuTitleFor(preview));
    action->setDefaultWidget(row);
    row->setAction(action);
    // Runs when the menu itself chooses the row, by a left click or the keyboard; the right-button
    // commands call the row's own copies of the functions.
    connect(action, &QAction::triggered, this, copy);
    addAction(action);
    m_rows.append(row);
}

void TrayMenu::showHighlight() {
    // With no active action the comparison is false for each row, which takes the highlight off
    // all of them.
    for (RecentCaptureRow *row : std::as_const(m_rows))
        row->showHighlight(activeAction() == row->action());
}

void TrayMenu::chooseFromKeyboard(QAction *action) {
    hide();
    action->trigger();
}

void TrayMenu::keyPressEvent(QKeyEvent *event) {
    if (!m_exportedToHost) {
        // A press without a modifier records nothing, so a plain "q" goes on to QMenu, while
        // Ctrl+Q equals the quit shortcut.
        const std::optional<KeyboardShortcut> pressed = recordedShortcut(RecorderKeyPress::from(*event));
        // Tested before the quit shortcut: if the user has made Ctrl+Q the capture shortcut and it
        // is registered, it captures and does not quit. While a capture is running the press is
        // swallowed and the menu stays open.
        if (pressed && *pressed == m_settings.captureShortcut() && m_shortcuts.isShortcutActive()) {
            if (m_captureItem->isEnabled())
                chooseFromKeyboard(m_captureItem);
            return;
        }
        if (pressed && *pressed == kQuitShortcut) {
            chooseFromKeyboard(m_quitItem);
            return;
        }
        // F10 counts with Shift and no other modifier; the Menu key counts with any.
        const bool commandsKey = event->key() == Qt::Key_Menu ||
                                 (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
        for (RecentCaptureRow *row : std::as_const(m_rows)) {
            if (commandsKey && activeAction() == row->action()) {
                // The commands open at the middle of the row's lower edge: a row of 200 by 40
                // gives the point (100, 40), mapped to the screen.
                row->showCommands(row->mapToGlobal(QPoint(row->width() / 2, row->height())));
                return;
            }
        }
    }
    QMenu::keyPressEvent(event);
    // The base class moves the active action on arrow keys, so the rows are brought up to date
    // after it.
    showHighlight();
}

void TrayMenu::mouseMoveEvent(QMouseEvent *event) {
    // The base class goes first because it sets the active action that the rows are compared with.
    QMenu::mouseMoveEvent(event);
    showHighlight();
}

void TrayMenu::leaveEvent(QEvent *event) {
    // Leaving can change the active action as well, so the same order applies.
    QMenu::leaveEvent(event);
    showHighlight();
}

}  // namespace inklift
