// "Extract from Clipboard" against the real X clipboard: what another program (xclip) offers is
// read, and the recognised text is what other programs then paste; hostile owners of the clipboard
// cost the main thread nothing and end the read with what happened; and what another program
// copies while an image is read stays on the clipboard.
#include "capture/ScreenCaptureManager.h"
#include "core/Log.h"
#include "platform/tesseract/TesseractBackend.h"
#include "platform/x11/X11Clipboard.h"
#include "reading/TextReader.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"
#include "support/TestSupport.h"
#include "ui/ImageExtraction.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QSemaphore>
#include <QtTest>

using namespace inklift;
using namespace inklift::test;

namespace {

// Runs xclip as a separate program and returns what it pastes. The extra arguments select another
// target: with "-t TARGETS" the result is the list of offered types, one on each line. A timeout
// gives a marker text, so a comparison fails with a readable reason.
QString pasted(const QStringList &extra = {}) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), QStringList{"-o", "-selection", "clipboard"} + extra);
    // The answer comes from this process's clipboard owner, so the event loop must run meanwhile.
    if (!QTest::qWaitFor([&xclip] { return xclip.state() == QProcess::NotRunning; }, 5000))
        return QStringLiteral("<xclip did not finish>");
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

// Dark text on white, 520 x 80 pixels.
QImage labelImage(const QString &text) {
    QImage image(520, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// Reads "Held text" once the test lets it.
class HeldTextEngine final : public TextEngine {
public:
    std::variant<QList<TextObservation>, RecognitionError> recognize(const QImage &, RecognitionProfile) override {
        entered.release();
        proceed.acquire();
        return QList<TextObservation>{observation(QStringLiteral("Held text"), 0.9f, 0.1)};
    }
    QSemaphore entered;
    QSemaphore proceed;
};

}  // namespace

class ExtractionClipboardTest : public QObject {
    Q_OBJECT
    MemoryStore store;
    SettingsManager settings{store};
    RecordingSoundOutput soundOutput;
    SoundManager sound{settings, soundOutput};
    FakeScreenGrabber grabber;
    TextReader engine{std::make_shared<TesseractBackend>()};
    X11Clipboard clipboard;
    ScreenSelectionPresenter overlay;
    ZxingCodeReader codeReader;
    SystemWordList wordList;
    QProcess owner;  // xclip, holding the clipboard content until it is replaced

    // xclip offers the file as the given type, and stays until another owner takes the clipboard.
    bool offer(const QString &path, const QString &mimeType) {
        // With -quiet xclip stays in the foreground instead of moving to the background, so owner
        // remains the process that holds the clipboard and cleanup can end it.
        owner.start(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard", "-t", mimeType, "-i", path});
        if (!owner.waitForStarted())
            return false;
        // A started process does not yet own the clipboard. The offer counts only once another
        // xclip sees the type in the target list, where it must match a whole line.
        return QTest::qWaitFor(
            [&mimeType] { return pasted({"-t", "TARGETS"}).split(QLatin1Char('\n')).contains(mimeType); }, 5000);
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            skipAll("needs the X server of the test desktop");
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
        const QImage image = labelImage(QStringLiteral("Invoice 4711 paid"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("offered.") + QString::fromLatin1(format));
        QVERIFY(image.save(path, format.constData()));
        QVERIFY(offer(path, mimeType));

        ScreenCaptureManager manager(settings, sound, {grabber, engine, clipboard, overlay, codeReader, wordList});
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

    // An owner that never answers, sends without end or stops halfway: the command returns at
    // once, the main loop keeps turning while the read waits, and the read ends with what happened.
    void hostileOwnersEndWithWhatHappened_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("reason");
        QTest::newRow("never answers") << "silent" << "The program that holds the clipboard did not answer.";
        QTest::newRow("sends without end") << "endless-incr" << "The clipboard image is larger than 8 MiB.";
        QTest::newRow("stops sending") << "stalled-incr" << "The program that holds the clipboard stopped sending its image.";
    }
    void hostileOwnersEndWithWhatHappened() {
        QFETCH(QString, mode);
        QFETCH(QString, reason);
        owner.start(QCoreApplication::applicationDirPath() + QStringLiteral("/clipboard-owner"), {mode});
        QVERIFY(owner.waitForReadyRead(5000));
        QCOMPARE(owner.readLine().trimmed(), QByteArray("ready"));
        X11Clipboard bounded(X11Clipboard::Limits{std::chrono::milliseconds(1000), std::chrono::milliseconds(20000),
                                                  8 * 1024 * 1024});
        ScreenCaptureManager manager(settings, sound, {grabber, engine, bounded, overlay, codeReader, wordList});
        QStringList outcomes;
        connect(&manager, &ScreenCaptureManager::nothingRead, this, [&](const QString &why) { outcomes << why; });
        extractTextFromClipboard(manager, bounded);
        QVERIFY(manager.isExtracting());
        int turns = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++turns; });
        ticker.start(10);
        QTRY_COMPARE_WITH_TIMEOUT(outcomes, QStringList{reason}, 20000);
        QVERIFY2(turns > 5, qPrintable(QString::number(turns)));  // the loop turned while the read waited
        QVERIFY(!manager.isExtracting());
        QCOMPARE(manager.captureHistory().size(), 0);
    }

    // Text another program copies while the image is read stays on the clipboard; the text read is
    // the current text all the same.
    void textCopiedWhileReadingStays() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("offered.png"));
        QVERIFY(labelImage(QStringLiteral("Invoice 4711 paid")).save(path, "png"));
        QVERIFY(offer(path, QStringLiteral("image/png")));
        HeldTextEngine held;
        ScreenCaptureManager manager(settings, sound, {grabber, held, clipboard, overlay, codeReader, wordList});
        QStringList kept;
        connect(&manager, &ScreenCaptureManager::clipboardKept, this, [&](const QString &text) { kept << text; });
        extractTextFromClipboard(manager, clipboard);
        QTRY_VERIFY_WITH_TIMEOUT(held.entered.available() > 0, 10000);
        const quint64 before = clipboard.changeCount();
        QProcess copier;  // stays the owner until it is ended
        copier.start(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard", "-i"});
        QVERIFY(copier.waitForStarted());
        copier.write("copied meanwhile");
        copier.closeWriteChannel();
        QTRY_VERIFY(clipboard.changeCount() > before);
        held.proceed.release();
        QTRY_COMPARE(manager.capturedText(), QStringLiteral("Held text"));
        QCOMPARE(kept, QStringList{QStringLiteral("Held text")});
        QCOMPARE(pasted(), QStringLiteral("copied meanwhile"));
        copier.kill();
        copier.waitForFinished();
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
            QVERIFY(labelImage(QStringLiteral("Private 9911")).save(dir.filePath(QStringLiteral("secret.png"))));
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

        ScreenCaptureManager manager(settings, sound, {grabber, engine, clipboard, overlay, codeReader, wordList});
        LogCapture log;
        QCoreApplication::processEvents();
        log.clear();
        QSignalSpy nothingRead(&manager, &ScreenCaptureManager::nothingRead);
        QSignalSpy textRead(&manager, &ScreenCaptureManager::textRead);
        extractTextFromClipboard(manager, clipboard);
        QTRY_COMPARE_WITH_TIMEOUT(nothingRead.size(), 1, 10000);
        QCOMPARE(nothingRead.first().first().toString(), QStringLiteral("The clipboard holds no image."));
        QCOMPARE(textRead.size(), 0);
        QCOMPARE(manager.capturedText(), QString());
        QCOMPARE(manager.captureHistory().size(), 0);
        QCOMPARE(pasted({"-t", mimeType}).toUtf8(), content);
        QCOMPARE(log.lines(), QStringList());
    }
};

QTEST_MAIN(ExtractionClipboardTest)
#include "tst_extraction_clipboard.moc"
