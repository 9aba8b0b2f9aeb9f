// inklift-bench-compositions OUTDIR SEED
// Renders screen compositions the way people capture them, from text that Debian ships: UI
// strings from the English originals of the translation catalogs, prose from the licence texts,
// code from C headers and Python modules. Kinds: dialogs and cards on a contrasting surround,
// code blocks inside prose, list rows with an icon or a status dot, forms with a label and a
// value on one row, framed buttons and toolbars of outlined buttons, menus with right-aligned
// shortcuts, chat bubbles, text beside emoji, and two columns side by side.
// Each SEED draws its texts from its own half of the sources (even seeds from one half, odd seeds
// from the other) and its own layouts, so a set rendered with another seed is material that no
// choice was tuned on. Writes NAME.png, NAME.txt (the text in reading order: a row's parts on one
// line, a left column before the right one, no emoji) and manifest.tsv (name, kind, theme, scale).

#include "../SourceText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>
#include <QtEndian>

#include <cstdio>
#include <functional>
#include <random>

namespace {

// proseFont picks one family per call, and Qt substitutes another font when the family is not
// installed. Measuring and painting share the same QFont, so a substitute still gives a layout
// that fits its own text.
const QStringList kProseFonts = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                 QStringLiteral("Noto Sans")};
const QStringList kCodeFonts = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                                QStringLiteral("Noto Sans Mono")};
// These are drawn next to a text in the emoji compositions and kept out of the expected text. An
// entry can be more than one code point, so an entry must be picked as a whole string and not by
// character.
const QStringList kEmoji = {QStringLiteral("🔍"), QStringLiteral("📁"), QStringLiteral("⚙️"), QStringLiteral("🎵"),
                            QStringLiteral("✅"), QStringLiteral("📷"), QStringLiteral("🔒"), QStringLiteral("⭐"),
                            QStringLiteral("💬"), QStringLiteral("🗑️")};
const QStringList kKeys = {QStringLiteral("Ctrl+O"), QStringLiteral("Ctrl+S"), QStringLiteral("Shift+Ctrl+S"),
                           QStringLiteral("Ctrl+Q"), QStringLiteral("F5"), QStringLiteral("Ctrl+Z"),
                           QStringLiteral("Alt+F4"), QStringLiteral("Ctrl+Shift+T"), QStringLiteral("F11"),
                           QStringLiteral("Ctrl+P"), QStringLiteral("Del"), QStringLiteral("Super+L")};
// A name here must also be a key of the table in render, because an unknown kind would look up a
// null member pointer and call it. The order sets the running number in the file names and the
// order in which the random generator is consumed.
const QStringList kKinds = {QStringLiteral("dialog"),  QStringLiteral("card"),    QStringLiteral("code"),
                            QStringLiteral("list"),    QStringLiteral("form"),    QStringLiteral("button"),
                            QStringLiteral("toolbar"), QStringLiteral("menu"),    QStringLiteral("chat"),
                            QStringLiteral("emoji"),   QStringLiteral("columns")};
// A category is one kind in one theme at one scale. With 11 kinds, 2 palettes and 2 scales, 3
// samples give 132 images, numbered 000 to 131.
constexpr int kSamplesPerCategory = 3;

// Two halves of every source: even seeds read the first, odd seeds the second.
const QStringList kCatalogs[2] = {
    {QStringLiteral("gtk30"), QStringLiteral("glib20"), QStringLiteral("PackageKit"), QStringLiteral("apt"),
     QStringLiteral("pulseaudio"), QStringLiteral("gst-plugins-base-1.0")},
    {QStringLiteral("gtk20"), QStringLiteral("xdg-desktop-portal-gtk"), QStringLiteral("openbox"),
     QStringLiteral("software-properties"), QStringLiteral("polkit-1"), QStringLiteral("systemd"),
     QStringLiteral("gnupg2")}};
// As with the catalogs and the code files, no name stands in both halves. Listing one in both
// would let an even and an odd seed draw the same passages.
const QStringList kLicences[2] = {
    {QStringLiteral("GPL-3"), QStringLiteral("Apache-2.0"), QStringLiteral("MPL-2.0"), QStringLiteral("Artistic")},
    {QStringLiteral("GPL-2"), QStringLiteral("GFDL-1.3"), QStringLiteral("LGPL-2.1"), QStringLiteral("CC0-1.0")}};
const QStringList kCodeSources[2] = {
    {QStringLiteral("/usr/include/stdio.h"), QStringLiteral("/usr/include/stdlib.h"),
     QStringLiteral("/usr/include/unistd.h"), QStringLiteral("/usr/include/pthread.h"),
     QStringLiteral("/usr/include/zlib.h"), QStringLiteral("/usr/include/signal.h")},
    {QStringLiteral("/usr/lib/python3.11/shutil.py"), QStringLiteral("/usr/lib/python3.11/subprocess.py"),
     QStringLiteral("/usr/lib/python3.11/tempfile.py"), QStringLiteral("/usr/lib/python3.11/argparse.py"),
     QStringLiteral("/usr/lib/python3.11/logging/__init__.py")}};

// The entries of kPalettes fill this struct by position, so a new or moved field needs the same
// change in both palettes.
struct Palette {
    QString name;
    // The surround lies behind dialogs, cards and menus and contrasts with the panel. The code
    // colour fills code blocks, but also some buttons, toolbar backgrounds and the chat bubbles of
    // the other side.
    QColor surround, panel, text, muted, border, field, accent, accentText, code;
};

const QList<Palette> kPalettes = {
    {QStringLiteral("light"), QColor(0x2a2a2e), QColor(0xffffff), QColor(0x1a1a1a), QColor(0x5e5e5e),
     QColor(0x9a9a9a), QColor(0xffffff), QColor(0x3584e4), QColor(0xffffff), QColor(0xf0f0f0)},
    {QStringLiteral("dark"), QColor(0xdcdcdc), QColor(0x242424), QColor(0xeeeeee), QColor(0xb0b0b0),
     QColor(0x707070), QColor(0x1a1a1a), QColor(0x3584e4), QColor(0xffffff), QColor(0x383c44)},
};

// A file that cannot be opened gives the same result as an empty one. catalogOriginals then turns
// it down by its size, so a catalog that is not installed simply adds no strings.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The original (English) strings of a gettext catalog.
QStringList catalogOriginals(const QString &path) {
    const QByteArray data = readFile(path);
    // The size test has to come first, because the reads of the header fields do no bounds check
    // of their own. The magic number is compared as little-endian, so a catalog stored in the
    // other byte order yields an empty list.
    if (data.size() < 28 || qFromLittleEndian<quint32>(data.constData()) != 0x950412de)
        return {};
    // Takes a byte position, not a word index, and leaves the bounds to the caller. The position
    // need not be aligned.
    const auto word = [&](qsizetype at) { return qFromLittleEndian<quint32>(data.constData() + at); };
    const quint32 count = word(8), table = word(12);
    QStringList originals;
    // A record of the table takes eight bytes, the length first and then the offset of the string.
    // With the table at byte 28, record 2 is read at 44 and 48. The originals have their own
    // table, so the translations are never touched.
    for (quint32 i = 0; i < count && table + 8 * i + 8 <= quint32(data.size()); ++i) {
        const quint32 length = word(table + 8 * i), offset = word(table + 8 * i + 4);
        if (offset + length <= quint32(data.size()))
            originals.append(QString::fromUtf8(data.constData() + offset, length));
    }
    return originals;
}

// Filled once by loadSources and then only read. The compositions index into these lists at
// random, so an empty list would break them; main checks the sizes of labels, prose and codeFiles
// before anything is drawn.
struct Sources {
    QStringList labels;  // short UI strings: menu items, buttons, form labels
    // Kept in the order of the licence texts and with repeats, so that a run of neighbouring
    // entries reads like a passage.
    QStringList prose;   // words
    QStringList values;  // single words and numbers for form values
    // One entry per file, holding the lines that passed the length filter. Lines that were left
    // out close up, so neighbours here need not be neighbours in the file.
    QList<QStringList> codeFiles;
};

// The half is 0 or 1 and indexes the three source tables. Files that are missing are passed over
// without an error, and the caller judges from the totals whether enough was found.
Sources loadSources(int half) {
    Sources sources;
    // Accepts one to four words of plain letters, the first starting with a capital and at least
    // two letters long. "Save As" passes, while "Show %s", "Open..." and sentences with
    // punctuation do not, so no placeholder ends up in a picture.
    const QRegularExpression labelShape(QStringLiteral("^[A-Z][A-Za-z]+( [A-Za-z]+){0,3}$"));
    for (const QString &catalog : kCatalogs[half]) {
        // The German catalogs are read only for their keys, which are the English strings. The
        // translations themselves play no part.
        for (QString original : catalogOriginals(QStringLiteral("/usr/share/locale/de/LC_MESSAGES/%1.mo").arg(catalog))) {
            // This has to precede the shape test, which would reject the mark: "Select _All"
            // becomes "Select All" and then passes.
            original.remove(QLatin1Char('_'));  // mnemonic marks
            original = original.trimmed();  // a message that ends a line is shown without its line break
            // The pattern also drops entries that are not one plain string. A plural entry holds
            // singular and plural with a zero byte between them, and the header entry has an empty
            // original, which already fails the length test.
            if (original.size() >= 3 && original.size() <= 28 && labelShape.match(original).hasMatch())
                sources.labels.append(original);
        }
    }
    // The same label often occurs in several catalogs. Without this it would be drawn more often
    // than others, and the minimum that main asks for would count repeats.
    sources.labels.removeDuplicates();
    for (const QString &licence : kLicences[half]) {
        const QString text = bench::readText(QStringLiteral("/usr/share/common-licenses/") + licence);
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            // Drops section numbers, bullets and rules, which start with a digit or a sign, and
            // long unbroken strings such as addresses. A word keeps its punctuation, so "(the" and
            // "License," both stay.
            if (word.size() <= 20 && word.contains(QRegularExpression(QStringLiteral("^[A-Za-z(\"]"))))
                sources.prose.append(word);
        }
    }
    for (const QString &word : sources.prose) {
        // A form value has to stand alone, so words with punctuation are left out: "Program" is
        // taken, "Program," is not. Repeats stay, which makes frequent words more likely to be
        // picked.
        if (word.size() >= 4 && word.contains(QRegularExpression(QStringLiteral("^[A-Za-z]+$"))))
            sources.values.append(word);
    }
    for (const QString &path : kCodeSources[half]) {
        const QStringList lines = bench::codeLines(path, 6, 60);
        // The minimum leaves code() enough room to take up to five neighbouring lines from any
        // start. A file with 40 usable lines or fewer is ignored.
        if (lines.size() > 40)
            sources.codeFiles.append(lines);
    }
    return sources;
}

// Turns a seed and a set of texts into images. A maker method such as dialog() makes its random
// choices and measurements first, then returns a Drawing whose paint routine holds copies of them.
// Painting uses no randomness, so the size, the picture and the expected text agree. The measuring
// code and the paint routine repeat the same gaps and paddings, and a change to one needs the same
// change in the other.
class Compositions {
public:
    // The seed sets the starting state of the one generator that all layouts share. The same seed
    // with the same installed texts repeats the same set in a given build, but the standard
    // library decides how the distribution maps numbers, so another one may give other layouts.
    Compositions(QString outDir, Sources sources, unsigned seed)
        : m_outDir(std::move(outDir)), m_sources(std::move(sources)), m_random(seed) {}

    // Expects the output directory to exist. The three samples of a category, and the two scales,
    // are separate random layouts rather than the same picture repeated.
    void renderAll() {
        QFile manifestFile(m_outDir + QStringLiteral("/manifest.tsv"));
        if (!manifestFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the manifest");
        QTextStream manifest(&manifestFile);
        manifest << "name\tkind\ttheme\tscale\n";
        int index = 0;
        for (const QString &kind : kKinds) {
            for (const Palette &palette : kPalettes) {
                for (const int scale : {1, 2}) {
                    for (int sample = 0; sample < kSamplesPerCategory; ++sample) {
                        // The number runs on across the kinds instead of restarting. A kind takes
                        // 12 images, so the dialogs are dialog-000 to dialog-011 and the first
                        // card is card-012.
                        const QString name = QStringLiteral("%1-%2").arg(kind).arg(index++, 3, 10, QLatin1Char('0'));
                        render(name, kind, palette, scale);
                        manifest << name << '\t' << kind << '\t' << palette.name << '\t' << scale << '\n';
                    }
                }
            }
        }
    }

private:
    // What one composition draws: its logical size, a painter routine and the text in reading order.
    struct Drawing {
        // In logical pixels; render multiplies it by the scale, so the makers need not know the
        // scale.
        QSize size;
        QColor background;
        // Runs after the maker has returned, so it must capture by value. A captured reference to
        // a local font or list would dangle by then.
        std::function<void(QPainter &)> paint;
        QStringList text;
    };

    // Both ends are included, and low must not exceed high. A call advances the shared generator,
    // so adding, removing or reordering calls changes the layouts that follow for the same seed.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // With 70, the draws 1 to 70 out of 1 to 100 count as yes. A percentage of 0 gives no and 100
    // gives yes, but both still consume a draw.
    bool chance(int percent) { return between(1, 100) <= percent; }
    // The list must not be empty, as the upper bound would become -1. The result refers into the
    // list and is valid only while the list lives unchanged.
    template <typename T>
    const T &pickFrom(const QList<T> &list) { return list[between(0, static_cast<int>(list.size()) - 1)]; }

    QFont proseFont(int low = 12, int high = 16) {
        QFont font(pickFrom(kProseFonts));
        // A pixel size keeps the text independent of the screen's resolution setting. At scale 2 a
        // 14 pixel font covers 28 image pixels through the device pixel ratio.
        font.setPixelSize(between(low, high));
        return font;
    }

    QStringList words(int count) {
        // The count must not exceed the number of prose words. The largest request is 98 words,
        // for a column of seven lines, and main insists on at least 1000. With exactly 1000 the
        // last possible start is 902, which reads up to the final word.
        const int start = between(0, static_cast<int>(m_sources.prose.size()) - count);
        return m_sources.prose.mid(start, count);
    }

    QString label() { return pickFrom(m_sources.labels); }

    // Lines beyond the limit are dropped, so a text can stop in the middle of a sentence. The
    // shortened list goes both to the painter and to the expected text, which keeps the two equal.
    static QStringList wrap(const QStringList &prose, const QFont &font, int width, int maxLines) {
        return bench::wrapWords(prose, font, width).mid(0, maxLines);
    }

    // Fourteen words per line is a generous supply: three lines ask for 42 words, and what does
    // not fit is cut off. Short words in a wide column can still fill fewer lines than asked for,
    // so heights come from the size of the result or treat the request as an upper limit.
    QStringList paragraph(const QFont &font, int width, int lines) { return wrap(words(lines * 14), font, width, lines); }

    // Lines of text from `top` down at `left`; returns the y below the last line.
    static int drawLines(QPainter &painter, const QFont &font, QColor color, int left, int top, const QStringList &lines,
                         int extraSpacing = 0) {
        const QFontMetrics metrics(font);
        painter.setFont(font);
        painter.setPen(color);
        // drawText places text by its baseline, so the ascent is added to make `top` the upper
        // edge of the first line.
        int baseline = top + metrics.ascent();
        for (const QString &line : lines) {
            painter.drawText(left, baseline, line);
            baseline += metrics.lineSpacing() + extraSpacing;
        }
        // After the loop the baseline is one step past the last line, and this takes that step
        // back. With top 10, ascent 12, descent 4, line spacing 18 and two lines, the baselines
        // are 22 and 40, the loop ends at 58, and the result is 58 - 12 - 18 + 16 = 44, the last
        // baseline plus the descent. The formula presumes at least one line.
        return baseline - metrics.ascent() - metrics.lineSpacing() - extraSpacing + metrics.height();
    }

    static void drawButton(QPainter &painter, const QRect &rect, const QString &text, const QFont &font, QColor fill,
                           QColor border, QColor ink, int radius) {
        // An invalid colour means a button without an outline, which is how the dialog draws its
        // accented button.
        painter.setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
        painter.setBrush(fill);
        // The pen is one pixel wide and centred on the path. Half a pixel inwards puts it on whole
        // pixels at scale 1, where it would otherwise be smeared over two by antialiasing, and
        // keeps it inside the rectangle.
        painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(rect, Qt::AlignCenter, text);
    }

    // Used for measuring and again while painting, so both calls must pass the same font and
    // padding. The height depends on the font and padding alone, which lets callers take it from
    // any one label.
    QSize buttonSize(const QFont &font, const QString &text, int padX, int padY) {
        const QFontMetrics metrics(font);
        return {metrics.horizontalAdvance(text) + 2 * padX, metrics.height() + 2 * padY};
    }

    Drawing dialog(const Palette &p) {
        const QFont title = [&] { QFont f = proseFont(14, 18); f.setBold(true); return f; }();
        const QFont body = proseFont(12, 15);
        const int pad = between(16, 28), margin = between(12, 48), padY = between(5, 8);
        QStringList buttons = {label()};
        // The optional second button goes in front, so the last entry remains the accented one at
        // the right edge.
        if (chance(70))
            buttons.prepend(label());
        int buttonsWidth = 0;
        for (const QString &text : buttons)
            buttonsWidth += buttonSize(body, text, 14, padY).width() + 8;
        // Widens the dialog when its buttons need more than the chosen width. Buttons of 130 and
        // 150 with a gap of 8 each sum to 296; with a padding of 20 the dialog is at least 336
        // wide even if 300 was drawn.
        const int width = std::max(between(280, 460), buttonsWidth + 2 * pad);
        const QString heading = label();
        const QStringList lines = paragraph(body, width - 2 * pad, between(1, 3));
        // The 10 is the gap between heading and body that the paint routine adds again. The body
        // counts full line spacings, so a paragraph that came out shorter also makes a lower
        // dialog.
        const int textHeight = QFontMetrics(title).height() + 10 + QFontMetrics(body).lineSpacing() * lines.size();
        const QSize button = buttonSize(body, buttons.last(), 14, padY);
        const int height = pad + textHeight + 18 + button.height() + pad;
        const int radius = between(0, 12);
        return {QSize(width + 2 * margin, height + 2 * margin), p.surround,
                [=, this](QPainter &painter) {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(p.panel);
                    painter.drawRoundedRect(QRectF(margin, margin, width, height), radius, radius);
                    int y = drawLines(painter, title, p.text, margin + pad, margin + pad, {heading});
                    drawLines(painter, body, p.text, margin + pad, y + 10, lines);
                    // The buttons are placed from the right edge leftwards, the last one first. If
                    // the right end is 400 and the button is 90 wide, it starts at 310 and the
                    // next one ends at 302. The expected text still joins them from left to right.
                    int right = margin + width - pad;
                    for (qsizetype i = buttons.size() - 1; i >= 0; --i) {
                        const QSize size = buttonSize(body, buttons[i], 14, padY);
                        const QRect rect(right - size.width(), margin + height - pad - button.height(), size.width(),
                                         button.height());
                        const bool primary = i == buttons.size() - 1;
                        drawButton(painter, rect, buttons[i], body, primary ? p.accent : p.panel,
                                   primary ? QColor() : p.border, primary ? p.accentText : p.text, 4);
                        right = rect.left() - 8;
                    }
                },
                QStringList{heading} + lines + QStringList{buttons.join(QLatin1Char(' '))}};
    }

    Drawing card(const Palette &p) {
        const int cards = between(1, 3), width = between(240, 420), pad = between(12, 20), margin = between(10, 30);
        const QFont title = [&] { QFont f = proseFont(13, 17); f.setBold(true); return f; }();
        const QFont body = proseFont(12, 14);
        QList<std::pair<QString, QStringList>> content;
        int height = margin;
        for (int i = 0; i < cards; ++i) {
            content.append({label(), paragraph(body, width - 2 * pad, between(1, 2))});
            // The same sum as cardHeight in the paint routine, plus the margin below the card.
            // Starting from one margin, two cards of 90 with a margin of 20 give 20 + 110 + 110 =
            // 240, so the last card also has its margin.
            height += 2 * pad + QFontMetrics(title).height() + 6 +
                      QFontMetrics(body).lineSpacing() * content.last().second.size() + margin;
        }
        QStringList text;
        for (const auto &[heading, lines] : content)
            text += QStringList{heading} + lines;
        return {QSize(width + 2 * margin, height), p.surround,
                [=](QPainter &painter) {
                    int y = margin;
                    for (const auto &[heading, lines] : content) {
                        const int cardHeight = 2 * pad + QFontMetrics(title).height() + 6 +
                                               QFontMetrics(body).lineSpacing() * lines.size();
                        painter.setPen(Qt::NoPen);
                        painter.setBrush(p.panel);
                        painter.drawRoundedRect(QRectF(margin, y, width, cardHeight), 8, 8);
                        const int below = drawLines(painter, title, p.text, margin + pad, y + pad, {heading});
                        drawLines(painter, body, p.muted, margin + pad, below + 6, lines);
                        y += cardHeight + margin;
                    }
                },
                text};
    }

    Drawing code(const Palette &p) {
        const QFont prose = proseFont(13, 15);
        QFont mono(pickFrom(kCodeFonts));
        mono.setPixelSize(between(12, 15));
        const int width = between(420, 620), pad = 12, blockPad = between(8, 14);
        const QStringList before = paragraph(prose, width, between(1, 3));
        // With no prose after the block, its share of the height is zero, but the gap of 10 below
        // the block remains.
        const QStringList after = chance(60) ? paragraph(prose, width, between(1, 2)) : QStringList();
        const QStringList &file = pickFrom(m_sources.codeFiles);
        const int count = between(2, 5);
        // Takes a run of neighbouring lines with their indentation, which therefore shows up in
        // the picture as well as in the expected text. The last possible start leaves exactly
        // `count` lines.
        const QStringList codeLines = file.mid(between(0, static_cast<int>(file.size()) - count), count);
        const QFontMetrics proseMetrics(prose), monoMetrics(mono);
        const int blockHeight = 2 * blockPad + monoMetrics.lineSpacing() * count;
        const int height = pad + proseMetrics.lineSpacing() * before.size() + 10 + blockHeight + 10 +
                           proseMetrics.lineSpacing() * after.size() + pad;
        return {QSize(width + 2 * pad, height), p.panel,
                [=](QPainter &painter) {
                    int y = drawLines(painter, prose, p.text, pad, pad, before) + 10;
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(p.code);
                    painter.drawRoundedRect(QRectF(pad, y, width, blockHeight), 4, 4);
                    drawLines(painter, mono, p.text, pad + blockPad, y + blockPad, codeLines);
                    drawLines(painter, prose, p.text, pad, y + blockHeight + 10, after);
                },
                before + codeLines + after};
    }

    Drawing list(const Palette &p) {
        const QFont font = proseFont(13, 15);
        const int rows = between(3, 6), rowHeight = between(28, 40), pad = between(8, 16);
        // One choice for the whole list, which sets both the size range and the shape: small round
        // dots or larger rounded squares.
        const bool dots = chance(50);
        const int iconSize = dots ? between(6, 10) : between(16, 22);
        const int gap = between(8, 18);
        QStringList labels;
        for (int i = 0; i < rows; ++i)
            labels.append(chance(50) ? label() : words(between(2, 4)).join(QLatin1Char(' ')));
        int width = 0;
        for (const QString &text : labels)
            width = std::max(width, QFontMetrics(font).horizontalAdvance(text));
        width += 2 * pad + iconSize + gap + between(0, 80);
        const QList<QColor> colours = {QColor(0x2ec27e), QColor(0xe01b24), QColor(0xf6d32d), QColor(0x3584e4),
                                       QColor(0x9141ac), QColor(0x888888)};
        // The colours are drawn here and stored, because the paint routine must not touch the
        // generator.
        QList<QColor> rowColours;
        for (int i = 0; i < rows; ++i)
            rowColours.append(pickFrom(colours));
        return {QSize(width, rows * rowHeight + 2 * pad), p.panel,
                [=](QPainter &painter) {
                    const QFontMetrics metrics(font);
                    for (int i = 0; i < rows; ++i) {
                        const int middle = pad + i * rowHeight + rowHeight / 2;
                        painter.setPen(Qt::NoPen);
                        painter.setBrush(rowColours[i]);
                        if (dots)
                            painter.drawEllipse(QRectF(pad, middle - iconSize / 2.0, iconSize, iconSize));
                        else
                            painter.drawRoundedRect(QRectF(pad, middle - iconSize / 2.0, iconSize, iconSize), 4, 4);
                        painter.setFont(font);
                        painter.setPen(p.text);
                        // Centres the font's full height on the row's middle. With ascent 14 and
                        // descent 4 the baseline lies 5 below the middle, so the text reaches from
                        // 9 above it to 9 below. The form and the menu use the same formula.
                        painter.drawText(pad + iconSize + gap, middle + (metrics.ascent() - metrics.descent()) / 2,
                                         labels[i]);
                    }
                },
                labels};
    }

    Drawing form(const Palette &p) {
        const QFont font = proseFont(13, 15);
        const QFontMetrics metrics(font);
        const int rows = between(2, 5), rowHeight = between(32, 44), pad = between(10, 20);
        // Both choices hold for the whole form, so its rows look alike: with or without a frame
        // around the value, with or without a colon after the label.
        const bool fields = chance(60), colon = chance(50);
        QStringList labels, values;
        int labelWidth = 0;
        for (int i = 0; i < rows; ++i) {
            labels.append(label() + (colon ? QStringLiteral(":") : QString()));
            values.append(chance(30) ? QString::number(between(1, 65535)) : pickFrom(m_sources.values));
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(labels.last()));
        }
        // The longest label decides where the values start, which lines them up in one column and
        // keeps a gap of at least 12 beside that label.
        const int valueLeft = pad + labelWidth + between(12, 40), fieldWidth = between(140, 240);
        QStringList text;
        for (int i = 0; i < rows; ++i)
            text.append(labels[i] + QLatin1Char(' ') + values[i]);
        return {QSize(valueLeft + fieldWidth + pad, rows * rowHeight + 2 * pad), p.panel,
                [=](QPainter &painter) {
                    for (int i = 0; i < rows; ++i) {
                        const int middle = pad + i * rowHeight + rowHeight / 2;
                        const int baseline = middle + (metrics.ascent() - metrics.descent()) / 2;
                        painter.setFont(font);
                        painter.setPen(p.text);
                        painter.drawText(pad, baseline, labels[i]);
                        if (fields) {
                            painter.setPen(QPen(p.border, 1));
                            painter.setBrush(p.field);
                            // The frame starts 6.5 to the left of the value so that the text
                            // stands inside it, and the half pixel puts its vertical edges on
                            // whole pixels at scale 1. The height of 11 beyond the font is 5.5
                            // above and 5.5 below.
                            painter.drawRoundedRect(QRectF(valueLeft - 6.5, middle - metrics.height() / 2.0 - 5.5,
                                                           fieldWidth, metrics.height() + 11),
                                                    3, 3);
                        }
                        painter.setPen(p.text);
                        painter.drawText(valueLeft, baseline, values[i]);
                    }
                },
                text};
    }

    // One button with its outline, captured with a little of what is around it.
    Drawing button(const Palette &p) {
        const QFont font = proseFont(12, 16);
        const QString text = label();
        const QSize size = buttonSize(font, text, between(10, 20), between(4, 9));
        const int outside = between(2, 10), radius = between(2, 8);
        // An unfilled button has the colour of its surroundings, so just its outline and text set
        // it apart.
        const bool filled = chance(50);
        return {size + QSize(2 * outside, 2 * outside), p.panel,
                [=](QPainter &painter) {
                    drawButton(painter, QRect(QPoint(outside, outside), size), text, font,
                               filled ? p.code : p.panel, p.border, p.text, radius);
                },
                {text}};
    }

    Drawing toolbar(const Palette &p) {
        const QFont font = proseFont(12, 15);
        const int count = between(2, 5), gap = between(4, 14), pad = between(4, 10), padY = between(4, 8);
        QStringList labels;
        int width = pad;
        for (int i = 0; i < count; ++i) {
            labels.append(label());
            width += buttonSize(font, labels.last(), 12, padY).width() + gap;
        }
        // The first label can stand for the rest because the button height does not depend on the
        // text.
        const int height = buttonSize(font, labels.first(), 12, padY).height() + 2 * pad;
        const QColor bar = chance(50) ? p.code : p.panel;
        // The loop adds a gap after the last button too, which is swapped here for the right
        // padding. With padding 8, gap 10 and buttons of 60 and 80, the loop gives 168 and the
        // image is 168 - 10 + 8 = 166 wide.
        return {QSize(width - gap + pad, height), bar,
                [=, this](QPainter &painter) {
                    int x = pad;
                    for (const QString &text : labels) {
                        const QSize size = buttonSize(font, text, 12, padY);
                        drawButton(painter, QRect(QPoint(x, pad), size), text, font, p.panel, p.border, p.text, 4);
                        x += size.width() + gap;
                    }
                },
                {labels.join(QLatin1Char(' '))}};
    }

    Drawing menu(const Palette &p) {
        const QFont font = proseFont(13, 15);
        const QFontMetrics metrics(font);
        const int items = between(3, 7), itemHeight = between(24, 32), pad = 6, margin = between(0, 20);
        QStringList names, keys;
        int nameWidth = 0;
        for (int i = 0; i < items; ++i) {
            names.append(label());
            keys.append(chance(70) ? pickFrom(kKeys) : QString());
            nameWidth = std::max(nameWidth, metrics.horizontalAdvance(names.last()));
        }
        const int width = nameWidth + between(60, 140) + 2 * 20;
        // The index of the item above the separator. It stops at items - 2 so that at least one
        // item follows the line; with four items it is 1 or 2. Menus of three items get -1, which
        // matches no index and adds no height.
        const int separatorAfter = items > 3 ? between(1, items - 2) : -1;
        QStringList text;
        // An item without a shortcut gets no trailing space, so the expected text holds just what
        // is visible.
        for (int i = 0; i < items; ++i)
            text.append(keys[i].isEmpty() ? names[i] : names[i] + QLatin1Char(' ') + keys[i]);
        const int height = 2 * pad + items * itemHeight + (separatorAfter >= 0 ? 9 : 0);
        return {QSize(width + 2 * margin, height + 2 * margin), p.surround,
                [=](QPainter &painter) {
                    painter.setPen(QPen(p.border, 1));
                    painter.setBrush(p.panel);
                    painter.drawRect(QRectF(margin + 0.5, margin + 0.5, width - 1, height - 1));
                    int y = margin + pad;
                    painter.setFont(font);
                    for (int i = 0; i < items; ++i) {
                        const int baseline = y + itemHeight / 2 + (metrics.ascent() - metrics.descent()) / 2;
                        painter.setPen(p.text);
                        painter.drawText(margin + 20, baseline, names[i]);
                        painter.setPen(p.muted);
                        // The rectangle ends 20 before the menu's right edge, the same inset that
                        // the names have on the left. An empty shortcut draws nothing.
                        painter.drawText(QRect(margin, y, width - 20, itemHeight), Qt::AlignRight | Qt::AlignVCenter,
                                         keys[i]);
                        y += itemHeight;
                        if (i == separatorAfter) {
                            painter.setPen(QPen(p.border, 1));
                            // By now y is already past the item, so the line falls in the middle
                            // of the 9 pixels reserved for it in the height.
                            painter.drawLine(margin + 1, y + 4, margin + width - 2, y + 4);
                            y += 9;
                        }
                    }
                },
                text};
    }

    Drawing chat(const Palette &p) {
        const QFont font = proseFont(13, 15);
        const QFontMetrics metrics(font);
        const int width = between(360, 520), pad = 12, bubblePad = 10, maxText = width * 2 / 3;
        struct Bubble {
            bool mine;
            QStringList lines;
        };
        QList<Bubble> bubbles;
        const int count = between(2, 4);
        int height = pad;
        for (int i = 0; i < count; ++i) {
            // The text is cut to three lines here, before the height is summed, so words that do
            // not fit are missing from picture and expected text alike. Which side a bubble is on
            // is not recorded in the text.
            bubbles.append({chance(50), wrap(words(between(3, 18)), font, maxText, 3)});
            height += metrics.lineSpacing() * bubbles.last().lines.size() + 2 * bubblePad + 8;
        }
        QStringList text;
        for (const Bubble &bubble : bubbles)
            text += bubble.lines;
        const QColor theirs = p.code;
        return {QSize(width, height + pad), p.panel,
                [=](QPainter &painter) {
                    int y = pad;
                    for (const Bubble &bubble : bubbles) {
                        int textWidth = 0;
                        for (const QString &line : bubble.lines)
                            textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
                        const int bubbleHeight = metrics.lineSpacing() * bubble.lines.size() + 2 * bubblePad;
                        // A bubble is as wide as its longest line, so one's own bubbles need a
                        // computed left edge to end at the right padding. With width 400, padding
                        // 12, text width 200 and bubble padding 10 it is 168, and the bubble ends
                        // at 388.
                        const int left = bubble.mine ? width - pad - textWidth - 2 * bubblePad : pad;
                        painter.setPen(Qt::NoPen);
                        painter.setBrush(bubble.mine ? p.accent : theirs);
                        painter.drawRoundedRect(QRectF(left, y, textWidth + 2 * bubblePad, bubbleHeight), 14, 14);
                        drawLines(painter, font, bubble.mine ? p.accentText : p.text, left + bubblePad, y + bubblePad,
                                  bubble.lines);
                        y += bubbleHeight + 8;
                    }
                },
                text};
    }

    Drawing emoji(const Palette &p) {
        const QFont font = proseFont(13, 16);
        const QFontMetrics metrics(font);
        const int rows = between(2, 5), rowHeight = metrics.height() + between(8, 16), pad = between(8, 16);
        QStringList lines, drawn;
        for (int i = 0; i < rows; ++i) {
            const QString text = chance(50) ? label() : words(between(2, 6)).join(QLatin1Char(' '));
            const QString glyph = pickFrom(kEmoji);
            lines.append(text);
            // `drawn` holds what is painted and measured, `lines` the same rows without the emoji.
            // Both get one entry per row, and the width has to come from `drawn` to leave room for
            // the glyph.
            drawn.append(chance(75) ? glyph + QLatin1Char(' ') + text : text + QLatin1Char(' ') + glyph);
        }
        int width = 0;
        for (const QString &line : drawn)
            width = std::max(width, metrics.horizontalAdvance(line));
        return {QSize(width + 2 * pad + 10, rows * rowHeight + 2 * pad), p.panel,
                [=](QPainter &painter) {
                    painter.setFont(font);
                    painter.setPen(p.text);
                    for (int i = 0; i < rows; ++i)
                        painter.drawText(pad, pad + i * rowHeight + metrics.ascent() + 4, drawn[i]);
                },
                lines};
    }

    Drawing columns(const Palette &p) {
        const QFont font = proseFont(12, 15);
        const int columnWidth = between(200, 320), gap = between(24, 64), pad = between(10, 20);
        const int rows = between(3, 7);
        const QStringList left = paragraph(font, columnWidth, rows), right = paragraph(font, columnWidth, rows);
        const int extra = between(0, 4);
        // Counts the requested rows rather than the lines obtained, as the two columns may differ.
        // A shorter column leaves blank space at the bottom. Both use the same font, top and extra
        // spacing, so their rows share baselines.
        const int height = 2 * pad + (QFontMetrics(font).lineSpacing() + extra) * rows;
        return {QSize(2 * pad + 2 * columnWidth + gap, height), p.panel,
                [=](QPainter &painter) {
                    drawLines(painter, font, p.text, pad, pad, left, extra);
                    drawLines(painter, font, p.text, pad + columnWidth + gap, pad, right, extra);
                },
                left + right};
    }

    // Picks the maker by name, lets it lay out the drawing, then paints it and writes the picture
    // and its text under the same base name.
    void render(const QString &name, const QString &kind, const Palette &palette, int scale) {
        static const QHash<QString, Drawing (Compositions::*)(const Palette &)> makers = {
            {QStringLiteral("dialog"), &Compositions::dialog},   {QStringLiteral("card"), &Compositions::card},
            {QStringLiteral("code"), &Compositions::code},       {QStringLiteral("list"), &Compositions::list},
            {QStringLiteral("form"), &Compositions::form},       {QStringLiteral("button"), &Compositions::button},
            {QStringLiteral("toolbar"), &Compositions::toolbar}, {QStringLiteral("menu"), &Compositions::menu},
            {QStringLiteral("chat"), &Compositions::chat},       {QStringLiteral("emoji"), &Compositions::emoji},
            {QStringLiteral("columns"), &Compositions::columns}};
        const Drawing drawing = (this->*makers.value(kind))(palette);
        QImage image(drawing.size * scale, QImage::Format_RGB32);
        // Set before the painter starts, so that the makers' logical coordinates are scaled up. A
        // drawing of 100 by 30 at scale 2 becomes an image of 200 by 60 with text rendered at the
        // finer resolution, not an enlarged picture.
        image.setDevicePixelRatio(scale);
        // A new QImage holds undefined pixels, and the paint routines leave the area around their
        // shapes untouched.
        image.fill(drawing.background);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        drawing.paint(painter);
        // Painting has to be finished before the image is changed and saved.
        painter.end();
        image.setDevicePixelRatio(1);
        image.save(m_outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
        QFile text(m_outDir + QLatin1Char('/') + name + QStringLiteral(".txt"));
        if (text.open(QIODevice::WriteOnly | QIODevice::Truncate))
            text.write(drawing.text.join(QLatin1Char('\n')).toUtf8() + '\n');
    }

    QString m_outDir;
    Sources m_sources;
    // Shared by all compositions in turn, so a picture depends on the ones made before it: a
    // change to the dialogs also changes the cards after them.
    std::mt19937 m_random;
};

}  // namespace

int main(int argc, char *argv[]) {
    // Must be set before the application object is created, since the platform is chosen there. It
    // lets the program run without a display, while the application object is still needed for
    // fonts and text drawing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    bool seedOk = false;
    // With a wrong number of arguments toUInt is not called and seedOk stays false, so that case
    // and an unreadable or negative seed end in the same usage message.
    const unsigned seed = argc == 3 ? QString::fromLocal8Bit(argv[2]).toUInt(&seedOk) : 0;
    if (!seedOk) {
        std::fputs("usage: inklift-bench-compositions OUTDIR SEED\n", stderr);
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    Sources sources = loadSources(static_cast<int>(seed % 2));
    // These minimums back the index arithmetic in pickFrom, words and code, which do not check for
    // short lists themselves. A missing source thus ends the run with status 1, as opposed to 2
    // for wrong arguments.
    if (sources.labels.size() < 100 || sources.prose.size() < 1000 || sources.codeFiles.isEmpty()) {
        std::fputs("the translation catalogs, licence texts or code files are missing\n", stderr);
        return 1;
    }
    // The texts are moved into the object, so `sources` must not be read after this.
    Compositions(outDir, std::move(sources), seed).renderAll();
    return 0;
}
