#include "update/UpdateManager.h"

#include "core/Log.h"
#include "platform/KeyValueStore.h"
#include "platform/UrlOpener.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsManager.h"
#include "update/ReleaseFeed.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>

#include <charconv>
#include <functional>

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

// Control characters other than tab, line feed and the carriage return of a CRLF pair are
// written as \xHH, so that a hostile body cannot send escape sequences to the terminal.
QString escapeControlCharacters(const QString &text) {
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool isControl = c < 0x20 || (c >= 0x7f && c <= 0x9f);
        const bool isKept = c == u'\t' || c == u'\n' || (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n');
        if (isControl && !isKept)
            escaped.append(QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0')));
        else
            escaped.append(QChar(c));
    }
    return escaped;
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

// Errors Qt derives from an HTTP status (404, 500, ...). Such an answer is still the server's
// answer: its body is handled like any other.
bool isHttpStatusError(const QNetworkReply &reply) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply.error();
    return status >= 400 &&
           ((error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
            error == QNetworkReply::ProtocolInvalidOperationError ||
            (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError));
}

}  // namespace

struct UpdateManager::FeedAnswer {
    // Set when the request failed: the description that follows "Update check failed: ".
    std::optional<QString> failure;
    QByteArray body;
};

// One GET of the feed: reads at most kMaxFeedBytes, gives up after the timeout, and reports
// exactly once through `done`. Deletes itself afterwards.
class UpdateManager::FeedDownload : public QObject {
public:
    FeedDownload(QNetworkAccessManager &network, const UpdateCheckConfig &config,
                 std::function<void(const FeedAnswer &)> done, QObject *parent)
        : QObject(parent), m_done(std::move(done)) {
        QNetworkRequest request(config.releasesURL);
        if (!config.extraCaCertificates.isEmpty()) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.addCaCertificates(config.extraCaCertificates);
            request.setSslConfiguration(tls);
        }
        m_reply = network.get(request);
        m_reply->setParent(this);
        connect(m_reply, &QNetworkReply::readyRead, this, &FeedDownload::takeBody);
        connect(m_reply, &QNetworkReply::finished, this, &FeedDownload::replyFinished);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this, timeout = config.timeout] {
            fail(QStringLiteral("The request timed out after %1 ms.").arg(timeout.count()));
        });
        m_deadline.start(config.timeout);
    }

private:
    void takeBody() {
        m_body += m_reply->read(kMaxFeedBytes + 1 - m_body.size());
        if (m_body.size() > kMaxFeedBytes)
            fail(QStringLiteral("The response is larger than %1 bytes.").arg(kMaxFeedBytes));
    }

    void replyFinished() {
        takeBody();
        if (!m_reply)
            return;
        if (m_reply->error() != QNetworkReply::NoError && !isHttpStatusError(*m_reply))
            report({m_reply->errorString(), {}});
        else
            report({std::nullopt, m_body});
    }

    void fail(const QString &description) {
        m_reply->disconnect(this);
        m_reply->abort();
        report({description, {}});
    }

    void report(const FeedAnswer &answer) {
        m_deadline.stop();
        m_reply = nullptr;
        deleteLater();
        m_done(answer);
    }

    std::function<void(const FeedAnswer &)> m_done;
    QNetworkReply *m_reply = nullptr;
    QByteArray m_body;
    QTimer m_deadline;
};

UpdateManager::UpdateManager(KeyValueStore &store, UrlOpener &urlOpener, UpdateCheckConfig config, QObject *parent)
    : QObject(parent), m_store(store), m_urlOpener(urlOpener), m_config(std::move(config)),
      m_network(new QNetworkAccessManager(this)) {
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
    // A child of the network manager, which deletes outstanding replies before itself; with the
    // manager released, an answer still on its way is dropped.
    new FeedDownload(*m_network, m_config, [this](const FeedAnswer &answer) { handleFeedResponse(answer); },
                     m_network);
}

bool UpdateManager::wasCheckedRecently() const {
    if (!m_lastCheckDate.isValid())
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
void UpdateManager::handleFeedResponse(const FeedAnswer &answer) {
    m_isChecking = false;
    emit isCheckingChanged();
    recordCheckDate();

    if (answer.failure) {
        logLine("Update check failed: ", escapeControlCharacters(*answer.failure));
        return;
    }
    if (answer.body.isEmpty()) {
        logLine("No data received from update server");
        return;
    }
    if (answer.body.isValidUtf8())
        logLine("Received update data: ", PrivateText{escapeControlCharacters(QString::fromUtf8(answer.body))});
    else
        logLine("Received update data: ", "Unable to decode");

    const auto decoded = decodeReleasesFile(answer.body);
    if (const auto *error = std::get_if<FeedDecodingError>(&decoded)) {
        logLine("Failed to parse releases: ", error->description);
        return;
    }
    const QList<ReleaseInfo> &releases = std::get<ReleasesFile>(decoded).releases;
    if (releases.isEmpty()) {
        logLine("No valid releases found");
        return;
    }
    publishNewerRelease(releases);
}

// The newest release wins; between equal versions the larger build, and between equal versions
// and builds the later one in the feed. It is published only when newer than the running build.
void UpdateManager::publishNewerRelease(const QList<ReleaseInfo> &releases) {
    const ReleaseInfo *best = &releases.first();
    for (const ReleaseInfo &release : releases) {
        const int comparison = compareVersions(best->version, release.version);
        if (comparison < 0 || (comparison == 0 && release.buildNumber >= best->buildNumber))
            best = &release;
    }
    const std::int64_t runningBuild = parseSignedDecimal(m_config.runningBuild.build).value_or(1);
    const int comparison = compareVersions(best->version, m_config.runningBuild.shortVersion);
    if (comparison < 0 || (comparison == 0 && best->buildNumber <= runningBuild))
        return;

    if (m_latestRelease != *best) {
        m_latestRelease = *best;
        emit latestReleaseChanged();
    }
    if (!m_updateAvailable) {
        m_updateAvailable = true;
        emit updateAvailableChanged();
    }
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
