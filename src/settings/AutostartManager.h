#pragma once

#include "platform/AutostartEntry.h"

#include <QObject>

namespace inklift {

// "Start Inklift at login": published from the desktop's autostart entry, which is the one place
// the choice lives (a user who removes the entry elsewhere sees the setting off).
class AutostartManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool startAtLogin READ startAtLogin WRITE setStartAtLogin NOTIFY startAtLoginChanged)

public:
    explicit AutostartManager(AutostartEntry &entry, QObject *parent = nullptr);

    // Whether the entry exists, read at each call.
    bool startAtLogin() const { return m_entry.exists(); }
    // Writes or removes the entry. When that fails the reason is logged and the setting keeps
    // its state; observers are told either way, so a control shows what is on disk.
    void setStartAtLogin(bool value);

signals:
    void startAtLoginChanged();

private:
    AutostartEntry &m_entry;
};

}  // namespace inklift
