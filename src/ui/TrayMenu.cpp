/*
 * Fills the tray menu from the current state of the capture, settings and update managers. The
 * menu is not patched entry by entry: a change signal marks it as out of date, and one later
 * rebuild clears it and creates the entries again. That rebuild runs from the event queue or just
 * before the menu opens, whichever comes first, and m_rebuildPending keeps it from running twice.
 * Entries call the managers and helpers or emit signals that ask for a window.
 */
#include "ui/TrayMenu.h"

#include "capture/ScreenCaptureManager.h"
#include "settings/SettingsManager.h"
#include "ui/Glyphs.h"
#include "ui/HistoryText.h"
#include "ui/ImageExtraction.h"
#include "ui/PrivacySettings.h"
#include "ui/UiStyle.h"
#include "update/UpdateManager.h"

#include <QApplication>
#include <QKeySequence>

namespace inklift {
namespace {

// Menu titles treat "&" as a mnemonic marker and a tab as the start of the shortcut column.
QString menuTitleFor(const QString &text) {
    // The text R&D, a tab and "costs" becomes "R&&D costs", which the menu shows as "R&D costs".
    QString title = text;
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    title.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return title;
}

QKeySequence keySequenceFor(const KeyboardShortcut &shortcut) {
    const QKeySequence keyPart(shortcut.key.toUpper());
    // An empty or unreadable key gives a sequence that does not hold exactly one key, so there is
    // no keyPart[0] to rely on and the entry goes without a shortcut.
    if (keyPart.count() != 1)
        return {};
    return QKeySequence(QKeyCombination(qtModifiers(shortcut.modifiers), keyPart[0].key()));
}

QColor menuGlyphColor() { return QApplication::palette().color(QPalette::WindowText); }

}  // namespace

TrayMenu::TrayMenu(ScreenCaptureManager &captureManager, SettingsManager &settings, UpdateManager &updates,
                   ProgramLauncher &launcher, QWidget *parent)
    : QMenu(parent),
      m_captureManager(captureManager),
      m_settings(settings),
      m_updates(updates),
      m_launcher(launcher) {
    setTitle(QStringLiteral("Inklift"));
    connect(&captureManager, &ScreenCaptureManager::isCapturingChanged, this, &TrayMenu::scheduleRebuild);
    connect(&captureManager, &ScreenCaptureManager::capturedTextChanged, this, &TrayMenu::scheduleRebuild);
    connect(&captureManager, &ScreenCaptureManager::captureHistoryChanged, this, &TrayMenu::scheduleRebuild);
    connect(&settings, &SettingsManager::captureShortcutChanged, this, &TrayMenu::scheduleRebuild);
    connect(&updates, &UpdateManager::updateAvailableChanged, this, &TrayMenu::scheduleRebuild);
    // The menu may open before the queued rebuild has run; rebuilding here keeps it from showing
    // old entries, and the queued call then finds the flag cleared and does nothing.
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (m_rebuildPending)
            rebuild();
    });
    rebuild();
}

// Deferred, because the change may come from an action of this menu that rebuilding would delete.
void TrayMenu::scheduleRebuild() {
    // Several changes in a row share one queued rebuild.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_rebuildPending)
                rebuild();
        },
        Qt::QueuedConnection);
}

QAction *TrayMenu::addItem(const QIcon &icon, const QString &title, std::function<void()> action) {
    QAction *item = addAction(icon, title);
    connect(item, &QAction::triggered, this, std::move(action));
    return item;
}

void TrayMenu::rebuild() {
    m_rebuildPending = false;
    clear();
    // clear() deletes the actions the menu owns but not the submenus, which are children of this
    // menu and would pile up with each rebuild.
    qDeleteAll(m_rowMenus);
    m_rowMenus.clear();

    const QColor glyphColor = menuGlyphColor();
    const bool hasHistory = !m_captureManager.captureHistory().isEmpty();

    QAction *capture = addItem(glyphIcon(Glyph::Viewfinder, glyphColor), QStringLiteral("Capture Text"),
                               [this] { m_captureManager.startCapture(); });
    capture->setShortcut(keySequenceFor(m_settings.captureShortcut()));
    // Greyed out during a capture; isCapturingChanged brings the rebuild that enables it again.
    capture->setEnabled(!m_captureManager.isCapturing());
    addSeparator();

    if (hasHistory) {
        addRecentCaptures();
        addSeparator();
    }

    QAction *showText = addItem(glyphIcon(Glyph::TextBubble, glyphColor), QStringLiteral("Show Captured Text"),
                                [this] { emit showTextRequested(); });
    showText->setEnabled(!m_captureManager.capturedText().isEmpty());
    addItem(glyphIcon(Glyph::Photo, glyphColor), QStringLiteral("Extract from Image..."),
            [this] { extractTextFromImageFile(m_captureManager); });
    addItem(glyphIcon(Glyph::Clipboard, glyphColor), QStringLiteral("Extract from Clipboard"),
            [this] { extractTextFromClipboard(m_captureManager, m_captureManager.clipboard()); });
    addSeparator();

    if (hasHistory) {
        addItem(glyphIcon(Glyph::Trash, style::destructiveRed()), QStringLiteral("Clear History"),
                [this] { m_captureManager.clearHistory(); });
        addSeparator();
    }

    const QIcon gear = glyphIcon(Glyph::Gear, glyphColor);
    addItem(m_updates.updateAvailable() ? withUpdateBadge(gear) : gear, QStringLiteral("Settings"),
            [this] { emit settingsRequested(); });
    addItem(glyphIcon(Glyph::LockShield, glyphColor), QStringLiteral("Screen Recording Permissions"),
            [this] { openPrivacySettings(PrivacyPane::ScreenRecording, m_launcher); });
    addItem(glyphIcon(Glyph::Key, glyphColor), QStringLiteral("Accessibility Permissions"),
            [this] { openPrivacySettings(PrivacyPane::Accessibility, m_launcher); });
    QAction *quit = addItem(QIcon(), QStringLiteral("Quit Inklift"), [] { QCoreApplication::quit(); });
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void TrayMenu::addRecentCaptures() {
    addAction(QStringLiteral("Recent Captures"))->setEnabled(false);
    const CaptureHistory history = m_captureManager.captureHistory();
    const qsizetype shown = std::min<qsizetype>(history.size(), kRecentCapturesShown);
    for (qsizetype i = 0; i < shown; ++i) {
        const CapturedTextItem &item = history.at(i);
        // The text is copied into the handler, so the entry still has it when the history has
        // changed since the menu was built.
        const auto copy = [this, text = item.text] { m_captureManager.copyToClipboard(text); };
        addItem(QIcon(), menuTitleFor(historyPreview(item.text, kPreviewLength)), copy);

        auto *rowMenu = new QMenu(menuTitleFor(historyTimestamp(item.timestamp)), this);
        connect(rowMenu->addAction(QStringLiteral("Copy")), &QAction::triggered, this, copy);
        // Deletes by id and not by position, since positions can shift when captures are added or
        // removed.
        connect(rowMenu->addAction(QStringLiteral("Delete")), &QAction::triggered, this,
                [this, id = item.id] { m_captureManager.removeHistoryItem(id); });
        addMenu(rowMenu);
        m_rowMenus.append(rowMenu);
    }
    // The number is the size of the whole history, entries listed above included: 12 captures give
    // "View All (12)" as long as fewer than 12 are listed.
    if (history.size() > kRecentCapturesShown) {
        addItem(QIcon(), QStringLiteral("View All (%1)").arg(history.size()),
                [this] { emit showTextRequested(); });
    }
}

}  // namespace inklift
