/*
 * Words the notifications about captures and hands them to DesktopNotifications. The capture
 * messages ask the setting at each call, so a change counts from the next one; the shortcut
 * warning does not ask. Text that was read passes through firstLine before it is shown.
 */
#include "notification/NotificationManager.h"

#include "core/Text.h"
#include "settings/SettingsManager.h"

#include <QRegularExpression>

namespace inklift {
namespace {
constexpr qsizetype kFirstLineLength = 100;
}

NotificationManager::NotificationManager(SettingsManager &settings, DesktopNotifications &notifications,
                                         QObject *parent)
    : QObject(parent), m_settings(settings), m_notifications(notifications) {}

QString NotificationManager::firstLine(const QString &text) {
    // Static, so the pattern is built once. "\r\n" splits into an extra empty line, which the loop
    // skips.
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}\\f\\v]"));
    for (const QString &line : text.split(lineBreak)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        // 100 characters stay whole; 101 become 99 and an ellipsis, again 100. Counting graphemes
        // keeps an emoji from being cut in half.
        if (graphemeCount(trimmed) <= kFirstLineLength)
            return trimmed;
        return leadingGraphemes(trimmed, kFirstLineLength - 1) + QChar(0x2026);
    }
    // Blank text gives an empty body, and the notification still appears with its title.
    return QString();
}

void NotificationManager::notifyTextRead(const QString &text, bool copiedToClipboard) {
    if (!m_settings.showCaptureNotification())
        return;
    m_notifications.show(copiedToClipboard ? tr("Text copied to the clipboard") : tr("Text captured"),
                         firstLine(text));
}

void NotificationManager::notifyClipboardKept(const QString &text) {
    if (m_settings.showCaptureNotification())
        m_notifications.show(tr("Text not copied: the clipboard changed meanwhile"), firstLine(text));
}

void NotificationManager::notifyNothingRead(const QString &reason) {
    if (m_settings.showCaptureNotification())
        m_notifications.show(tr("No text read"), reason);
}

void NotificationManager::notifyShortcutUnavailable(ShortcutProblem problem, const QString &shortcut) {
    const QString why = problem == ShortcutProblem::Taken
                            ? tr("%1 is already taken by another program. Choose another one in Inklift's Settings.")
                            : tr("%1 is not a key this keyboard can use as a shortcut. Choose another one in "
                                 "Inklift's Settings.");
    // The shortcut is filled in after translation, so each translation must keep %1.
    m_notifications.show(tr("The capture shortcut does not work"), why.arg(shortcut));
}

}  // namespace inklift
