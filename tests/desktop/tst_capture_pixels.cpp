// The image handed to the recognizer is exactly what was on screen under the rectangle: none of the
// overlay's dimming, outline or label, with and without a compositor.
#include "capture/ScreenCaptureManager.h"
#include "platform/x11/X11ScreenGrabber.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QtTest>

using namespace inklift;
using namespace inklift::test;

namespace {

// A window of fine, sharp detail that any tint or outline would change.
class PatternWindow : public QWidget {
public:
    // Bypassing the window manager means no other program moves or decorates the window, so it
    // stands exactly where setGeometry puts it and the fixed screen coordinates used in the test
    // hit the pattern.
    PatternWindow() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {
        // Covers x 200 to 599 and y 200 to 399. The area compared in the test, x 250 to 549 and y
        // 240 to 339, lies wholly inside it, so nothing of the desktop behind gets into either
        // image.
        setGeometry(200, 200, 400, 200);
    }

    static QColor cellColour(int x, int y) {
        return ((x / 4 + y / 4) % 2) ? QColor(250, 250, 250) : QColor(20, 90, 200);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        for (int y = 0; y < height(); y += 4)
            for (int x = 0; x < width(); x += 4)
                p.fillRect(x, y, 4, 4, cellColour(x, y));
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Pixel exact 123"));
    }
};

bool run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    // False for a program that cannot be started, is still running after 10 seconds or exits with
    // a code other than 0.
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

}  // namespace

class CapturePixelsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            skipAll("needs the X server of the test desktop");
    }

    void recognisedImageHasNoOverlayPixels_data() {
        QTest::addColumn<QString>("compositor");
        QTest::newRow("no compositor") << QString();
        QTest::newRow("picom") << QStringLiteral("picom");
        QTest::newRow("xcompmgr") << QStringLiteral("xcompmgr");
    }
    void recognisedImageHasNoOverlayPixels() {
        QFETCH(QString, compositor);
        QProcess compositorProcess;
        if (!compositor.isEmpty()) {
            QStringList arguments;
            if (compositor == QLatin1String("picom"))
                arguments = {"--config", "/dev/null", "--backend", "xrender"};
            compositorProcess.start(compositor, arguments);
            const QString selowner = qEnvironmentVariable("SELOWNER");
            QTRY_VERIFY_WITH_TIMEOUT(run(selowner, {"_NET_WM_CM_S0"}), 10000);
        }

        PatternWindow pattern;
        pattern.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pattern));
        QScreen *screen = QGuiApplication::primaryScreen();
        const auto grabArea = [screen] {
            return screen->grabWindow(0, 250, 240, 300, 100).toImage().convertToFormat(QImage::Format_RGB32);
        };
        // A compositor may show the root window's background for a moment after the window is exposed,
        // and may still be painting the window when its first pixels show: the reference is the area
        // once the pattern's corner cell shows and two grabs a moment apart agree.
        const QRgb cornerCell = PatternWindow::cellColour(250 - 200, 240 - 200).rgb();
        QImage reference, previous;
        QTRY_VERIFY_WITH_TIMEOUT((previous = reference, reference = grabArea(),
                                  reference.pixel(0, 0) == cornerCell && reference == previous),
                                 10000);

        MemoryStore store;
        SettingsManager settings(store);
        settings.setPlaySoundEffects(false);
        RecordingSoundOutput soundOutput;
        SoundManager sound(settings, soundOutput);
        X11ScreenGrabber grabber;
        FakeTextEngine engine;
        MemoryClipboard clipboard;
        ScreenSelectionPresenter overlay;
        ZxingCodeReader codeReader;
        SystemWordList wordList;
        ScreenCaptureManager manager(settings, sound, {grabber, engine, clipboard, overlay, codeReader, wordList});
        manager.startCapture();
        QVERIFY(manager.selectionWindow());
        QVERIFY(QTest::qWaitForWindowExposed(manager.selectionWindow()));

        // The pointer rests on the selection while the outline and label are drawn around it.
        QVERIFY(run(QStringLiteral("xdotool"), {"mousemove", "250", "240", "mousedown", "1", "sleep", "0.05",
                                                "mousemove", "400", "300", "sleep", "0.05", "mousemove", "550",
                                                "340", "sleep", "0.3", "mouseup", "1"}));
        QTRY_VERIFY_WITH_TIMEOUT(!manager.isCapturing(), 10000);
        QCOMPARE(engine.images.size(), 1);
        const QImage captured = engine.images.first().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(captured.size(), QSize(300, 100));
        QCOMPARE(captured, reference);

        if (compositorProcess.state() != QProcess::NotRunning) {
            compositorProcess.terminate();
            compositorProcess.waitForFinished();
        }
    }
};

QTEST_MAIN(CapturePixelsTest)
#include "tst_capture_pixels.moc"
