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
#include <QtTest>

#include <atomic>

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
    enum class Answer { Image, ImageOnOwnPath, ImageAfterDialog, Refuse, Never };
    std::atomic<Answer> answer = Answer::Image;
    QString imageUri;  // set before a request, read on the portal's thread
    QImage imageToSave;  // when set, saved to imageUri's file as the request comes, as portals do
    QString parentWindow;
    QVariantMap options;

    uint version() const { return 2; }

public slots:
    QDBusObjectPath Screenshot(const QString &parent, const QVariantMap &requestOptions, const QDBusMessage &message) {
        parentWindow = parent;
        options = requestOptions;
        if (!imageToSave.isNull())
            imageToSave.save(QUrl(imageUri).toLocalFile(), "PNG");
        QString path = FakePortalBus::objectPath(QStringLiteral("request"), message.service(),
                                                 requestOptions.value(QStringLiteral("handle_token")).toString());
        // Portals older than the handle token name a path of their own, and answer a little later.
        const bool ownPath = answer == Answer::ImageOnOwnPath;
        if (ownPath)
            path = FakePortalBus::objectPath(QStringLiteral("request"), message.service(), QStringLiteral("legacy"));
        if (answer != Answer::Never) {
            const uint response = answer == Answer::Refuse ? 1 : 0;
            // A dialog asking the user keeps the answer longer than the time to accept the call.
            const int delay = answer == Answer::ImageAfterDialog ? 600 : ownPath ? 100 : 0;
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
    ScreenGrabber::GrabResult result = GrabError{};

    void grab(PortalScreenGrabber &grabber) {
        grabber.grabMainScreen([this](ScreenGrabber::GrabResult r) {
            ++calls;
            result = std::move(r);
        });
        QTRY_VERIFY_WITH_TIMEOUT(calls > 0, 5000);
    }
    QString error() const {
        const auto *e = std::get_if<GrabError>(&result);
        return e ? e->description : QString();
    }
};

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
        m_portal->imageToSave = patternImage(imageSize);
        m_portal->answer = answer;
        m_portal->imageUri = QUrl::fromLocalFile(file).toString();

        PortalScreenGrabber grabber(QDBusConnection::sessionBus(), m_service, {300ms, 5s});
        GrabOutcome outcome;
        outcome.grab(grabber);
        m_portal->imageToSave = QImage();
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

    // A portal answering with a file that was there before the request did not make it: the
    // user's file stays.
    void fileFromBeforeTheRequestIsKept() {
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("Screenshot.png"));
        QVERIFY(patternImage(QSize(800, 600)).save(file));
        QTest::qWait(20);
        m_portal->answer = FakePortal::Answer::Image;
        m_portal->imageUri = QUrl::fromLocalFile(file).toString();

        PortalScreenGrabber grabber(QDBusConnection::sessionBus(), m_service);
        GrabOutcome outcome;
        outcome.grab(grabber);
        QVERIFY(std::holds_alternative<QImage>(outcome.result));
        QVERIFY(QFile::exists(file));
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
        QTest::newRow("not an image") << FakePortal::Answer::Image << m_service
                                      << QUrl::fromLocalFile(notAnImage).toString()
                                      << "The desktop portal's screenshot could not be read: ";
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
        QTest::qWait(400);
        QCOMPARE(outcome.calls, 1);
    }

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
        QSemaphore portalBusy;
        QMetaObject::invokeMethod(m_portal, [&portalBusy] { portalBusy.acquire(); }, Qt::QueuedConnection);
        PortalScreenGrabber grabber(QDBusConnection::sessionBus(), m_service, {5s, 5s});
        std::optional<std::optional<GrabError>> answer;
        grabber.checkCapturePermission([&answer](std::optional<GrabError> error) { answer = error; });
        QVERIFY(!answer);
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
        QTRY_VERIFY(log.lines().contains("Screen recording permission granted"));

        manager.startCapture();
        QVERIFY(manager.isCapturing());
        QTRY_VERIFY_WITH_TIMEOUT(!manager.isCapturing(), 5000);
        QVERIFY(!manager.selectionWindow());
        QVERIFY(log.lines().contains("❌ Failed to capture screen: " + error));
        QVERIFY(log.lines().contains("❌ Capture failed"));
        QCOMPARE(soundOutput.played, QStringList{"dialog-error"});
        QVERIFY(manager.captureHistory().isEmpty());
    }
};

QTEST_MAIN(PortalScreenGrabberTest)
#include "tst_portal_screen_grabber.moc"
