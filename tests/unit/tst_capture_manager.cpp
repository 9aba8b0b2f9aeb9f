/*
 * Drives ScreenCaptureManager through whole capture runs with a fake screen grabber, recognition
 * engine, clipboard and sound output, and checks what it logs, signals, stores and plays. A run
 * goes from startCapture, which grabs the screen and opens the overlay, to captureScreenArea,
 * whose crop of that grab goes to the engine; the text then reaches the history and clipboard, and
 * the overlay closes. Much of this happens on later turns of the event loop, so tests wait for a
 * state or spin the loop before they look. Services are mostly set up before Rig::make(), which
 * builds the manager.
 */
#include "capture/ScreenCaptureManager.h"
#include "capture/TextRecognition.h"
#include "core/Log.h"
#include "overlay/ScreenSelectionView.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"
#include "support/TestSupport.h"

#include <QPainter>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <iterator>

using namespace inklift;
using namespace inklift::test;

namespace {

// A manager with fake platform services around it.
struct Rig : CaptureServices {
    // Declared in the derived struct, so it is destroyed before the services in the base, which
    // the manager works with.
    std::unique_ptr<ScreenCaptureManager> manager;

    // The defaults give a run that succeeds: an 800x600 screen and one text well above the
    // confidence threshold. Tests change a service to bring about another outcome.
    Rig() {
        grabber.screenImage = patternImage(QSize(800, 600));
        engine.observations = {observation(QStringLiteral("Invoice 4711"), 0.9f, 0.5)};
    }
    // Kept apart from the constructor, so that a test can change the services before the manager
    // exists. The events are run here so that the permission probe's log line doesn't turn up in a
    // LogCapture started later.
    ScreenCaptureManager &make() {
        manager = makeManager();
        QCoreApplication::processEvents();  // the permission probe
        return *manager;
    }
    // Starts a capture of `rect` whose image the engine reads until it is released.
    bool startReading(const QRectF &rect) {
        // Must come before the selection, or the engine could finish reading before the test acts.
        // make() has to be called first, as the manager is null until then.
        engine.hold(std::chrono::seconds(10));
        manager->startCapture();
        manager->captureScreenArea(rect);
        return QTest::qWaitFor([this] { return engine.isReading(); });
    }
    // Every pixel encodes its own coordinates, so a crop shows where it came from.
    static QImage patternImage(QSize size) {
        QImage image(size, QImage::Format_RGB32);
        // Red and green hold x and y modulo 256, and blue holds the two quotients: (300, 270)
        // gives red 44, green 14 and blue 1 * 16 + 1 = 17. Colours are unique while neither side
        // exceeds 4096, as x / 256 and y / 256 then fit in four bits each.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
        return image;
    }
};

// Work run on one turn can queue more for the next, so the loop is turned several times. This
// suits a check that nothing more happens, which has no condition to wait for; it does not wait
// for other threads.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

class CaptureManagerTest : public QObject {
    Q_OBJECT
private slots:
    // The expected log lines hold the captured text as it stands.
    void initTestCase() { setVerboseLogging(true); }
    void successfulRunLogsInOrderAndDelivers() {
        Rig rig;
        // Placed before make() to catch the line of the permission probe, then cleared so that the
        // run's own lines stand alone.
        LogCapture log;
        ScreenCaptureManager &manager = rig.make();
        QCOMPARE(log.lines(), QStringList{"Screen recording permission granted"});
        log.clear();

        QSignalSpy textRead(&manager, &ScreenCaptureManager::textRead);
        QSignalSpy reading(&manager, &ScreenCaptureManager::isReadingCaptureChanged);
        manager.startCapture();
        QVERIFY(manager.isCapturing());
        QVERIFY(manager.selectionWindow());
        manager.captureScreenArea(QRectF(120, 84.5, 300, 42));
        QTRY_VERIFY(!manager.isCapturing());

        // What the run did, in order; the steps between (the rectangles worked out on the way) are
        // the crop's business, which cropMatchesTheFrozenScreen checks by the pixels.
        const QStringList outcome = {"🎯 Starting capture", "📸 Capturing screen area: (120.0, 84.5, 300.0, 42.0)",
                                     "📸 Captured image: 300x42", "🔍 Final recognized text: 'Invoice 4711'",
                                     "✅ Text recognition successful"};
        const QStringList lines = log.lines();
        QStringList seen;
        // Keeps order and repeats, so a step logged twice or out of turn makes the lists differ.
        // Lines not in the outcome are passed over.
        std::copy_if(lines.cbegin(), lines.cend(), std::back_inserter(seen),
                     [&outcome](const QString &line) { return outcome.contains(line); });
        QCOMPARE(seen, outcome);
        QCOMPARE(lines.last(), outcome.last());
        QCOMPARE(manager.capturedText(), QStringLiteral("Invoice 4711"));
        QCOMPARE(manager.captureHistory().size(), 1);
        QCOMPARE(rig.clipboard.text, QStringLiteral("Invoice 4711"));
        QCOMPARE(rig.soundOutput.played, QStringList{"complete"});
        QCOMPARE(textRead.size(), 1);
        QCOMPARE(textRead.first(), QVariantList({QStringLiteral("Invoice 4711"), true}));
        QVERIFY(!manager.isCapturing());
        QVERIFY(!manager.selectionWindow());
        QCOMPARE(reading.size(), 2);  // reading from the selection to the delivery
        QVERIFY(!manager.isReadingCapture());
    }

    // The recognised image is exactly the selected part of the screen as grabbed before the overlay.
    void cropMatchesTheFrozenScreen_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QSize>("size");
        QTest::newRow("scale 1") << 1.0 << QRectF(120, 84, 300, 42) << QSize(300, 42);
        QTest::newRow("scale 2") << 2.0 << QRectF(10, 20, 300, 100) << QSize(600, 200);
        // 100.7 x 50.3 points at scale 1 give 100 x 50 pixels; rounding would give 101 x 50.
        QTest::newRow("truncated, not rounded") << 1.0 << QRectF(5, 5, 100.7, 50.3) << QSize(100, 50);
        // The origin lands on pixel (201, 101). The width is 20.25 * 2 = 40.5, cut to 40; the
        // height is 11 * 2 = 22.
        QTest::newRow("half points at scale 2") << 2.0 << QRectF(100.5, 50.5, 20.25, 11) << QSize(40, 22);
    }
    void cropMatchesTheFrozenScreen() {
        QFETCH(double, scale);
        QFETCH(QRectF, rect);
        QFETCH(QSize, size);
        Rig rig;
        rig.grabber.screen->scale = scale;
        rig.grabber.screenImage = Rig::patternImage(QSize(800, 600) * scale);
        rig.grabber.screenImage.setDevicePixelRatio(scale);
        LogCapture log;
        ScreenCaptureManager &manager = rig.make();
        manager.startCapture();
        manager.captureScreenArea(rect);
        QTRY_VERIFY(!manager.isCapturing());
        QCOMPARE(rig.engine.images.size(), 1);
        const QImage image = rig.engine.images.first();
        QCOMPARE(image.size(), size);
        const QPoint origin(qRound(rect.x() * scale), qRound(rect.y() * scale));
        QImage expected = rig.grabber.screenImage.copy(QRect(origin, size)).convertToFormat(image.format());
        // QCOMPARE on images also compares format and pixel ratio. The copy keeps the ratio of the
        // grab, while the engine is given an image with ratio 1.
        expected.setDevicePixelRatio(1.0);
        QCOMPARE(image, expected);
        QVERIFY(log.lines().contains(QStringLiteral("📸 Capture config: %1x%2, scale: %3")
                                         .arg(size.width()).arg(size.height()).arg(formatLogValue(scale))));
    }

    void secondStartIsRefused() {
        Rig rig;
        ScreenCaptureManager &manager = rig.make();
        LogCapture log;
        manager.startCapture();
        QWidget *window = manager.selectionWindow();
        manager.startCapture();
        QCOMPARE(log.lines().last(), QStringLiteral("⚠️ Capture already in progress"));
        QCOMPARE(manager.selectionWindow(), window);
    }

    void startFromAnotherThreadHopsToTheMainThread() {
        Rig rig;
        ScreenCaptureManager &manager = rig.make();
        LogCapture log;
        QThread *worker = QThread::create([&manager] { manager.startCapture(); });
        worker->start();
        // wait() blocks this thread without running its event loop, so the call handed over by the
        // worker is still queued. The checks below can therefore see that the worker itself
        // changed nothing.
        worker->wait();
        delete worker;
        QVERIFY(log.lines().isEmpty());
        QVERIFY(!manager.isCapturing());
        settle();
        QCOMPARE(log.lines().first(), QStringLiteral("🎯 Starting capture"));
        QVERIFY(manager.isCapturing());
    }

    void cancelClosesOnALaterTurn() {
        Rig rig;
        ScreenCaptureManager &manager = rig.make();
        manager.startCapture();
        LogCapture log;
        QSignalSpy capturing(&manager, &ScreenCaptureManager::isCapturingChanged);
        // Only queues the closing: the run and its overlay are still there until the event loop
        // turns.
        manager.closeSelectionWindow();
        QVERIFY(manager.isCapturing());
        QVERIFY(manager.selectionWindow());
        settle();
        QVERIFY(!manager.isCapturing());
        QVERIFY(!manager.selectionWindow());
        QCOMPARE(capturing.count(), 1);
        QVERIFY(log.lines().isEmpty());
        QVERIFY(manager.captureHistory().isEmpty());
        QVERIFY(rig.soundOutput.played.isEmpty());
    }

    // A drag that reaches the overlay after its run closed (hidden, not yet deleted) reports nothing.
    void lateInputOnAClosedOverlayIsIgnored() {
        Rig rig;
        ScreenCaptureManager &manager = rig.make();
        manager.startCapture();
        // A QPointer, since the overlay is about to be closed: it turns null if the view is
        // deleted, and the check below makes sure there is still a view to send events to.
        QPointer<ScreenSelectionView> view = manager.selectionWindow()->findChild<ScreenSelectionView *>();
        manager.closeSelectionWindow();
        QCoreApplication::processEvents();  // the closing block, not the deferred deletion
        QVERIFY(view);
        QVERIFY(!manager.isCapturing());
        LogCapture log;
        for (auto [type, at] : {std::pair{QEvent::MouseButtonPress, QPointF(10, 10)},
                                std::pair{QEvent::MouseMove, QPointF(200, 100)},
                                std::pair{QEvent::MouseButtonRelease, QPointF(200, 100)}}) {
            // The drag runs from (10, 10) to (200, 100), which an open overlay would report as the
            // 190 x 90 rectangle looked for below. On release the button is no longer held, hence
            // NoButton for the buttons still down.
            QMouseEvent event(type, at, at, Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &event);
        }
        settle();
        QVERIFY(!log.lines().contains(QStringLiteral("📸 Capturing screen area: (10.0, 10.0, 190.0, 90.0)")));
        QVERIFY(rig.engine.images.isEmpty());
        QVERIFY(rig.soundOutput.played.isEmpty());
    }

    // A capture task that outlives its run (the run was cancelled and a new one started while its
    // image was read) delivers its text but closes nothing of the new run.
    void aStaleClosingBlockLeavesTheNewRunAlone() {
        Rig rig;
        ScreenCaptureManager &manager = rig.make();
        QVERIFY(rig.startReading(QRectF(10, 10, 50, 50)));
        manager.closeSelectionWindow();
        QTRY_VERIFY(!manager.isCapturing());
        manager.startCapture();
        // A QPointer, so an overlay deleted by the old run would read as null instead of leaving a
        // dangling pointer.
        QPointer<QWidget> newRunWindow = manager.selectionWindow();
        QVERIFY(newRunWindow);
        rig.engine.release();
        // The text arriving shows that the old task has finished reading; settle() then gives its
        // closing block the turns in which it could act on the new run.
        QTRY_COMPARE(manager.capturedText(), QStringLiteral("Invoice 4711"));
        settle();
        QVERIFY(manager.isCapturing());
        QCOMPARE(manager.selectionWindow(), newRunWindow.data());
        // Closing hides the overlay before deleting it, so the pointer alone would not show a
        // closed one.
        QVERIFY(newRunWindow->isVisible());

        manager.closeSelectionWindow();
        settle();
        QVERIFY(!manager.isCapturing());
        QVERIFY(!manager.selectionWindow());
    }

    // The same rectangle again: the screen as it is now, cropped where the last selection was,
    // read without an overlay.
    void sameAreaReadsTheLastRectangleOfANewGrab() {
        Rig rig;
        ScreenCaptureManager &manager = rig.make();
        // Counts the change from unavailable to available. The second capture leaves it available,
        // so the count is still one at the end.
        QSignalSpy available(&manager, &ScreenCaptureManager::canCaptureSameAreaChanged);
        manager.startCapture();
        manager.captureScreenArea(QRectF(120, 84, 300, 42));
        QTRY_VERIFY(!manager.isCapturing());
        QVERIFY(manager.canCaptureSameArea());
        QCOMPARE(available.size(), 1);

        // The slide changed under the rectangle.
        rig.grabber.screenImage = Rig::patternImage(QSize(800, 600)).mirrored(true, true);
        LogCapture log;
        manager.captureSameArea();
        QVERIFY(manager.isCapturing());
        QVERIFY(!manager.selectionWindow());
        QTRY_VERIFY(!manager.isCapturing());
        QCOMPARE(rig.engine.images.size(), 2);
        // Mirroring both ways puts the old pixel (679, 515) at (120, 84), so a crop of the first
        // grab would not match.
        QImage expected = rig.grabber.screenImage.copy(QRect(120, 84, 300, 42));
        QCOMPARE(rig.engine.images.last(), expected.convertToFormat(rig.engine.images.last().format()));
        QCOMPARE(log.lines().first(), QStringLiteral("🎯 Capturing the same area again: (120.0, 84.0, 300.0, 42.0)"));
        QVERIFY(log.lines().contains(QStringLiteral("✅ Text recognition successful")));
        QCOMPARE(manager.captureHistory().size(), 2);
        QCOMPARE(available.size(), 1);
    }

    // readsNothing says whether the refusal is also signalled by nothingRead. A request without an
    // earlier area or during a run is refused by a log line alone; a changed screen is signalled
    // as well.
    void sameAreaIsRefused_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<bool>("readsNothing");
        QTest::newRow("before a first capture") << "none" << "⚠️ No area captured yet to capture again" << false;
        QTest::newRow("while a capture runs") << "running" << "⚠️ Capture already in progress" << false;
        QTest::newRow("on another main screen")
            << "screen" << "⚠️ The main screen changed since the last capture; select the area again" << true;
        QTest::newRow("with a changed screen size")
            << "size" << "⚠️ The main screen changed since the last capture; select the area again" << true;
    }
    void sameAreaIsRefused() {
        QFETCH(QString, situation);
        QFETCH(QString, logged);
        QFETCH(bool, readsNothing);
        Rig rig;
        ScreenCaptureManager &manager = rig.make();
        if (situation != QLatin1String("none")) {
            manager.startCapture();
            manager.captureScreenArea(QRectF(10, 10, 50, 50));
            QTRY_VERIFY(!manager.isCapturing());
        }
        if (situation == QLatin1String("running"))
            manager.startCapture();
        // Same frame under another name; the next case keeps the name and changes the frame.
        // Either is enough for a refusal.
        if (situation == QLatin1String("screen"))
            rig.grabber.screen->name = QStringLiteral("HDMI-2");
        if (situation == QLatin1String("size"))
            rig.grabber.screen->frame = QRectF(0, 0, 1024, 768);
        const qsizetype imagesBefore = rig.engine.images.size();
        const bool capturingBefore = manager.isCapturing();
        QSignalSpy nothingRead(&manager, &ScreenCaptureManager::nothingRead);
        LogCapture log;
        manager.captureSameArea();
        settle();
        QCOMPARE(log.lines(), QStringList{logged});
        QCOMPARE(rig.engine.images.size(), imagesBefore);
        QCOMPARE(manager.isCapturing(), capturingBefore);
        QCOMPARE(nothingRead.size(), readsNothing ? 1 : 0);
    }

    // The overlay stays up while its capture is read and may report again: each selection is read
    // in turn and delivered in the order made, and the first delivery closes the run.
    void selectionsMadeWhileReadingAreReadInTurn() {
        Rig rig;
        ScreenCaptureManager &manager = rig.make();
        QVERIFY(rig.startReading(QRectF(10, 10, 50, 50)));
        // Made while the engine is held on the first image. The two sizes differ, so the images
        // below show which was read first.
        manager.captureScreenArea(QRectF(100, 100, 80, 30));
        settle();
        QVERIFY(manager.isCapturing());
        QVERIFY(manager.isReadingCapture());
        rig.engine.release();
        // The history is waited for rather than the end of the run, as the first delivery closes
        // the run with the second still to come.
        QTRY_COMPARE(manager.captureHistory().size(), 2);
        QCOMPARE(rig.engine.images.size(), 2);
        QCOMPARE(rig.engine.images[0].size(), QSize(50, 50));
        QCOMPARE(rig.engine.images[1].size(), QSize(80, 30));
        QTRY_VERIFY(!manager.isCapturing());
        QVERIFY(!manager.isReadingCapture());
    }

    // The overlay's rectangle is applied to the display the overlay covers: the primary one.
    void primaryDisplayIsUsed() {
        Rig rig;
        // The primary display is second and the other lies left of it at a negative x, so taking
        // the first in the list, or the leftmost, would fail.
        rig.grabber.displayList = {{"Left", 1280, 1024, QRectF(-1280, 0, 1280, 1024), false},
                                   {"Main", 800, 600, QRectF(0, 0, 800, 600), true}};
        ScreenCaptureManager &manager = rig.make();
        LogCapture log;
        manager.startCapture();
        manager.captureScreenArea(QRectF(10, 10, 50, 50));
        QTRY_VERIFY(!manager.isCapturing());
        const QStringList lines = log.lines();
        QVERIFY(lines.contains("📱 Display 0: 1280x1024 at frame: (-1280.0, 0.0, 1280.0, 1024.0)"));
        QVERIFY(lines.contains("📱 Display 1: 800x600 at frame: (0.0, 0.0, 800.0, 600.0)"));
        QVERIFY(lines.contains("📱 Using display: 800x600 at frame: (0.0, 0.0, 800.0, 600.0)"));
    }

    // Every run that delivers nothing ends with the error sound, never the success sound.
    void failuresEndTheRun_data() {
        // fault names what the test breaks, expectedTail the last log lines, and reason the text
        // that nothingRead carries. Rows with the sound off show that the setting silences
        // failures too.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<QStringList>("expectedTail");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<QString>("reason");
        const QStringList failureSound = {"dialog-error"};
        const QStringList captureFailed = {"❌ Failed to capture screen: denied", "❌ Capture failed"};
        QTest::newRow("displays refused, sound on") << "displays" << true << captureFailed << failureSound
            << "The screen could not be captured: denied";
        QTest::newRow("displays refused, sound off") << "displays" << false << captureFailed << QStringList()
            << "The screen could not be captured: denied";
        QTest::newRow("no display") << "nodisplay" << true << QStringList{"❌ No display found"} << failureSound
            << "No display was found.";
        QTest::newRow("recognizer error")
            << "engine" << true
            << QStringList{"❌ Failed to recognize text: denied", "❌ Text recognition failed"} << failureSound
            << "Text recognition failed: denied";
        QTest::newRow("recognizer error, sound off")
            << "engine" << false
            << QStringList{"❌ Failed to recognize text: denied", "❌ Text recognition failed"} << QStringList()
            << "Text recognition failed: denied";
        // Recognition itself works here, but its one text has confidence 0.1, which isn't above
        // the threshold, so the joined text is empty and the run counts as a failure.
        QTest::newRow("nothing above the threshold")
            << "lowconfidence" << true
            << QStringList{"🔍 Final recognized text: ''", "❌ No text recognized with sufficient confidence"} << failureSound
            << "No text was found in the selected area.";
    }
    void failuresEndTheRun() {
        QFETCH(QString, fault);
        QFETCH(bool, soundOn);
        QFETCH(QStringList, expectedTail);
        QFETCH(QStringList, sounds);
        QFETCH(QString, reason);
        Rig rig;
        rig.settings.setPlaySoundEffects(soundOn);
        ScreenCaptureManager &manager = rig.make();
        // A run that fails must keep the text of an earlier one, which needs something there to
        // keep.
        manager.setCapturedText(QStringLiteral("earlier"));
        if (fault == "displays")
            rig.grabber.displaysError = QStringLiteral("denied");
        else if (fault == "nodisplay")
            rig.grabber.displayList.clear();
        else if (fault == "engine")
            rig.engine.error = QStringLiteral("denied");
        else
            rig.engine.observations = {observation(QStringLiteral("noise"), 0.1f, 0.5)};
        LogCapture log;
        QSignalSpy nothingRead(&manager, &ScreenCaptureManager::nothingRead);
        QSignalSpy textRead(&manager, &ScreenCaptureManager::textRead);
        manager.startCapture();
        manager.captureScreenArea(QRectF(10, 10, 50, 50));
        QTRY_VERIFY(!manager.isCapturing());
        const QStringList lines = log.lines();
        QCOMPARE(lines.mid(lines.size() - expectedTail.size()), expectedTail);
        QCOMPARE(rig.soundOutput.played, sounds);
        QCOMPARE(nothingRead.size(), 1);
        QCOMPARE(nothingRead.first().first().toString(), reason);
        QVERIFY(textRead.isEmpty());
        QCOMPARE(manager.capturedText(), QStringLiteral("earlier"));
        QVERIFY(manager.captureHistory().isEmpty());
        QVERIFY(rig.clipboard.text.isEmpty());
        QVERIFY(!manager.isCapturing());
        QVERIFY(!manager.selectionWindow());
    }

    void refusedScreenGrabFailsWithoutOverlay() {
        Rig rig;
        rig.grabber.grabError = QStringLiteral("portal said no");
        ScreenCaptureManager &manager = rig.make();
        LogCapture log;
        manager.startCapture();
        // The screen is grabbed before the overlay is shown, so a refusal means no overlay at all,
        // already before the event loop turns.
        QVERIFY(!manager.selectionWindow());
        settle();
        QVERIFY(log.lines().contains("❌ Failed to capture screen: portal said no"));
        QCOMPARE(log.lines().last(), QStringLiteral("❌ Capture failed"));
        QVERIFY(!manager.isCapturing());
    }

    void noMainScreen() {
        Rig rig;
        rig.grabber.screen.reset();
        ScreenCaptureManager &manager = rig.make();
        LogCapture log;
        manager.startCapture();
        // Checked without turning the event loop: the missing screen ends the start at once, with
        // just these two lines.
        QCOMPARE(log.lines(), QStringList({"🎯 Starting capture", "❌ No main screen found"}));
        QVERIFY(!manager.isCapturing());
        QVERIFY(!manager.selectionWindow());
    }

    void delivery_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("blank") << " \n\t \n" << false;
        QTest::newRow("empty") << "" << false;
        // Blankness is judged without changing the text: the spaces are delivered as they stand.
        QTest::newRow("spaces kept") << " padded " << true;
        QTest::newRow("no-break space only") << "\u00a0" << false;
    }
    void delivery() {
        QFETCH(QString, text);
        QFETCH(bool, delivered);
        Rig rig;
        ScreenCaptureManager &manager = rig.make();
        LogCapture log;
        manager.handleRecognizedText(text);
        QCOMPARE(manager.capturedText(), delivered ? text : QString());
        QCOMPARE(manager.captureHistory().size(), delivered ? 1 : 0);
        QCOMPARE(rig.clipboard.text, delivered ? text : QString());
        QCOMPARE(rig.soundOutput.played, QStringList{delivered ? "complete" : "dialog-error"});
        QCOMPARE(log.lines().last(), delivered ? QStringLiteral("✅ Text recognition successful")
                                               : QStringLiteral("❌ No text recognized with sufficient confidence"));
    }

    void historyLimit_data() {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("after");
        QTest::newRow("full at 10") << qint64(10) << 10 << 10;
        QTest::newRow("limit 0") << qint64(0) << 0 << 0;
        QTest::newRow("negative limit") << qint64(-5) << 0 << 0;
        // The delivery drops more than one item: 30 held and one new make 31, cut to the newest
        // 10.
        QTest::newRow("lowered from 50 to 10 with 30 held") << qint64(10) << 30 << 10;
    }
    void historyLimit() {
        QFETCH(qint64, limit);
        QFETCH(int, held);
        QFETCH(int, after);
        Rig rig;
        ScreenCaptureManager &manager = rig.make();
        // Added before the limit changes, so the limit in force until then must allow 30, as the
        // size check below confirms.
        for (int i = 0; i < held; ++i)
            manager.addToHistory(QString::number(i));
        const CaptureHistory before = manager.captureHistory();
        rig.settings.setHistoryLimit(limit);
        QCOMPARE(manager.captureHistory().size(), held);  // lowering the limit alone changes nothing
        manager.handleRecognizedText(QStringLiteral("newest"));
        QCOMPARE(manager.captureHistory().size(), after);
        if (after > 0) {
            QCOMPARE(manager.captureHistory().first().text, QStringLiteral("newest"));
            // The new item takes the front and the newest after - 1 of the old ones follow in
            // their order; with 10 that is nine, and the oldest are dropped.
            QCOMPARE(manager.captureHistory().mid(1), before.mid(0, after - 1));
        }
        // A limit of 0 stops the history alone; the text is still stored and copied.
        QCOMPARE(manager.capturedText(), QStringLiteral("newest"));
        QCOMPARE(rig.clipboard.text, QStringLiteral("newest"));
    }

    void settingsSwitchOffCopyAndSound() {
        Rig rig;
        rig.settings.setAutoCopyToClipboard(false);
        rig.settings.setPlaySoundEffects(false);
        ScreenCaptureManager &manager = rig.make();
        manager.handleRecognizedText(QStringLiteral("text"));
        // Counts writes, as an empty text would not tell an untouched clipboard from one that was
        // emptied.
        QCOMPARE(rig.clipboard.writes, 0);
        QVERIFY(rig.soundOutput.played.isEmpty());
        QCOMPARE(manager.capturedText(), QStringLiteral("text"));
        QCOMPARE(manager.captureHistory().size(), 1);
    }

    void historyEditing() {
        Rig rig;
        ScreenCaptureManager &manager = rig.make();
        manager.handleRecognizedText(QStringLiteral("same"));
        manager.handleRecognizedText(QStringLiteral("same"));
        const CaptureHistory history = manager.captureHistory();
        QCOMPARE(history.size(), 2);
        // Equal texts aren't merged; the id tells the two apart, so removing by id takes just one.
        QVERIFY(history[0].id != history[1].id);
        manager.removeHistoryItem(history[0].id);
        QCOMPARE(manager.captureHistory(), CaptureHistory{history[1]});
        QCOMPARE(manager.capturedText(), QStringLiteral("same"));
        manager.removeHistoryItem(QUuid::createUuid());
        QCOMPARE(manager.captureHistory().size(), 1);
        manager.clearHistory();
        QVERIFY(manager.captureHistory().isEmpty());
        QCOMPARE(manager.capturedText(), QStringLiteral("same"));
    }

    void joiningObservations() {
        LogCapture log;
        QList<TextObservation> observations = {
            observation(QStringLiteral("lower"), 0.9f, 0.2),
            observation(QStringLiteral(" upper "), 0.9f, 0.8),
            {QRectF(0, 0.5, 1, 0.1), {}},                           // no candidate: consumes an index
            observation(QStringLiteral("at threshold"), 0.1f, 0.5),  // logged, not kept
            observation(QStringLiteral("just above"), 0.11f, 0.5),   // same height: keeps its order
        };
        // Sorted from the top down by height, 0.8 before 0.5 before 0.2, with equal heights left
        // in input order. Confidence must be above 0.1, so 0.1 is dropped and 0.11 kept; spaces
        // stay.
        QCOMPARE(joinCaptureObservations(observations), QStringLiteral(" upper \njust above\nlower"));
        // Indexes count after sorting: upper is 0, the one without a candidate takes 1 unlogged,
        // the two at 0.5 are 2 and 3, and lower is 4.
        QCOMPARE(log.lines(), QStringList({"🔍 Observation 0: ' upper ' (confidence: 0.9)",
                                           "🔍 Observation 2: 'at threshold' (confidence: 0.1)",
                                           "🔍 Observation 3: 'just above' (confidence: 0.11)",
                                           "🔍 Observation 4: 'lower' (confidence: 0.9)"}));
        // This join keeps the input order and has no threshold; only the observation without a
        // candidate is left out.
        QCOMPARE(joinExtractionObservations(observations), QStringLiteral("lower\n upper \nat threshold\njust above"));
    }
};

QTEST_MAIN(CaptureManagerTest)
#include "tst_capture_manager.moc"
