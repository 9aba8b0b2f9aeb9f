#pragma once

#include "core/BuildInfo.h"
#include "core/ReleaseInfo.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>

#include <chrono>
#include <optional>

namespace inklift {

class HttpsFetcher;
class KeyValueStore;
class UrlOpener;
struct HttpsAnswer;

// What a check fetches and compares with. The defaults are the product's; tests point it at a
// server of their own and trust that server's certificate authority in addition to the system's.
struct UpdateCheckConfig {
    QUrl releasesURL = QUrl(QStringLiteral(INKLIFT_RELEASES_URL));
    BuildInfo runningBuild = BuildInfo::current();
    // A request not answered within this time ends as a failed check.
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
    // Added to the trusted authorities; certificate verification itself always stays on.
    QList<QSslCertificate> extraCaCertificates;
};

// Finds out whether a newer release than the running one has been published.
class UpdateManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY updateAvailableChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)
    Q_PROPERTY(QDateTime lastCheckDate READ lastCheckDate NOTIFY lastCheckDateChanged)

public:
    // A feed body, or a block of response headers, longer than these ends the check as a failed
    // request, whatever the server sends.
    static constexpr qint64 kMaxFeedBytes = 1024 * 1024;
    static constexpr qint64 kMaxHeaderBytes = 64 * 1024;

    UpdateManager(KeyValueStore &store, UrlOpener &urlOpener, HttpsFetcher &fetcher, UpdateCheckConfig config = {},
                  QObject *parent = nullptr);
    ~UpdateManager() override;

    bool updateAvailable() const { return m_updateAvailable; }
    const std::optional<ReleaseInfo> &latestRelease() const { return m_latestRelease; }
    bool isChecking() const { return m_isChecking; }
    // Invalid while no check has ever completed.
    QDateTime lastCheckDate() const { return m_lastCheckDate; }

    // Starts a check and returns at once; `force` ignores the time of the last check. Any thread.
    void checkForUpdates(bool force);
    void checkForUpdatesIfNeeded() { checkForUpdates(false); }
    // True when the last completed check is less than one whole day ago on the local calendar
    // (a check date in the future counts as no check).
    bool wasCheckedRecently() const;
    // Opens the found release's download page, when its address is a well-formed http(s) URL.
    void openDownloadPage();

    // 1 when version a is newer, -1 when b is newer, 0 when equal. Dot-separated decimal
    // numbers; pieces that are not numbers are left out, missing ones count as 0.
    static int compareVersions(const QString &a, const QString &b);

signals:
    void updateAvailableChanged();
    void latestReleaseChanged();
    void isCheckingChanged();
    void lastCheckDateChanged();

private:
    void loadLastCheckDate();
    void recordCheckDate();
    void handleFeedResponse(const HttpsAnswer &answer);
    void publishNewerRelease(const QList<ReleaseInfo> &releases);

    KeyValueStore &m_store;
    UrlOpener &m_urlOpener;
    const UpdateCheckConfig m_config;
    HttpsFetcher &m_fetcher;
    bool m_updateAvailable = false;
    std::optional<ReleaseInfo> m_latestRelease;
    bool m_isChecking = false;
    QDateTime m_lastCheckDate;
};

}  // namespace inklift
