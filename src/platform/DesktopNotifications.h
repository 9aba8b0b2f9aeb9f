#pragma once

#include <QString>

namespace inklift {

// Short messages the desktop shows outside the program's windows.
class DesktopNotifications {
public:
    virtual ~DesktopNotifications() = default;
    // Whether the desktop has a notification service (running, or started on the first message).
    virtual bool isAvailable() const = 0;
    // Shows plain text (no markup is interpreted), in place of the message shown before, if it
    // is still up. Never blocks; a message that cannot be shown is dropped.
    virtual void show(const QString &summary, const QString &body) = 0;
};

}  // namespace inklift
