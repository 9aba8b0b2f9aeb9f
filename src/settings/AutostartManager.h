#pragma once

#include "platform/AutostartEntry.h"

#include <QObject>

namespace inklift {

// "Start Inklift at login": published from the desktop's autostart entry, which is the one place
// the choice lives (a user who removes the entry elsewhere sees the setting off).
class AutostartManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool startAtLogin READ startAtLogin WRITE setStartAtLogin NOTIFY startAtLoginChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY startAtLoginChanged)

public:
    explicit AutostartManager(AutostartEntry &entry, QObject *parent = nullptr);

    // Whether the desktop will start the program from the entry, read at each call.
    bool startAtLogin() const { return m_entry.isEnabled(); }
    // Writes or removes the entry. When that fails the reason is logged and published as
    // `failure`, and the setting keeps its state; observers are told either way, so a control
    // shows what is on disk.
    void setStartAtLogin(bool value);
    // What went wrong with the last change ("Could not write the autostart entry: ..."), or empty.
    QString failure() const { return m_failure; }

signals:
    void startAtLoginChanged();

private:
    AutostartEntry &m_entry;
    QString m_failure;
};

}  // namespace inklift
