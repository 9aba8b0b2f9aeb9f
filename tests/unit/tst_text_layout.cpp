/*
 * Feeds layOutText hand-built lines and compares the text it returns. Short row descriptions
 * become LaidOutLine values: laidOut makes lines with one box each, readInParts makes lines of
 * several cells, whose boxes show where columns and rows lie. Qt Test runs a _data function first
 * and then its test once per data row, fetching the columns by name. These table-driven cases run
 * in both line-break modes, with isWord as the dictionary for the paragraph cases.
 */
#include "capture/TextLayout.h"

#include <QtTest>

using namespace inklift;

namespace {

// Lines on a grid: a character 0.01 wide, type 0.03 high, a line 0.045 below the one above.
constexpr double kCharacter = 0.01;
constexpr double kHeight = 0.03;
constexpr double kSpacing = 0.045;

struct Row {
    const char *text;
    double row;           // line spacings from the top
    double indent = 0;    // characters from the left edge
    double height = 1.0;  // times a body line's height
};

// A line's box is its ink: from the top of its tall letters (or of its small ones) down to its
// descenders (or its baseline).
QRectF inkBox(const QString &text, double left, double lineTop, double width, double typeSize) {
    const bool tall = text.contains(QRegularExpression(QStringLiteral("[A-Zbdfhklt0-9(]")));
    const bool descending = text.contains(QRegularExpression(QStringLiteral("[gjpqy,;(]")));
    // Lines of the same type get different boxes: at size 0.03, one with tall letters and
    // descenders is 0.0288 high and one with neither 0.0159, so a box's height alone does not give
    // the type size.
    const double top = lineTop + typeSize * (tall ? 0.0 : 0.2);
    const double bottom = lineTop + typeSize * (descending ? 0.96 : 0.73);
    return QRectF(left, top, width, bottom - top);
}

QList<LaidOutLine> laidOut(std::initializer_list<Row> rows) {
    QList<LaidOutLine> lines;
    for (const Row &row : rows) {
        const QString text = QString::fromUtf8(row.text);
        lines.append({inkBox(text, 0.02 + row.indent * kCharacter, 0.02 + row.row * kSpacing, text.size() * kCharacter,
                             kHeight * row.height),
                      text});
    }
    return lines;
}

// The width of a text in a proportional font, in characters, about as DejaVu Sans draws them.
double proportionalWidth(const QString &text) {
    double width = 0;
    for (QChar c : text) {
        // Wide letters are tested before capitals, so M and W count 1.5 and not 1.2. "Europe"
        // comes to 5.5 characters and "README.md" to 10.45, against 6 and 9 in a monospaced font.
        if (QStringLiteral("iljtfr.,:;'").contains(c))
            width += 0.5;
        else if (QStringLiteral("mwMW%").contains(c))
            width += 1.5;
        else
            width += c.isUpper() ? 1.2 : 0.95;
    }
    return width;
}

// A line read in parts: each part a cell at (column characters from the left, row line spacings
// from the top), in a proportional font, or `monospaced`.
struct Cell {
    const char *text;
    double column;
    double row;
};
// The fonts differ only in the box widths: "drwxr-xr-x" is 10 characters wide when monospaced and
// 8.7 otherwise. Boxes have the full type height here, whatever the letters.
LaidOutLine readInParts(std::initializer_list<Cell> cells, bool monospaced = false) {
    LaidOutLine line;
    QStringList texts;
    for (const Cell &cell : cells) {
        const QString text = QString::fromUtf8(cell.text);
        const double width = (monospaced ? text.size() : proportionalWidth(text)) * kCharacter;
        const QRectF box(0.02 + cell.column * kCharacter, 0.02 + cell.row * kSpacing, width, kHeight);
        line.cells.append({box, text});
        // A default QRectF is empty, so the first cell's box replaces it and later ones extend it.
        // The cells Item, Qty and Price give one box from 0.02 to 0.301.
        line.box = line.box.isEmpty() ? box : line.box.united(box);
        texts.append(text);
    }
    line.text = texts.join(QLatin1Char(' '));
    return line;
}

// "wellknown" is missing, so well-known keeps its hyphen. "SuperShift" is accepted, so the hyphen
// in Super-Shift-C has to survive for another reason: the capital after it.
bool isWord(const QString &word) { return word == QLatin1String("example") || word == QLatin1String("SuperShift"); }

}  // namespace

// Qt Test needs a meta type for a column's values. The macro specialises a Qt template, so it
// stands outside every namespace and ahead of the first addColumn with this type.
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
        // These lines are 36 to 38 characters long and evenly spaced, so neither length nor
        // distance parts them; only the markers do.
        QTest::newRow("list items keep their breaks")
            << laidOut({{"• The first item runs across the whole", 0}, {"• The second item is as long as that", 1},
                        {"2. A numbered item runs across it too", 2}, {"b) A lettered one is just as long too", 3}})
            << "• The first item runs across the whole\n• The second item is as long as that\n"
               "2. A numbered item runs across it too\nb) A lettered one is just as long too";
        // Lengths of 35 and 34 characters and a gap under 0.01 give no sign of a break, which
        // leaves the type size.
        QTest::newRow("a heading keeps its break")
            << laidOut({{"Privacy and the history of captures", 0, 0, 1.6}, {"Nothing you capture is written out", 1.2}})
            << "Privacy and the history of captures\nNothing you capture is written out";
        QTest::newRow("code keeps its breaks")
            << laidOut({{"if (text.isEmpty() && retries == 0) {", 0}, {"return nothing; // and log the reason", 1}})
            << "if (text.isEmpty() && retries == 0) {\nreturn nothing; // and log the reason";
        QTest::newRow("an indented line is not the paragraph's")
            << laidOut({{"The paragraph ends with a quotation:", 0}, {"a quoted line set in from the left", 1, 4}})
            << "The paragraph ends with a quotation:\na quoted line set in from the left";
        // "ple," carries its comma, but isWord accepts only the exact "example", so the
        // punctuation has to be left out of the word that is looked up.
        QTest::newRow("a dictionary word hyphenated at the line's end")
            << laidOut({{"This sentence holds a word, for exam-", 0}, {"ple, broken at the end of its line.", 1}})
            << "This sentence holds a word, for example, broken at the end of its line.";
        QTest::newRow("a compound keeps its hyphen")
            << laidOut({{"The result window is a place whose well-", 0}, {"known commands stay where they were.", 1}})
            << "The result window is a place whose well-known commands stay where they were.";
        QTest::newRow("a capitalised word after a hyphen is not a hyphenated one")
            << laidOut({{"The capture window is brought by Super-", 0}, {"Shift-C or from the tray menu itself", 1}})
            << "The capture window is brought by Super-Shift-C or from the tray menu itself";
        // Tabs and newlines inside a line's text are kept even when joining, and such a line is
        // not joined to its neighbours.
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
        // isWord is passed here too, yet the expected text keeps "exam-" at its line's end: the
        // dictionary changes nothing unless lines are joined.
        QCOMPARE(layOutText(lines, LineBreaks::AsOnScreen, isWord), asOnScreen.join(QLatin1Char('\n')));
    }

    void tablesReadRowByRow_data() {
        QTest::addColumn<QList<LaidOutLine>>("lines");
        QTest::addColumn<QString>("text");
        // A table that the engine read column by column, as one text in columns.
        LaidOutLine inColumns = readInParts({{"Region", 0, 0}, {"North America", 0, 1}, {"Europe", 0, 2},
                                             {"Orders", 20, 0}, {"1,204", 20, 1}, {"987", 20, 2},
                                             {"Growth", 32, 0}, {"4.2%", 32, 1}, {"3.1%", 32, 2}});
        // Replaces the text that was joined with spaces. The columns follow one another here, so
        // the row order expected below can come only from the cells' boxes.
        inColumns.text = QStringLiteral("Region\nNorth America\nEurope\nOrders\n1,204\n987\nGrowth\n4.2%\n3.1%");
        QTest::newRow("read column by column")
            << QList<LaidOutLine>{inColumns} << "Region\tOrders\tGrowth\nNorth America\t1,204\t4.2%\nEurope\t987\t3.1%";
        // "2" starts one character to the right of "Qty", so equal left edges cannot be what makes
        // a column. Toner has no cell there and gets two tabs in a row.
        QTest::newRow("rows cut at wide gaps, a cell left empty")
            << QList<LaidOutLine>{readInParts({{"Item", 0, 0}, {"Qty", 16, 0}, {"Price", 24, 0}}),
                                  readInParts({{"Paper", 0, 1}, {"2", 17, 1}, {"4.50", 24, 1}}),
                                  readInParts({{"Toner", 0, 2}, {"9.99", 24, 2}})}
            << "Item\tQty\tPrice\nPaper\t2\t4.50\nToner\t\t9.99";
        QTest::newRow("the lines around a table keep theirs")
            << QList<LaidOutLine>{laidOut({{"Totals by month", 0}}).first(),
                                  readInParts({{"May", 0, 1}, {"31", 16, 1}}), readInParts({{"June", 0, 2}, {"30", 16, 2}}),
                                  laidOut({{"Figures are rounded", 3}}).first()}
            << "Totals by month\nMay\t31\nJune\t30\nFigures are rounded";
        // These phrases have a table's geometry, two rows by two columns with over 11 characters
        // of space between them, and still must not be read as a table.
        LaidOutLine prose = readInParts({{"The left column starts", 0, 0}, {"here and it goes on", 0, 1},
                                         {"while the right one", 30, 0}, {"has lines of its own", 30, 1}});
        prose.text = QStringLiteral("The left column starts\nhere and it goes on\nwhile the right one\nhas lines of its own");
        QTest::newRow("prose in columns reads column after column") << QList<LaidOutLine>{prose} << prose.text;
        // The columns start at 0 and 16 like those of the May and June table, but the labels end
        // in a colon: the cells are parted by a space, not a tab.
        QTest::newRow("a form's labels and values")
            << QList<LaidOutLine>{readInParts({{"Name:", 0, 0}, {"Ada", 16, 0}}),
                                  readInParts({{"Folder:", 0, 1}, {"Pictures", 16, 1}})}
            << "Name: Ada\nFolder: Pictures";
        QTest::newRow("one row is no table")
            << QList<LaidOutLine>{readInParts({{"Copy", 0, 0}, {"Ctrl+C", 30, 0}})} << "Copy Ctrl+C";
        // In a terminal every character is as wide as the next: its columns are its own spaces.
        QTest::newRow("monospaced columns are left as read")
            << QList<LaidOutLine>{readInParts({{"drwxr-xr-x", 0, 0}, {"src", 14, 0}}, true),
                                  readInParts({{"-rw-r--r--", 0, 1}, {"README.md", 14, 1}}, true)}
            << "drwxr-xr-x src\n-rw-r--r-- README.md";
    }
    void tablesReadRowByRow() {
        QFETCH(QList<LaidOutLine>, lines);
        QFETCH(QString, text);
        QCOMPARE(layOutText(lines, LineBreaks::AsOnScreen), text);
        // Rows of a table keep their breaks when paragraphs are joined, so one expected text
        // serves both modes.
        QCOMPARE(layOutText(lines, LineBreaks::JoinParagraphLines), text);
    }

    // Without a dictionary no hyphen is taken out.
    void withoutADictionaryHyphensStay() {
        // The halves still join without a space, giving "exam-ple" where the dictionary case gives
        // "example".
        const auto lines = laidOut({{"This sentence holds a word, for exam-", 0}, {"ple, broken at the end.", 1}});
        QCOMPARE(layOutText(lines, LineBreaks::JoinParagraphLines),
                 QStringLiteral("This sentence holds a word, for exam-ple, broken at the end."));
    }
};

QTEST_MAIN(TextLayoutTest)
#include "tst_text_layout.moc"
