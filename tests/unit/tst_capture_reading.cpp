// A capture's image is read off the main thread: the program answers all the while.
#include "app/ReadingIndicator.h"
#include "app/SessionBusService.h"
#include "core/Log.h"
#include "support/UiRig.h"
#include "ui/TrayMenu.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSystemTrayIcon>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace inklift;
using namespace inklift::test;
using namespace std::chrono_literals;

class CaptureReadingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setVerboseLogging(true); }

    // With an engine that takes 3 s over the image, the session-bus service and the tray menu
    // answer while it reads, a capture asked for meanwhile is refused, the tray says that text is
    // being read, and the text still arrives, delivered in the usual order.
    void theProgramAnswersWhileACaptureIsRead() {
        UiRig rig;
        rig.grabber.screenImage = QImage(800, 600, QImage::Format_RGB32);
        rig.engine.observations = {observation(QStringLiteral("Invoice 4711"), 0.9f, 0.5)};
        RecordingLauncher launcher;
        TrayMenu menu(rig.capture, rig.settings, rig.shortcuts, rig.updates, launcher, rig.imageFileChooser);
        menu.setExportedToHost(false);
        QSystemTrayIcon tray;
        ReadingIndicator indicator(rig.capture, tray);
        const QString serviceName = QStringLiteral("app.inklift.Test%1").arg(QCoreApplication::applicationPid());
        SessionBusService service(QDBusConnection::sessionBus(), serviceName);
        QCOMPARE(service.claim(), SessionBusService::Claim::Owner);
        connect(&service, &SessionBusService::captureRequested, &rig.capture, &ScreenCaptureManager::startCapture);

        // The caller's thread asks for a capture over the session bus as soon as the engine reads,
        // and notes whether the answer came before the reading ended.
        std::atomic<bool> answered = false, answeredWhileReading = false;
        std::thread caller([&] {
            if (!rig.engine.waitUntilReading(20s))
                return;
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("caller"));
            const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
                serviceName, SessionBusService::kObjectPath, SessionBusService::kInterface, QStringLiteral("Capture")));
            answeredWhileReading = rig.engine.isReading() && reply.type() == QDBusMessage::ReplyMessage;
            answered = true;
        });
        const auto joinCaller = qScopeGuard([&] {
            rig.engine.release();
            caller.join();
            QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
        });

        LogCapture log;
        rig.engine.hold(3s);
        rig.capture.startCapture();
        rig.capture.captureScreenArea(QRectF(10, 10, 300, 40));
        QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
        QVERIFY(answeredWhileReading);

        menu.popup(QPoint(10, 10));
        QVERIFY(menu.isVisible());
        QAction *captureItem = nullptr;
        for (QAction *action : menu.actions())
            if (action->text().startsWith(QStringLiteral("Capture Text")))
                captureItem = action;
        QVERIFY(captureItem);
        QVERIFY(!captureItem->isEnabled());
        QCOMPARE(tray.toolTip(), QStringLiteral("Inklift - Reading text…"));
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        QVERIFY(rig.engine.isReading());  // all of the above while the image is read
        menu.close();

        rig.engine.release();
        QTRY_VERIFY(!rig.capture.isCapturing());
        QCOMPARE(rig.capture.capturedText(), QStringLiteral("Invoice 4711"));
        QCOMPARE(rig.clipboard.text, QStringLiteral("Invoice 4711"));
        QCOMPARE(rig.soundOutput.played, QStringList{"complete"});
        QCOMPARE(tray.toolTip(), QStringLiteral("Inklift"));
        QVERIFY(!QApplication::overrideCursor());
        const QStringList lines = log.lines();
        const QStringList tail = {"🔍 Found 1 text observations", "🔍 Observation 0: 'Invoice 4711' (confidence: 0.9)",
                                  "🔍 Final recognized text: 'Invoice 4711'", "✅ Text recognition successful"};
        QCOMPARE(lines.mid(lines.size() - tail.size()), tail);
        const qsizetype started = lines.indexOf("🔍 Starting text recognition on image of size: 300x40");
        const qsizetype refused = lines.indexOf("⚠️ Capture already in progress");
        QVERIFY(started >= 0);
        QVERIFY(refused > started);
        QVERIFY(refused < lines.size() - tail.size());
    }
};

QTEST_MAIN(CaptureReadingTest)
#include "tst_capture_reading.moc"
