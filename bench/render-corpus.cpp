// inklift-bench-render OUTDIR [SEED]
// Renders the benchmark's corpus of screen-like images from text that Debian ships (licence
// texts and C headers for even seeds, the default 20261218 among them; Perl's manual of
// diagnostics, other C headers and Python modules for odd seeds) in the fonts of the fonts-*
// packages: UI labels, labels inside button outlines, paragraphs and code at 10 to 20 px, at scale 1 and 2, in light and dark themes.
// Writes NAME.png and NAME.txt (the text as drawn) for each image, manifest.tsv with the
// categories of each, and three fixed images for the timing and memory figures:
// label.png (a 400 x 40 one-line label), paragraph.png (a dense 800 x 200 paragraph) and
// screen.png (a 1920 x 1080 screen full of text). Then the full pages of the capture benchmark, of
// text the SEED chooses: page-prose-1000x1000-1x.png, page-code-1920x1080-2x.png and so
// on, dense prose and code filling 1000 x 1000 and 1920 x 1080 points at scale 1 and 2, light; and
// dense-prose-7680x4320.png, an 8K screen (scale 2) with a window of dense prose on a quarter of it.

#include "SourceText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <random>

namespace {

// main stops unless the families of both lists are installed: Qt quietly substitutes another font
// for a missing one, and the manifest would then name a font that was not drawn.
const QStringList kProseFonts = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                 QStringLiteral("Noto Sans"), QStringLiteral("Liberation Serif"),
                                 QStringLiteral("DejaVu Serif")};
const QStringList kCodeFonts = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                                QStringLiteral("Noto Sans Mono")};
const QList<int> kPixelSizes = {10, 12, 14, 16, 18, 20};
constexpr int kSamplesPerCategory = 2;
// The seed of the set the recognizer was tuned on.
constexpr unsigned kTuningSeed = 20261218;

// The colours of one look. render picks a background and a text colour independently, so each of
// texts has to be readable on each of backgrounds, and on buttonFill, which lies behind a button's
// text.
struct Theme {
    QString name;
    QList<QColor> backgrounds;
    QList<QColor> texts;
    QColor buttonFill;
    QColor buttonBorder;
};

// The order matters: the light fixed images and the pages take first(), the dark screen image
// takes last(), and they use the first background and first text colour of that entry.
const QList<Theme> kThemes = {
    {QStringLiteral("light"),
     {QColor::fromRgb(0xffffff), QColor::fromRgb(0xf6f5f4), QColor::fromRgb(0xeeeeee)},
     {QColor::fromRgb(0x000000), QColor::fromRgb(0x222222), QColor::fromRgb(0x3d3d3d)},
     QColor::fromRgb(0xfafafa),
     QColor::fromRgb(0x9a9a9a)},
    {QStringLiteral("dark"),
     {QColor::fromRgb(0x1e1e1e), QColor::fromRgb(0x2b2b2b), QColor::fromRgb(0x282c34)},
     {QColor::fromRgb(0xe8e8e8), QColor::fromRgb(0xd4d4d4), QColor::fromRgb(0xffffff), QColor::fromRgb(0xabb2bf)},
     QColor::fromRgb(0x3c3f41),
     QColor::fromRgb(0x6e6e6e)},
};

// proseWords keeps the order of its source, so that a run of words reads as prose. Each entry of
// codeFiles holds the lines of one file, more than 20 of them, which textFor relies on.
struct Sources {
    QStringList proseWords;
    QList<QStringList> codeFiles;
};

QStringList licenceWords() {
    QDirIterator licences(QStringLiteral("/usr/share/common-licenses"), QDir::Files);
    QStringList licencePaths;
    while (licences.hasNext())
        licencePaths.append(licences.next());
    // The directory iterator promises no order. Sorting keeps the word list, and so the text that
    // a seed picks, the same from run to run.
    licencePaths.sort();
    QStringList words;
    for (const QString &path : licencePaths)
        words += bench::readText(path).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return words;
}

// The prose of Perl's manual of its diagnostics: its paragraphs, without the POD commands, the
// indented examples and the markup around words (C<...>).
QStringList perlDiagnosticsWords() {
    QStringList words;
    const QRegularExpression markup(QStringLiteral("[A-Z]<+([^<>]*)>+"));
    for (QString line : bench::readText(QStringLiteral("/usr/share/perl/5.36/pod/perldiag.pod")).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('=')) || line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t')))
            continue;
        // Done before the split into words, because one markup can hold several: C<my $x> becomes
        // "my $x" and then two words.
        line.replace(markup, QStringLiteral("\\1"));
        words += line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }
    return words;
}

// Even seeds draw the text the recognizer was tuned on (the licence texts and some C headers), odd
// seeds text it has never been measured on (Perl's manual of diagnostics, other C headers and
// Python modules): a figure on an odd seed is a held-out one.
Sources loadSources(int half) {
    Sources sources;
    for (const QString &word : half == 0 ? licenceWords() : perlDiagnosticsWords()) {
        // Rule lines and page markers are no prose.
        if (word.size() <= 24 && word.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            sources.proseWords.append(word);
    }
    // half indexes this array and must be 0 or 1; main passes seed % 2.
    const QStringList codePaths[2] = {
        {QStringLiteral("/usr/include/stdio.h"), QStringLiteral("/usr/include/stdlib.h"),
         QStringLiteral("/usr/include/string.h"), QStringLiteral("/usr/include/unistd.h"),
         QStringLiteral("/usr/include/fcntl.h"), QStringLiteral("/usr/include/signal.h"),
         QStringLiteral("/usr/include/time.h"), QStringLiteral("/usr/include/pthread.h"),
         QStringLiteral("/usr/include/zlib.h"), QStringLiteral("/usr/include/png.h"),
         QStringLiteral("/usr/include/math.h"), QStringLiteral("/usr/include/locale.h")},
        {QStringLiteral("/usr/include/dirent.h"), QStringLiteral("/usr/include/netdb.h"),
         QStringLiteral("/usr/include/termios.h"), QStringLiteral("/usr/include/wchar.h"),
         QStringLiteral("/usr/include/regex.h"), QStringLiteral("/usr/include/glob.h"),
         QStringLiteral("/usr/lib/python3.11/shutil.py"), QStringLiteral("/usr/lib/python3.11/tempfile.py"),
         QStringLiteral("/usr/lib/python3.11/argparse.py")}};
    for (const QString &path : codePaths[half]) {
        const QStringList lines = bench::codeLines(path, 3, 72);
        // textFor takes up to 8 lines from a random start, so it needs a file longer than that.
        // The shortest file kept, of 21 lines, still leaves 13 starts, 0 to 12.
        if (lines.size() > 20)
            sources.codeFiles.append(lines);
    }
    return sources;
}

// Draws the images and writes them to the output folder. Every random choice comes from the one
// generator m_random, in the order the code makes them, so adding, removing or moving a draw
// changes the images drawn after it. renderPages seeds the generator anew, which keeps the pages
// independent of the draws in renderAll.
class Corpus {
public:
    Corpus(QString outDir, Sources sources, unsigned seed)
        : m_outDir(std::move(outDir)), m_sources(std::move(sources)), m_random(seed) {}

    void renderAll() {
        QFile manifestFile(m_outDir + QStringLiteral("/manifest.tsv"));
        // main does not look at the result of mkpath, so a folder that cannot be written shows up
        // here, and qFatal ends the process before anything is drawn.
        if (!manifestFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the manifest");
        QTextStream manifest(&manifestFile);
        manifest << "name\tkind\ttheme\tscale\tsize\tfont\n";
        // Runs on through all kinds without a reset, giving 4 kinds x 2 themes x 2 scales x 6
        // sizes x 2 samples = 192 images. Labels are 000 to 047, buttons 048 to 095, paragraphs
        // 096 to 143 and code 144 to 191, which fits the three digits of the name.
        int index = 0;
        for (const QString kind : {QStringLiteral("label"), QStringLiteral("button"), QStringLiteral("paragraph"),
                                   QStringLiteral("code")}) {
            for (const Theme &theme : kThemes) {
                for (const int scale : {1, 2}) {
                    for (const int size : kPixelSizes) {
                        for (int sample = 0; sample < kSamplesPerCategory; ++sample) {
                            const QStringList &fonts = kind == QLatin1String("code") ? kCodeFonts : kProseFonts;
                            // Fonts go round by index and not at random: prose images 0 to 4 use
                            // the five families in turn and image 5 starts over. The two samples
                            // of one size therefore get different fonts.
                            const QString family = fonts[index % fonts.size()];
                            const QString name = QStringLiteral("%1-%2").arg(kind).arg(index, 3, 10, QLatin1Char('0'));
                            ++index;
                            QFont font(family);
                            // The size must be set in pixels: textFor and render calculate with
                            // font.pixelSize(), which is -1 for a font sized in points.
                            font.setPixelSize(size);
                            const QStringList lines = textFor(kind, font);
                            const QImage image = render(kind, lines, font, theme, scale);
                            save(name, image, lines);
                            manifest << name << '\t' << kind << '\t' << theme.name << '\t' << scale << '\t' << size
                                     << '\t' << family << '\n';
                        }
                    }
                }
            }
        }
        // Comes after the loop, so the text of the paragraph and screen images depends on all the
        // draws made before it.
        renderFixedImages();
    }

private:
    // Gives 0 to count - 1. count must be at least 1, as the distribution is undefined when its
    // upper bound is below its lower one.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    template <typename T>
    const T &pickFrom(const QList<T> &list) { return list[pick(static_cast<int>(list.size()))]; }

    // Takes count neighbouring words from a random start. The source must hold more than count
    // words: with 5000 words and a count of 200, start lies between 0 and 4799.
    QStringList words(int count) {
        const int start = pick(static_cast<int>(m_sources.proseWords.size()) - count);
        return m_sources.proseWords.mid(start, count);
    }

    // A short label the way dialogs word them: a few words, no trailing punctuation, capitalised.
    QString label() {
        QString text = words(between(1, 4)).join(QLatin1Char(' '));
        // Strips only the two ends, so marks inside stay: the words the "Program" become the
        // "Program and, once capitalised, The "Program.
        text.remove(QRegularExpression(QStringLiteral("^[^A-Za-z0-9]+|[^A-Za-z0-9]+$")));
        // loadSources keeps only words with an ASCII letter, so something is left after the
        // trimming. The check protects text[0] below should that filter change.
        if (text.isEmpty())
            return label();
        text[0] = text[0].toUpper();
        return text;
    }

    // Returns the lines to draw, exactly as they will be saved as the expected text. Only a
    // paragraph needs the font, to measure where its lines wrap.
    QStringList textFor(const QString &kind, const QFont &font) {
        if (kind == QLatin1String("label") || kind == QLatin1String("button"))
            return {label()};
        if (kind == QLatin1String("paragraph")) {
            const int lineCount = between(3, 7);
            // The wrap width grows with the font, so that lines hold a similar amount of text at
            // each size: at 12 px it is 336 to 720 px. The cut to lineCount may end the paragraph
            // in the middle of a sentence.
            return bench::wrapWords(words(200), font, between(28, 60) * font.pixelSize()).mid(0, lineCount);
        }
        const QStringList &file = pickFrom(m_sources.codeFiles);
        const int count = between(3, 8);
        return file.mid(pick(static_cast<int>(file.size()) - count), count);
    }

    // Measures the text first and makes the image just large enough for it, its padding and, for a
    // button, the margin around the outline. All lengths are in logical pixels until the image is
    // created.
    QImage render(const QString &kind, const QStringList &lines, const QFont &font, const Theme &theme, int scale) {
        const QFontMetrics metrics(font);
        const QColor background = pickFrom(theme.backgrounds);
        const QColor textColor = pickFrom(theme.texts);
        int textWidth = 0;
        for (const QString &line : lines)
            textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
        const bool prose = kind == QLatin1String("paragraph") || kind == QLatin1String("code");
        // Paragraphs and code get up to a third of the font size as extra leading, 0 to 4 px at 14
        // px. Labels and buttons have one line, so their step has no effect.
        const int lineStep = prose ? metrics.lineSpacing() + between(0, font.pixelSize() / 3) : metrics.height();
        // The last line counts with its height and not with a full step: three lines with a step
        // of 18 and a height of 15 take 2 x 18 + 15 = 51.
        const int textHeight = lineStep * (static_cast<int>(lines.size()) - 1) + metrics.height();
        const bool button = kind == QLatin1String("button");
        const int padX = button ? between(10, 18) : between(4, 16);
        const int padY = button ? between(4, 8) : between(3, 10);
        const int outside = button ? between(3, 8) : 0;
        // For a button with text of 80 x 15, padX 10, padY 4 and outside 3, this gives 106 x 29,
        // and an image of 212 x 58 pixels at scale 2.
        const QSize logical(textWidth + 2 * (padX + outside), textHeight + 2 * (padY + outside));

        QImage image(logical * scale, QImage::Format_RGB32);
        // Has to be set before the painter starts. The painter then works in logical pixels, so
        // the code below is the same for both scales and glyphs are drawn at full resolution at
        // scale 2.
        image.setDevicePixelRatio(scale);
        image.fill(background);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (button) {
            // The half pixel puts the 1 px pen on whole pixels and keeps the border sharp at scale
            // 1. With a width of 106 and outside 3, the outline runs from 3.5 to 102.5, leaving
            // three free columns on either side.
            const QRectF outline(outside + 0.5, outside + 0.5, logical.width() - 2 * outside - 1,
                                 logical.height() - 2 * outside - 1);
            painter.setPen(QPen(theme.buttonBorder, 1));
            painter.setBrush(theme.buttonFill);
            painter.drawRoundedRect(outline, 4, 4);
        }
        painter.setFont(font);
        // Set after the button is drawn, since its outline needs a pen of its own.
        painter.setPen(textColor);
        // drawText takes the baseline and not the top of the line, hence the ascent.
        int baseline = outside + padY + metrics.ascent();
        for (const QString &line : lines) {
            painter.drawText(outside + padX, baseline, line);
            baseline += lineStep;
        }
        // The painter refers to image, so painting has to end before the image is handed to the
        // caller.
        painter.end();
        return image;
    }

    void save(const QString &name, const QImage &image, const QStringList &lines) {
        image.save(m_outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
        QFile text(m_outDir + QLatin1Char('/') + name + QStringLiteral(".txt"));
        if (text.open(QIODevice::WriteOnly | QIODevice::Truncate))
            text.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    }

    // Draws lines of text into `area` of `image` and returns what it drew.
    QStringList fill(QPainter &painter, const QRect &area, const QFont &font, const QStringList &lines) {
        const QFontMetrics metrics(font);
        painter.setFont(font);
        QStringList drawn;
        int baseline = area.top() + metrics.ascent();
        for (const QString &line : lines) {
            // Stops at the first line that does not fit whole, so no cut line is drawn and the
            // returned lines match the image. For the paragraph area, bottom() is 4 + 194 - 1 =
            // 197, so with a descent of 3 the last possible baseline is 194. The width is not
            // checked here.
            if (baseline + metrics.descent() > area.bottom())
                break;
            painter.drawText(area.left(), baseline, line);
            drawn.append(line);
            baseline += metrics.lineSpacing();
        }
        return drawn;
    }

    void renderFixedImages() {
        const Theme &light = kThemes.first();
        QFont labelFont(QStringLiteral("DejaVu Sans"));
        labelFont.setPixelSize(15);
        QImage label(400, 40, QImage::Format_RGB32);
        label.fill(light.backgrounds.first());
        {
            // The inner block ends the painter before the image is saved; the blocks below do the
            // same.
            QPainter painter(&label);
            painter.setPen(light.texts.first());
            // The result of fill is not used: the text file gets its own copy of this string, so
            // the two must be changed together.
            fill(painter, QRect(12, 11, 380, 24), labelFont, {QStringLiteral("Automatically check for updates daily")});
        }
        save(QStringLiteral("label"), label, {QStringLiteral("Automatically check for updates daily")});

        QFont denseFont(QStringLiteral("Liberation Sans"));
        denseFont.setPixelSize(13);
        QImage paragraph(800, 200, QImage::Format_RGB32);
        paragraph.fill(light.backgrounds.first());
        QStringList drawn;
        {
            QPainter painter(&paragraph);
            painter.setPen(light.texts.first());
            // Only the lines that fit come back in drawn, so the words left over do not get into
            // the text file.
            drawn = fill(painter, QRect(6, 4, 788, 194), denseFont, bench::wrapWords(words(400), denseFont, 780));
        }
        save(QStringLiteral("paragraph"), paragraph, drawn);

        QImage screen(1920, 1080, QImage::Format_RGB32);
        screen.fill(kThemes.last().backgrounds.first());
        QStringList screenText;
        {
            QPainter painter(&screen);
            painter.setPen(kThemes.last().texts.first());
            QFont code(QStringLiteral("DejaVu Sans Mono"));
            code.setPixelSize(14);
            // The columns start at x = 20, 660 and 1300, each 600 wide with 40 between them:
            // prose, one code file, prose. screenText follows the same order, one whole column
            // after the other.
            for (int column = 0; column < 3; ++column) {
                const QRect area(20 + column * 640, 20, 600, 1040);
                screenText += column == 1 ? fill(painter, area, code, pickFrom(m_sources.codeFiles))
                                          : fill(painter, area, denseFont, bench::wrapWords(words(1500), denseFont, 600));
            }
        }
        save(QStringLiteral("screen"), screen, screenText);
    }

public:
    void renderPages(unsigned seed) {
        // Starts the sequence again, so the pages stay the same for a seed even if renderAll makes
        // more or fewer draws.
        m_random.seed(seed);
        const Theme &light = kThemes.first();
        for (const QString kind : {QStringLiteral("prose"), QStringLiteral("code")}) {
            for (const QSize size : {QSize(1000, 1000), QSize(1920, 1080), QSize(3840, 2160)}) {
                for (const int scale : {1, 2}) {
                    const bool eightK = size.width() == 3840;
                    // Leaves one 8K page, prose at scale 2: 3840 x 2160 points are 7680 x 4320
                    // pixels. Skipped combinations draw nothing from m_random, and nine pages
                    // remain in all.
                    if (eightK && (kind == QLatin1String("code") || scale == 1))
                        continue;
                    QFont font(kind == QLatin1String("code") ? QStringLiteral("DejaVu Sans Mono")
                                                             : QStringLiteral("DejaVu Sans"));
                    font.setPixelSize(kind == QLatin1String("code") ? 14 : 13);
                    QImage page(size * scale, QImage::Format_RGB32);
                    page.setDevicePixelRatio(scale);
                    page.fill(light.backgrounds.first());
                    QStringList drawn;
                    {
                        QPainter painter(&page);
                        painter.setRenderHint(QPainter::TextAntialiasing);
                        painter.setPen(light.texts.first());
                        // The 8K screen holds a full-screen window of text on a quarter of it.
                        const QRect area(QPoint(12, 10), (eightK ? size / 2 : size) - QSize(24, 20));
                        QStringList lines;
                        if (kind == QLatin1String("code")) {
                            // A line of the 14 px font takes more than 10 px, so one line per 10
                            // px of height is more than the area holds, and fill cuts the rest.
                            // The same file may be picked twice. The loop ends because no file in
                            // codeFiles is empty.
                            while (lines.size() < area.height() / 10)
                                lines += pickFrom(m_sources.codeFiles);
                        } else {
                            lines = bench::wrapWords(words(4000), font, area.width());
                        }
                        drawn = fill(painter, area, font, lines);
                    }
                    // The page names give the size in points, so page-prose-1000x1000-2x is 2000 x
                    // 2000 pixels, while the 8K name gives pixels.
                    save(eightK ? QStringLiteral("dense-prose-7680x4320")
                                : QStringLiteral("page-%1-%2x%3-%4x").arg(kind).arg(size.width()).arg(size.height()).arg(scale),
                         page, drawn);
                }
            }
        }
    }

private:

    QString m_outDir;
    Sources m_sources;
    std::mt19937 m_random;
};

}  // namespace

int main(int argc, char *argv[]) {
    // Must come before the application object, which picks its platform plugin when it is
    // constructed. The offscreen plugin lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // True at first only when no seed is given. With two arguments toUInt decides, so "12x" or
    // "-1" leads to the usage text, as does any other number of arguments.
    bool seedOk = argc == 2;
    const unsigned seed = argc == 3 ? QString::fromLocal8Bit(argv[2]).toUInt(&seedOk) : kTuningSeed;
    if (!seedOk) {
        std::fputs("usage: inklift-bench-render OUTDIR [SEED]\n", stderr);
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    for (const QString &family : kProseFonts + kCodeFonts) {
        if (!QFontDatabase::families().contains(family)) {
            std::fprintf(stderr, "missing font: %s\n", qPrintable(family));
            return 1;
        }
    }
    Sources sources = loadSources(static_cast<int>(seed % 2));
    // Checked before sources is moved into the corpus, whose random picks need lists that are not
    // empty.
    if (sources.proseWords.size() < 1000 || sources.codeFiles.isEmpty()) {
        std::fputs("the prose or code sources are missing\n", stderr);
        return 1;
    }
    Corpus corpus(outDir, std::move(sources), seed);
    corpus.renderAll();
    corpus.renderPages(seed);
    return 0;
}
