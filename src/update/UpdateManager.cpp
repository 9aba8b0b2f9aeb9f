#include "update/UpdateManager.h"

#include "core/Log.h"
#include "platform/KeyValueStore.h"
#include "platform/UrlOpener.h"
#include "platform/HttpsFetcher.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsManager.h"
#include "update/ReleaseFeed.h"

#include <QCoreApplication>
#include <QThread>

#include <charconv>

namespace inklift {
namespace {

// Decimal digits with an optional leading "+" or "-", in the signed 64-bit range; nothing else.
std::optional<std::int64_t> parseSignedDecimal(QStringView text) {
    const bool hasPlus = text.startsWith(u'+');
    if (hasPlus)
        text = text.sliced(1);
    if (text.isEmpty() || (hasPlus && text.startsWith(u'-')))
        return std::nullopt;
    const QByteArray latin = text.toLatin1();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    if (error != std::errc() || end != latin.constData() + latin.size())
        return std::nullopt;
    return value;
}

QList<std::int64_t> versionNumbers(const QString &version) {
    QList<std::int64_t> numbers;
    for (const QStringView piece : QStringView(version).split(u'.', Qt::SkipEmptyParts)) {
        if (const auto number = parseSignedDecimal(piece))
            numbers.append(*number);
    }
    return numbers;
}

// Whole days from `from` to `to` on the local calendar, truncated toward zero: a day has passed
// once the wall-clock time of `from` comes round again, whether that day had 23, 24 or 25 hours.
std::optional<qint64> wholeLocalDaysBetween(const QDateTime &from, const QDateTime &to) {
    const QDateTime start = from.toLocalTime();
    const QDateTime end = to.toLocalTime();
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    qint64 days = start.date().daysTo(end.date());
    const QDateTime landed = start.addDays(days);
    if (days > 0 && landed > end)
        --days;
    else if (days < 0 && landed < end)
        ++days;
    return days;
}

}  // namespace

UpdateManager::UpdateManager(KeyValueStore &store, UrlOpener &urlOpener, HttpsFetcher &fetcher, UpdateCheckConfig config,
                             QObject *parent)
    : QObject(parent), m_store(store), m_urlOpener(urlOpener), m_config(std::move(config)), m_fetcher(fetcher) {
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    loadLastCheckDate();
}

UpdateManager::~UpdateManager() = default;

void UpdateManager::checkForUpdates(bool force) {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, force] { checkForUpdates(force); }, Qt::QueuedConnection);
        return;
    }
    if (!force && wasCheckedRecently())
        return;
    m_isChecking = true;
    emit isCheckingChanged();
    HttpsRequest request{m_config.releasesURL, m_config.timeout, kMaxFeedBytes, kMaxHeaderBytes, {}};
    for (const QSslCertificate &certificate : m_config.extraCaCertificates)
        request.extraCaCertificates.append(certificate.toPem());
    // With the manager released, a request still under way is abandoned and its answer dropped.
    m_fetcher.get(request, this, [this](const HttpsAnswer &answer) { handleFeedResponse(answer); });
}

// A check date in the future comes from a clock that was wrong once; it counts as no check, or
// automatic checks would stop until that date.
bool UpdateManager::wasCheckedRecently() const {
    if (!m_lastCheckDate.isValid() || m_lastCheckDate > QDateTime::currentDateTime())
        return false;
    const std::optional<qint64> days = wholeLocalDaysBetween(m_lastCheckDate, QDateTime::currentDateTime());
    return !days || *days < 1;
}

// Only a date-time with its offset from UTC (as recordCheckDate writes it) counts; anything else
// stored under the key reads as no check at all.
void UpdateManager::loadLastCheckDate() {
    const std::optional<QString> stored = m_store.read(settings::kLastUpdateCheck);
    if (!stored)
        return;
    const QDateTime date = QDateTime::fromString(*stored, Qt::ISODateWithMs);
    if (date.isValid() && date.timeSpec() != Qt::LocalTime)
        m_lastCheckDate = date.toLocalTime();
}

void UpdateManager::recordCheckDate() {
    const QDateTime now = QDateTime::currentDateTime();
    m_lastCheckDate = now;
    m_store.write(settings::kLastUpdateCheck, now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs));
    emit lastCheckDateChanged();
}

// Every answer, failed or not, first ends the check and records its time; only then is a result
// looked for and published.
void UpdateManager::handleFeedResponse(const HttpsAnswer &answer) {
    m_isChecking = false;
    emit isCheckingChanged();
    recordCheckDate();
    m_lastCheckOutcome = readFeedAnswer(answer);
    emit lastCheckOutcomeChanged();
}

QString UpdateManager::readFeedAnswer(const HttpsAnswer &answer) {
    if (answer.failure) {
        logLine("Update check failed: ", escapedForLogLine(*answer.failure));
        return tr("Could not check for updates: %1").arg(escapedForLogLine(*answer.failure));
    }
    if (answer.body.isValidUtf8())
        logLine("Received update data: ", PrivateText{escapedForLogLine(QString::fromUtf8(answer.body))});
    else
        logLine("Received update data: ", "Unable to decode");

    const auto decoded = decodeReleasesFile(answer.body);
    if (const auto *error = std::get_if<FeedDecodingError>(&decoded)) {
        logLine("Failed to parse releases: ", escapedForLogLine(error->description));
        return tr("Could not check for updates: the list of releases could not be read.");
    }
    const QList<ReleaseInfo> &releases = std::get<ReleasesFile>(decoded).releases;
    if (releases.isEmpty()) {
        logLine("No valid releases found");
        return tr("Could not check for updates: the list of releases holds no valid release.");
    }
    return publishNewerRelease(releases);
}

// The newest release wins; between equal versions the larger build, and between equal versions
// and builds the later one in the feed. It is published only when newer than the running build.
QString UpdateManager::publishNewerRelease(const QList<ReleaseInfo> &releases) {
    const ReleaseInfo *best = &releases.first();
    for (const ReleaseInfo &release : releases) {
        const int comparison = compareVersions(best->version, release.version);
        if (comparison < 0 || (comparison == 0 && release.buildNumber >= best->buildNumber))
            best = &release;
    }
    const std::int64_t runningBuild = parseSignedDecimal(m_config.runningBuild.build).value_or(1);
    const int comparison = compareVersions(best->version, m_config.runningBuild.shortVersion);
    if (comparison < 0 || (comparison == 0 && best->buildNumber <= runningBuild))
        return tr("Inklift %1 is the newest version").arg(m_config.runningBuild.shortVersion);

    if (m_latestRelease != *best) {
        m_latestRelease = *best;
        emit latestReleaseChanged();
    }
    if (!m_updateAvailable) {
        m_updateAvailable = true;
        emit updateAvailableChanged();
    }
    return tr("Inklift %1 is available").arg(best->version);
}

void UpdateManager::openDownloadPage() {
    if (!m_latestRelease)
        return;
    // A feed must never make the desktop open a local file or a program: web pages only.
    const QUrl url(m_latestRelease->downloadURL, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return;
    m_urlOpener.open(url);
}

int UpdateManager::compareVersions(const QString &a, const QString &b) {
    const QList<std::int64_t> left = versionNumbers(a);
    const QList<std::int64_t> right = versionNumbers(b);
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const std::int64_t x = i < left.size() ? left[i] : 0;
        const std::int64_t y = i < right.size() ? right[i] : 0;
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

}  // namespace inklift
