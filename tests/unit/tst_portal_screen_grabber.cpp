/*
 * Tests PortalScreenGrabber against a Screenshot service faked on the session bus, at the end as
 * part of a whole capture run. For a request the fake records the arguments, calls the test's
 * hook, which may put a file where the answer will point, and later sends a Response with the URI.
 * GrabOutcome runs the event loop until the grabber's callback comes; the tests then check the
 * image or error, the log and the files that remain. The fake is shared, so a test sets its answer
 * before grabbing and clears a hook it has set.
 */
#include "capture/ScreenCaptureManager.h"
#include "platform/portal/PortalScreenGrabber.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"
#include "support/FakePortalBus.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QThread>
#include <QTimer>
#include <QDir>
#include <QSemaphore>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <optional>

using namespace inklift;
using namespace inklift::test;
using namespace std::chrono_literals;

namespace {

// The desktop portal's Screenshot service, answering each request as it is told.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
    Q_PROPERTY(uint version READ version)

public:
    // ImageOnOwnPath answers on another path than the caller's token gives, ImageAfterDialog
    // answers late, and Never accepts the call but sends no Response.
    enum class Answer { Image, ImageOnOwnPath, ImageAfterDialog, Refuse, Never };
    std::atomic<Answer> answer = Answer::Image;
    QString imageUri;  // set before a request, read on the portal's thread
    // When set, called with imageUri's file on the portal's thread as the request comes: portals
    // save the screenshot then.
    std::function<void(const QString &file)> onRequest;
    QString parentWindow;
    QVariantMap options;

    uint version() const { return 2; }

public slots:
    // Answers in two steps, as portals do: the call returns a request path, and the result follows
    // as a Response on that path. The hook runs before either, so a file it makes is there when
    // the caller learns the URI.
    QDBusObjectPath Screenshot(const QString &parent, const QVariantMap &requestOptions, const QDBusMessage &message) {
        parentWindow = parent;
        options = requestOptions;
        if (onRequest)
            onRequest(QUrl(imageUri).toLocalFile());
        QString path = FakePortalBus::objectPath(QStringLiteral("request"), message.service(),
                                                 requestOptions.value(QStringLiteral("handle_token")).toString());
        // Portals older than the handle token name a path of their own, and answer a little later.
        const bool ownPath = answer == Answer::ImageOnOwnPath;
        // The client may already listen on the path made from its token. Here the returned path
        // differs and the client has to follow it, for which the 100 ms delay below leaves time.
        if (ownPath)
            path = FakePortalBus::objectPath(QStringLiteral("request"), message.service(), QStringLiteral("legacy"));
        // With Never the caller gets a path and then waits until its own time limit ends.
        if (answer != Answer::Never) {
            const uint response = answer == Answer::Refuse ? 1 : 0;
            // A dialog asking the user keeps the answer longer than the time to accept the call.
            const int delay = answer == Answer::ImageAfterDialog ? 600 : ownPath ? 100 : 0;
            // The lambda reads imageUri when the timer fires, not when the request comes, so a
            // test leaves it alone until the grab has ended.
            QTimer::singleShot(delay, this, [this, path, caller = message.service(), response] {
                FakePortalBus::respond(QDBusConnection(QStringLiteral("fake-portal-Screenshot")), caller, path,
                                       response, {{QStringLiteral("uri"), imageUri}});
            });
        }
        return QDBusObjectPath(path);
    }
};

// The outcome of one grab: waits for the callback and counts its calls.
struct GrabOutcome {
    int calls = 0;
    // Until the callback comes this is an error, so a grab without an answer cannot pass for an
    // image.
    ScreenGrabber::GrabResult result = GrabError{};

    // The callback captures this outcome, so the object has to stay alive while a callback can
    // still come. Tests that look for a second call keep it during their extra wait.
    void grab(PortalScreenGrabber &grabber) {
        grabber.grabMainScreen([this](ScreenGrabber::GrabResult r) {
            ++calls;
            result = std::move(r);
        });
        // On a timeout the macro marks the test failed and returns from grab() only; the calling
        // test goes on with the default error.
        QTRY_VERIFY_WITH_TIMEOUT(calls > 0, 5000);
    }
    QString error() const {
        const auto *e = std::get_if<GrabError>(&result);
        return e ? e->description : QString();
    }
};

// A small ext4 file system with 128-byte inodes, mounted for the test: it keeps no creation times
// and stamps files to the second. Its path is empty when it cannot be made (it needs root and loop
// devices).
class SecondStampedFileSystem {
public:
    // Each step needs the one before: the mount point, an image file of 16 << 20 = 16777216 bytes
    // (16 MiB), a file system in it, then the loop mount. A failure in one leaves the path empty.
    // The root check comes first, so an ordinary user gets no further than the temporary folder.
    SecondStampedFileSystem() {
        const QString image = m_dir.filePath(QStringLiteral("ext4.img"));
        const QString mountPoint = m_dir.filePath(QStringLiteral("mnt"));
        QFile file(image);
        if (getuid() != 0 || !QDir().mkpath(mountPoint) || !file.open(QIODevice::WriteOnly) || !file.resize(16 << 20))
            return;
        file.close();
        // -F makes mkfs.ext4 accept a plain file instead of a block device, and -I 128 sets the
        // inode size that leaves no room for creation times and fractions of a second.
        if (run(QStringLiteral("mkfs.ext4"), {"-q", "-F", "-I", "128", image}) &&
            run(QStringLiteral("mount"), {"-o", "loop", image, mountPoint}))
            m_path = mountPoint;
    }
    // This body runs before m_dir is destroyed, so the file system is unmounted before its image
    // and mount point are deleted. The path is set only after a successful mount, so a failed one
    // is not unmounted.
    ~SecondStampedFileSystem() {
        if (!m_path.isEmpty())
            run(QStringLiteral("umount"), {m_path});
    }
    QString path() const { return m_path; }

private:
    // True only for a program that started, ended normally within 30 s and returned 0.
    static bool run(const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    QTemporaryDir m_dir;
    QString m_path;
};

// Each pixel tells its position: red is x % 256 and green is y % 256. So (37, 41) is qRgb(37, 41,
// 0), the value the tests look for, and x = 300 gives red 44.
QImage patternImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 0));
    return image;
}

}  // namespace

class PortalScreenGrabberTest : public QObject {
    Q_OBJECT

    FakePortal *m_portal = new FakePortal;
    FakePortalBus m_bus{m_portal, QStringLiteral("Screenshot")};
    const QString m_service = m_bus.service();
    const QString m_absentService = FakePortalBus::absentService();
    // Lives as long as the test object, since files made in a _data function must still be there
    // when its rows run.
    QTemporaryDir m_tempDir;

private slots:
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected())
            skipAll("needs a session bus");
        QVERIFY(m_bus.isReady());
    }

    // The portal's image is of the whole screen (the offscreen test screen is 800 x 600 points).
    // The portal's file, made for the request wherever the desktop keeps screenshots, is removed.
    void grabKeepsThePortalImageAtItsScale_data() {
        // The expected scale is the image's width over the screen's 800 points: 1200 / 800 = 1.5
        // and 1600 / 800 = 2.0.
        QTest::addColumn<FakePortal::Answer>("answer");
        QTest::addColumn<QSize>("imageSize");
        QTest::addColumn<double>("scale");
        QTest::newRow("fractional scale") << FakePortal::Answer::Image << QSize(1200, 900) << 1.5;
        QTest::newRow("unscaled") << FakePortal::Answer::Image << QSize(800, 600) << 1.0;
        QTest::newRow("portal names its own request path") << FakePortal::Answer::ImageOnOwnPath << QSize(1600, 1200) << 2.0;
        QTest::newRow("answer after the user's dialog") << FakePortal::Answer::ImageAfterDialog << QSize(800, 600) << 1.0;
    }
    void grabKeepsThePortalImageAtItsScale() {
        QFETCH(FakePortal::Answer, answer);
        QFETCH(QSize, imageSize);
        QFETCH(double, scale);
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
        const QString file = home.filePath(QStringLiteral("Pictures/Screenshot_20260101_120000.png"));
        const QImage saved = patternImage(imageSize);
        m_portal->onRequest = [saved](const QString &path) { saved.save(path, "PNG"); };
        m_portal->answer = answer;
        m_portal->imageUri = QUrl::fromLocalFile(file).toString();

        // The limits are 300 ms for the portal to accept the call and 5 s for its answer. The
        // dialog row answers after 600 ms: past the first, within the second. The last argument
        // lists the folders from which the grabber may remove a screenshot.
        PortalScreenGrabber grabber(QDBusConnection::sessionBus(), m_service, {300ms, 5s},
                                    {home.filePath(QStringLiteral("Pictures"))});
        GrabOutcome outcome;
        outcome.grab(grabber);
        // The portal object outlives this test, and a hook left in place would write files during
        // later ones.
        m_portal->onRequest = nullptr;
        QVERIFY2(std::holds_alternative<QImage>(outcome.result), qPrintable(outcome.error()));
        const QImage image = std::get<QImage>(outcome.result);
        QCOMPARE(image.size(), imageSize);
        QCOMPARE(image.devicePixelRatio(), scale);
        QCOMPARE(image.pixel(37, 41), qRgb(37, 41, 0));
        QCOMPARE(grabber.mainScreen()->scale, scale);
        QVERIFY2(!QFile::exists(file), "the portal's file is removed");
        QCOMPARE(QDir(home.filePath(QStringLiteral("Pictures"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());

        QCOMPARE(m_portal->parentWindow, QString());
        QCOMPARE(m_portal->options.value(QStringLiteral("interactive")), QVariant(false));
        QVERIFY(!m_portal->options.value(QStringLiteral("handle_token")).toString().isEmpty());
        QTest::qWait(150);
        QCOMPARE(outcome.calls, 1);
    }

    // Only the portal's own new screenshot is removed: a regular file, not a link, in a folder
    // where portals save screenshots, that was not there before the request and holds the image
    // read. Any other file the answer names stays as it is, and the log says why.
    void filesThatAreNotTheNewScreenshotAreKept_data() {
        // kind picks the setup in the test, grabbed says whether an image still comes out, and why
        // is the end of the expected log line. Keeping the file and delivering the image are
        // separate matters: only the text document fails the grab.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("grabbed");
        QTest::addColumn<QString>("why");
        QTest::newRow("image from before the request") << "before" << true << "it was there before the screenshot request";
        QTest::newRow("older image appended to during the request")
            << "appended" << true << "it was there before the screenshot request";
        QTest::newRow("text document saved during the request") << "document" << false << "it holds no image";
        QTest::newRow("new image outside the screenshot folders")
            << "elsewhere" << true << "it is not in a folder the desktop portal saves screenshots in";
        QTest::newRow("link to an image, made during the request") << "link" << true << "it is a symbolic link";
    }
    void filesThatAreNotTheNewScreenshotAreKept() {
        QFETCH(QString, kind);
        QFETCH(bool, grabbed);
        QFETCH(QString, why);
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Pictures")) && QDir(home.path()).mkpath(QStringLiteral("Documents")));
        const QString pictures = home.filePath(QStringLiteral("Pictures"));
        const QString elsewhere = home.filePath(QStringLiteral("Documents/report.png"));
        QString file = home.filePath(QStringLiteral("Pictures/Screenshot.png"));
        const QImage image = patternImage(QSize(800, 600));
        if (kind == QLatin1String("before") || kind == QLatin1String("appended"))
            QVERIFY(image.save(file, "PNG"));
        if (kind == QLatin1String("appended")) {
            // Appending gives the old file a new size and modification time while the request
            // runs, so a check of the modification time alone would take it for new. The bytes
            // after the PNG's end do not spoil the image, which still loads.
            m_portal->onRequest = [](const QString &path) {
                QFile older(path);
                if (older.open(QIODevice::Append))
                    older.write("appended while the request ran");
            };
        } else if (kind == QLatin1String("document")) {
            // A new regular file in the right folder with an image's name; only its content speaks
            // against it.
            m_portal->onRequest = [](const QString &path) {
                QFile document(path);
                if (document.open(QIODevice::WriteOnly))
                    document.write("Meeting notes: budget 9911\n");
            };
        } else if (kind == QLatin1String("elsewhere")) {
            // Documents is not in the folder list given to the grabber, so this new image is
            // delivered but not removed.
            file = elsewhere;
            m_portal->onRequest = [image](const QString &path) { image.save(path, "PNG"); };
        } else if (kind == QLatin1String("link")) {
            QVERIFY(image.save(elsewhere, "PNG"));
            // The link is new and in the right folder, but its target was there before and lies
            // outside that folder.
            m_portal->onRequest = [elsewhere](const QString &path) { QFile::link(elsewhere, path); };
        }
        m_portal->answer = FakePortal::Answer::Image;
        m_portal->imageUri = QUrl::fromLocalFile(file).toString();

        LogCapture log;
        PortalScreenGrabber grabber(QDBusConnection::sessionBus(), m_service, {2s, 5s}, {pictures});
        GrabOutcome outcome;
        outcome.grab(grabber);
        m_portal->onRequest = nullptr;
        QCOMPARE(std::holds_alternative<QImage>(outcome.result), grabbed);
        if (grabbed)
            QCOMPARE(std::get<QImage>(outcome.result).pixel(37, 41), qRgb(37, 41, 0));
        // exists() follows a link and tells of its target, while isSymLink() looks at the link
        // itself.
        QVERIFY2(QFileInfo(file).exists() || QFileInfo(file).isSymLink(), "the file stays");
        QVERIFY(log.lines().contains("The desktop portal's screenshot file " + file + " is kept: " + why));
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::exists(elsewhere));
    }

    // A new screenshot is removed whatever times its file system gives it: one that keeps no
    // creation time and stamps files to the second gives the file a time before the request now
    // and then. Six grabs in a row leave nothing behind, there and in the test's own folder.
    void newScreenshotIsRemovedWhateverItsTimes_data() {
        QTest::addColumn<bool>("secondStamps");
        QTest::newRow("test folder, file times a second back") << false;
        QTest::newRow("ext4 without creation times") << true;
    }
    void newScreenshotIsRemovedWhateverItsTimes() {
        QFETCH(bool, secondStamps);
        QTemporaryDir home;
        // Mounted only for the row that needs it. Declared before the grabber, it is destroyed
        // after it, so the unmount comes once the grabber is gone.
        std::optional<SecondStampedFileSystem> fileSystem;
        QString folder = home.path();
        if (secondStamps) {
            fileSystem.emplace();
            if (fileSystem->path().isEmpty())
                QSKIP("mounting a file system needs root and loop devices");
            folder = fileSystem->path();
        }
        const QImage image = patternImage(QSize(800, 600));
        m_portal->onRequest = [image, secondStamps](const QString &path) {
            image.save(path, "PNG");
            if (!secondStamps) {  // what a clock of whole seconds may stamp
                // Written at 100.7 s, for example, the file gets 99.0 s, which is earlier than a
                // request begun at 100.5 s. utimensat changes the access and modification times
                // only; the change time is still set by the system.
                timespec written{};
                clock_gettime(CLOCK_REALTIME, &written);
                const timespec times[2] = {{written.tv_sec - 1, 0}, {written.tv_sec - 1, 0}};
                utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
            }
        };
        m_portal->answer = FakePortal::Answer::Image;
        PortalScreenGrabber grabber(QDBusConnection::sessionBus(), m_service, {2s, 5s}, {folder});
        LogCapture log;
        // One grabber serves all six grabs, and each has a file name of its own, so no file is
        // there before its request. Whether a whole-second stamp falls before the request depends
        // on the moment of the grab, which one try could miss.
        for (int grab = 1; grab <= 6; ++grab) {
            const QString file = QDir(folder).filePath(QStringLiteral("Screenshot_%1.png").arg(grab));
            m_portal->imageUri = QUrl::fromLocalFile(file).toString();
            GrabOutcome outcome;
            outcome.grab(grabber);
            QVERIFY2(std::holds_alternative<QImage>(outcome.result), qPrintable(outcome.error()));
            QVERIFY2(!QFileInfo::exists(file), qPrintable(QStringLiteral("screenshot %1 stayed").arg(grab)));
        }
        m_portal->onRequest = nullptr;
        QCOMPARE(log.lines().filter(QStringLiteral("is kept")), QStringList());
    }

    // A named pipe in the answer fails the grab at once, and the main loop never waits on it.
    void namedPipeInTheAnswerFailsAtOnce() {
        QTemporaryDir home;
        const QString pipe = home.filePath(QStringLiteral("Screenshot.png"));
        // A plain open of a pipe for reading blocks until a writer opens it, so it would hang the
        // thread that reads the screenshot.
        m_portal->onRequest = [](const QString &path) { mkfifo(QFile::encodeName(path).constData(), 0600); };
        m_portal->answer = FakePortal::Answer::Image;
        m_portal->imageUri = QUrl::fromLocalFile(pipe).toString();
        const PipeReleaser releaser(pipe);
        PortalScreenGrabber grabber(QDBusConnection::sessionBus(), m_service, {2s, 5s}, {home.path()});
        GrabOutcome outcome;
        outcome.grab(grabber);
        m_portal->onRequest = nullptr;
        QCOMPARE(outcome.error(), QStringLiteral("The desktop portal's screenshot could not be read: Not a regular file"));
    }

    void failuresEndInAGrabError_data() {
        QTest::addColumn<FakePortal::Answer>("answer");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << FakePortal::Answer::Refuse << m_service << QString()
                                 << "The desktop did not allow the screenshot (refused in its dialog";
        QTest::newRow("never answered") << FakePortal::Answer::Never << m_service << QString()
                                        << "The desktop portal accepted the screenshot request but gave no answer within 0.3 s";
        QTest::newRow("no portal") << FakePortal::Answer::Image << m_absentService << QString()
                                   << "The desktop portal refused the screenshot request: ";
        // A file of the test's own, made before the request: the grabber leaves it.
        const QString notAnImage = m_tempDir.filePath(QStringLiteral("not-an-image.png"));
        QFile file(notAnImage);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("plain text, not an image") > 0);
        file.close();
        // Well-formed SVG with a size, so an image reader with an SVG plugin could draw it; the
        // grabber has to turn it down for not being a raster image.
        const QString svg = m_tempDir.filePath(QStringLiteral("drawing.svg"));
        QFile drawing(svg);
        QVERIFY(drawing.open(QIODevice::WriteOnly) &&
                drawing.write("<svg xmlns='http://www.w3.org/2000/svg' width='80' height='60'/>") > 0);
        drawing.close();
        QTest::newRow("not an image") << FakePortal::Answer::Image << m_service
                                      << QUrl::fromLocalFile(notAnImage).toString()
                                      << "The desktop portal's screenshot could not be read: ";
        QTest::newRow("an SVG") << FakePortal::Answer::Image << m_service << QUrl::fromLocalFile(svg).toString()
                                << "The desktop portal's screenshot could not be read: not a raster image";
        QTest::newRow("not a local file") << FakePortal::Answer::Image << m_service
                                          << "https://example.invalid/shot.png"
                                          << "The desktop portal's screenshot is not a local file: ";
    }
    void failuresEndInAGrabError() {
        QFETCH(FakePortal::Answer, answer);
        QFETCH(QString, service);
        QFETCH(QString, uri);
        QFETCH(QString, error);
        m_portal->answer = answer;
        m_portal->imageUri = uri;

        PortalScreenGrabber grabber(QDBusConnection::sessionBus(), service, {300ms, 300ms});
        GrabOutcome outcome;
        outcome.grab(grabber);
        QVERIFY2(outcome.error().startsWith(error), qPrintable(outcome.error()));
        // Longer than the 300 ms limits: after a refusal, a timer still running would end within
        // this wait and call back a second time.
        QTest::qWait(400);
        QCOMPARE(outcome.calls, 1);
    }

    // displays() returns its result directly, so no event loop runs here. The first grabber gets
    // an error although the test screen itself exists: the service decides.
    void displaysNeedTheScreenshotService() {
        PortalScreenGrabber absent(QDBusConnection::sessionBus(), m_absentService, {2s, 2s});
        const auto missing = absent.displays();
        QVERIFY(std::holds_alternative<GrabError>(missing));
        QVERIFY(std::get<GrabError>(missing).description.startsWith("The desktop portal offers no screenshot service: "));

        PortalScreenGrabber offered(QDBusConnection::sessionBus(), m_service, {2s, 2s});
        const auto displays = offered.displays();
        QVERIFY(std::holds_alternative<QList<DisplayInfo>>(displays));
        QCOMPARE(std::get<QList<DisplayInfo>>(displays).size(), 1);
        QVERIFY(std::get<QList<DisplayInfo>>(displays).first().isPrimary);
    }

    // The start-up probe does not wait for the portal: it returns while the portal is busy, and
    // the answer comes on the main thread's event loop.
    void permissionProbeDoesNotBlock() {
        // The portal's thread sits in acquire() until the release below, so a probe that waited
        // for the reply could not return at once.
        QSemaphore portalBusy;
        QMetaObject::invokeMethod(m_portal, [&portalBusy] { portalBusy.acquire(); }, Qt::QueuedConnection);
        PortalScreenGrabber grabber(QDBusConnection::sessionBus(), m_service, {5s, 5s});
        // The outer optional tells whether the callback has come; the inner one holds the error
        // and is empty when capture is allowed.
        std::optional<std::optional<GrabError>> answer;
        grabber.checkCapturePermission([&answer](std::optional<GrabError> error) { answer = error; });
        QVERIFY(!answer);
        // Only now can the portal reply. portalBusy lives on this stack, so the portal's thread
        // must have left acquire() before the test returns; the answer without an error, checked
        // next, shows that it has.
        portalBusy.release();
        QTRY_VERIFY(answer);
        QVERIFY(!*answer);

        PortalScreenGrabber absent(QDBusConnection::sessionBus(), m_absentService, {2s, 2s});
        answer.reset();
        absent.checkCapturePermission([&answer](std::optional<GrabError> error) { answer = error; });
        QTRY_VERIFY(answer);
        QVERIFY(*answer);
        QVERIFY((*answer)->description.startsWith("The desktop portal offers no screenshot service: "));
    }

    // The capture run ends through its failure path: no overlay, not capturing, the error sound played.
    void refusedOrUnansweredGrabEndsTheRun_data() {
        // Unlike the rows of failuresEndInAGrabError, these texts are complete, as the test looks
        // for the whole log line.
        QTest::addColumn<FakePortal::Answer>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << FakePortal::Answer::Refuse
                                 << "The desktop did not allow the screenshot (refused in its dialog, or not allowed for this program)";
        QTest::newRow("never answered") << FakePortal::Answer::Never
                                        << "The desktop portal accepted the screenshot request but gave no answer within 0.3 s";
    }
    void refusedOrUnansweredGrabEndsTheRun() {
        QFETCH(FakePortal::Answer, answer);
        QFETCH(QString, error);
        m_portal->answer = answer;
        MemoryStore store;
        SettingsManager settings(store);
        RecordingSoundOutput soundOutput;
        SoundManager sound(settings, soundOutput);
        PortalScreenGrabber grabber(QDBusConnection::sessionBus(), m_service, {300ms, 300ms});
        FakeTextEngine engine;
        MemoryClipboard clipboard;
        ScreenSelectionPresenter overlay;
        ZxingCodeReader codeReader;
        SystemWordList wordList;
        LogCapture log;
        ScreenCaptureManager manager(settings, sound, {grabber, engine, clipboard, overlay, codeReader, wordList});
        // The answer about the permission comes through the event loop. Waiting for it here keeps
        // it apart from the capture run that follows.
        QTRY_VERIFY(log.lines().contains("Screen recording permission granted"));

        manager.startCapture();
        // The grab is asynchronous, so the run is still going when startCapture() returns; its
        // failure arrives in the wait below.
        QVERIFY(manager.isCapturing());
        QTRY_VERIFY_WITH_TIMEOUT(!manager.isCapturing(), 5000);
        QVERIFY(!manager.selectionWindow());
        QVERIFY(log.lines().contains("❌ Failed to capture screen: " + error));
        QVERIFY(log.lines().contains("❌ Capture failed"));
        // An exact comparison: the error sound once and no other sound.
        QCOMPARE(soundOutput.played, QStringList{"dialog-error"});
        QVERIFY(manager.captureHistory().isEmpty());
    }
};

QTEST_MAIN(PortalScreenGrabberTest)
#include "tst_portal_screen_grabber.moc"
