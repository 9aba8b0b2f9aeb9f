#include "platform/tesseract/RecognisedLines.h"

#include <tesseract/baseapi.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>

namespace inklift {

void runTesseractSingleThreaded() {
    using SetMaxActiveLevels = void (*)(int);
    if (const auto setMaxActiveLevels =
            reinterpret_cast<SetMaxActiveLevels>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels")))
        setMaxActiveLevels(0);
}

namespace {

// A word at the start or end of a line that reads as at most this many characters besides a stop...
constexpr int kMaxStraySymbolLength = 2;
// ...with a confidence below this (0..100) is a symbol glyph beside the text (an emoji, an icon)
// that the engine took for letters or signs: text itself it reads surely.
constexpr float kUnsureStraySymbol = 60;

struct Word {
    QString text;
    float confidence = 0;
};

// The words of the line the iterator is at.
QList<Word> wordsOfLine(const tesseract::ResultIterator &line) {
    tesseract::ResultIterator word(line);
    QList<Word> words;
    do {
        const std::unique_ptr<char[]> utf8(word.GetUTF8Text(tesseract::RIL_WORD));
        words.append({utf8 ? QString::fromUtf8(utf8.get()) : QString(), word.Confidence(tesseract::RIL_WORD)});
    } while (!word.IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) && word.Next(tesseract::RIL_WORD));
    return words;
}

// Signs of text: dashes, operators, brackets, quotes, bullets, underscores. A word with one of them
// is text the engine misread (code, a list), not a symbol glyph.
bool isTextSign(QChar c) {
    static const QString signs = QStringLiteral("-=+*/\\|<>()[]{}\"'#_") +
                                 // The typographic dashes, bullets and quotes.
                                 QStringLiteral("\u2013\u2014\u2022\u00b7\u2018\u2019\u201c\u201d\u00ab\u00bb");
    return signs.contains(c);
}

// Read as English, symbol glyphs come out as one or two plain ASCII letters, digits or other signs,
// perhaps with a stop after them; a word with other letters is text of another language (a Chinese
// character is a word of its own).
bool isStraySymbol(const Word &word) {
    QString core = word.text;
    while (!core.isEmpty() && QStringLiteral(".,:;!?").contains(core.back()))
        core.chop(1);
    const auto marksText = [](QChar c) { return isTextSign(c) || (c.isLetter() && c.unicode() >= 0x80); };
    return word.confidence < kUnsureStraySymbol && !core.isEmpty() && core.size() <= kMaxStraySymbolLength &&
           std::none_of(core.begin(), core.end(), marksText);
}

// The text of a line without the stray symbols at its start and end; a line keeps one word.
QString withoutStraySymbols(QString text, QList<Word> words) {
    if (words.size() > 1 && isStraySymbol(words.first()) && text.startsWith(words.first().text)) {
        text = text.mid(words.first().text.size()).trimmed();
        words.removeFirst();
    }
    if (words.size() > 1 && isStraySymbol(words.last()) && text.endsWith(words.last().text)) {
        text.chop(words.last().text.size());
        text = text.trimmed();
    }
    return text;
}

QRectF boxAt(const tesseract::ResultIterator &iterator, tesseract::PageIteratorLevel level) {
    int left = 0, top = 0, right = 0, bottom = 0;
    iterator.BoundingBox(level, &left, &top, &right, &bottom);
    return QRectF(left, top, right - left, bottom - top);
}

// Whether two blocks stand next to each other: apart across, and sharing at least half of the
// shorter one's height.
bool sideBySide(const QRectF &a, const QRectF &b) {
    const bool apart = a.right() <= b.left() || b.right() <= a.left();
    const double shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return apart && shared >= std::min(a.height(), b.height()) / 2;
}

// The non-blank lines of the last recognition, and the boxes of the blocks that hold them.
QList<RecognisedLine> linesAndBlocks(tesseract::TessBaseAPI &engine, UnsureEdgeWords edgeWords,
                                     QList<QRectF> *blocks) {
    QList<RecognisedLine> lines;
    const std::unique_ptr<tesseract::ResultIterator> iterator(engine.GetIterator());
    if (!iterator || iterator->Empty(tesseract::RIL_TEXTLINE))
        return lines;
    bool blockHasText = false;
    do {
        if (blocks && iterator->IsAtBeginningOf(tesseract::RIL_BLOCK)) {
            if (!blockHasText && !blocks->isEmpty())
                blocks->removeLast();
            blocks->append(boxAt(*iterator, tesseract::RIL_BLOCK));
            blockHasText = false;
        }
        const std::unique_ptr<char[]> utf8(iterator->GetUTF8Text(tesseract::RIL_TEXTLINE));
        QString text = utf8 ? QString::fromUtf8(utf8.get()) : QString();
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        if (text.trimmed().isEmpty())
            continue;
        if (edgeWords == UnsureEdgeWords::DropAsSymbols)
            text = withoutStraySymbols(text, wordsOfLine(*iterator));
        blockHasText = true;
        const float confidence = std::clamp(iterator->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
        lines.append({boxAt(*iterator, tesseract::RIL_TEXTLINE), {text, confidence}});
    } while (iterator->Next(tesseract::RIL_TEXTLINE));
    if (blocks && !blockHasText && !blocks->isEmpty())
        blocks->removeLast();
    return lines;
}

}  // namespace

QList<RecognisedLine> recognisedLines(tesseract::TessBaseAPI &engine, UnsureEdgeWords edgeWords) {
    return linesAndBlocks(engine, edgeWords, nullptr);
}

QList<RecognisedLine> recognisedPage(tesseract::TessBaseAPI &engine) {
    QList<QRectF> blocks;
    QList<RecognisedLine> lines = linesAndBlocks(engine, UnsureEdgeWords::Keep, &blocks);
    bool inColumns = false;
    for (qsizetype i = 0; i < blocks.size() && !inColumns; ++i) {
        for (qsizetype j = i + 1; j < blocks.size() && !inColumns; ++j)
            inColumns = sideBySide(blocks[i], blocks[j]);
    }
    if (!inColumns)
        return lines;
    RecognisedLine page = lines.takeFirst();
    for (const RecognisedLine &line : lines)
        extendLine(page, line, QLatin1Char('\n'));
    return {page};
}

void extendLine(RecognisedLine &line, const RecognisedLine &more, QChar separator) {
    auto &[box, candidate] = line;
    const qsizetype before = candidate.string.size(), added = more.second.string.size();
    candidate.confidence = static_cast<float>((candidate.confidence * before + more.second.confidence * added) /
                                              static_cast<double>(std::max<qsizetype>(1, before + added)));
    candidate.string += separator + more.second.string;
    box = box.united(more.first);
}

}  // namespace inklift
