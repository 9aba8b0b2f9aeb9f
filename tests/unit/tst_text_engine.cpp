#include "capture/TextRecognition.h"
#include "platform/tesseract/CountedEngine.h"
#include "platform/tesseract/TesseractBackend.h"
#include "reading/ExtractionLanguages.h"
#include "reading/MultilingualReader.h"
#include "reading/TextReader.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <thread>
#include <vector>

using namespace inklift;

namespace {

struct TextRun {
    QString text;
    int pixelSize;
    QPoint baselineStart;
    QString family = QStringLiteral("DejaVu Sans");
};

// Screen-like text: anti-aliased glyphs of a real font on a flat background.
QImage renderText(QSize size, const QList<TextRun> &runs, QColor background, QColor ink, bool outline = false) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (outline) {
        painter.setPen(QPen(ink, 1));
        painter.drawRoundedRect(QRectF(4.5, 4.5, size.width() - 9, size.height() - 9), 4, 4);
    }
    painter.setPen(ink);
    for (const TextRun &run : runs) {
        QFont font(run.family);
        font.setPixelSize(run.pixelSize);
        painter.setFont(font);
        painter.drawText(run.baselineStart, run.text);
    }
    return image;
}

QList<TextObservation> recognized(TextEngine &engine, const QImage &image) {
    auto result = engine.recognize(image, RecognitionProfile::ScreenCapture);
    if (const auto *error = std::get_if<RecognitionError>(&result))
        qWarning() << "recognition failed:" << error->description;
    return std::get<QList<TextObservation>>(result);
}

QStringList texts(const QList<TextObservation> &observations) {
    QStringList lines;
    for (const TextObservation &observation : observations)
        lines.append(observation.candidates.value(0).string);
    return lines;
}

}  // namespace

Q_DECLARE_METATYPE(QList<TextRun>)

class TextEngineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_engine.warmUp(); }

    void readsScreenText_data() {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QStringList>("expected");
        const QColor light(0xf6f5f4), dark(0x1e1e1e), black(0x202020), white(0xe8e8e8);
        QTest::newRow("light label") << renderText({260, 36}, {{"Check for updates", 15, {10, 24}}}, light, black)
                                     << QStringList{"Check for updates"};
        QTest::newRow("dark label") << renderText({260, 36}, {{"Check for updates", 15, {10, 24}}}, dark, white)
                                    << QStringList{"Check for updates"};
        QTest::newRow("small scale-1 text") << renderText({200, 24}, {{"Remove history", 11, {6, 16}}}, light, black)
                                            << QStringList{"Remove history"};
        QTest::newRow("label inside a button outline")
            << renderText({110, 40}, {{"Cancel", 14, {28, 25}}}, light, black, true) << QStringList{"Cancel"};
        // A small "r" that starts a word is a solid convex blob with a space on its left, as a dot
        // that stands apart is: it used to be painted over.
        QTest::newRow("small word starting with r")
            << renderText({200, 32}, {{"Two finger swipe right", 12, {8, 22}, "Noto Sans"}}, light, black)
            << QStringList{"Two finger swipe right"};
        // Identifiers outside the dictionary beside signs of code are not read again in the other
        // Latin languages, which read the underscores and asterisks as spaces.
        QTest::newRow("declaration in code")
            << renderText({960, 60}, {{"extern int tcgetattr (int __fd, struct termios *__termios_p);", 22, {8, 40},
                                       "DejaVu Sans Mono"}},
                          Qt::white, QColor(0x202020))
            << QStringList{"extern int tcgetattr (int __fd, struct termios *__termios_p);"};
        QTest::newRow("custom word") << renderText({200, 36}, {{"Kubernetes", 16, {10, 24}}}, light, black)
                                     << QStringList{"Kubernetes"};
        QTest::newRow("two lines") << renderText({300, 70}, {{"Copy the text", 16, {10, 26}},
                                                             {"Open the window", 16, {10, 56}}},
                                                 dark, white)
                                   << QStringList{"Copy the text", "Open the window"};
    }
    void readsScreenText() {
        QFETCH(QImage, image);
        QFETCH(QStringList, expected);
        const QList<TextObservation> observations = recognized(m_engine, image);
        QCOMPARE(texts(observations), expected);
        for (const TextObservation &observation : observations) {
            QVERIFY(observation.candidates.first().confidence > 0.5f);
            QVERIFY(observation.candidates.first().confidence <= 1.0f);
        }
    }

    // Commands, paths and code in terminals and editors (crops of xterm in its default bitmap font,
    // xfce4-terminal and Mousepad): every sign as the screen shows it, since a wrong ":" or a
    // space inside a path breaks the paste. The bitmap font's full stops and colons are dots
    // centred on the baseline, which read as commas and semicolons scaled up; the monospaced
    // fonts set their signs in cells as wide as letters, and the engine took the room beside a
    // sign for a space.
    void readsSignsAsTheScreenSetsThem_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full stops, bitmap font") << QStringLiteral("terminal-full-stops-in-a-bitmap-font.png")
                                                 << QStringLiteral("Saved to /tmp/out.txt.");
        QTest::newRow("colon in a path, bitmap font")
            << QStringLiteral("terminal-colon-in-a-bitmap-font.png")
            << QStringLiteral("$ scp build/app.tar.gz user@host:/srv/releases/");
        QTest::newRow("colons beside a semicolon, bitmap font")
            << QStringLiteral("terminal-colons-and-semicolon-in-a-bitmap-font.png")
            << QStringLiteral("a = b[2:4]; c = {k: v for k, v in d.items()}");
        QTest::newRow("scope colons") << QStringLiteral("editor-code-with-room-beside-colons.png")
                                      << QStringLiteral("std::vector<int> v{1, 2, 3};");
        QTest::newRow("URL") << QStringLiteral("editor-url-with-room-beside-its-signs.png")
                             << QStringLiteral("location: https://www.debian.org/releases/stable/");
        QTest::newRow("closing parentheses") << QStringLiteral("terminal-code-with-room-before-a-parenthesis.png")
                                             << QStringLiteral("sys.exit(main(sys.argv))");
        QTest::newRow("straight quotes")
            << QStringLiteral("editor-code-with-straight-quotes.png")
            << QStringLiteral("return {\"path\": \"/usr/share/doc\", \"url\": \"https://example.org/a?b=1\"}");
    }
    void readsSignsAsTheScreenSetsThem() {
        QFETCH(QString, fixture);
        QFETCH(QString, expected);
        const QImage image(QFINDTESTDATA("fixtures/" + fixture));
        QVERIFY(!image.isNull());
        QCOMPARE(joinCaptureObservations(recognized(m_engine, image)), expected);
    }

    // The same pixels give the same text whatever the engine read before: the fixtures read one
    // after the other, then in the opposite order, in the one engine.
    void readsAnImageAlikeWhateverWasReadBefore() {
        QList<QImage> images;
        for (const char *fixture : {"terminal-full-stops-in-a-bitmap-font.png", "editor-code-with-straight-quotes.png",
                                    "russian-label-read-as-thai-letters.png", "editor-line-beside-a-spinner.png",
                                    "german-line-english-reads-without-umlauts.png", "thai-line-light-on-dark.png",
                                    "terminal-colon-in-a-bitmap-font.png", "code-block-dark-theme.png"}) {
            images.append(QImage(QFINDTESTDATA(QStringLiteral("fixtures/") + QLatin1String(fixture))));
            QVERIFY(!images.last().isNull());
        }
        TextReader engine(std::make_shared<TesseractBackend>());
        QStringList forwards, backwards;
        for (const QImage &image : images)
            forwards.append(joinCaptureObservations(recognized(engine, image)));
        for (qsizetype i = images.size() - 1; i >= 0; --i)
            backwards.prepend(joinCaptureObservations(recognized(engine, images[i])));
        QCOMPARE(backwards, forwards);
    }

    // A line reads the same whatever stands beside it: the same editor line beside two frames of
    // a spinner (its part of the line aside). The taller spinner used to make the line's piece
    // taller, and so its scale and its margin.
    void readsALineAlikeWhateverStandsBesideIt() {
        QStringList lines;
        for (const char *fixture : {"editor-line-beside-a-spinner.png", "editor-line-beside-the-spinner-turned.png"}) {
            const QImage image(QFINDTESTDATA(QStringLiteral("fixtures/") + QLatin1String(fixture)));
            QVERIFY(!image.isNull());
            const QList<TextObservation> observations = recognized(m_engine, image);
            QCOMPARE(observations.size(), 1);
            const TextObservation &line = observations.first();
            lines.append(line.parts.isEmpty() ? line.candidates.value(0).string : line.parts.first().text);
        }
        QVERIFY2(lines.first().startsWith(QLatin1String("if __name__ == ")), qPrintable(lines.first()));
        QCOMPARE(lines.last(), lines.first());
    }

    // A screen that mixes English with other languages: every line is read in its own language, with
    // its letters, and the English lines stay as English reads them.
    void readsEachLineInItsLanguage_data() {
        QTest::addColumn<QList<TextRun>>("lines");
        const QString chinese = QStringLiteral("Noto Sans CJK SC");
        QTest::newRow("English, German, Russian, Chinese")
            << QList<TextRun>{{"Check for updates", 15, {10, 24}},
                              {"Die Größe der Straße ändert sich täglich.", 15, {10, 58}},
                              {"Создать новую папку", 15, {10, 92}},
                              {"创建文件夹", 15, {10, 126}, chinese}};
        QTest::newRow("French and Spanish below English")
            << QList<TextRun>{{"Open the window", 15, {10, 24}}, {"Créer un dossier", 15, {10, 58}},
                              {"Contraseña incorrecta", 15, {10, 92}}};
        QTest::newRow("Chinese above English") << QList<TextRun>{{"创建新的文件夹", 16, {10, 26}, chinese},
                                                                 {"Clear history", 15, {10, 60}}};
        // English reads these surely as plain words, with one outside its dictionary ("Tao thu
        // muc mdi"), or with letters of other Latin languages ("Häy dät tên ngän hon").
        QTest::newRow("Vietnamese label") << QList<TextRun>{{"Tạo thư mục mới", 15, {10, 24}}};
        // The marks above and below the letters join lines set close together into one band.
        QTest::newRow("Vietnamese lines set close together")
            << QList<TextRun>{{"Có nên hiển thị mục thanh công cụ", 15, {10, 22}},
                              {"Đệm cần chèn dưới ô điều khiển.", 15, {10, 39}}, {"Tên duy nhất", 15, {10, 70}}};
        // An accent reaching up into the line above joins the two lines into one band, which the
        // other languages then read as one line.
        QTest::newRow("French lines that touch")
            << QList<TextRun>{{"La marge à ménager au dessus de l'élément graphique.", 13, {10, 20}},
                              {"À utiliser dans la boîte « À propos ».", 13, {10, 33}}};
        // ... and lines set closer together than layout analysis tells apart, which line mode then
        // reads poorly as one line.
        QTest::newRow("French lines set closer together")
            << QList<TextRun>{{"La marge à ménager au dessus de l'élément.", 13, {10, 15}, "Noto Sans"},
                              {"dans la boîte de dialogue « À propos ».", 13, {10, 27}, "Noto Sans"}};
        QTest::newRow("Vietnamese below English")
            << QList<TextRun>{{"Open the window", 15, {10, 24}}, {"Hãy đặt tên ngắn hơn.", 15, {10, 58}}};
        // English reads Cyrillic surely as Latin look-alikes ("KpacHoro", "Ha3Ba rpynu").
        QTest::newRow("Cyrillic that English reads as Latin")
            << QList<TextRun>{{"ready to print", 15, {10, 24}}, {"Количество красного оттенка в цвете.", 15, {10, 58}},
                              {"Назва групи дій.", 15, {10, 92}}};
        // ... with mixed case inside most words ("KpatKaa MeTKa", "KONbopy"), in one of the two
        // words of a label that English reads less surely than its own, beside parentheses, or with
        // a letter of another Latin language ("3eNéHoro").
        QTest::newRow("Cyrillic look-alikes in mixed case")
            << QList<TextRun>{{"Краткая метка, которая может быть", 15, {10, 24}},
                              {"Клацніть на піпетці, а потім по кольору", 15, {10, 58}}};
        QTest::newRow("Cyrillic labels with one look-alike")
            << QList<TextRun>{{"Тема указателя", 15, {10, 24}}, {"Напрям тексту", 15, {10, 58}}};
        QTest::newRow("Cyrillic look-alikes beside parentheses")
            << QList<TextRun>{{"Клацніть на піпетці (а потім по кольору)", 15, {10, 24}}};
        QTest::newRow("Cyrillic look-alikes with an accent")
            << QList<TextRun>{{"Количество зелёного оттенка в цвете.", 15, {10, 24}}};
        // Layout analysis cut the marks above Thai letters into a line of their own.
        QTest::newRow("Thai line")
            << QList<TextRun>{{"คลิกที่หลอดดูดสี แล้วคลิกสีที่ใหนก็ได้บนจอ", 15, {10, 28}, "Noto Sans Thai"}};
        // The dots of Arabic letters were painted over as dots that stand apart.
        QTest::newRow("Arabic with its dots")
            << QList<TextRun>{{"تلميحة لهذه العملية.", 26, {10, 40}, "Noto Sans Arabic"}};
        // Simplified Chinese reads traditional characters surely, and the Latin names in a Chinese
        // line made it Latin.
        QTest::newRow("traditional Chinese")
            << QList<TextRun>{{"當工具列呈垂直顯示時", 15, {10, 26}, "Noto Sans CJK TC"}};
        QTest::newRow("Chinese with Latin names")
            << QList<TextRun>{{"GtkAction 所关联的 GtkActionGroup", 15, {10, 26}, chinese}};
    }
    void readsEachLineInItsLanguage() {
        QFETCH(QList<TextRun>, lines);
        // Tesseract puts spaces between Chinese characters; they are not what this checks.
        const auto withoutSpaces = [](QStringList texts) {
            for (QString &text : texts)
                text.remove(QLatin1Char(' '));
            return texts;
        };
        QStringList expected;
        for (const TextRun &line : lines)
            expected.append(line.text);
        const QImage image = renderText({420, lines.last().baselineStart.y() + 14}, lines, Qt::white, QColor(0x202020));
        QCOMPARE(withoutSpaces(texts(recognized(m_engine, image))), withoutSpaces(expected));
    }

    // A screen line whose script the script finder tells is read as a line known to be in it: a
    // page with both loads one engine of the Latin models with the text's language first (German's
    // dictionary knows the words), not two.
    void screenLineOfAFoundScriptIsReadAsOneKnownToBeIn() {
        MultilingualReader reader(std::make_shared<TesseractBackend>());
        const QImage line = renderText({420, 36}, {{"Die Größe der Straße ändert sich täglich.", 15, {10, 24}}},
                                       Qt::white, QColor(0x202020));
        const auto layout = MultilingualReader::ImageLayout::OneLine;
        const auto found = reader.read(line, MultilingualReader::ScriptOnly, {}, layout);
        const auto known = reader.read(line, TextScript::Latin, layout);
        const auto *foundReading = std::get_if<std::optional<LanguageReading>>(&found);
        const auto *knownReading = std::get_if<std::optional<LanguageReading>>(&known);
        QVERIFY(foundReading && *foundReading && knownReading && *knownReading);
        QCOMPARE((*foundReading)->languages, screenLatinLanguages({"deu"}));
        QCOMPARE((*foundReading)->languages, (*knownReading)->languages);
    }

    // The Korean model is unsure of the spaces between the words of these labels, which it reads
    // right, and the models of other scripts read them as junk more confidently than it does.
    void readsKoreanThatOtherScriptsReadAsJunk_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dark on light") << QStringLiteral("korean-label-with-unsure-spaces.png")
                                       << QStringLiteral("바탕 화면");
        QTest::newRow("light on dark") << QStringLiteral("korean-label-light-on-dark.png")
                                       << QStringLiteral("알 수 없음");
    }
    void readsKoreanThatOtherScriptsReadAsJunk() {
        QFETCH(QString, fixture);
        QFETCH(QString, expected);
        const QImage image(QFINDTESTDATA("fixtures/" + fixture));
        QVERIFY(!image.isNull());
        QCOMPARE(joinCaptureObservations(recognized(m_engine, image)), expected);
    }

    // Crops of real screens (pages laid out by a browser, an editor's and a GTK window): what is
    // not text gives no characters, and faint text is read. Each was read wrongly once: frames and
    // separators of dashes or dots came back as rows of dots, quotes and hyphens, the text inside
    // them a word a line; an editor's cursor as a bracket before the line or, touching it, as
    // part of its first letter ("krößere"); a crescent icon, solid though it fills little of its
    // box, as a letter that changed the name beside it; buttons side by side on a header bar's gentle
    // gradient, taken for an image without one background, as a line each; text a little
    // lighter or darker than its background as nothing.
    void readsTextAndNothingElse_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("expected");
        QTest::newRow("note in a dashed frame")
            << QStringLiteral("note-in-a-dashed-frame.png")
            << QStringLiteral("Note: Notes are shown in a dashed frame. Extensions can\nbe installed from the dialog.");
        QTest::newRow("tip in a dotted frame")
            << QStringLiteral("tip-in-a-dotted-frame.png") << QStringLiteral("Tip: press F1 to open the help.");
        QTest::newRow("dashed separator between paragraphs")
            << QStringLiteral("dashed-separator-between-paragraphs.png")
            << QStringLiteral("Above a dashed separator.\nBelow it.");
        QTest::newRow("dashed frame without text: no characters")
            << QStringLiteral("empty-dashed-frame.png") << QString();
        QTest::newRow("editor cursor before a line")
            << QStringLiteral("editor-cursor-before-a-line.png")
            << QStringLiteral("The quick brown fox jumps over the lazy dog.\nGrößere Dateien werden langsamer "
                              "geladen.\nHello world");
        QTest::newRow("editor cursor touching a capital")
            << QStringLiteral("editor-cursor-touching-a-capital.png")
            << QStringLiteral("The quick brown fox jumps over the lazy dog.\nGrößere Dateien werden langsamer "
                              "geladen.\nHello world");
        QTest::newRow("editor cursor on the highlighted current line")
            << QStringLiteral("editor-cursor-on-the-highlighted-line.png")
            << QStringLiteral("The quick brown fox jumps over the lazy dog.");
        // The stem of a "1" with nothing beside it but its own flag is no cursor.
        QTest::newRow("digit one starting a table row")
            << QStringLiteral("digit-one-starting-a-table-row.png")
            << QStringLiteral("stat_type Statistics\n1 Alpha smoothing parameter of ETS algorithm (base)");
        QTest::newRow("icon before a name in a list")
            << QStringLiteral("icon-before-a-name-in-a-list.png") << QStringLiteral("Orville Redenbacher");
        QTest::newRow("segmented buttons on a header bar's gradient")
            << QStringLiteral("stack-switcher-in-a-header-bar.png") << QStringLiteral("Page 1 Page 2 Page 3");
        QTest::newRow("lighter orange on orange, 1.4:1")
            << QStringLiteral("low-contrast-orange-on-orange.png") << QStringLiteral("Orange, the new black!");
        QTest::newRow("grey on grey, 1.3:1")
            << QStringLiteral("low-contrast-grey-on-grey.png") << QStringLiteral("Grey on grey is hard to read");
    }
    void readsTextAndNothingElse() {
        QFETCH(QString, fixture);
        QFETCH(QString, expected);
        const QImage image(QFINDTESTDATA("fixtures/" + fixture));
        QVERIFY(!image.isNull());
        QCOMPARE(joinCaptureObservations(recognized(m_engine, image)), expected);
    }

    // Crops of documents laid out by a browser whose lines another script's model read as its own
    // letters: a heading alone (the Thai model with its digits among the letters), Arabic (the
    // same), names among Latin lines (the Thai model, less surely than the lines around read).
    // Each comes back in its own script, and no line holds letters of another.
    void readsTheScriptThatIsThere_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Latin heading") << QStringLiteral("portuguese-heading-the-thai-model-reads-as-its-own.png")
                                       << QStringLiteral("Instrução While");
        QTest::newRow("Arabic lines") << QStringLiteral("arabic-lines-the-thai-model-reads-with-digits.png")
                                      << QStringLiteral("الإعدادات");
        QTest::newRow("names among Latin lines")
            << QStringLiteral("english-names-the-thai-model-reads-among-latin-lines.png")
            << QStringLiteral("ShowProgressBar");
    }
    void readsTheScriptThatIsThere() {
        QFETCH(QString, fixture);
        QFETCH(QString, expected);
        const QImage image(QFINDTESTDATA("fixtures/" + fixture));
        QVERIFY(!image.isNull());
        const QString read = joinCaptureObservations(recognized(m_engine, image));
        QVERIFY2(read.contains(expected), qPrintable(read));
        const auto scriptOf = [](const QString &text) {
            QSet<QChar::Script> scripts;
            for (const QChar c : text) {
                if (c.isLetter())
                    scripts.insert(c.script());
            }
            return scripts;
        };
        const QSet<QChar::Script> held = scriptOf(expected);
        QVERIFY2(held.contains(scriptOf(read)), qPrintable(read));
    }

    // Crops of settings pages laid out by a browser: the rows of marks above and below a Thai line
    // were read as lines of their own ("แ ว", "1") and the line without them: when they outnumber
    // the line (one line, a row above and one below), and when marks stacked above it stand almost
    // as high as its letters.
    void keepsThaiMarksWithTheirLine_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("line");
        QTest::newRow("one line") << QStringLiteral("thai-line-whose-marks-outnumber-it.png")
                                  << QStringLiteral("แสดงรุ่นแล้วออก");
        QTest::newRow("marks stacked high") << QStringLiteral("thai-lines-with-marks-stacked-high.png")
                                            << QStringLiteral("เชื่อมต่อ");
    }
    void keepsThaiMarksWithTheirLine() {
        QFETCH(QString, fixture);
        QFETCH(QString, line);
        const QImage image(QFINDTESTDATA("fixtures/" + fixture));
        QVERIFY(!image.isNull());
        TextReader engine(std::make_shared<TesseractBackend>());
        engine.setExpectedLanguages({"th-TH", "en-US"});
        const QStringList lines = texts(recognized(engine, image));
        QVERIFY2(lines.contains(line), qPrintable(lines.join(QLatin1Char('\n'))));
        for (const QString &read : lines)
            QVERIFY2(read.size() > 3, qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // Crops of documents laid out by a browser: English reads the German line surely without its
    // umlauts, and the traditional Chinese one in simplified characters; the user's languages
    // read them as they are written. On an English desktop, the words of a text in another Latin
    // language say which it is: English's dictionary knows a few of them on each line ("esta",
    // "parrafo" are not; "el", "tipo", "letra" are), and the Latin models read together put
    // German umlauts into Portuguese ("fragöes", "säo").
    void readsTheLanguagesTheUserExpects_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English desktop, as designed: English first")
            << QStringLiteral("german-line-english-reads-without-umlauts.png") << QStringList{"en-US"}
            << QStringLiteral("Wahlen Sie Form");
        QTest::newRow("German desktop") << QStringLiteral("german-line-english-reads-without-umlauts.png")
                                        << QStringList{"de-DE", "en-US"} << QStringLiteral("Wählen Sie Form");
        QTest::newRow("traditional Chinese desktop")
            << QStringLiteral("traditional-chinese-line-read-as-simplified.png") << QStringList{"zh-Hant", "en-US"}
            << QStringLiteral("執行");
        QTest::newRow("Spanish on an English desktop")
            << QStringLiteral("spanish-lines-english-reads-without-accents.png") << QStringList{"en-US"}
            << QStringLiteral("el estilo de párrafo Predeterminado");
        QTest::newRow("Portuguese on an English desktop")
            << QStringLiteral("portuguese-lines-the-latin-models-read-with-umlauts.png") << QStringList{"en-US"}
            << QStringLiteral("as frações são automaticamente reduzidas, por isso, no último exemplo");
    }
    void readsTheLanguagesTheUserExpects() {
        QFETCH(QString, fixture);
        QFETCH(QStringList, languages);
        QFETCH(QString, expected);
        const QImage image(QFINDTESTDATA("fixtures/" + fixture));
        QVERIFY(!image.isNull());
        TextReader engine(std::make_shared<TesseractBackend>());
        engine.setExpectedLanguages(languages);
        const QString read = joinCaptureObservations(recognized(engine, image));
        QVERIFY2(read.contains(expected), qPrintable(read));
    }

    // Boxes are fractions of the original image with the origin at its lower-left corner, also
    // when the image was scaled up and cut into lines inside the engine.
    void boxesAreNormalisedFromTheLowerLeft() {
        const QImage image = renderText({400, 100}, {{"Upper line", 14, {20, 30}}, {"Lower line", 14, {200, 80}}},
                                        Qt::white, Qt::black);
        const QList<TextObservation> observations = recognized(m_engine, image);
        QCOMPARE(texts(observations), (QStringList{"Upper line", "Lower line"}));
        const QRectF upper = observations[0].boundingBox, lower = observations[1].boundingBox;
        // Upper line: ink from about y 19 to 33 (top-left origin), x from 20.
        QVERIFY2(qAbs(upper.x() - 20 / 400.0) < 0.02, qPrintable(QString::number(upper.x())));
        QVERIFY2(qAbs(upper.y() - (100 - 33) / 100.0) < 0.04, qPrintable(QString::number(upper.y())));
        QVERIFY2(qAbs(upper.height() - 14 / 100.0) < 0.05, qPrintable(QString::number(upper.height())));
        QVERIFY(qAbs(lower.x() - 200 / 400.0) < 0.02);
        QVERIFY2(qAbs(lower.y() - (100 - 80) / 100.0) < 0.04, qPrintable(QString::number(lower.y())));
        QVERIFY(upper.y() > lower.bottom());
        for (const QRectF &box : {upper, lower})
            QVERIFY(box.left() >= 0 && box.top() >= 0 && box.right() <= 1 && box.bottom() <= 1);
    }

    // A sidebar beside a text whose lines do not line up with its own: every line of both is read.
    void readsColumnsWhoseLinesDoNotLineUp() {
        const QImage image = renderText({560, 130},
                                        {{"General", 14, {10, 30}}, {"Capture", 14, {10, 52}}, {"Sound", 14, {10, 74}},
                                         {"Shortcut", 14, {10, 96}}, {"Copy recognised text", 18, {200, 40}},
                                         {"Play a sound when done", 18, {200, 75}}, {"Keep ten captures", 18, {200, 110}}},
                                        Qt::white, Qt::black);
        // Parts of one row may come back as one line.
        const QString text = texts(recognized(m_engine, image)).join(QLatin1Char('\n'));
        for (const char *line : {"General", "Capture", "Sound", "Shortcut", "Copy recognised text",
                                 "Play a sound when done", "Keep ten captures"})
            QVERIFY2(text.contains(QLatin1String(line)), qPrintable(text));
    }

    // A menu captured with some of the dark desktop around it: the edge has no one background.
    void readsAPanelOverADarkerArea() {
        QImage image = renderText({300, 200}, {{"Show Captured Text", 15, {40, 60}}, {"Clear History", 15, {40, 100}},
                                               {"Settings", 15, {40, 140}}},
                                  Qt::white, Qt::black);
        QPainter painter(&image);
        painter.fillRect(0, 0, 24, 200, QColor(0x101010));
        painter.fillRect(0, 0, 150, 20, QColor(0x101010));
        painter.fillRect(0, 180, 300, 20, QColor(0x101010));
        painter.end();
        QCOMPARE(texts(recognized(m_engine, image)), (QStringList{"Show Captured Text", "Clear History", "Settings"}));
    }

    void dropsTextLowerThanOnePercentOfTheImage() {
        // 2000 px high: the 12 px line is below 20 px, the 40 px heading is not.
        const QImage image = renderText({600, 2000}, {{"Large heading", 40, {20, 300}}, {"tiny footnote", 12, {20, 1500}}},
                                        Qt::white, Qt::black);
        QCOMPARE(texts(recognized(m_engine, image)), QStringList{"Large heading"});
    }

    // A line longer than Tesseract takes (32767 pixels) makes it fail on that piece: an error, not
    // "no text".
    void engineFailureOnAPieceIsAnError() {
        QString text;
        while (text.size() < 3000)
            text += QStringLiteral("overly long line ");
        const auto result = m_engine.recognize(renderText({34000, 30}, {{text, 14, {6, 20}}}, Qt::white, Qt::black),
                                               RecognitionProfile::ScreenCapture);
        QVERIFY(std::holds_alternative<RecognitionError>(result));
    }

    void imageWithoutTextGivesNoObservations() {
        QImage blank(300, 200, QImage::Format_RGB32);
        blank.fill(0x2b2b2b);
        QVERIFY(recognized(m_engine, blank).isEmpty());
    }

    // Releasing the other languages' models ends the English engines too and loads them again, also
    // while captures go on in another thread: each capture reads as before, and none waits forever.
    void releasingTheLanguageModelsDuringCaptures() {
        const QImage image = renderText({420, 70}, {{"Check for updates", 15, {10, 24}}, {"Создать новую папку", 15, {10, 58}}},
                                        Qt::white, QColor(0x202020));
        const QStringList expected = {"Check for updates", "Создать новую папку"};
        std::vector<QStringList> read(12);
        std::thread capturing([&] {
            for (QStringList &lines : read) {
                const auto result = m_engine.recognize(image, RecognitionProfile::ScreenCapture);
                if (const auto *observations = std::get_if<QList<TextObservation>>(&result))
                    lines = texts(*observations);
            }
        });
        for (std::size_t i = 0; i < read.size(); ++i) {
            m_engine.releaseLanguageModels();
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        capturing.join();
        for (const QStringList &lines : read)
            QCOMPARE(lines, expected);
    }

    // Tesseract's dictionary cache is not emptied under a live engine: the engine would free its
    // dictionaries a second time when it ends.
    void dictionariesOfLiveEnginesStay() {
        const QImage image = renderText({420, 36}, {{"Создать новую папку", 15, {10, 24}}}, Qt::white, QColor(0x202020));
        QCOMPARE(texts(recognized(m_engine, image)), QStringList{"Создать новую папку"});
        QVERIFY(!dropCachedDictionariesIfNoEngineLives());
        QCOMPARE(texts(recognized(m_engine, image)), QStringList{"Создать новую папку"});
    }

    // Loading the engines writes nothing to the temporary folder, where a process killed while
    // they load would leave it behind.
    void loadingLeavesNoFileInTheTemporaryFolder() {
        QTemporaryDir temporaryFolder;
        const QByteArray previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporaryFolder.path().toLocal8Bit());
        TextReader engine(std::make_shared<TesseractBackend>());
        engine.warmUp();
        const QStringList whileLoading = QDir(temporaryFolder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        qputenv("TMPDIR", previous);
        QCOMPARE(whileLoading, QStringList());
        QCOMPARE(texts(recognized(engine, renderText({200, 36}, {{"Kubernetes", 16, {10, 24}}}, Qt::white, Qt::black))),
                 QStringList{"Kubernetes"});
    }

    void unusableLanguageFileIsAnErrorNamingIt_data() {
        QTest::addColumn<QByteArray>("fileContent");  // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("corrupt") << QByteArray("not a language model");
    }
    void unusableLanguageFileIsAnErrorNamingIt() {
        QFETCH(QByteArray, fileContent);
        QTemporaryDir tessdata;
        const QString languageFile = tessdata.filePath(QStringLiteral("eng.traineddata"));
        if (!fileContent.isEmpty()) {
            QFile file(languageFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileContent);
        }
        TextReader engine(std::make_shared<TesseractBackend>(tessdata.path()), 1);
        const auto result = engine.recognize(renderText({200, 30}, {{"Text", 14, {8, 20}}}, Qt::white, Qt::black),
                                             RecognitionProfile::ScreenCapture);
        const auto *error = std::get_if<RecognitionError>(&result);
        QVERIFY(error);
        QVERIFY2(error->description.contains(languageFile), qPrintable(error->description));
    }

    // inklift-recognize: the text of every image in order, each followed by a form-feed line; a file
    // that cannot be decoded is one line on standard error and makes the exit status 1.
    void commandLineToolReadsEveryFile() {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.png"));
        const QString broken = dir.filePath(QStringLiteral("broken.png"));
        const QString second = dir.filePath(QStringLiteral("second.png"));
        QVERIFY(renderText({260, 36}, {{"Check for updates", 15, {10, 24}}}, Qt::white, Qt::black).save(first));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n truncated");
        file.close();
        QVERIFY(renderText({260, 36}, {{"Clear history", 15, {10, 24}}}, Qt::black, Qt::white).save(second));

        QProcess tool;
        tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/inklift-recognize"),
                   {first, broken, dir.filePath(QStringLiteral("absent.png")), second});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()),
                 QStringLiteral("Check for updates\n\f\nClear history\n\f\n"));
        const QStringList errors = QString::fromUtf8(tool.readAllStandardError()).split(QLatin1Char('\n'));
        QCOMPARE(errors.filter(QStringLiteral("broken.png")).size(), 1);
        QCOMPARE(errors.filter(QStringLiteral("absent.png")).size(), 1);
    }

private:
    TextReader m_engine{std::make_shared<TesseractBackend>()};
};

QTEST_MAIN(TextEngineTest)
#include "tst_text_engine.moc"
