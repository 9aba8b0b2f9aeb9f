// The desktop notifications over the real session bus, received by a recording notification service.
#include "platform/freedesktop/FreedesktopNotifications.h"
#include "support/TestSupport.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace inklift;

namespace {

// A session bus of the test's own that starts no service on demand: it has no service folders.
class BusWithoutServices {
public:
    // Every failure on the way, from an unwritable file to a daemon that prints nothing, leaves
    // the address empty, so a caller checks address() before using the bus.
    BusWithoutServices() {
        QFile config(m_folder.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        // The daemon picks the socket's name inside the temporary folder itself, so the address
        // can only be learned from its output. The policy has to allow owning names and sending,
        // as the recorder claims a service name here and the child calls it.
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:dir=" + m_folder.path().toUtf8() + "</listen>"
                     "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                     "</policy></busconfig>\n");
        // Closing flushes the buffered text to disk; a daemon started earlier could read an empty
        // or partial configuration.
        config.close();
        // With --nofork the daemon stays the direct child of m_daemon, so the destructor's
        // terminate() reaches it.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        if (m_daemon.waitForReadyRead(10000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~BusWithoutServices() {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
    QString address() const { return m_address; }

private:
    // Declared before m_daemon and so destroyed after it: the folder with the socket goes only
    // once the daemon has ended.
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};

// A child process of this test binary (INKLIFT_NOTIFICATIONS_CHILD set) prints whether
// notifications are available on its session bus.
int runChildIfAsked() {
    // -1 tells main() to run the tests as usual; a variable that is set but empty counts as not
    // set.
    if (qEnvironmentVariableIsEmpty("INKLIFT_NOTIFICATIONS_CHILD"))
        return -1;
    FreedesktopNotifications notifications;
    std::puts(notifications.isAvailable() ? "available" : "unavailable");
    return 0;
}

// Qt keeps one shared session bus connection per process, so asking on a different bus takes a new
// process with its own DBUS_SESSION_BUS_ADDRESS. Each call starts a fresh child, and no answer is
// carried over from an earlier call.
QString availabilityOnBus(const QString &address) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    environment.insert(QStringLiteral("INKLIFT_NOTIFICATIONS_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath());
    // A timeout, a crash or a non-zero exit comes back as text that equals neither expected word,
    // so the caller's QCOMPARE fails and prints the child's error output.
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QStringLiteral("<the child failed: %1>").arg(QString::fromUtf8(child.readAllStandardError()));
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

// The recording notification service of tests/tools, started for one test (on the given bus, or
// on the session bus).
class Recorder {
public:
    // An empty bus address leaves the environment alone, and the recorder inherits the session bus
    // of the test.
    explicit Recorder(const QStringList &arguments = {}, const QString &busAddress = {}) {
        if (!busAddress.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
            m_process.setProcessEnvironment(environment);
        }
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/notification-recorder"), arguments);
        // This only means that the process runs. The service can be used once it has printed
        // "ready", which waitUntilReady() waits for.
        m_process.waitForStarted();
    }
    ~Recorder() {
        m_process.terminate();
        // Waiting for the exit keeps this recorder from still running when the next test starts
        // its own on the same session bus.
        m_process.waitForFinished();
    }
    bool waitUntilReady() {
        QDeadlineTimer deadline(10000);
        // Output is read before the deadline is looked at, so a recorder that is already ready
        // returns at once. The waits of 100 ms let the 10 s limit be noticed.
        while (!readLines() && !deadline.hasExpired())
            m_process.waitForReadyRead(100);
        return m_ready;
    }
    // The notifications received so far.
    QList<QJsonObject> received() {
        // This takes only what QProcess has already buffered and does not wait. Callers poll it
        // with QTRY_COMPARE_WITH_TIMEOUT, whose event processing brings in new output.
        readLines();
        return m_received;
    }

private:
    // Sorts the recorder's output: the line "ready" sets a flag that stays set, and any other line
    // is stored as one notification. A line that is not a JSON object still adds an empty object,
    // so it counts in received().size().
    bool readLines() {
        // A line that has arrived only in part stays in the buffer until a later call finds its
        // end.
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line == "ready")
                m_ready = true;
            else
                m_received.append(QJsonDocument::fromJson(line).object());
        }
        return m_ready;
    }
    QProcess m_process;
    bool m_ready = false;
    QList<QJsonObject> m_received;
};

}  // namespace

class NotificationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // skipAll() ends the whole program, so none of the tests below run without a bus.
        if (!QDBusConnection::sessionBus().isConnected())
            test::skipAll("needs the session bus of the test desktop");
    }

    // On a bus that can start no notification service, notifications are available once one runs.
    void availableOnlyWithAService() {
        BusWithoutServices bus;
        QVERIFY(!bus.address().isEmpty());
        // Asked before the recorder starts, on the same bus as the second question, so the service
        // is the only difference between the two answers.
        QCOMPARE(availabilityOnBus(bus.address()), QStringLiteral("unavailable"));
        Recorder recorder({}, bus.address());
        // Without this wait the second child could ask before the service has announced itself,
        // and would print "unavailable".
        QVERIFY(recorder.waitUntilReady());
        QCOMPARE(availabilityOnBus(bus.address()), QStringLiteral("available"));
    }

    // Plain text reaches a service that reads markup escaped, and one that does not as it is; the
    // second message replaces the first, and both stay out of the desktop's history.
    void messagesArrivePlainAndReplaceEachOther_data() {
        QTest::addColumn<bool>("markup");
        QTest::addColumn<QString>("body");
        // Both rows show the same text, a <b>bold</b> & more; this column holds what the service
        // should receive. Here <b> has to arrive as &lt;b&gt; and & as &amp;, in the other row
        // unchanged.
        QTest::newRow("service reads markup") << true << "a &lt;b&gt;bold&lt;/b&gt; &amp; more";
        QTest::newRow("plain service") << false << "a <b>bold</b> & more";
    }
    void messagesArrivePlainAndReplaceEachOther() {
        QFETCH(bool, markup);
        QFETCH(QString, body);
        Recorder recorder(markup ? QStringList() : QStringList{QStringLiteral("--no-markup")});
        QVERIFY(recorder.waitUntilReady());
        FreedesktopNotifications notifications;
        notifications.show(QStringLiteral("Text copied to the clipboard"), QStringLiteral("a <b>bold</b> & more"));
        // The first message has to be recorded before the second is shown, so that first() and
        // last() below are known to be the two messages in order.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.received().size(), 1, 10000);
        const QJsonObject first = recorder.received().first();
        QCOMPARE(first.value("app_name").toString(), QStringLiteral("Inklift"));
        QCOMPARE(first.value("app_icon").toString(), QStringLiteral("inklift"));
        QCOMPARE(first.value("summary").toString(), QStringLiteral("Text copied to the clipboard"));
        QCOMPARE(first.value("body").toString(), body);
        // In the notification protocol 0 asks for a new notification, while another number names
        // the one to replace.
        QCOMPARE(first.value("replaces_id").toInteger(), 0);
        QCOMPARE(first.value("hints").toObject().value("transient").toBool(), true);
        QCOMPARE(first.value("hints").toObject().value("desktop-entry").toString(), QStringLiteral("inklift"));

        notifications.show(QStringLiteral("No text read"), QStringLiteral("No text was found in the selected area."));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.received().size(), 2, 10000);
        // The recorder is new for each row, and 1 is taken as the id of its first notification.
        QCOMPARE(recorder.received().last().value("replaces_id").toInteger(), 1);
    }

    // A program whose icon is not installed sends the icon itself, not a name the desktop cannot find.
    void iconIsTheThemesOrSentAsImage() {
        Recorder recorder;
        QVERIFY(recorder.waitUntilReady());
        QImage drawn(48, 48, QImage::Format_ARGB32);
        // Qt::blue has full alpha, so each of the 48 * 48 = 2304 pixels is opaque. The count below
        // would fall short if the transparency were lost or misplaced on the way.
        drawn.fill(Qt::blue);
        FreedesktopNotifications withImage(drawn);
        withImage.show(QStringLiteral("Text copied to the clipboard"), QStringLiteral("a"));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.received().size(), 1, 10000);
        const QJsonObject sent = recorder.received().first();
        // A null string equals an empty one here, and a missing key gives one too, so this passes
        // whether the name is sent empty or left out.
        QCOMPARE(sent.value("app_icon").toString(), QString());
        const QJsonObject image = sent.value("hints").toObject().value("image-data").toObject();
        // A missing image-data hint turns into an empty object whose width reads as 0, so its
        // absence fails here.
        QCOMPARE(image.value("width").toInt(), 48);
        QCOMPARE(image.value("height").toInt(), 48);
        QCOMPARE(image.value("channels").toInt(), 4);
        QCOMPARE(image.value("opaque_pixels").toInt(), 48 * 48);

        // Made without an image, this one has to fall back to the icon's name. It uses the same
        // recorder, so its message is the second.
        FreedesktopNotifications byName;
        byName.show(QStringLiteral("Text copied to the clipboard"), QStringLiteral("b"));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.received().size(), 2, 10000);
        QCOMPARE(recorder.received().last().value("app_icon").toString(), QStringLiteral("inklift"));
        // The protocol ranks image data above the icon name, so a leftover image would hide the
        // theme's icon.
        QVERIFY(!recorder.received().last().value("hints").toObject().contains("image-data"));
    }
};

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    // This has to come before the tests: the child is this same binary, and without the early
    // return it would run the whole suite and start children of its own. It comes after the
    // application object, which Qt's D-Bus classes need.
    if (const int status = runChildIfAsked(); status >= 0)
        return status;
    NotificationsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_notifications.moc"
