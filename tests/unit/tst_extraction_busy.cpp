// The sign of work while an extraction reads an image: the tray icon and the pointer.
#include "app/AppIcon.h"
#include "app/ExtractionBusyIndicator.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

using namespace inklift;
using namespace inklift::test;

namespace {

// QIcon has no comparison of its own, so icons are rendered at one fixed size and compared pixel
// by pixel.
QImage pixels(const QIcon &icon) { return icon.pixmap(32, 32).toImage(); }

}  // namespace

class ExtractionBusyTest : public QObject {
    Q_OBJECT
private slots:
    // Busy from the first extraction that starts to the last that ends, however they overlap.
    void trayIconAndPointerFollowIsExtracting() {
        CaptureServices services;
        std::unique_ptr<ScreenCaptureManager> capture = services.makeManager();
        QSystemTrayIcon tray;
        // Declared after the manager and the tray icon it refers to, so it is destroyed before
        // them.
        ExtractionBusyIndicator indicator(*capture, tray);
        QSignalSpy changed(capture.get(), &ScreenCaptureManager::isExtractingChanged);
        const QImage idle = pixels(tray.icon());
        QCOMPARE(tray.toolTip(), QStringLiteral("Inklift"));
        // The override cursor belongs to the whole application, so a leftover from elsewhere would
        // spoil the checks below.
        QVERIFY(!QApplication::overrideCursor());

        capture->extractionStarted();
        // The second start overlaps the first. One end is then not enough to go idle, so the
        // manager has to count the extractions and not just keep a flag.
        capture->extractionStarted();
        QVERIFY(capture->isExtracting());
        QCOMPARE(tray.toolTip(), QStringLiteral("Inklift - Reading text…"));
        QCOMPARE(pixels(tray.icon()), pixels(appBusyIcon()));
        QVERIFY(pixels(tray.icon()) != idle);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);

        capture->extractionEnded();
        QVERIFY(capture->isExtracting());
        QCOMPARE(tray.toolTip(), QStringLiteral("Inklift - Reading text…"));

        capture->extractionEnded();
        QVERIFY(!capture->isExtracting());
        QCOMPARE(tray.toolTip(), QStringLiteral("Inklift"));
        QCOMPARE(pixels(tray.icon()), idle);
        QVERIFY(!QApplication::overrideCursor());
        // Four calls but two signals: one when the count leaves zero and one when it returns
        // there. The overlapping start and the first end change nothing visible.
        QCOMPARE(changed.size(), 2);

        capture->extractionEnded();  // an unmatched end changes nothing
        QVERIFY(!capture->isExtracting());
        QCOMPARE(changed.size(), 2);
    }
};

QTEST_MAIN(ExtractionBusyTest)
#include "tst_extraction_busy.moc"
