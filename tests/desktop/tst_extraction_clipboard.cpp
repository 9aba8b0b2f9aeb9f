// "Extract from Clipboard" against the real X clipboard: what another program (xclip) offers is
// read, and the recognised text is what other programs then paste.
#include "capture/ScreenCaptureManager.h"
#include "core/Log.h"
#include "platform/qt/QtClipboard.h"
#include "platform/tesseract/TesseractTextEngine.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"
#include "support/TestSupport.h"
#include "ui/ImageExtraction.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QtTest>

using namespace inklift;
using namespace inklift::test;

namespace {

QString pasted(const QStringList &extra = {}) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), QStringList{"-o", "-selection", "clipboard"} + extra);
    // The answer comes from this process's clipboard owner, so the event loop must run meanwhile.
    if (!QTest::qWaitFor([&xclip] { return xclip.state() == QProcess::NotRunning; }, 5000))
        return QStringLiteral("<xclip did not finish>");
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

// Dark text on white, 520 x 80 pixels.
QImage label(const QString &text) {
    QImage image(520, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

}  // namespace

class ExtractionClipboardTest : public QObject {
    Q_OBJECT
    MemoryStore store;
    SettingsManager settings{store};
    RecordingSoundOutput soundOutput;
    SoundManager sound{settings, soundOutput};
    FakeScreenGrabber grabber;
    TesseractTextEngine engine;
    QtClipboard clipboard;
    ScreenSelectionPresenter overlay;
    QProcess owner;  // xclip, holding the clipboard content until it is replaced

    // xclip offers the file as the given type, and stays until another owner takes the clipboard.
    bool offer(const QString &path, const QString &mimeType) {
        owner.start(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard", "-t", mimeType, "-i", path});
        if (!owner.waitForStarted())
            return false;
        return QTest::qWaitFor(
            [&mimeType] { return pasted({"-t", "TARGETS"}).split(QLatin1Char('\n')).contains(mimeType); }, 5000);
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the X server of the test desktop");
        settings.setAutoCopyToClipboard(false);
        settings.setPlaySoundEffects(true);
    }
    void cleanup() {
        owner.kill();
        owner.waitForFinished();
    }

    void offeredImageIsReadAndItsTextPasted_data() {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << QStringLiteral("image/png") << QByteArray("png");
        QTest::newRow("jpeg") << QStringLiteral("image/jpeg") << QByteArray("jpg");
    }
    void offeredImageIsReadAndItsTextPasted() {
        QFETCH(QString, mimeType);
        QFETCH(QByteArray, format);
        const QImage image = label(QStringLiteral("Invoice 4711 paid"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("offered.") + QString::fromLatin1(format));
        QVERIFY(image.save(path, format.constData()));
        QVERIFY(offer(path, mimeType));

        ScreenCaptureManager manager(settings, sound, {grabber, engine, clipboard, overlay});
        LogCapture log;
        QCoreApplication::processEvents();
        log.clear();
        extractTextFromClipboard(manager, clipboard);
        QTRY_COMPARE_WITH_TIMEOUT(manager.capturedText(), QStringLiteral("Invoice 4711 paid"), 30000);
        QCOMPARE(manager.captureHistory().size(), 1);
        QCOMPARE(pasted(), QStringLiteral("Invoice 4711 paid"));
        QVERIFY(!pasted({"-t", "TARGETS"}).contains(QLatin1String("image/")));
        QCOMPARE(soundOutput.played, QStringList());
        QCOMPARE(log.lines(), QStringList());
    }

    // Text is no image, and neither is an SVG: its renderer would read the image it names.
    void clipboardWithoutRasterImageIsNoImage_data() {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QStringLiteral("UTF8_STRING") << QByteArray("Invoice 4711 paid\n");
        QTest::newRow("SVG naming another image") << QStringLiteral("image/svg+xml") << QByteArray("svg");
    }
    void clipboardWithoutRasterImageIsNoImage() {
        QFETCH(QString, mimeType);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        if (content == "svg") {
            QVERIFY(label(QStringLiteral("Private 9911")).save(dir.filePath(QStringLiteral("secret.png"))));
            content = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                      "width='520' height='80'><image width='520' height='80' xlink:href='" +
                      QFile::encodeName(dir.filePath(QStringLiteral("secret.png"))) + "'/></svg>";
        }
        const QString path = dir.filePath(QStringLiteral("offered"));
        QFile offered(path);
        QVERIFY(offered.open(QIODevice::WriteOnly));
        offered.write(content);
        offered.close();
        QVERIFY(offer(path, mimeType));

        ScreenCaptureManager manager(settings, sound, {grabber, engine, clipboard, overlay});
        QStringList reasons;
        connect(&manager, &ScreenCaptureManager::nothingRead, this,
                [&reasons](const QString &reason) { reasons << reason; });
        LogCapture log;
        QCoreApplication::processEvents();
        log.clear();
        extractTextFromClipboard(manager, clipboard);
        waitForExtractions();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(manager.capturedText(), QString());
        QCOMPARE(manager.captureHistory().size(), 0);
        QCOMPARE(reasons, QStringList{"The clipboard holds no image."});
        QCOMPARE(pasted({"-t", mimeType}).toUtf8(), content);
        QCOMPARE(log.lines(), QStringList());
    }
};

QTEST_MAIN(ExtractionClipboardTest)
#include "tst_extraction_clipboard.moc"
