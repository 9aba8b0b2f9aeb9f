#pragma once

#include "platform/DesktopNotifications.h"

#include <QObject>
#include <QString>

namespace inklift {

class SettingsManager;

// The desktop notification after a capture or an extraction, while "Show a notification after
// capture" is on: the first line of what was read, or why nothing was. No more of the text than
// that first line ever reaches the desktop, and none of it is logged.
class NotificationManager : public QObject {
    Q_OBJECT
public:
    NotificationManager(SettingsManager &settings, DesktopNotifications &notifications, QObject *parent = nullptr);

    // Whether the desktop can show notifications at all; asked when the settings window opens.
    bool isServiceAvailable() const { return m_notifications.isAvailable(); }

    void notifyTextRead(const QString &text, bool copiedToClipboard);
    // The text was read but not copied: the clipboard changed meanwhile, and keeps its content.
    void notifyClipboardKept(const QString &text);
    void notifyNothingRead(const QString &reason);
    // Why a registered shortcut does nothing, in the words of the interface's language; the
    // desktop's own account of it is in the log.
    enum class ShortcutProblem { Taken, Unusable };
    // Sent whatever the capture notification setting says: the capture shortcut does nothing,
    // and the user would otherwise not know why.
    void notifyShortcutUnavailable(ShortcutProblem problem, const QString &shortcut);

    // The first line that holds more than white space, trimmed and cut to 100 characters.
    static QString firstLine(const QString &text);

private:
    SettingsManager &m_settings;
    DesktopNotifications &m_notifications;
};

}  // namespace inklift
