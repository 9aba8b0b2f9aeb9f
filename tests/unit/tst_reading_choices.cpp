// The choices the reading layer makes between the readings of its engines, with engines that read
// what each case gives them: which languages read a capture's line or an extracted image, and
// which reading is kept.
#include "capture/TextRecognition.h"
#include "platform/OcrEngine.h"
#include "reading/TextReader.h"

#include <QPainter>
#include <QtTest>

#include <map>

using namespace inklift;

namespace {

// What the engines of a language read, whatever the image: the text of one line, its words one
// space apart, each at the confidence (0..100), and whether the language's dictionary has them.
struct CannedReading {
    QString text;
    float confidence = 0;
    // Rows that give only a text and a confidence leave this true, so a reading's words count as
    // known unless the case says otherwise.
    bool inDictionary = true;
};
// By the first language of an engine's languages ("rus" for "rus+ukr+eng"); other engines read
// nothing.
using CannedReadings = std::map<QString, CannedReading>;

// Drops the pixels and keeps the size, which is all the canned engines need to lay out their
// boxes.
class ImageOfSize final : public OcrImage {
public:
    explicit ImageOfSize(QSize size) : size(size) {}
    const QSize size;
};

// Without a reading, read() gives a page with no lines and knowsWord() says no, yet findLines()
// still reports one line over the whole image. That is how a case can have a line of which a
// language makes nothing.
class CannedEngine final : public OcrEngine {
public:
    explicit CannedEngine(std::optional<CannedReading> reading) : m_reading(std::move(reading)) {}

    std::optional<OcrPage> read(const OcrImage &image, PageSegmentation, std::optional<int>) override {
        OcrPage page;
        if (!m_reading)
            return page;
        // The cast is unchecked. It holds because CannedBackend::image() makes no other kind of
        // image.
        const QRectF box(QPointF(0, 0), static_cast<const ImageOfSize &>(image).size);
        OcrLine line{box, m_reading->text + QLatin1Char('\n'), m_reading->confidence, box, false, {}};
        const QStringList words = m_reading->text.split(QLatin1Char(' '));
        for (qsizetype i = 0; i < words.size(); ++i) {
            // The words share the width equally, with no gap: two words on an image 260 wide get
            // boxes at 0 and 130, each 130 wide. The width is a qreal, so the division keeps its
            // fraction.
            const QRectF wordBox(box.left() + box.width() * i / words.size(), box.top(), box.width() / words.size(),
                                 box.height());
            line.words.append({wordBox, words[i], m_reading->confidence, m_reading->confidence,
                               m_reading->inDictionary});
        }
        page.lines.append(line);
        page.meanConfidence = static_cast<int>(m_reading->confidence);
        return page;
    }

    QList<std::optional<QRect>> findLines(const OcrImage &image, PageSegmentation) override {
        return {QRect(QPoint(0, 0), static_cast<const ImageOfSize &>(image).size)};
    }

    bool knowsWord(const QString &) override { return m_reading && m_reading->inDictionary; }

private:
    std::optional<CannedReading> m_reading;
};

class CannedBackend final : public OcrBackend {
public:
    explicit CannedBackend(CannedReadings readings) : m_readings(std::move(readings)) {}

    std::variant<std::unique_ptr<OcrEngine>, QString> load(const QString &languages, const QStringList &) override {
        const auto found = m_readings.find(languages.section(QLatin1Char('+'), 0, 0));
        // A language the case does not list still gets an engine, one that reads nothing; the
        // QString alternative is not used. The explicit optional gives both branches a common
        // type, which std::nullopt and a plain CannedReading lack.
        return std::make_unique<CannedEngine>(found == m_readings.end() ? std::nullopt
                                                                        : std::optional<CannedReading>(found->second));
    }
    std::unique_ptr<OcrImage> image(const QImage &gray) override { return std::make_unique<ImageOfSize>(gray.size()); }
    bool dropLanguageDataOfEndedEngines() override { return true; }

private:
    CannedReadings m_readings;
};

// One short line of dark text on white: the screen preparation makes one line piece of it, and
// the canned engines find one line in it.
QImage screenLine() {
    QImage image(260, 36, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // No case expects these words, so a kept text that matches its row came from a canned reading
    // and not from the image.
    painter.drawText(QPoint(10, 24), QStringLiteral("Check for updates"));
    // Ends the painting before the return, because the painter's destructor would otherwise run
    // only after the result was made.
    painter.end();
    return image;
}

}  // namespace

// Both tests send the same drawn line through a TextReader over a CannedBackend. The rows differ
// in readings, and for captures also in expected languages, so a changed result points to the
// choice between readings and not to the image.
class ReadingChoicesTest : public QObject {
    Q_OBJECT

private slots:
    void captureKeepsTheRightReading_data() {
        QTest::addColumn<CannedReadings>("readings");
        QTest::addColumn<QStringList>("expectedLanguages");
        QTest::addColumn<QString>("kept");
        const CannedReading sureRussian{QStringLiteral("Создать папку"), 92};
        // Russian is surer, 99 against 95, and still loses: a sure English reading is not put to a
        // contest of confidences.
        QTest::newRow("a sure English reading is kept")
            << CannedReadings{{"eng", {QStringLiteral("Open File"), 95}}, {"rus", {QStringLiteral("Орен Файл"), 99}}}
            << QStringList{"en-US"} << QStringLiteral("Open File");
        QTest::newRow("an unsure English reading gives way to the script's surer one")
            << CannedReadings{{"eng", {QStringLiteral("Co3gatb nanky"), 40, false}}, {"rus", sureRussian}}
            << QStringList{"en-US"} << QStringLiteral("Создать папку");
        // Two points ahead, 42 against 40, is too little, although the English words are not in
        // the dictionary and the Russian ones are.
        QTest::newRow("the script's reading must be clearly surer")
            << CannedReadings{{"eng", {QStringLiteral("Co3gatb nanky"), 40, false}},
                              {"rus", {QStringLiteral("Создать папку"), 42}}}
            << QStringList{"en-US"} << QStringLiteral("Co3gatb nanky");
        // The other script leads by 45 points here, more than many winning rows, so confidence
        // alone must not decide: the look of the English text counts too.
        QTest::newRow("an unsure line of code stays English")
            << CannedReadings{{"eng", {QStringLiteral("flags_remove(flag);"), 45}},
                              {"tha", {QStringLiteral("ธ็ไลยร.หอ๓องอ(ไลย)"), 90}}}
            << QStringList{"en-US"} << QStringLiteral("flags_remove(flag);");
        QTest::newRow("Cyrillic look-alikes do not replace Latin letters")
            << CannedReadings{{"eng", {QStringLiteral("Cimi"), 50, false}}, {"rus", {QStringLiteral("Сіті"), 90}}}
            << QStringList{"en-US"} << QStringLiteral("Cimi");
        // This row and the next bracket the confidence a lone reading needs: the same Arabic text
        // is kept at 70 and dropped at 50.
        QTest::newRow("where English reads nothing, a plausible reading is kept")
            << CannedReadings{{"ara", {QStringLiteral("مرحبا بكم"), 70}}} << QStringList{"en-US"}
            << QStringLiteral("مرحبا بكم");
        QTest::newRow("where English reads nothing, an implausible reading is not")
            << CannedReadings{{"ara", {QStringLiteral("مرحبا بكم"), 50}}} << QStringList{"en-US"} << QString();
        // The kept reading is the less sure one, 88 against 90. The é and ß in the English
        // engine's text are what send the line on.
        QTest::newRow("letters of other Latin languages send a sure line to them")
            << CannedReadings{{"eng", {QStringLiteral("Gréße Datei"), 90}}, {"vie", {QStringLiteral("Größe Datei"), 88}}}
            << QStringList{"en-US"} << QStringLiteral("Größe Datei");
        // With German expected, its reading wins from two points behind, 90 against 92. In the
        // next row it is seven behind, at 85, and loses, so the allowance lies between the two.
        QTest::newRow("on a German desktop German's reading of a sure English line wins")
            << CannedReadings{{"eng", {QStringLiteral("Wahlen Sie"), 92}}, {"deu", {QStringLiteral("Wählen Sie"), 90}}}
            << QStringList{"de-DE", "en-US"} << QStringLiteral("Wählen Sie");
        QTest::newRow("on a German desktop English's clearly surer reading stays")
            << CannedReadings{{"eng", {QStringLiteral("Wahlen Sie"), 92}}, {"deu", {QStringLiteral("Wählen Sie"), 85}}}
            << QStringList{"de-DE", "en-US"} << QStringLiteral("Wahlen Sie");
        // Thai leads Russian by 6 points here and loses; in the next row it leads by 15 and wins.
        // The Thai text differs between the rows as well.
        QTest::newRow("on a Russian desktop Russian stays unless another script is clearly surer")
            << CannedReadings{{"eng", {QStringLiteral("Co3gatb nanky"), 40, false}},
                              {"rus", {QStringLiteral("Создать папку"), 80}},
                              {"tha", {QStringLiteral("ธ็ไลยร หอ๓องอ"), 86}}}
            << QStringList{"ru-RU", "en-US"} << QStringLiteral("Создать папку");
        QTest::newRow("on a Russian desktop a clearly surer script wins")
            << CannedReadings{{"eng", {QStringLiteral("Co3gatb nanky"), 40, false}},
                              {"rus", {QStringLiteral("Создать папку"), 80}},
                              {"tha", {QStringLiteral("สร้างโฟลเดอร์"), 95}}}
            << QStringList{"ru-RU", "en-US"} << QStringLiteral("สร้างโฟลเดอร์");
    }
    void captureKeepsTheRightReading() {
        QFETCH(CannedReadings, readings);
        QFETCH(QStringList, expectedLanguages);
        QFETCH(QString, kept);
        TextReader reader(std::make_shared<CannedBackend>(readings), 1);
        reader.setExpectedLanguages(expectedLanguages);
        const auto result = reader.recognize(screenLine(), RecognitionProfile::ScreenCapture);
        // get_if gives null when the result holds something other than observations, and QVERIFY
        // then leaves the test before the pointer is used.
        const auto *observations = std::get_if<QList<TextObservation>>(&result);
        QVERIFY(observations);
        // The number of observations is not checked, because the row with the implausible reading
        // expects no text at all. Its QString() compares equal to any empty string.
        QCOMPARE(joinCaptureObservations(*observations), kept);
    }

    void extractionKeepsTheRightReading_data() {
        QTest::addColumn<CannedReadings>("readings");
        QTest::addColumn<QString>("kept");
        // Three points ahead, 83 against 80, leaves simplified Chinese in place; the next row's
        // five points, 85 against 80, are enough for traditional.
        QTest::newRow("simplified Chinese over a traditional reading not clearly surer")
            << CannedReadings{{"chi_sim", {QStringLiteral("偶尔"), 80}}, {"chi_tra", {QStringLiteral("偶爾"), 83}}}
            << QStringLiteral("偶尔");
        QTest::newRow("traditional Chinese where it is clearly surer")
            << CannedReadings{{"chi_sim", {QStringLiteral("偶尔"), 80}}, {"chi_tra", {QStringLiteral("偶爾"), 85}}}
            << QStringLiteral("偶爾");
        QTest::newRow("a tie with Thai goes to the other script")
            << CannedReadings{{"tha", {QStringLiteral("ลลลล"), 70}}, {"ara", {QStringLiteral("مرحبا"), 70}}}
            << QStringLiteral("مرحبا");
        // German is three points behind, 87 against 90, and wins because its dictionary has the
        // words. At 84 in the next row it is six behind, and known words no longer help.
        QTest::newRow("of Latin readings near the surest, the one whose dictionary knows its words")
            << CannedReadings{{"eng", {QStringLiteral("Fur weitere Informationen"), 90, false}},
                              {"deu", {QStringLiteral("Für weitere Informationen"), 87}}}
            << QStringLiteral("Für weitere Informationen");
        QTest::newRow("a Latin reading clearly less sure loses, known words or not")
            << CannedReadings{{"eng", {QStringLiteral("Fur weitere Informationen"), 90, false}},
                              {"deu", {QStringLiteral("Für weitere Informationen"), 84}}}
            << QStringLiteral("Fur weitere Informationen");
    }
    void extractionKeepsTheRightReading() {
        QFETCH(CannedReadings, readings);
        QFETCH(QString, kept);
        TextReader reader(std::make_shared<CannedBackend>(readings), 1);
        // The same for all rows, so here the choice rests on the readings alone.
        reader.setExpectedLanguages({QStringLiteral("en-US")});
        const auto result = reader.recognize(screenLine(), RecognitionProfile::ImageExtraction);
        const auto *observations = std::get_if<QList<TextObservation>>(&result);
        QVERIFY(observations);
        // Must come before first(), which needs a list that is not empty. It also checks that the
        // losing readings are not delivered beside the kept one.
        QCOMPARE(observations->size(), 1);
        QCOMPARE(observations->first().candidates.first().string, kept);
    }
};

// Drawing text with a QFont needs a GUI application, so the guiless main would not do here.
QTEST_MAIN(ReadingChoicesTest)
#include "tst_reading_choices.moc"
