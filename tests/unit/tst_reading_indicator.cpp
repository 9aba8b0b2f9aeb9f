// The sign of work while a capture or an extraction reads an image: the tray icon and the pointer.
#include "app/AppIcon.h"
#include "app/ReadingIndicator.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

using namespace inklift;
using namespace inklift::test;

namespace {

QImage pixels(const QIcon &icon) { return icon.pixmap(32, 32).toImage(); }

struct Rig : CaptureServices {
    std::unique_ptr<ScreenCaptureManager> capture = makeManager();
    QSystemTrayIcon tray;
    Rig() { grabber.screenImage = QImage(800, 600, QImage::Format_RGB32); }

    bool showsBusy() {
        const bool busy = tray.toolTip() == QStringLiteral("Inklift - Reading text…");
        const bool busyIcon = pixels(tray.icon()) == pixels(appBusyIcon());
        const bool busyPointer = QApplication::overrideCursor() &&
                                 QApplication::overrideCursor()->shape() == Qt::BusyCursor;
        if (busy != busyIcon || busy != busyPointer)
            qWarning() << "the tooltip, icon and pointer disagree:" << busy << busyIcon << busyPointer;
        return busy && busyIcon && busyPointer;
    }
    bool showsIdle() {
        return tray.toolTip() == QStringLiteral("Inklift") && pixels(tray.icon()) == pixels(appIcon()) &&
               !QApplication::overrideCursor();
    }
    // Starts a capture whose image the engine reads until it is released.
    bool startReadingCapture() {
        engine.hold(std::chrono::seconds(20));
        capture->startCapture();
        capture->captureScreenArea(QRectF(10, 10, 100, 40));
        return QTest::qWaitFor([this] { return engine.isReading(); });
    }
};

}  // namespace

class ReadingIndicatorTest : public QObject {
    Q_OBJECT
private slots:
    // Busy from the first extraction that starts to the last that ends, however they overlap.
    void trayIconAndPointerFollowIsExtracting() {
        Rig rig;
        ReadingIndicator indicator(*rig.capture, rig.tray);
        QSignalSpy changed(rig.capture.get(), &ScreenCaptureManager::isExtractingChanged);
        QVERIFY(rig.showsIdle());
        QVERIFY(pixels(appBusyIcon()) != pixels(appIcon()));

        rig.capture->extractionStarted();
        rig.capture->extractionStarted();
        QVERIFY(rig.capture->isExtracting());
        QVERIFY(rig.showsBusy());

        rig.capture->extractionEnded();
        QVERIFY(rig.capture->isExtracting());
        QVERIFY(rig.showsBusy());

        rig.capture->extractionEnded();
        QVERIFY(!rig.capture->isExtracting());
        QVERIFY(rig.showsIdle());
        QCOMPARE(changed.size(), 2);

        rig.capture->extractionEnded();  // an unmatched end changes nothing
        QVERIFY(!rig.capture->isExtracting());
        QCOMPARE(changed.size(), 2);
    }

    // A capture shows it from the selection until its text is delivered, also when an extraction
    // reads beside it and ends first; the overlay is on screen all the while.
    void aCaptureShowsItWhileItsImageIsRead() {
        Rig rig;
        ReadingIndicator indicator(*rig.capture, rig.tray);
        rig.capture->startCapture();
        QVERIFY(rig.capture->isCapturing());
        QVERIFY(rig.showsIdle());  // choosing the area is not reading
        rig.capture->closeSelectionWindow();
        QTRY_VERIFY(!rig.capture->isCapturing());

        rig.engine.observations = {observation(QStringLiteral("Invoice 4711"), 0.9f, 0.5)};
        QVERIFY(rig.startReadingCapture());
        QVERIFY(rig.showsBusy());
        rig.capture->extractionStarted();
        rig.capture->extractionEnded();
        QVERIFY(rig.showsBusy());
        QVERIFY(rig.capture->selectionWindow()->isVisible());

        rig.engine.release();
        QTRY_COMPARE(rig.capture->capturedText(), QStringLiteral("Invoice 4711"));
        QVERIFY(rig.showsIdle());
    }

    // An indicator made while a reading is under way (the tray appeared meanwhile) shows it.
    void anIndicatorMadeDuringAReadingShowsIt() {
        Rig rig;
        QVERIFY(rig.startReadingCapture());
        {
            ReadingIndicator indicator(*rig.capture, rig.tray);
            QVERIFY(rig.showsBusy());
        }
        QVERIFY(!QApplication::overrideCursor());  // given back with the indicator
        rig.engine.release();
        QTRY_VERIFY(!rig.capture->isReadingCapture());
    }
};

QTEST_MAIN(ReadingIndicatorTest)
#include "tst_reading_indicator.moc"
