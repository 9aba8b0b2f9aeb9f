#pragma once

#include "core/ReleaseInfo.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <optional>

namespace inklift {

class KeyValueStore;
class UrlOpener;

// Finds out whether a newer release than the running one has been published.
class UpdateManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY updateAvailableChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)
    Q_PROPERTY(QDateTime lastCheckDate READ lastCheckDate NOTIFY lastCheckDateChanged)

public:
    UpdateManager(KeyValueStore &store, UrlOpener &urlOpener, QObject *parent = nullptr);
    ~UpdateManager() override;
    static UpdateManager &shared();

    bool updateAvailable() const { return m_updateAvailable; }
    const std::optional<ReleaseInfo> &latestRelease() const { return m_latestRelease; }
    bool isChecking() const { return m_isChecking; }
    QDateTime lastCheckDate() const { return m_lastCheckDate; }

    // Starts a check and returns at once; `force` ignores the time of the last check. Any thread.
    void checkForUpdates(bool force);
    void checkForUpdatesIfNeeded() { checkForUpdates(false); }
    void openDownloadPage();

signals:
    void updateAvailableChanged();
    void latestReleaseChanged();
    void isCheckingChanged();
    void lastCheckDateChanged();

private:
    KeyValueStore &m_store;
    UrlOpener &m_urlOpener;
    bool m_updateAvailable = false;
    std::optional<ReleaseInfo> m_latestRelease;
    bool m_isChecking = false;
    QDateTime m_lastCheckDate;
};

}  // namespace inklift
