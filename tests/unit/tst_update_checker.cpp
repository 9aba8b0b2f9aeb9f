/*
 * Runs update checks over TLS against servers inside the test process and checks the log lines,
 * the published release and the stored time. A test sets the server's answer, builds an
 * UpdateManager whose config points at that server, and usually calls completeCheck. Waiting there
 * runs the event loop, which also serves the requests, so a check that blocked this thread would
 * get no answer. The certificates are made once; init gives each test a new server and clears the
 * store and the list of opened addresses.
 */
#include "core/Log.h"
#include "platform/curl/CurlHttpsFetcher.h"
#include "settings/SettingsKeys.h"
#include "support/TestSupport.h"
#include "update/UpdateManager.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace inklift;
using namespace std::chrono_literals;
using test::LogCapture;
using test::MemoryStore;
using test::RecordingUrlOpener;

namespace {

// The two must belong together, or the server cannot complete a handshake.
struct ServerIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

// Certificates made with openssl for this run: a test authority, a server certificate for
// 127.0.0.1 signed by it, and a self-signed one for 127.0.0.1 that nobody trusts.
class TestCertificates {
public:
    // The && chain stops at the first failure, and its order matters: the second command signs
    // with the ca.key and ca.pem written by the first. The third has the same subject and address
    // as the second but no -CA, so it signs itself. Needs an openssl whose req command knows -CA.
    bool create() {
        if (!m_dir.isValid())
            return false;
        // Names the address as an IP entry, the form a client looks for when it connects to a
        // number instead of a host name.
        const QString san = QStringLiteral("subjectAltName=IP:127.0.0.1");
        // -nodes leaves the keys without a passphrase, so openssl and QSslKey can read them
        // without asking for one.
        const QStringList key = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2"};
        return openssl(QStringList{"req", "-x509"} + key +
                       QStringList{"-subj", "/CN=Inklift Test CA", "-keyout", path("ca.key"), "-out", path("ca.pem"),
                                   "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                   "keyUsage=critical,keyCertSign,cRLSign"}) &&
               openssl(QStringList{"req", "-x509"} + key +
                       QStringList{"-subj", "/CN=127.0.0.1", "-keyout", path("server.key"), "-out", path("server.pem"),
                                   "-CA", path("ca.pem"), "-CAkey", path("ca.key"), "-addext", san}) &&
               openssl(QStringList{"req", "-x509"} + key +
                       QStringList{"-subj", "/CN=127.0.0.1", "-keyout", path("rogue.key"), "-out", path("rogue.pem"),
                                   "-addext", san});
    }
    // Only the authority's certificate is handed out; its key is needed by openssl alone.
    QSslCertificate authority() const { return readCertificate("ca.pem"); }
    ServerIdentity trusted() const { return identity("server"); }
    ServerIdentity untrusted() const { return identity("rogue"); }

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    bool openssl(const QStringList &arguments) const {
        QProcess process;
        process.start(QStringLiteral("openssl"), arguments);
        // waitForFinished() also returns false when the program cannot be started, so a missing
        // openssl makes create() fail instead of hanging.
        return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    // A file that cannot be opened reads as empty, and the certificate or key made from it is then
    // null.
    QByteArray read(const QString &name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QSslCertificate readCertificate(const QString &name) const { return QSslCertificate(read(name), QSsl::Pem); }
    ServerIdentity identity(const QString &name) const {
        // QSsl::Ec has to match the "-newkey ec" in create(); a key of another algorithm would not
        // load.
        return {readCertificate(name + ".pem"), QSslKey(read(name + ".key"), QSsl::Ec, QSsl::Pem)};
    }
    // The files are read again at each call and vanish with this object.
    QTemporaryDir m_dir;
};

// A one-route HTTPS server on 127.0.0.1 in this process: answers every request with the set
// status and body, or never answers at all, or answers with headers that never end.
class LocalHttpsServer {
public:
    explicit LocalHttpsServer(const ServerIdentity &identity) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(identity.certificate);
        tls.setPrivateKey(identity.key);
        m_server.setSslConfiguration(tls);
        // QSslServer queues a socket once its handshake is done, so serve() gets connections that
        // are already encrypted. A client that refuses the certificate never gets as far as a
        // request.
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        // Port 0 lets the system pick a free one, so runs side by side do not collide; url() asks
        // for the number. A failure to listen shows in isListening().
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return m_server.isListening(); }
    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/releases.json").arg(m_server.serverPort())); }
    int requests() const { return m_requests; }
    int closedConnections() const { return m_closedConnections; }
    // May be called between two checks, as the answer is put together when a request arrives. It
    // undoes neverAnswer() but not floodHeaders(), which goes before the body in serve().
    void respond(const QByteArray &body, int status = 200) {
        m_answers = true;
        m_status = status;
        m_body = body;
    }
    // The request is still read and counted, and the connection stays open, so the client has to
    // give up by itself.
    void neverAnswer() { m_answers = false; }
    // After the status line, `unit` is sent again and again until the client goes away.
    void floodHeaders(const QByteArray &unit) { m_floodUnit = unit; }

private:
    void serve(QTcpSocket *socket) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            ++m_closedConnections;
            // deleteLater, because the socket is still in the middle of emitting this signal.
            socket->deleteLater();
        });
        // A request can arrive in pieces, so each connection gathers its own bytes in the lambda,
        // which is mutable for that reason. The answer waits for the blank line that ends the
        // headers; a request body would not be waited for.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request = QByteArray()]() mutable {
            request += socket->readAll();
            if (!request.contains("\r\n\r\n"))
                return;
            // Counted before an answer is chosen, so a test can wait for a request that will get
            // none.
            ++m_requests;
            if (!m_answers)
                return;
            if (!m_floodUnit.isEmpty()) {
                flood(socket);
                return;
            }
            socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(m_status) + " Status\r\n" +
                          "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
            // Sends what is still queued before it closes, so a large body is not cut off.
            socket->disconnectFromHost();
        });
    }

    void flood(QTcpSocket *socket) {
        socket->write("HTTP/1.1 200 OK\r\n");
        // Units are gathered into chunks of at least 64 KiB to avoid many tiny writes: "X: a\r\n"
        // has 6 bytes, so 10923 of them make 65538. An empty unit would loop here without end,
        // which the check in serve() rules out.
        QByteArray chunk;
        while (chunk.size() < 64 * 1024)
            chunk += m_floodUnit;
        // The socket owns the timer, so the flood stops when the socket is deleted after the
        // client has left.
        auto *pump = new QTimer(socket);
        QObject::connect(pump, &QTimer::timeout, socket, [this, socket, chunk] {
            // The limit of about 1 MiB keeps the queue from growing while the client reads slowly.
            // The zero timer fills it up again on later turns of the event loop, which leaves room
            // for the client to run on the same thread.
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 1024 * 1024)
                socket->write(chunk);
        });
        pump->start(0);
    }

    QSslServer m_server;
    QByteArray m_floodUnit;
    int m_requests = 0;
    int m_closedConnections = 0;
    bool m_answers = true;
    int m_status = 200;
    QByteArray m_body;
};

QByteArray releaseJson(const QString &version, int build, const QString &downloadURL = "https://inklift.app/download",
                       const QString &notes = "Notes.") {
    // The texts go into the JSON as they are, so a quote or backslash in them would break it. The
    // address and the notes share one arg() call, so a "%4" inside the address would not be
    // replaced by the notes.
    return QStringLiteral(R"({"version":"%1","buildNumber":%2,"downloadURL":"%3","releaseNotes":"%4","isRequired":false})")
        .arg(version)
        .arg(build)
        .arg(downloadURL, notes)
        .toUtf8();
}

// An empty list gives {"releases":[]}, a valid feed without a release.
QByteArray feed(const QByteArrayList &releases) { return R"({"releases":[)" + releases.join(',') + "]}"; }

// Milliseconds and a zone are both required: the stored text has to bring back the exact moment,
// and a time without a zone reads as no date at all.
const QRegularExpression kStoredDateForm(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d)$)"));

// Qt writes no offset for a plain local time, so the date is first tied to its offset and the text
// then ends in something like +02:00.
QString storedDate(const QDateTime &date) { return date.toOffsetFromUtc(date.offsetFromUtc()).toString(Qt::ISODateWithMs); }

}  // namespace

class UpdateCheckerTest : public QObject {
    Q_OBJECT

    TestCertificates m_certificates;
    // The managers use the store, opener and fetcher below, so these are members and outlive the
    // managers, which are local to the tests.
    std::unique_ptr<LocalHttpsServer> m_server;
    MemoryStore m_store;
    RecordingUrlOpener m_opener;
    CurlHttpsFetcher m_fetcher;

    // Takes the port of the current server, so call it after that server is in place. The running
    // release is 1.3.0 with build 12, the mark that the feeds in the tests lie above, at or below.
    UpdateCheckConfig config(const QString &runningBuild = "12") {
        UpdateCheckConfig config;
        config.releasesURL = m_server->url();
        config.runningBuild = {QStringLiteral("1.3.0"), runningBuild};
        config.extraCaCertificates = {m_certificates.authority()};
        return config;
    }
    std::unique_ptr<UpdateManager> manager(const UpdateCheckConfig &config) {
        return std::make_unique<UpdateManager>(m_store, m_opener, m_fetcher, config);
    }
    std::unique_ptr<UpdateManager> manager() { return manager(config()); }

    // Runs a forced check to its end, checking that it ends the way every check must: no longer
    // checking, and the time of the answer recorded and stored.
    void completeCheck(UpdateManager &updates) {
        // Forced, so that several checks can follow one another in a test despite the limit of one
        // a day.
        updates.checkForUpdates(true);
        // The check must already count as running when checkForUpdates() returns, or the wait
        // below could end before it had begun.
        QVERIFY(updates.isChecking());
        QTRY_VERIFY_WITH_TIMEOUT(!updates.isChecking(), 20000);
        QVERIFY(updates.lastCheckDate().isValid());
        QVERIFY(m_store.values.value(settings::kLastUpdateCheck).contains(kStoredDateForm));
    }

private slots:
    void initTestCase() {
        // The expected log lines hold the feed body as it stands.
        setVerboseLogging(true);
        // A failure in initTestCase() skips all the tests, so a missing TLS backend or openssl
        // gives one clear reason instead of a row of failed checks.
        QVERIFY2(QSslSocket::supportsSsl(), "no TLS backend");
        QVERIFY2(m_certificates.create(), "openssl could not make the test certificates");
    }
    // Runs before each data row as well as each test, so no answer, request count or stored time
    // carries over from one row to the next.
    void init() {
        m_server = std::make_unique<LocalHttpsServer>(m_certificates.trusted());
        QVERIFY(m_server->isListening());
        m_store.values.clear();
        m_opener.opened.clear();
    }

    // A version is split at its dots, pieces that are not numbers fall away, and the rest is
    // compared number by number with missing ones taken as 0. "1.4-rc1" keeps only the 1 and is
    // below 1.4, while "2.0-beta" keeps the 2 and equals 2.
    void compareVersions_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("1.2 = 1.2.0") << "1.2" << "1.2.0" << 0;
        QTest::newRow("1.10 > 1.9") << "1.10" << "1.9" << 1;
        QTest::newRow("1.5b < 1.5") << "1.5b" << "1.5" << -1;
        QTest::newRow("1.4-rc1 < 1.4") << "1.4-rc1" << "1.4" << -1;
        QTest::newRow("2.0-beta = 2") << "2.0-beta" << "2" << 0;
        QTest::newRow("empty pieces dropped") << ".1..2." << "1.2" << 0;
        // A sign is read as part of the number: the second piece is -1, which is below 0.
        QTest::newRow("signs") << "+1.-1" << "1.0" << -1;
        QTest::newRow("piece beyond 64 bits dropped") << "1.99999999999999999999" << "1" << 0;
        QTest::newRow("space is not a number") << " 1" << "0" << 0;
        QTest::newRow("no numbers at all") << "abc" << "xyz" << 0;
        QTest::newRow("older major") << "1.9.9" << "2" << -1;
    }
    void compareVersions() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(UpdateManager::compareVersions(a, b), expected);
        // Swapping the sides must turn the sign, so each row checks both directions.
        QCOMPARE(UpdateManager::compareVersions(b, a), -expected);
    }

    // What one answer of the server leads to: the lines logged and the release published, if any.
    void feedAnswers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("runningBuild");
        QTest::addColumn<QStringList>("logged");
        QTest::addColumn<QString>("published");  // "version (build) notes", or empty

        // With verbose logging on, the body is expected whole. Rows whose bodies hold characters
        // that get escaped spell their line out instead.
        const auto received = [](const QByteArray &body) { return "Received update data: " + QString::fromUtf8(body); };
        const QByteArray example = feed({releaseJson("1.3.0", 12), releaseJson("1.4.0", 15)});
        QTest::newRow("newer release") << example << 200 << "12" << QStringList{received(example)} << "1.4.0 (15) Notes.";
        const QByteArray largerBuild = feed({releaseJson("1.3.0", 13)});
        QTest::newRow("equal version, larger build") << largerBuild << 200 << "12" << QStringList{received(largerBuild)}
                                                     << "1.3.0 (13) Notes.";
        const QByteArray same = feed({releaseJson("1.3.0", 12)});
        QTest::newRow("nothing newer") << same << 200 << "12" << QStringList{received(same)} << "";
        // "3-rc1" is not a number, so only the 1 is left and the version is below 1.3.0. The
        // version decides first, and build 99 does not count.
        const QByteArray rc = feed({releaseJson("1.3-rc1", 99)});
        QTest::newRow("1.3-rc1 is older than 1.3.0") << rc << 200 << "12" << QStringList{received(rc)} << "";
        // 1.4 and 1.4.0 compare as equal, which leaves the choice to the builds, 20 against 18.
        const QByteArray equalVersions = feed({releaseJson("1.4", 20), releaseJson("1.4.0", 18)});
        QTest::newRow("equal versions: larger build chosen") << equalVersions << 200 << "12"
                                                             << QStringList{received(equalVersions)} << "1.4 (20) Notes.";
        // Only the notes differ, so they show which of the two was taken.
        const QByteArray twins = feed({releaseJson("2.0", 5, "https://a.example/", "first"),
                                       releaseJson("2.0", 5, "https://a.example/", "second")});
        QTest::newRow("identical version and build: the later wins") << twins << 200 << "12" << QStringList{received(twins)}
                                                                     << "2.0 (5) second";
        const QByteArray buildTwo = feed({releaseJson("1.3.0", 2)});
        QTest::newRow("running build abc counts as 1") << buildTwo << 200 << "abc" << QStringList{received(buildTwo)}
                                                       << "1.3.0 (2) Notes.";
        // The status does not stop the check: the body of a 404 is logged and parsed like that of
        // a 200, and fails as JSON.
        const QByteArray page = "<html>\r\n<body>404 Not Found</body>\r\n</html>";
        QTest::newRow("HTML error page") << page << 404 << "12"
                                         << QStringList{"Received update data: <html>\\x0d\\x0a<body>404 Not Found</body>"
                                                        "\\x0d\\x0a</html>",
                                                        "Failed to parse releases: not valid JSON: unexpected character at byte 0"}
                                         << "";
        QTest::newRow("empty releases") << QByteArray(R"({"releases":[]})") << 200 << "12"
                                        << QStringList{R"(Received update data: {"releases":[]})", "No valid releases found"}
                                        << "";
        QTest::newRow("empty body") << QByteArray() << 200 << "12"
                                    << QStringList{"Received update data: ",
                                                   "Failed to parse releases: not valid JSON: unexpected end of the body at byte 0"}
                                    << "";
        // The byte 0xff cannot occur in UTF-8. The log then gets a fixed text in place of the
        // body, and parsing stops before the JSON is looked at.
        QTest::newRow("not UTF-8") << QByteArray("{\"releases\":\xff}") << 200 << "12"
                                   << QStringList{"Received update data: Unable to decode",
                                                  "Failed to parse releases: the body is not valid UTF-8"}
                                   << "";
        // The tab passes as it is, while the other control characters become \x escapes. The bytes
        // c2 9b are one character, U+009B, and so give a single \x9b.
        QTest::newRow("terminal controls in the body are escaped")
            << QByteArray("\x1b]0;owned\x07\x1b[2J\tdone\r\nnext\rover\xc2\x9b\x7f") << 500 << "12"
            << QStringList{"Received update data: \\x1b]0;owned\\x07\\x1b[2J\tdone\\x0d\\x0anext\\x0dover\\x9b\\x7f",
                           "Failed to parse releases: not valid JSON: unexpected character at byte 0"}
            << "";
        // A body cannot add a line that looks like the app's own, nor turn a line around.
        QTest::newRow("forged lines stay in the body's one line")
            << QStringLiteral("x\n🎯 Starting capture\u2028✅ a\u2029b\u202eright\u2066c\u2069").toUtf8() << 200 << "12"
            << QStringList{QStringLiteral("Received update data: x\\x0a🎯 Starting capture\\u2028✅ a\\u2029b\\u202eright"
                                          "\\u2066c\\u2069"),
                           "Failed to parse releases: not valid JSON: unexpected character at byte 0"}
            << "";
    }
    void feedAnswers() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, runningBuild);
        QFETCH(QStringList, logged);
        QFETCH(QString, published);
        m_server->respond(body, status);
        auto updates = manager(config(runningBuild));
        bool settledBeforePublishing = true;
        // When the signal comes, the check must already be over and its time recorded, so a
        // listener that reads the manager sees the final state. The flag starts as true because
        // rows that publish nothing never run this.
        connect(updates.get(), &UpdateManager::updateAvailableChanged, this, [&] {
            settledBeforePublishing = !updates->isChecking() && updates->lastCheckDate().isValid();
        });
        // Watches before the check starts and later tells one signal from none or several.
        QSignalSpy available(updates.get(), &UpdateManager::updateAvailableChanged);

        LogCapture log;
        completeCheck(*updates);
        QCOMPARE(log.lines(), logged);
        QCOMPARE(updates->updateAvailable(), !published.isEmpty());
        QCOMPARE(available.count(), published.isEmpty() ? 0 : 1);
        QVERIFY(settledBeforePublishing);
        const std::optional<ReleaseInfo> &release = updates->latestRelease();
        // One string holds all that is compared, and a missing release becomes the same empty
        // string that the data rows use for "nothing published".
        QCOMPARE(release ? QStringLiteral("%1 (%2) %3").arg(release->version).arg(release->buildNumber).arg(release->releaseNotes)
                         : QString(),
                 published);
    }

    void connectionRefused() {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        UpdateCheckConfig refused = config();
        refused.releasesURL.setPort(probe.serverPort());
        // Closing the probe leaves a port that was free a moment ago and has no listener, so the
        // connection is refused at once.
        probe.close();
        auto updates = manager(refused);
        LogCapture log;
        completeCheck(*updates);
        QCOMPARE(log.lines().size(), 1);
        // Only the start is compared, as the port differs from run to run and the wording after it
        // is curl's.
        QVERIFY2(log.lines().first().startsWith("Update check failed: Failed to connect to 127.0.0.1 port "),
                 qPrintable(log.lines().first()));
    }

    void bodyLimit_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QStringList>("logged");
        // "<received>" is a placeholder: the test puts in the log line with the whole body, which
        // is too long to write in a row.
        QTest::newRow("exactly the limit is read") << UpdateManager::kMaxFeedBytes
                                                   << QStringList{"<received>", "No valid releases found"};
        QTest::newRow("one byte more fails the request")
            << UpdateManager::kMaxFeedBytes + 1
            << QStringList{"Update check failed: The response is larger than 1048576 bytes."};
    }
    void bodyLimit() {
        QFETCH(qint64, size);
        QFETCH(QStringList, logged);
        QByteArray body = R"({"releases":[]})";
        // JSON allows spaces after the value, so the body stays valid at either size. The feed
        // itself has 15 bytes, so the row at the limit of 1048576 gets 1048561 spaces.
        body.append(QByteArray(size - body.size(), ' '));
        m_server->respond(body);
        auto updates = manager();
        LogCapture log;
        completeCheck(*updates);
        logged.replaceInStrings("<received>", "Received update data: " + QString::fromUtf8(body));
        QCOMPARE(log.lines(), logged);
    }

    void serverThatNeverAnswersTimesOut() {
        m_server->neverAnswer();
        UpdateCheckConfig impatient = config();
        impatient.timeout = 300ms;
        auto updates = manager(impatient);
        LogCapture log;
        completeCheck(*updates);
        // The request did reach the server, so the time ran out while waiting for the answer and
        // not during the handshake.
        QCOMPARE(m_server->requests(), 1);
        QCOMPARE(log.lines(), QStringList{"Update check failed: The request timed out after 300 ms."});
    }

    // Headers that never end fail the check once the client has read a bounded amount of them,
    // and the client closes the connection.
    void headerFloodFailsTheCheck_data() {
        QTest::addColumn<QByteArray>("unit");
        // This unit has no line end, so a single header line grows without limit. In the other row
        // each line is short, so only a limit on the total can stop it.
        QTest::newRow("one endless header line") << QByteArray("X-Flood: ") + QByteArray(1024, 'a');
        QTest::newRow("endless short header lines") << QByteArray("X: a\r\n");
    }
    void headerFloodFailsTheCheck() {
        QFETCH(QByteArray, unit);
        m_server->floodHeaders(unit);
        auto updates = manager();
        LogCapture log;
        completeCheck(*updates);
        QCOMPARE(log.lines(), QStringList{"Update check failed: The response headers are larger than 65536 bytes."});
        // The close is seen by the server's socket, which may need further turns of the event loop
        // after the check has ended.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->closedConnections(), 1, 20000);
    }

    // A server that takes the connection and never answers the TLS hello: each check times out on
    // a connection of its own; none reuses the one left by the failure before it.
    void stalledHandshakeDoesNotPoisonLaterChecks() {
        // A plain TCP server: it accepts the connection and leaves the TLS hello unanswered.
        QTcpServer stalled;
        QVERIFY(stalled.listen(QHostAddress::LocalHost, 0));
        // The sockets are kept open, and their number shows how many connections the checks made.
        QList<QTcpSocket *> accepted;
        connect(&stalled, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket *socket = stalled.nextPendingConnection())
                accepted.append(socket);
        });
        UpdateCheckConfig impatient = config();
        // Only the port changes; scheme and address stay, so the client still begins a TLS
        // handshake.
        impatient.releasesURL.setPort(stalled.serverPort());
        impatient.timeout = 300ms;
        auto updates = manager(impatient);
        LogCapture log;
        completeCheck(*updates);
        completeCheck(*updates);
        // A check that reused the stalled connection would leave this at 1.
        QCOMPARE(accepted.size(), 2);
        QCOMPARE(log.lines(), QStringList(2, "Update check failed: The request timed out after 300 ms."));
    }

    void managerReleasedDuringACheckDropsTheRequest() {
        m_server->neverAnswer();
        auto updates = manager();
        updates->checkForUpdates(true);
        // Waits until the request has reached the server, so that the manager is released in the
        // middle of the check.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(), 1, 20000);
        LogCapture log;
        updates.reset();
        // The closed connection shows that the request itself was dropped, well before any answer
        // could have ended it.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->closedConnections(), 1, 20000);
        QVERIFY(log.lines().isEmpty());
        // A check that was broken off does not count as completed, so it must not put off the next
        // automatic one.
        QVERIFY(!m_store.values.contains(settings::kLastUpdateCheck));
    }

    // Only the test authority is added; a certificate nobody vouches for is still refused.
    void untrustedCertificateFails() {
        // Replaces the server from init(). The manager is made afterwards, because its config
        // takes the port of the server in place at that time.
        m_server = std::make_unique<LocalHttpsServer>(m_certificates.untrusted());
        // Version 9.0 would be published if the answer were ever read, so a missing update means
        // something here.
        m_server->respond(feed({releaseJson("9.0", 1)}));
        auto updates = manager();
        LogCapture log;
        completeCheck(*updates);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().startsWith("Update check failed: SSL certificate problem: self-signed certificate"),
                 qPrintable(log.lines().first()));
        // The client refuses the certificate during the handshake, before it sends a request.
        QCOMPARE(m_server->requests(), 0);
        QVERIFY(!updates->updateAvailable());
    }

    // The automatic check runs only when no check completed in the last whole day.
    void onceADay_data() {
        QTest::addColumn<QString>("stored");  // null: nothing stored
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("readsAsDate");
        QTest::addColumn<bool>("runs");
        const QDateTime now = QDateTime::currentDateTime();
        QTest::newRow("never checked") << QString() << false << false << true;
        // 23 and 25 hours lie on either side of the 24 hour limit, with an hour to spare for the
        // run time of the test.
        QTest::newRow("23 hours ago") << storedDate(now.addSecs(-23 * 3600)) << false << true << false;
        QTest::newRow("25 hours ago") << storedDate(now.addSecs(-25 * 3600)) << false << true << true;
        QTest::newRow("23 hours ago, UTC form") << now.addSecs(-23 * 3600).toUTC().toString(Qt::ISODate) << false << true << false;
        // Were a future time taken as recent, a clock set back would hold off the automatic check
        // until that time had passed.
        QTest::newRow("two hours in the future (clock set back)") << storedDate(now.addSecs(2 * 3600)) << false << true << true;
        QTest::newRow("years in the future") << storedDate(now.addYears(3)) << false << true << true;
        QTest::newRow("five seconds ago, forced") << storedDate(now.addSecs(-5)) << true << true << true;
        // Qt writes a local time without an offset in this form, so the text does not say which
        // moment it means.
        QTest::newRow("without time zone reads as none") << now.addSecs(-3600).toString(Qt::ISODate) << false << false << true;
        QTest::newRow("date only reads as none") << now.date().toString(Qt::ISODate) << false << false << true;
        QTest::newRow("garbage reads as none") << "yesterday" << false << false << true;
    }
    void onceADay() {
        QFETCH(QString, stored);
        QFETCH(bool, force);
        QFETCH(bool, readsAsDate);
        QFETCH(bool, runs);
        // A null string stores no entry at all, which is how a first run looks.
        if (!stored.isNull())
            m_store.values.insert(settings::kLastUpdateCheck, stored);
        // The feed offers just the running release, so no row leads to an update.
        m_server->respond(feed({releaseJson("1.3.0", 12)}));
        auto updates = manager();
        // The stored time is available from the moment the manager is built. This has to be read
        // before the check, which replaces it.
        QCOMPARE(updates->lastCheckDate().isValid(), readsAsDate);
        LogCapture log;
        updates->checkForUpdates(force);
        // The decision is made before checkForUpdates returns: a check that runs is under way.
        QCOMPARE(updates->isChecking(), runs);
        if (runs) {
            QTRY_VERIFY_WITH_TIMEOUT(!updates->isChecking(), 20000);
            QCOMPARE(m_server->requests(), 1);
            QVERIFY(updates->wasCheckedRecently());
        } else {
            // A skipped check leaves the old time alone; writing a new one would push the next
            // check back each time the app asked.
            QCOMPARE(m_store.values.value(settings::kLastUpdateCheck), stored);
            QVERIFY(log.lines().isEmpty());
        }
    }

    void storedDateReadsBackInTheNextRun() {
        m_server->respond(feed({}));
        auto updates = manager();
        completeCheck(*updates);
        const QDateTime recorded = updates->lastCheckDate();
        // A second manager on the same store takes the place of the next start. The times must be
        // equal to the millisecond, which the stored form keeps.
        auto nextRun = manager();
        QCOMPARE(nextRun->lastCheckDate(), recorded);
        QVERIFY(nextRun->wasCheckedRecently());
    }

    void checkFromAnotherThreadRunsOnTheManagersThread() {
        m_server->respond(feed({releaseJson("1.4.0", 15)}));
        auto updates = manager();
        // The other thread makes only this call and then ends, without an event loop of its own,
        // so the check cannot depend on it. The store is empty, so the check is due.
        std::unique_ptr<QThread> caller(QThread::create([&] { updates->checkForUpdatesIfNeeded(); }));
        caller->start();
        // This thread is blocked while it waits, so a call that waited for the manager's thread to
        // act would run into the limit of ten seconds.
        QVERIFY(caller->wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(updates->updateAvailable(), 20000);
        QVERIFY(!updates->isChecking());
        QCOMPARE(m_server->requests(), 1);
    }

    // Neither an answer that cannot be parsed nor a feed whose only release is older than the
    // running one clears the published release; 1.5.0, which is newer, replaces it.
    void laterChecksNeverTakeTheUpdateBack() {
        auto updates = manager();
        m_server->respond(feed({releaseJson("1.4.0", 15)}));
        completeCheck(*updates);
        QCOMPARE(updates->latestRelease()->version, "1.4.0");
        m_server->respond("<html>busy</html>", 503);
        completeCheck(*updates);
        m_server->respond(feed({releaseJson("1.0", 1)}));
        completeCheck(*updates);
        QVERIFY(updates->updateAvailable());
        QCOMPARE(updates->latestRelease()->version, "1.4.0");
        m_server->respond(feed({releaseJson("1.5.0", 16)}));
        completeCheck(*updates);
        QCOMPARE(updates->latestRelease()->version, "1.5.0");
    }

    // "Download Update" opens web pages only; a feed cannot make the desktop open a file or program.
    void downloadPageOpensOnlyWebAddresses_data() {
        // An address is opened only if it is well formed, has the scheme http or https and names a
        // host.
        QTest::addColumn<QString>("downloadURL");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://inklift.app/download?v=1.4.0" << true;
        QTest::newRow("http") << "http://inklift.app/download" << true;
        QTest::newRow("file") << "file:///usr/bin/xterm" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom handler") << "inklift-helper://run?cmd=sh" << false;
        // Here the scheme is right but the host between the slashes is missing, so the scheme
        // alone does not decide.
        QTest::newRow("no host") << "https:///download" << false;
        QTest::newRow("not a URL") << "download page" << false;
        QTest::newRow("malformed") << "https://inklift.app/a b" << false;
    }
    void downloadPageOpensOnlyWebAddresses() {
        QFETCH(QString, downloadURL);
        QFETCH(bool, opens);
        auto updates = manager();
        // Before any check there is no release and thus no address, and the call has to do
        // nothing.
        updates->openDownloadPage();
        QVERIFY(m_opener.opened.isEmpty());
        m_server->respond(feed({releaseJson("1.4.0", 15, downloadURL)}));
        completeCheck(*updates);
        // The release is published whatever its address; the address is judged when the page is to
        // be opened.
        QVERIFY(updates->updateAvailable());
        LogCapture log;
        updates->openDownloadPage();
        QCOMPARE(m_opener.opened, opens ? QList<QUrl>{QUrl(downloadURL)} : QList<QUrl>{});
        // An address that is not opened leaves no line in the log either.
        QVERIFY(log.lines().isEmpty());
    }

    // Without verbose logging the body the server sent is logged as its length only.
    void feedBodyIsLoggedAsItsLengthByDefault() {
        const QByteArray body = R"({"releases":[]})";
        m_server->respond(body);
        auto updates = manager();
        // Switched only around this check, as the tests share the setting and the others expect
        // the full body.
        setVerboseLogging(false);
        LogCapture log;
        completeCheck(*updates);
        // Comes before the comparison, because a failed QCOMPARE leaves the function and would
        // keep verbose logging off for later tests.
        setVerboseLogging(true);
        // The body has 15 characters, so the line ends in "<15 characters>".
        QCOMPARE(log.lines().first(), QStringLiteral("Received update data: <%1 characters>").arg(body.size()));
    }
};

// No windows are needed, so the tests get a QCoreApplication with its event loop and run without a
// display.
QTEST_GUILESS_MAIN(UpdateCheckerTest)
#include "tst_update_checker.moc"
