#include "platform/tesseract/RecognisedLines.h"

#include "platform/tesseract/ExtractionLanguages.h"

#include <tesseract/baseapi.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <optional>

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

// A word of another reading stands in the same place as one of this reading when their boxes
// share at least this part of their united area.
constexpr double kSamePlace = 0.8;
// A word of another reading less confident than this (0..100) is a guess as well: English reads a
// Cyrillic word it cannot read as Latin letters that look alike ("NpoKcl-eneMeHTH").
constexpr float kSureOtherWord = 60;

// The Thai model writes SARA AM as NIKHAHIT and SARA AA, the letter's compatibility decomposition,
// and now and then makes a word of each; Thai text is written and searched with the letter itself.
constexpr char16_t kNikhahit = 0x0E4D, kSaraAa = 0x0E32;
QString withThaiSaraAm(QString text) {
    return text.replace(QStringLiteral("\u0E4D\u0E32"), QStringLiteral("\u0E33"));
}

QRectF boxAt(const tesseract::ResultIterator &iterator, tesseract::PageIteratorLevel level) {
    int left = 0, top = 0, right = 0, bottom = 0;
    iterator.BoundingBox(level, &left, &top, &right, &bottom);
    return QRectF(left, top, right - left, bottom - top);
}

// The words of the line the iterator is at.
LineWords wordsOfLine(const tesseract::ResultIterator &line) {
    tesseract::ResultIterator word(line);
    LineWords words;
    do {
        const std::unique_ptr<char[]> utf8(word.GetUTF8Text(tesseract::RIL_WORD));
        RecognisedWord read{boxAt(word, tesseract::RIL_WORD), utf8 ? QString::fromUtf8(utf8.get()) : QString(),
                            word.Confidence(tesseract::RIL_WORD), word.WordIsFromDictionary()};
        if (!words.isEmpty() && words.last().text.endsWith(QChar(kNikhahit)) && read.text.startsWith(QChar(kSaraAa))) {
            RecognisedWord &before = words.last();
            before = {before.box.united(read.box), before.text + read.text,
                      std::min(before.confidence, read.confidence), false};
        } else {
            words.append(read);
        }
    } while (!word.IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) && word.Next(tesseract::RIL_WORD));
    for (RecognisedWord &read : words)
        read.text = withThaiSaraAm(read.text);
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
bool isStraySymbol(const RecognisedWord &word) {
    QString core = word.text;
    while (!core.isEmpty() && QStringLiteral(".,:;!?").contains(core.back()))
        core.chop(1);
    const auto marksText = [](QChar c) { return isTextSign(c) || (c.isLetter() && c.unicode() >= 0x80); };
    return word.confidence < kUnsureStraySymbol && !core.isEmpty() && core.size() <= kMaxStraySymbolLength &&
           std::none_of(core.begin(), core.end(), marksText);
}

// The text of a line without the stray symbols at its start and end; a line keeps one word.
QString withoutStraySymbols(QString text, LineWords words) {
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

// Whether two blocks stand next to each other: apart across, and sharing at least half of the
// shorter one's height.
bool sideBySide(const QRectF &a, const QRectF &b) {
    const bool apart = a.right() <= b.left() || b.right() <= a.left();
    const double shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return apart && shared >= std::min(a.height(), b.height()) / 2;
}

// The non-blank lines of the last recognition, the boxes of the blocks that hold them, and the
// lines' words.
QList<RecognisedLine> linesAndBlocks(tesseract::TessBaseAPI &engine, UnsureEdgeWords edgeWords,
                                     QList<QRectF> *blocks, QList<LineWords> *words = nullptr) {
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
        QString text = withThaiSaraAm(utf8 ? QString::fromUtf8(utf8.get()) : QString());
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        if (text.trimmed().isEmpty())
            continue;
        if (edgeWords == UnsureEdgeWords::DropAsSymbols)
            text = withoutStraySymbols(text, wordsOfLine(*iterator));
        blockHasText = true;
        const float confidence = std::clamp(iterator->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
        lines.append({boxAt(*iterator, tesseract::RIL_TEXTLINE), {text, confidence}});
        if (words)
            words->append(wordsOfLine(*iterator));
    } while (iterator->Next(tesseract::RIL_TEXTLINE));
    if (blocks && !blockHasText && !blocks->isEmpty())
        blocks->removeLast();
    return lines;
}

// The part of the united area of the boxes that they share.
double sharedPart(const QRectF &a, const QRectF &b) {
    const QRectF shared = a.intersected(b);
    const double united = a.width() * a.height() + b.width() * b.height() - shared.width() * shared.height();
    return united > 0 ? shared.width() * shared.height() / united : 0;
}

// A row of marks cut off a line reads as signs, less surely than this (0..1); lines of text set
// close together read more surely.
constexpr float kUnsureRowOfMarks = 0.6f;

// A word of another model that it reads at least this surely (0..100) and finds in its dictionary
// tells that its script is in the text...
constexpr float kSureWordOfAnotherScript = 85;
// ...when it has at least this many letters: short words of one script read as those of another
// now and then.
constexpr int kMinLettersOfAnotherScript = 3;

// The one word of the other reading in the same place as `word`, if there is one.
const RecognisedWord *wordInTheSamePlace(const RecognisedWord &word, const QList<LineWords> &otherWords) {
    const RecognisedWord *found = nullptr;
    for (const LineWords &line : otherWords) {
        for (const RecognisedWord &other : line) {
            if (sharedPart(word.box, other.box) < kSamePlace)
                continue;
            if (found)
                return nullptr;
            found = &other;
        }
    }
    return found;
}

// The accented Latin letters of the text (Vietnamese ones included), sorted.
QString accentedLatinLetters(const QString &text) {
    QString letters;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 && c.isLetter() && c.script() == QChar::Script_Latin)
            letters.append(c);
    }
    std::sort(letters.begin(), letters.end());
    return letters;
}

// The letters and digits of the text without their accents.
QString plainLettersAndDigits(const QString &text) {
    QString kept;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber())
            kept.append(c);
    }
    return kept;
}

// Whether the other reading's word in the place of this reading's word is the one to keep.
bool isSurerWord(const RecognisedWord &other, const RecognisedWord &word) {
    if (other.text.isEmpty() || other.text == word.text || other.confidence <= word.confidence ||
        other.confidence < kSureOtherWord)
        return false;
    // Models without a letter read it as a plain one ("DUNG" for "ĐÚNG", "Menúproxys" for
    // "Menüproxys"): a word keeps its accented letters.
    const QString accented = accentedLatinLetters(word.text), otherAccented = accentedLatinLetters(other.text);
    if (!std::includes(otherAccented.begin(), otherAccented.end(), accented.begin(), accented.end()))
        return false;
    // Another model takes short words of the language for its own ("Ha" for Russian "на", "II" for
    // Italian "Il"): only the accents of a word of the language's dictionary ("fur" for "für") and
    // the signs around it may change.
    return !word.inDictionary || plainLettersAndDigits(other.text) == plainLettersAndDigits(word.text);
}

// Whether the word has letters and they are all Latin.
bool isLatinWord(const QString &text) {
    bool latin = false;
    for (const QChar c : text) {
        if (!c.isLetter())
            continue;
        if (c.script() != QChar::Script_Latin)
            return false;
        latin = true;
    }
    return latin;
}

// Where each word of the line stands in its text, the words found one after the other with only
// spaces between them; nothing when they cannot be.
std::optional<QList<qsizetype>> wordStarts(const QString &text, const LineWords &words) {
    QList<qsizetype> starts;
    qsizetype end = 0;
    for (const RecognisedWord &word : words) {
        const qsizetype start = word.text.isEmpty() ? -1 : text.indexOf(word.text, end);
        if (start < 0 || !text.mid(end, start - end).trimmed().isEmpty())
            return std::nullopt;
        starts.append(start);
        end = start + word.text.size();
    }
    return starts;
}

// The words of the line (first and one past the last) that the Latin word stands over; nothing
// when any of them is as sure as it, is Latin already, or when they are not one after the other.
std::optional<std::pair<qsizetype, qsizetype>> wordsUnder(const RecognisedWord &latin, const LineWords &words) {
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QRectF &box = words[i].box;
        const bool under = box.center().x() > latin.box.left() && box.center().x() < latin.box.right() &&
                           box.top() < latin.box.bottom() && box.bottom() > latin.box.top();
        if (!under)
            continue;
        if (words[i].confidence >= latin.confidence || isLatinWord(words[i].text) || (last >= 0 && last != i - 1))
            return std::nullopt;
        if (first < 0)
            first = i;
        last = i;
    }
    if (first < 0)
        return std::nullopt;
    return std::pair{first, last + 1};
}

QString joinedWords(const LineWords &words) {
    QStringList texts;
    for (const RecognisedWord &word : words)
        texts.append(word.text);
    return texts.join(QLatin1Char(' '));
}

}  // namespace

QList<RecognisedLine> recognisedLines(tesseract::TessBaseAPI &engine, UnsureEdgeWords edgeWords,
                                      QList<LineWords> *words) {
    return linesAndBlocks(engine, edgeWords, nullptr, words);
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

void dropRowsOfMarks(QList<RecognisedLine> &lines, QList<LineWords> &words) {
    const auto isRowOfMarks = [&](const RecognisedLine &row) {
        const QRectF &rowBox = row.first;
        const auto holdsIt = [&](const RecognisedLine &line) {
            const QRectF &box = line.first;
            const double shared = std::min(rowBox.bottom(), box.bottom()) - std::max(rowBox.top(), box.top());
            return rowBox.height() < box.height() && 2 * shared > rowBox.height() && rowBox.left() >= box.left() &&
                   rowBox.right() <= box.right();
        };
        return row.second.confidence < kUnsureRowOfMarks && std::any_of(lines.begin(), lines.end(), holdsIt);
    };
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (!isRowOfMarks(lines[i]))
            continue;
        lines.removeAt(i);
        if (i < words.size())
            words.removeAt(i);
    }
}

void extendLine(RecognisedLine &line, const RecognisedLine &more, QChar separator) {
    auto &[box, candidate] = line;
    const qsizetype before = candidate.string.size(), added = more.second.string.size();
    candidate.confidence = static_cast<float>((candidate.confidence * before + more.second.confidence * added) /
                                              static_cast<double>(std::max<qsizetype>(1, before + added)));
    candidate.string += separator + more.second.string;
    box = box.united(more.first);
}

void takeSurerWords(QList<RecognisedLine> &lines, QList<LineWords> &words, const QList<LineWords> &otherWords) {
    for (qsizetype i = 0; i < lines.size() && i < words.size(); ++i) {
        QString &text = lines[i].second.string;
        if (text != joinedWords(words[i]))
            continue;
        for (RecognisedWord &word : words[i]) {
            if (const RecognisedWord *other = wordInTheSamePlace(word, otherWords); other && isSurerWord(*other, word))
                word = *other;
        }
        text = joinedWords(words[i]);
    }
}

bool holdsWordsOfAnotherScript(const QList<LineWords> &words, const QList<LineWords> &otherWords) {
    for (const LineWords &line : otherWords) {
        for (const RecognisedWord &other : line) {
            const ScriptCount otherCount = countScripts(other.text);
            if (!other.inDictionary || other.confidence < kSureWordOfAnotherScript ||
                otherCount.letters < kMinLettersOfAnotherScript)
                continue;
            const RecognisedWord *word = wordInTheSamePlace(other, words);
            if (word && !word->inDictionary && word->confidence < other.confidence &&
                countScripts(word->text).dominantScript() != otherCount.dominantScript())
                return true;
        }
    }
    return false;
}

void takeLatinWords(QList<RecognisedLine> &lines, QList<LineWords> &words, const QList<LineWords> &otherWords) {
    QList<RecognisedWord> latinWords;
    for (const LineWords &line : otherWords) {
        for (const RecognisedWord &word : line) {
            if (word.confidence >= kSureOtherWord && isLatinWord(word.text))
                latinWords.append(word);
        }
    }
    // The surest first, where two would replace the same words.
    std::stable_sort(latinWords.begin(), latinWords.end(),
                     [](const RecognisedWord &a, const RecognisedWord &b) { return a.confidence > b.confidence; });
    for (qsizetype i = 0; i < lines.size() && i < words.size(); ++i) {
        QString &text = lines[i].second.string;
        LineWords &lineWords = words[i];
        for (const RecognisedWord &latin : latinWords) {
            const auto starts = wordStarts(text, lineWords);
            const auto under = wordsUnder(latin, lineWords);
            if (!starts || !under)
                continue;
            const auto [first, end] = *under;
            const qsizetype from = (*starts)[first];
            const qsizetype to = (*starts)[end - 1] + lineWords[end - 1].text.size();
            const bool spaceBefore = from > 0 && !text[from - 1].isSpace();
            const bool spaceAfter = to < text.size() && !text[to].isSpace();
            text.replace(from, to - from,
                         (spaceBefore ? QStringLiteral(" ") : QString()) + latin.text +
                             (spaceAfter ? QStringLiteral(" ") : QString()));
            lineWords.remove(first, end - first);
            lineWords.insert(first, latin);
        }
    }
}

}  // namespace inklift
