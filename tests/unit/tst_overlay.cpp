/*
 * Drives the selection overlay with made-up mouse and key events and checks what it reports, a
 * selected rectangle or a cancel. The Overlay fixture owns a ScreenSelectionView whose two
 * callbacks fill a list and a counter; the tests send events to the view and then read these, the
 * log or the view's own state. The placing of the label and the painting of the crosshair are
 * tested without an overlay, through the returned point and through the pixels left in an image.
 */
#include "core/Log.h"
#include "overlay/CrosshairView.h"
#include "overlay/ScreenSelectionView.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace inklift;

namespace {

// The list and the counter are declared before the view, so they exist before its callbacks can
// run and are destroyed after it. The fixed size of 800 x 600 is what the expected screen edges in
// the tests rest on.
struct Overlay {
    QList<QRectF> selections;
    int cancels = 0;
    ScreenSelectionView view{[this](const QRectF &r) { selections.append(r); }, [this] { ++cancels; }, QImage()};
    Overlay() {
        view.resize(800, 600);
        view.show();
    }
    // Delivers one event directly to the view, so its effect can be checked as soon as this
    // returns. The position may have fractions or lie outside the view, which the whole-pixel
    // QTest calls would not serve as well. The buttons are those held after the event, hence none
    // for a release; a move has no button of its own.
    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
    // Goes through the midpoint, so the view sees an unfinished drag first: from (100, 50) to
    // (400, 150) it passes (250, 100).
    void drag(QPointF from, QPointF to) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
};

}  // namespace

class OverlayTest : public QObject {
    Q_OBJECT
private slots:
    void dragOutcome_data() {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("selected");  // null: cancelled
        QTest::newRow("top-left to bottom-right") << QPointF(100, 50) << QPointF(400, 150) << QRectF(100, 50, 300, 100);
        QTest::newRow("bottom-right to top-left") << QPointF(400, 150) << QPointF(100, 50) << QRectF(100, 50, 300, 100);
        // Both sides must be longer than 10: a drag of 10 x 100 cancels, while the next one,
        // 110.75 - 100.25 = 10.5 wide and 11 high, selects and keeps its fractions.
        QTest::newRow("exactly 10 wide") << QPointF(100, 100) << QPointF(110, 200) << QRectF();
        QTest::newRow("10.5 x 11 with fractions") << QPointF(100.25, 100) << QPointF(110.75, 111)
                                                  << QRectF(100.25, 100, 10.5, 11);
        QTest::newRow("horizontal line") << QPointF(100, 100) << QPointF(300, 100) << QRectF();
        QTest::newRow("click") << QPointF(100, 100) << QPointF(100, 100) << QRectF();
    }
    void dragOutcome() {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QRectF, selected);
        test::LogCapture log;
        Overlay overlay;
        overlay.drag(from, to);
        if (selected.isNull()) {
            QCOMPARE(overlay.cancels, 1);
            QVERIFY(overlay.selections.isEmpty());
            QVERIFY(log.lines().isEmpty());
        } else {
            QCOMPARE(overlay.selections, QList<QRectF>{selected});
            QCOMPARE(log.lines(), QStringList{"🎯 Selection made: " + formatLogValue(selected)});
        }
    }

    // After its one report the overlay takes no input: a click made while the capture runs must
    // not start a second capture from the first drag's start point, nor cancel it.
    void inputAfterTheReportIsIgnored_data() {
        QTest::addColumn<QPointF>("firstTo");  // the first drag from (100, 100): a selection or a click
        QTest::addColumn<int>("selections");
        QTest::addColumn<int>("cancels");
        QTest::newRow("after a selection") << QPointF(200, 200) << 1 << 0;
        QTest::newRow("after a cancel") << QPointF(100, 100) << 0 << 1;
    }
    void inputAfterTheReportIsIgnored() {
        QFETCH(QPointF, firstTo);
        QFETCH(int, selections);
        QFETCH(int, cancels);
        test::LogCapture log;
        Overlay overlay;
        overlay.drag(QPointF(100, 100), firstTo);
        const QStringList linesAfterReport = log.lines();
        // On a fresh overlay each of these three inputs would count: a selection of 100 x 100, a
        // click that cancels and an Escape that cancels.
        overlay.drag(QPointF(500, 500), QPointF(600, 400));
        overlay.drag(QPointF(300, 300), QPointF(300, 300));
        QTest::keyClick(&overlay.view, Qt::Key_Escape);
        QCOMPARE(overlay.selections.size(), selections);
        QCOMPARE(overlay.cancels, cancels);
        QCOMPARE(log.lines(), linesAfterReport);
        QCOMPARE(overlay.view.selectionRect(), QRectF(QPointF(100, 100), firstTo).normalized());
    }

    // A drag that goes on past the overlay's screen (onto another monitor) selects up to its edge.
    void selectionStaysOnTheScreen_data() {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("selected");
        QTest::newRow("past the bottom-right") << QPointF(700, 500) << QPointF(1500, 900) << QRectF(700, 500, 100, 100);
        QTest::newRow("past the top-left") << QPointF(100, 100) << QPointF(-300, -40) << QRectF(0, 0, 100, 100);
        // Only the side that leaves the screen is cut: the width is 800 - 650.5 = 149.5, while the
        // height stays 80.5 - 20 = 60.5.
        QTest::newRow("past the right only") << QPointF(650.5, 20) << QPointF(2000, 80.5) << QRectF(650.5, 20, 149.5, 60.5);
    }
    void selectionStaysOnTheScreen() {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QRectF, selected);
        Overlay overlay;
        overlay.drag(from, to);
        QCOMPARE(overlay.selections, QList<QRectF>{selected});
    }

    void escapeCancels() {
        Overlay overlay;
        QTest::keyClick(&overlay.view, Qt::Key_A);
        QCOMPARE(overlay.cancels, 0);
        QTest::keyClick(&overlay.view, Qt::Key_Escape);
        QCOMPARE(overlay.cancels, 1);
    }

    // A right click cancels before a drag and in the middle of one; the middle button does nothing.
    void rightClickCancels_data() {
        QTest::addColumn<bool>("duringDrag");
        QTest::newRow("before a drag") << false;
        QTest::newRow("during a drag") << true;
    }
    void rightClickCancels() {
        QFETCH(bool, duringDrag);
        Overlay overlay;
        if (duringDrag) {
            overlay.send(QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton);
            overlay.send(QEvent::MouseMove, QPointF(300, 300), Qt::LeftButton);
        }
        QTest::mouseClick(&overlay.view, Qt::MiddleButton, Qt::NoModifier, QPoint(300, 300));
        QCOMPARE(overlay.cancels, 0);
        // The press alone must cancel; the release that follows must not add a second cancel.
        QTest::mousePress(&overlay.view, Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
        QCOMPARE(overlay.cancels, 1);
        QTest::mouseRelease(&overlay.view, Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
        // The left button comes up after the cancel. In the row with a drag this must not turn the
        // 200 x 200 already drawn into a selection.
        overlay.send(QEvent::MouseButtonRelease, QPointF(300, 300), Qt::NoButton);
        QCOMPARE(overlay.cancels, 1);
        QVERIFY(overlay.selections.isEmpty());
    }

    // The label (here 100 x 60) keeps to the view (800 x 600) and off the selection: above it,
    // else below it, else inside its top edge, and never cut by an edge of the screen.
    void labelStaysOnScreenAndOffTheSelection_data() {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<QPointF>("centre");
        // The gap to the selection is 10 and half the label is 30, so above gives 200 - 10 - 30 =
        // 160. With the selection's top at 30 that would be -10, off the screen, so the label goes
        // below: 80 + 10 + 30 = 120.
        QTest::newRow("room above") << QRectF(100, 200, 300, 50) << QPointF(250, 160);
        QTest::newRow("top edge at 30: below") << QRectF(100, 30, 300, 50) << QPointF(250, 120);
        QTest::newRow("top edge at 0: below") << QRectF(100, 0, 300, 50) << QPointF(250, 90);
        QTest::newRow("full height: inside its top") << QRectF(100, 0, 300, 600) << QPointF(250, 34);
        // Centred on the selection the label would be at x = 20 and stick out. It stops 4 from the
        // edge: 4 + 50 = 54 here, and 800 - 4 - 50 = 746 at the right.
        QTest::newRow("at the left edge") << QRectF(0, 300, 40, 50) << QPointF(54, 260);
        QTest::newRow("at the right edge") << QRectF(780, 300, 20, 50) << QPointF(746, 260);
    }
    void labelStaysOnScreenAndOffTheSelection() {
        QFETCH(QRectF, selection);
        QFETCH(QPointF, centre);
        const QSizeF label(100, 60);
        const QPointF placed = ScreenSelectionView::labelCentre(selection, label, QSizeF(800, 600));
        QCOMPARE(placed, centre);
        const QRectF labelRect(placed - QPointF(50, 30), label);
        QVERIFY(QRectF(0, 0, 800, 600).contains(labelRect));
        // Leaves out the selection of full height, where the label has no place but on the
        // selection.
        if (selection.height() < 400)
            QVERIFY(!labelRect.intersects(selection));
    }

    // Drawn on whole device pixels: across a bar there are only white, shadow and background
    // pixels, never the grey of a bar smeared over two pixels, and the bar covers the pointer's pixel.
    void crosshairBarsAreCrisp_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPointF>("pointer");
        QTest::newRow("scale 1") << 1.0 << QPointF(30, 30);
        QTest::newRow("scale 1.5") << 1.5 << QPointF(30, 30);
        QTest::newRow("scale 2, fractional point") << 2.0 << QPointF(30.5, 29.5);
    }
    void crosshairBarsAreCrisp() {
        QFETCH(double, ratio);
        QFETCH(QPointF, pointer);
        const QColor background(90, 90, 90);
        QImage image(qCeil(60 * ratio), qCeil(60 * ratio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(background);
        {
            // The block ends the painter before the pixels are read. Antialiasing is on because it
            // is what would smear a bar that does not start on a pixel boundary.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);  // as the overlay paints
            paintCrosshairAt(painter, pointer);
        }
        // The shadow's colour is found by blending it over the background with the same painting
        // code, so the comparison below does not depend on how the blend is rounded.
        QImage shadowPixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        shadowPixel.fill(background);
        {
            QPainter painter(&shadowPixel);
            painter.fillRect(0, 0, 1, 1, QColor(0, 0, 0, 140));
        }
        const QList<QRgb> allowed = {qRgb(255, 255, 255), shadowPixel.pixel(0, 0), background.rgb()};
        const int pointerColumn = qFloor(pointer.x() * ratio), pointerRow = qFloor(pointer.y() * ratio);
        // The bar is the scale rounded to whole pixels, at least one: 1 at scale 1, and 2 at both
        // 1.5 and 2.
        const int thickness = qMax(1, qRound(ratio));
        // A column across the horizontal bar and a row across the vertical one, clear of the dot.
        const int across = qRound(6 * ratio);
        for (const bool horizontalBar : {true, false}) {
            int white = 0;
            for (int i = 0; i < image.height(); ++i) {
                const QRgb rgb = horizontalBar ? image.pixel(pointerColumn + across, i) : image.pixel(i, pointerRow + across);
                QVERIFY2(allowed.contains(rgb), qPrintable(QStringLiteral("pixel %1: %2").arg(i).arg(QColor(rgb).name())));
                white += rgb == qRgb(255, 255, 255);
            }
            // The allowed colours alone would also pass with no bar at all, so the white pixels
            // are counted, and the pointer's own row or column must be one of them.
            QCOMPARE(white, thickness);
            const QRgb atPointer = horizontalBar ? image.pixel(pointerColumn + across, pointerRow)
                                                 : image.pixel(pointerColumn, pointerRow + across);
            QCOMPARE(atPointer, qRgb(255, 255, 255));
        }
    }

    void hoverTracksThePointerAndLeavingResetsIt() {
        Overlay overlay;
        // No button is held, so this is a hover and starts no drag.
        overlay.send(QEvent::MouseMove, QPointF(320, 240), Qt::NoButton);
        QCOMPARE(overlay.view.mouseLocation(), QPointF(320, 240));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&overlay.view, &leave);
        QCOMPARE(overlay.view.mouseLocation(), QPointF(0, 0));
    }

    void instructionsAppearAfterTheDelay() {
        Overlay overlay;
        QVERIFY(!overlay.view.isInstructionsVisible());
        // Waits with the event loop running, so that a timer can fire, and goes on as soon as the
        // instructions show; 2000 ms is only the upper bound.
        QTRY_VERIFY_WITH_TIMEOUT(overlay.view.isInstructionsVisible(), 2000);
    }
};

// The view is a widget, so a full application object is needed here.
QTEST_MAIN(OverlayTest)
#include "tst_overlay.moc"
