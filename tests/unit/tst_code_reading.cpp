/*
 * Checks how codes in a picture are found, cleaned up and delivered together with the text around
 * them. An image passes through a code reader first; readCodes turns the finds into ordered
 * payloads and a copy of the image with the code areas painted over, the text engine reads that
 * copy, and payloads and text are joined with an empty line between. Fixture images go through the
 * real ZXing reader and, where text counts, the real Tesseract engine. Order, cleaning and
 * painting are tested with canned finds, and one test runs the whole capture manager to check the
 * setting.
 */
#include "capture/CodeReading.h"
#include "capture/TextRecognition.h"
#include "platform/tesseract/TesseractBackend.h"
#include "platform/zxing/ZxingCodeReader.h"
#include "reading/TextReader.h"
#include "support/TestSupport.h"
#include "ui/ImageExtraction.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace inklift;
using namespace inklift::test;

namespace {

// Built at the first call and shared by the tests that need real recognition, so the engine is set
// up once for the whole run.
TextReader &realEngine() {
    static TextReader engine(std::make_shared<TesseractBackend>());
    return engine;
}

// A file that is missing or unreadable gives a null image and no error, so a test that expects
// nothing to be found needs its own isNull check.
QImage fixture(const QString &name) { return QImage(QFINDTESTDATA("fixtures/" + name)); }

// Gives the codes it is told to, wherever they are.
class CannedCodeReader final : public CodeReader {
public:
    QList<FoundCode> readCodes(const QImage &) override { return codes; }
    QList<FoundCode> codes;
};

}  // namespace

// Lets the type travel as test data through addColumn and QFETCH. The macro has to stand outside
// any namespace, with the type's name fully qualified.
Q_DECLARE_METATYPE(inklift::FoundCode)

class CodeReadingTest : public QObject {
    Q_OBJECT
private slots:
    // Each symbology as a screen draws it: one pixel a module, twice that, light on dark, turned.
    void everySymbologyDecodes_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("payload");
        const struct {
            const char *file;
            const char *payload;
        } codes[] = {
            {"barcode-qr.png", "https://example.org/menu?table=7"},
            {"barcode-micro-qr.png", "A12"},
            {"barcode-datamatrix.png", "Parcel 77812 to Bay 4"},
            {"barcode-aztec.png", "Ticket 9K-2231 Row 12"},
            {"barcode-pdf417.png", "Boarding pass LH 2041 seat 22A"},
            {"barcode-ean13.png", "4006381333931"},
            {"barcode-code128.png", "INV-2027-0042"},
        };
        for (const auto &code : codes)
            QTest::newRow(code.file) << QString::fromLatin1(code.file) << QString::fromLatin1(code.payload);
    }
    void everySymbologyDecodes() {
        QFETCH(QString, file);
        QFETCH(QString, payload);
        const QImage original = fixture(file);
        QVERIFY(!original.isNull());
        // invertPixels works on indices in an image with a colour table, so the picture is
        // converted to real colours first.
        QImage dark = original.convertToFormat(QImage::Format_RGB32);
        dark.invertPixels();
        const QList<std::pair<const char *, QImage>> variants = {
            {"scale 1", original},
            {"scale 2", original.scaled(original.size() * 2)},
            {"light on dark", dark},
            {"turned by 90°", original.transformed(QTransform().rotate(90))},
        };
        ZxingCodeReader reader;
        for (const auto &[variant, image] : variants)
            QVERIFY2(readCodes(reader, image).payloads == QStringList{payload}, variant);
    }

    // Payloads in reading order, an empty line, then the text around the codes, whose modules
    // give the text engine nothing to read.
    void codesComeFirstThenTheText() {
        ZxingCodeReader reader;
        LogCapture log;
        const auto text = readCapturedImage(realEngine(), &reader, fixture(QStringLiteral("codes-beside-text.png")));
        QCOMPARE(std::get<CapturedReading>(text).text(LineBreaks::AsOnScreen), QStringLiteral("https://example.org/agenda\n4006381333931\nParcel 77812 to Bay 4"
                                                         "\n\nDoors open at 18:30\nBring your ticket"));
        QVERIFY(log.lines().contains(QStringLiteral("🔳 Found 3 codes")));
        // The log counts codes from 0 and gives a payload's length in place of its content:
        // "4006381333931" is logged as 13 characters. The next check makes sure that no part of
        // the web address got into the log either.
        QVERIFY(log.lines().contains(QStringLiteral("🔳 Code 1: '<13 characters>'")));
        QVERIFY(!log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("agenda")));
        // Extraction the same way.
        const auto extracted =
            recognizeExtractionText(realEngine(), fixture(QStringLiteral("codes-beside-text.png")), &reader);
        QVERIFY(extracted.value_or(QString()).startsWith(
            QStringLiteral("https://example.org/agenda\n4006381333931\nParcel 77812 to Bay 4\n\nDoors open")));
    }

    // A code damaged beyond its error correction gives no payload, and the text engine does not
    // make letters of its modules.
    void aDamagedCodeGivesNothing() {
        ZxingCodeReader reader;
        LogCapture log;
        const auto text = readCapturedImage(realEngine(), &reader, fixture(QStringLiteral("damaged-qr-code.png")));
        QCOMPARE(std::get<CapturedReading>(text).text(LineBreaks::AsOnScreen), QString());
        // The reader reports a code it cannot decode as found, which is what allows its area to be
        // painted over before the text engine looks.
        QVERIFY(log.lines().contains(QStringLiteral("🔳 1 codes could not be decoded")));
        const auto extracted =
            recognizeExtractionText(realEngine(), fixture(QStringLiteral("damaged-qr-code.png")), &reader);
        // The fallback keeps two outcomes apart: a failed extraction would give "failed", while a
        // picture without readable text succeeds with an empty string.
        QCOMPARE(extracted.value_or(QStringLiteral("failed")), QString());
    }

    // Text alone holds no code, and its letters do not take the reader down: the letter rings of
    // prose at scale 2 are what the library's Micro QR detector fails an assertion on.
    void textAloneGivesNoCode_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("prose at scale 2") << QStringLiteral("prose-scale-2.png");
        QTest::newRow("a crop of prose at scale 2") << QStringLiteral("prose-scale-2-crop.png");
        QTest::newRow("a note in a dashed frame") << QStringLiteral("note-in-a-dashed-frame.png");
    }
    void textAloneGivesNoCode() {
        QFETCH(QString, file);
        const QImage image = fixture(file);
        QVERIFY(!image.isNull());
        ZxingCodeReader reader;
        // Asks the reader itself, so a find that was not decoded counts too; such a false find
        // would have real text painted over.
        QCOMPARE(reader.readCodes(image).size(), 0);
    }

    // Without a code reader ("Read QR codes and barcodes" off) the codes are the text engine's.
    void withoutAReaderTheImageIsReadAsItIs() {
        CaptureServices rig;
        rig.settings.setReadCodes(false);
        const QImage image = fixture(QStringLiteral("barcode-qr.png")).convertToFormat(QImage::Format_RGB32);
        rig.grabber.screenImage = QImage(800, 600, QImage::Format_RGB32);
        // A QImage made from a size has uninitialised pixels, so it needs filling before anything
        // is drawn on it.
        rig.grabber.screenImage.fill(Qt::white);
        // The temporary painter ends with this statement, which releases the image before the
        // grabber hands it out.
        QPainter(&rig.grabber.screenImage).drawImage(QPoint(100, 100), image);
        rig.engine.observations = {observation(QStringLiteral("unread"), 0.9f, 0.5)};
        auto manager = rig.makeManager();
        QCoreApplication::processEvents();
        // Off and then on with the same manager: the setting must take effect at the next capture
        // without a new manager.
        for (bool readCodes : {false, true}) {
            rig.settings.setReadCodes(readCodes);
            manager->startCapture();
            manager->captureScreenArea(QRectF(100, 100, image.width(), image.height()));
            QTRY_VERIFY(!manager->isCapturing());
            const QImage seen = rig.engine.images.last().convertToFormat(QImage::Format_RGB32);
            // With reading off the engine gets the cropped code pixel for pixel; with it on the
            // image must differ, because the code has been painted over.
            QCOMPARE(seen == image, !readCodes);
            QCOMPARE(manager->capturedText(),
                     readCodes ? QStringLiteral("https://example.org/menu?table=7\n\nunread") : QStringLiteral("unread"));
        }
    }

    // The area of every code, decoded or not, has the colour around it when the text engine reads.
    void theCodesAreasArePaintedOver() {
        QImage screen(400, 200, QImage::Format_RGB32);
        screen.fill(QColor(238, 241, 245));
        // The code's light modules and quiet zone are the screen's own colour.
        QImage code = fixture(QStringLiteral("barcode-qr.png")).scaled(QSize(66, 66)).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < code.height(); ++y)
            for (int x = 0; x < code.width(); ++x)
                if (qGray(code.pixel(x, y)) > 128)
                    code.setPixel(x, y, qRgb(238, 241, 245));
        QPainter painter(&screen);
        painter.drawImage(QPoint(30, 40), code);
        painter.fillRect(QRect(250, 60, 60, 60), Qt::black);
        painter.end();
        CannedCodeReader reader;
        // The second area is reported 2 pixels short on each side: 252 to 308 inside a black
        // square from 250 to 310. Painting exactly the reported area would leave a black frame, so
        // it has to reach beyond it. This find is not decoded, so it adds no payload but is
        // painted over all the same.
        reader.codes = {{QStringLiteral("decoded"), QRectF(38, 48, 50, 50), true},
                        {QString(), QRectF(252, 62, 56, 56), false}};
        const CodeReading reading = readCodes(reader, screen);
        QCOMPARE(reading.payloads, QStringList{QStringLiteral("decoded")});
        const QImage left = reading.imageWithoutCodes;
        for (const QRect &area : {QRect(30, 40, 66, 66), QRect(250, 60, 60, 60)})
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    QCOMPARE(left.pixel(x, y), qRgb(238, 241, 245));
    }

    void payloadsAreReadOrderedCleanedAndBounded_data() {
        QTest::addColumn<QList<FoundCode>>("codes");
        QTest::addColumn<QStringList>("payloads");
        const auto at = [](const char *payload, double x, double y) {
            return FoundCode{QString::fromUtf8(payload), QRectF(x, y, 40, 40), true};
        };
        // "left" at y 10 and "right" at y 14 are 40 high and overlap, so they make one row in
        // spite of the 4 pixels between their tops; sorting by y alone would fail for other such
        // pairs. "below" starts at 100 and is a row of its own, though it comes first in the
        // input.
        QTest::newRow("rows from the top, each from the left")
            << QList<FoundCode>{at("below", 10, 100), at("right", 200, 14), at("left", 10, 10)}
            << QStringList{"left", "right", "below"};
        // Both "\r\n" and a lone "\r" become one line feed, and the break at the end is dropped.
        QTest::newRow("a vCard's lines as line feeds")
            << QList<FoundCode>{at("BEGIN:VCARD\r\nFN:Ada\rEND:VCARD\r\n", 0, 0)}
            << QStringList{"BEGIN:VCARD\nFN:Ada\nEND:VCARD"};
        // The escape, delete and bell characters go, but the printable "[2J" after the escape
        // stays: characters are filtered one by one, not whole terminal sequences.
        QTest::newRow("control characters left out, tabs kept")
            << QList<FoundCode>{at("a\x1b[2Jb\tc\x7f\x07", 0, 0)} << QStringList{"a[2Jb\tc"};
        QTest::newRow("an empty payload adds no line") << QList<FoundCode>{at("", 0, 0), at("x", 60, 0)}
                                                       << QStringList{"x"};
        const QString huge(100'000, QLatin1Char('9'));
        QTest::newRow("a huge payload is bounded")
            << QList<FoundCode>{FoundCode{huge, QRectF(0, 0, 40, 40), true}}
            << QStringList{QString(kMaxPayloadLength, QLatin1Char('9'))};
        // The emoji takes two UTF-16 units, so the payload is one unit over the limit. Cutting at
        // the limit would leave half a surrogate pair; the whole character has to go, and the
        // result is one short of the limit.
        QTest::newRow("the bound does not split a character")
            << QList<FoundCode>{FoundCode{QString(kMaxPayloadLength - 1, QLatin1Char('a')) + QStringLiteral("😀"),
                                          QRectF(0, 0, 40, 40), true}}
            << QStringList{QString(kMaxPayloadLength - 1, QLatin1Char('a'))};
    }
    void payloadsAreReadOrderedCleanedAndBounded() {
        QFETCH(QList<FoundCode>, codes);
        QFETCH(QStringList, payloads);
        CannedCodeReader reader;
        reader.codes = codes;
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QCOMPARE(readCodes(reader, image).payloads, payloads);
    }

    void deliveredText_data() {
        QTest::addColumn<QStringList>("payloads");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delivered");
        // Without payloads the text passes through unchanged. The empty line appears only when
        // both parts have content: text of blanks and line breaks counts as none, so "a" stands
        // alone without trailing lines.
        QTest::newRow("no codes") << QStringList{} << "Menu" << "Menu";
        QTest::newRow("codes and text") << QStringList{"a", "b"} << "Menu" << "a\nb\n\nMenu";
        QTest::newRow("codes alone") << QStringList{"a"} << "" << "a";
        QTest::newRow("codes and blank text") << QStringList{"a"} << " \n" << "a";
    }
    void deliveredText() {
        QFETCH(QStringList, payloads);
        QFETCH(QString, text);
        QFETCH(QString, delivered);
        QCOMPARE(textWithCodes(payloads, text), delivered);
    }
};

QTEST_MAIN(CodeReadingTest)
#include "tst_code_reading.moc"
