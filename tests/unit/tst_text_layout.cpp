#include "capture/TextLayout.h"

#include <QtTest>

using namespace inklift;

namespace {

// Lines on a grid: a character 0.01 wide, a line 0.03 high and 0.045 below the one above.
constexpr double kCharacter = 0.01;
constexpr double kHeight = 0.03;
constexpr double kSpacing = 0.045;

struct Row {
    const char *text;
    double row;           // line spacings from the top
    double indent = 0;    // characters from the left edge
    double height = 1.0;  // times a body line's height
};

QList<LaidOutLine> laidOut(std::initializer_list<Row> rows) {
    QList<LaidOutLine> lines;
    for (const Row &row : rows) {
        const QString text = QString::fromUtf8(row.text);
        lines.append({QRectF(0.02 + row.indent * kCharacter, 0.02 + row.row * kSpacing, text.size() * kCharacter,
                             kHeight * row.height),
                      text});
    }
    return lines;
}

bool isWord(const QString &word) { return word == QLatin1String("example") || word == QLatin1String("SuperShift"); }

}  // namespace

Q_DECLARE_METATYPE(QList<inklift::LaidOutLine>)

class TextLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void paragraphsJoined_data() {
        QTest::addColumn<QList<LaidOutLine>>("lines");
        QTest::addColumn<QString>("joined");
        QTest::newRow("a paragraph's lines") << laidOut({{"Nothing you capture is written to", 0},
                                                        {"disk; the history lives in memory", 1},
                                                        {"only.", 2}})
                                             << "Nothing you capture is written to disk; the history lives in memory only.";
        QTest::newRow("two paragraphs a blank line apart")
            << laidOut({{"The first paragraph runs across the", 0}, {"width.", 1},
                        {"The second paragraph also runs the", 2.5}, {"width.", 3.5}})
            << "The first paragraph runs across the width.\nThe second paragraph also runs the width.";
        QTest::newRow("a short line ends its paragraph")
            << laidOut({{"Short line", 0}, {"The next line of text is much longer", 1}})
            << "Short line\nThe next line of text is much longer";
        QTest::newRow("list items keep their breaks")
            << laidOut({{"• The first item runs across the whole", 0}, {"• The second item is as long as that", 1},
                        {"2. A numbered item runs across it too", 2}, {"b) A lettered one is just as long too", 3}})
            << "• The first item runs across the whole\n• The second item is as long as that\n"
               "2. A numbered item runs across it too\nb) A lettered one is just as long too";
        QTest::newRow("a heading keeps its break")
            << laidOut({{"Privacy and the history of captures", 0, 0, 1.6}, {"Nothing you capture is written out", 1.2}})
            << "Privacy and the history of captures\nNothing you capture is written out";
        QTest::newRow("code keeps its breaks")
            << laidOut({{"if (text.isEmpty() && retries == 0) {", 0}, {"return nothing; // and log the reason", 1}})
            << "if (text.isEmpty() && retries == 0) {\nreturn nothing; // and log the reason";
        QTest::newRow("an indented line is not the paragraph's")
            << laidOut({{"The paragraph ends with a quotation:", 0}, {"a quoted line set in from the left", 1, 4}})
            << "The paragraph ends with a quotation:\na quoted line set in from the left";
        QTest::newRow("a dictionary word hyphenated at the line's end")
            << laidOut({{"This sentence holds a word, for exam-", 0}, {"ple, broken at the end of its line.", 1}})
            << "This sentence holds a word, for example, broken at the end of its line.";
        QTest::newRow("a compound keeps its hyphen")
            << laidOut({{"The result window is a place whose well-", 0}, {"known commands stay where they were.", 1}})
            << "The result window is a place whose well-known commands stay where they were.";
        QTest::newRow("a capitalised word after a hyphen is not a hyphenated one")
            << laidOut({{"The capture window is brought by Super-", 0}, {"Shift-C or from the tray menu itself", 1}})
            << "The capture window is brought by Super-Shift-C or from the tray menu itself";
        QTest::newRow("table rows and columns read as one stand alone")
            << laidOut({{"Name\tQuantity\tPrice in euro", 0}, {"Apples\t4\t1.20", 1}, {"left\nright", 2}})
            << "Name\tQuantity\tPrice in euro\nApples\t4\t1.20\nleft\nright";
        QTest::newRow("a line far below is not the paragraph's")
            << laidOut({{"A caption that runs across the width", 0}, {"and a footer much further down too", 4}})
            << "A caption that runs across the width\nand a footer much further down too";
        QTest::newRow("one line") << laidOut({{"Only one line", 0}}) << "Only one line";
        QTest::newRow("nothing") << QList<LaidOutLine>{} << "";
    }
    void paragraphsJoined() {
        QFETCH(QList<LaidOutLine>, lines);
        QFETCH(QString, joined);
        QCOMPARE(layOutText(lines, LineBreaks::JoinParagraphLines, isWord), joined);
        QStringList asOnScreen;
        for (const LaidOutLine &line : lines)
            asOnScreen.append(line.text);
        QCOMPARE(layOutText(lines, LineBreaks::AsOnScreen, isWord), asOnScreen.join(QLatin1Char('\n')));
    }

    // Without a dictionary no hyphen is taken out.
    void withoutADictionaryHyphensStay() {
        const auto lines = laidOut({{"This sentence holds a word, for exam-", 0}, {"ple, broken at the end.", 1}});
        QCOMPARE(layOutText(lines, LineBreaks::JoinParagraphLines),
                 QStringLiteral("This sentence holds a word, for exam-ple, broken at the end."));
    }
};

QTEST_MAIN(TextLayoutTest)
#include "tst_text_layout.moc"
