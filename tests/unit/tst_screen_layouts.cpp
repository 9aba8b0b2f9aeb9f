// The layouts people capture, read through the real engine as a capture delivers them: panels on
// a contrasting surround, code blocks in prose, list rows with a dot or an icon, outlined buttons
// and fields, underscores in code, two columns; and the joining of the pieces' lines on its own.

#include "capture/TextRecognition.h"
#include "platform/tesseract/TesseractBackend.h"
#include "reading/ScreenImagePreparation.h"
#include "reading/TextReader.h"

#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace inklift;

Q_DECLARE_METATYPE(std::vector<QList<PieceLine>>)

namespace {

// The size is in pixels, not points, so the glyphs come out the same size whatever the screen's
// resolution. Qt substitutes another family if the named one is not installed, which changes the
// picture the engine reads.
QFont font(int pixelSize, bool bold = false, const QString &family = QStringLiteral("DejaVu Sans")) {
    QFont result(family);
    result.setPixelSize(pixelSize);
    result.setBold(bold);
    return result;
}

// Gives the callback a painter on an image already filled with the background. The image has to be
// filled first, because a new QImage holds undefined pixels.
QImage draw(QSize size, QColor background, const std::function<void(QPainter &)> &paint) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    // Painting ends before the image is returned, so no active painter still refers to it when the
    // caller gets it.
    painter.end();
    return image;
}

// The point is the left end of the baseline, not the top corner: the letters stand above y and
// only descenders go below it. The pen colour stays set afterwards, so a shape drawn next needs
// its own pen.
void text(QPainter &painter, QPoint baseline, const QString &line, const QFont &font, QColor color) {
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(baseline, line);
}

void button(QPainter &painter, const QRect &rect, const QString &label, QColor fill, QColor border, QColor ink,
            int radius = 4) {
    painter.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.setFont(font(14));
    painter.setPen(ink);
    painter.drawText(rect, Qt::AlignCenter, label);
}

// Stands in for one line as the engine reads it from a piece: its box, then its text and
// confidence.
PieceLine line(const QString &string, QRectF box, float confidence = 0.9f) { return {box, {string, confidence}}; }

// Sets only the two numbers that the joining tests vary and leaves the other members at their
// defaults. Pieces with the same line number are parts of one line; a columns value of -1 marks a
// piece outside any column block.
PreparedPiece piece(int line, int columns = -1) {
    PreparedPiece prepared;
    prepared.line = line;
    prepared.columns = columns;
    return prepared;
}

}  // namespace

class ScreenLayoutsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this slot by its name once, before the first test, so the engine is warmed up
    // before any row is read.
    void initTestCase() { m_engine.warmUp(); }

    void deliversTheTextOfEachLayout_data() {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QString>("expected");
        const QColor white(0xffffff), black(0x1a1a1a), surround(0x2a2a2e), blue(0x3584e4), grey(0x9a9a9a);

        // The panel is the only band of ink: it used to be read as one line, which gave nothing.
        QTest::newRow("light dialog in a dark surround")
            << draw({440, 210}, surround,
                    [&](QPainter &p) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(white);
                        p.drawRoundedRect(QRectF(40, 30, 360, 150), 10, 10);
                        text(p, {64, 68}, QStringLiteral("Replace the file?"), font(17, true), black);
                        text(p, {64, 100}, QStringLiteral("A file with this name exists."), font(14), black);
                        button(p, QRect(196, 132, 90, 30), QStringLiteral("Cancel"), white, grey, black);
                        button(p, QRect(296, 132, 90, 30), QStringLiteral("Replace"), blue, QColor(), white);
                    })
            << QStringLiteral("Replace the file?\nA file with this name exists.\nCancel Replace");

        // The block is the median band: its two lines used to be read as one.
        QTest::newRow("dark code block in prose")
            << draw({520, 180}, white,
                    [&](QPainter &p) {
                        text(p, {12, 24}, QStringLiteral("Set the options in the file:"), font(14), black);
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(0x282c34));
                        p.drawRoundedRect(QRectF(12, 40, 480, 70), 4, 4);
                        const QFont mono = font(14, false, QStringLiteral("DejaVu Sans Mono"));
                        text(p, {26, 68}, QStringLiteral("cache size = 64"), mono, QColor(0xabb2bf));
                        text(p, {26, 94}, QStringLiteral("worker threads = 4"), mono, QColor(0xabb2bf));
                        text(p, {12, 140}, QStringLiteral("and restart the service."), font(14), black);
                    })
            << QStringLiteral("Set the options in the file:\ncache size = 64\nworker threads = 4\n"
                              "and restart the service.");

        // A dot or an icon, a gap, then the text: the row used to run into the line above.
        QTest::newRow("list rows with a status dot and an icon")
            << draw({300, 120}, white,
                    [&](QPainter &p) {
                        text(p, {60, 30}, QStringLiteral("Hello world"), font(15), black);
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(0x2ec27e));
                        p.drawEllipse(QRectF(12, 55, 9, 9));
                        text(p, {60, 65}, QStringLiteral("Settings"), font(15), black);
                        p.setBrush(QColor(0x9141ac));
                        p.drawRoundedRect(QRectF(10, 84, 20, 20), 4, 4);
                        text(p, {60, 100}, QStringLiteral("Display"), font(15), black);
                    })
            << QStringLiteral("Hello world\nSettings\nDisplay");

        // The outlines used to become text, and the labels came apart out of order.
        QTest::newRow("toolbar of outlined buttons")
            << draw({420, 44}, QColor(0xf0f0f0),
                    [&](QPainter &p) {
                        button(p, QRect(6, 6, 160, 32), QStringLiteral("Trailing backslash"), white, grey, black);
                        button(p, QRect(174, 6, 70, 32), QStringLiteral("Open"), white, grey, black);
                        button(p, QRect(252, 6, 100, 32), QStringLiteral("Save copy"), white, grey, black);
                    })
            << QStringLiteral("Trailing backslash Open Save copy");

        // The top stroke of the wider button ran across half the image, and the two outlines
        // were cut away as one: the sides between them stayed, and the labels came apart letter
        // by letter.
        QTest::newRow("outlined buttons side by side, one wider than half of them")
            << draw({336, 44}, white,
                    [&](QPainter &p) {
                        button(p, QRect(8, 6, 130, 32), QStringLiteral("Set DNS servers"), white, grey, black);
                        button(p, QRect(144, 6, 184, 32), QStringLiteral("Find More in Software"), white, grey, black);
                    })
            << QStringLiteral("Set DNS servers Find More in Software");

        // Inside a light grey button the fill is the background, against which the faint outer
        // rim of the rounded corners is no ink: the corners' darker middles stayed as text, and
        // the label came apart word by word.
        QTest::newRow("filled button with round corners")
            << draw({110, 44}, white,
                    [&](QPainter &p) {
                        button(p, QRect(6, 6, 96, 32), QStringLiteral("Copy URL"), QColor(0xf0f0f0), grey, black, 8);
                    })
            << QStringLiteral("Copy URL");

        QTest::newRow("form rows with outlined fields")
            << draw({340, 90}, white,
                    [&](QPainter &p) {
                        for (const auto &[row, label, value] :
                             {std::tuple{0, QStringLiteral("Name:"), QStringLiteral("Ada")},
                              std::tuple{1, QStringLiteral("Folder:"), QStringLiteral("Pictures")}}) {
                            const int middle = 24 + row * 40;
                            text(p, {12, middle + 5}, label, font(14), black);
                            p.setPen(QPen(grey, 1));
                            p.setBrush(white);
                            p.drawRoundedRect(QRectF(110.5, middle - 14.5, 200, 29), 3, 3);
                            text(p, {120, middle + 5}, value, font(14), black);
                        }
                    })
            << QStringLiteral("Name: Ada\nFolder: Pictures");

        // Underscores used to be read as spaces once the line was scaled up.
        QTest::newRow("code with underscores")
            << draw({360, 40}, white,
                    [&](QPainter &p) {
                        text(p, {10, 25}, QStringLiteral("enable_shared_cache = get_value(max_size)"),
                             font(13, false, QStringLiteral("DejaVu Sans Mono")), black);
                    })
            << QStringLiteral("enable_shared_cache = get_value(max_size)");

        QTest::newRow("two columns side by side")
            << draw({620, 130}, white,
                    [&](QPainter &p) {
                        const QStringList left = {QStringLiteral("The left column starts"),
                                                  QStringLiteral("here and it goes on"),
                                                  QStringLiteral("for three short lines")};
                        const QStringList right = {QStringLiteral("while the right column"),
                                                   QStringLiteral("has lines of its own"),
                                                   QStringLiteral("that follow the others")};
                        for (int i = 0; i < 3; ++i) {
                            text(p, {12, 34 + 30 * i}, left[i], font(15), black);
                            text(p, {330, 34 + 30 * i}, right[i], font(15), black);
                        }
                    })
            << QStringLiteral("The left column starts\nhere and it goes on\nfor three short lines\n"
                              "while the right column\nhas lines of its own\nthat follow the others");

        // Colour emoji and solid symbol glyphs used to be read as stray letters and signs ("@", "®").
        QTest::newRow("text beside emoji")
            << draw({420, 150}, QColor(0x242424),
                    [&](QPainter &p) {
                        const QFont noto = font(14, false, QStringLiteral("Noto Sans"));
                        const QColor light(0xeeeeee);
                        text(p, {12, 30}, QStringLiteral("💬 New messages"), noto, light);
                        text(p, {12, 62}, QStringLiteral("Backups are done ✅"), noto, light);
                        text(p, {12, 94}, QStringLiteral("📷 Camera roll"), noto, light);
                        text(p, {12, 126}, QStringLiteral("⚙ Settings"), noto, light);
                    })
            << QStringLiteral("New messages\nBackups are done\nCamera roll\nSettings");

        // Bold capitals are solid at their joints, and signs stand alone at a line's ends: they are
        // text, not symbols.
        QTest::newRow("bold heading and signs at a line's ends")
            << draw({440, 150}, white,
                    [&](QPainter &p) {
                        text(p, {12, 30}, QStringLiteral("MODULES"), font(20, true), black);
                        text(p, {12, 60}, QStringLiteral("No printer found"), font(20, true), black);
                        text(p, {12, 90}, QStringLiteral("Go on to page 2"), font(14), QColor(0x5e5e5e));
                        text(p, {12, 118}, QStringLiteral("* Keep a copy of it"), font(14), QColor(0x5e5e5e));
                        text(p, {12, 142}, QStringLiteral("© 2024 Inklift"), font(14), QColor(0x5e5e5e));
                    })
            << QStringLiteral("MODULES\nNo printer found\nGo on to page 2\n* Keep a copy of it\n© 2024 Inklift");

        // Without one background on its edge the image goes to the engine whole; its lines used to
        // come out one by one and interleave once sorted by height.
        QTest::newRow("two columns on a gradient")
            << draw({640, 244}, white,
                    [&](QPainter &p) {
                        QLinearGradient gradient(0, 0, 640, 244);
                        gradient.setColorAt(0, QColor(0xfdf6e3));
                        gradient.setColorAt(1, QColor(0xa8c8e8));
                        p.fillRect(QRect(0, 0, 640, 244), gradient);
                        const QStringList left = {
                            QStringLiteral("Photos taken at night"), QStringLiteral("keep more of the light"),
                            QStringLiteral("when the shutter stays"), QStringLiteral("open a little longer"),
                            QStringLiteral("than in the daytime"), QStringLiteral("and the picture gets")};
                        const QStringList right = {
                            QStringLiteral("A tripod holds the"), QStringLiteral("camera still enough for"),
                            QStringLiteral("exposures of several"), QStringLiteral("seconds without blur"),
                            QStringLiteral("even in the dark"), QStringLiteral("of a winter evening")};
                        for (int i = 0; i < 6; ++i) {
                            text(p, {16, 38 + 34 * i}, left[i], font(16), black);
                            text(p, {350, 38 + 34 * i}, right[i], font(16), black);
                        }
                    })
            << QStringLiteral("Photos taken at night\nkeep more of the light\nwhen the shutter stays\n"
                              "open a little longer\nthan in the daytime\nand the picture gets\n"
                              "A tripod holds the\ncamera still enough for\nexposures of several\n"
                              "seconds without blur\neven in the dark\nof a winter evening");
    }
    void deliversTheTextOfEachLayout() {
        QFETCH(QImage, image);
        QFETCH(QString, expected);
        auto result = m_engine.recognize(image, RecognitionProfile::ScreenCapture);
        QVERIFY(std::holds_alternative<QList<TextObservation>>(result));
        QCOMPARE(joinCaptureObservations(std::get<QList<TextObservation>>(result)), expected);
    }

    // Python in a dark code block, as a capture of it: English read "self.stderr.close()" unsurely,
    // and the Thai models' reading of it, Thai letters around digits and brackets, replaced it.
    // The underscores of the first line, closer to the second line's ascenders than to their own
    // letters, went to the top of the second line's piece: the first line lost them, and the
    // second was read at no confidence and dropped.
    void readsCodeLinesInNoOtherScript() {
        const QImage image(QFINDTESTDATA("fixtures/code-block-dark-theme.png"));
        QVERIFY(!image.isNull());
        auto result = m_engine.recognize(image, RecognitionProfile::ScreenCapture);
        QVERIFY(std::holds_alternative<QList<TextObservation>>(result));
        const QString read = joinCaptureObservations(std::get<QList<TextObservation>>(result));
        const QStringList lines = read.split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("stderr = self._stderr_buff")), qPrintable(read));
        QVERIFY2(lines.contains(QStringLiteral("self.stderr.close()")), qPrintable(read));
        QVERIFY2(std::all_of(read.begin(), read.end(), [](QChar c) { return c.unicode() < 0x80; }), qPrintable(read));
    }

    // Needs no engine: the pieces and the lines read from them are given directly. The two lists
    // run in parallel, so the entry at index i of lines holds what was read from the piece at
    // index i.
    void joinsTheLinesOfThePieces_data() {
        QTest::addColumn<QList<PreparedPiece>>("pieces");
        QTest::addColumn<std::vector<QList<PieceLine>>>("lines");
        QTest::addColumn<QStringList>("expected");
        // All lines share this one box, so the expected order and joining can come only from the
        // line and columns numbers, not from positions.
        const QRectF box(0, 0, 10, 10);
        QTest::newRow("parts of a line")
            << QList<PreparedPiece>{piece(0), piece(0), piece(1)}
            << std::vector<QList<PieceLine>>{{line("Name:", box)}, {line("Ada", box)}, {line("Next", box)}}
            << QStringList{"Name: Ada", "Next"};
        // The second piece gave no lines, like an icon that reads as nothing. The part after it
        // must still start a line of its own instead of being added to "Hello world".
        QTest::newRow("a first part that reads as nothing")
            << QList<PreparedPiece>{piece(0), piece(1), piece(1)}
            << std::vector<QList<PieceLine>>{{line("Hello world", box)}, {}, {line("Settings", box)}}
            << QStringList{"Hello world", "Settings"};
        // Only the parts of different pieces are joined. Two lines read from the same piece remain
        // two entries, although they share its line number.
        QTest::newRow("lines of one block stay apart")
            << QList<PreparedPiece>{piece(0), piece(1)}
            << std::vector<QList<PieceLine>>{{line("First", box), line("Second", box)}, {line("Third", box)}}
            << QStringList{"First", "Second", "Third"};
        QTest::newRow("columns, column after column")
            << QList<PreparedPiece>{piece(0), piece(1, 0), piece(2, 0), piece(3, 0), piece(3, 0), piece(4)}
            << std::vector<QList<PieceLine>>{{line("Title", box)},   {line("left one", box)},
                                             {line("left two", box)}, {line("right", box)},
                                             {line("part", box)},     {line("Footer", box)}}
            << QStringList{"Title", "left one\nleft two\nright part", "Footer"};
    }
    void joinsTheLinesOfThePieces() {
        QFETCH(QList<PreparedPiece>, pieces);
        QFETCH(std::vector<QList<PieceLine>>, lines);
        QFETCH(QStringList, expected);
        QStringList joined;
        for (const PieceLine &entry : joinPieceLines(pieces, lines))
            joined.append(entry.second.string);
        QCOMPARE(joined, expected);
    }

    // Boxes unite and the confidence is the characters' average.
    void joinedPartsUniteTheirBoxes() {
        // The boxes span x 0 to 60 and y 0 to 12 together, the second one being 2 pixels lower.
        // The confidence is (2 × 0.5 + 2 × 1.0) / 4 = 0.75, so the space put between the parts
        // does not count as a character.
        const QList<PieceLine> joined = joinPieceLines(
            {piece(0), piece(0)}, {{line("ab", QRectF(0, 0, 20, 10), 0.5f)}, {line("cd", QRectF(40, 2, 20, 10), 1.0f)}});
        QCOMPARE(joined.size(), 1);
        QCOMPARE(joined.first().first, QRectF(0, 0, 60, 12));
        QCOMPARE(joined.first().second.confidence, 0.75f);
    }

private:
    TextReader m_engine{std::make_shared<TesseractBackend>()};
};

// Drawing text needs a GUI application object for its fonts, so the guiless macro would not do
// here.
QTEST_MAIN(ScreenLayoutsTest)
#include "tst_screen_layouts.moc"
