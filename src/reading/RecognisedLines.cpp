#include "reading/RecognisedLines.h"

#include "reading/ExtractionLanguages.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace inklift {

namespace {

// A word at the start or end of a line that reads as at most this many characters besides a stop...
constexpr int kMaxStraySymbolLength = 2;
// ...with a confidence below this (0..100) is a symbol glyph beside the text (an emoji, an icon)
// that the engine took for letters or signs: text itself it reads surely.
constexpr float kUnsureStraySymbol = 60;

// A Hangul syllable is about as wide as high, and still at most this many times as wide as high
// where analysis cut off its lower half.
constexpr double kWidestSyllable = 2.5;

// A word of another reading stands in the same place as one of this reading when their boxes
// share at least this part of their united area.
constexpr double kSamePlace = 0.8;
// A word of another reading less confident than this (0..100) is a guess as well: English reads a
// Cyrillic word it cannot read as Latin letters that look alike ("NpoKcl-eneMeHTH").
constexpr float kSureOtherWord = 60;
// Letters that look alike ("rn" and "m", "cl" and "d") make a misread word this many letters apart
// from the right one, at most.
constexpr qsizetype kLookAlikeLetters = 2;
// Fewer Thai letters than this may well make real words without a mark ("ภาษาไทย").
constexpr int kUnmarkedThaiLetters = 10;

// The Thai model writes SARA AM as NIKHAHIT and SARA AA, the letter's compatibility decomposition,
// and now and then makes a word of each; Thai text is written and searched with the letter itself.
constexpr char16_t kNikhahit = 0x0E4D, kSaraAa = 0x0E32;
QString withThaiSaraAm(QString text) {
    return text.replace(QStringLiteral("\u0E4D\u0E32"), QStringLiteral("\u0E33"));
}

bool isHangulSyllable(QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; }

// Whether the word, in its box, is one of Hangul syllables: at least two of them, with signs and
// digits perhaps, but no other letters (nor the loose letters of the syllables), and no wider than
// its syllables make it. The Korean model reads each character of Chinese text as a word of one
// syllable, surely but with no sure space around, and a row of dashes as flat syllables.
bool isHangulWord(const QString &text, const QRectF &box) {
    int syllables = 0;
    for (const QChar c : text) {
        if (isHangulSyllable(c))
            ++syllables;
        else if (c.isLetter())
            return false;
    }
    return syllables >= 2 && box.width() <= kWidestSyllable * syllables * box.height();
}

// How much surer (0..100) the word counts than the engine's confidence in it: a word of Hangul
// syllables beside another in its line counts as sure as its least sure character (see
// readingConfidence).
float confidenceRaise(const OcrWord &word, bool aloneInItsLine) {
    if (aloneInItsLine || !isHangulWord(word.text, word.box))
        return 0;
    return std::max(0.0f, word.leastSureCharacter - word.confidence);
}

// The mean raise of the words of a line, or of a page's lines.
float meanConfidenceRaise(const QList<const OcrLine *> &lines) {
    int words = 0;
    double raised = 0;
    for (const OcrLine *line : lines) {
        for (const OcrWord &word : line->words) {
            ++words;
            raised += confidenceRaise(word, line->words.size() == 1);
        }
    }
    return static_cast<float>(raised / words);
}

// The words of the line.
LineWords wordsOfLine(const OcrLine &line) {
    LineWords words;
    for (const OcrWord &word : line.words) {
        RecognisedWord read{word.box, word.text, word.confidence + confidenceRaise(word, line.words.size() == 1),
                            word.inDictionary};
        if (!words.isEmpty() && words.last().text.endsWith(QChar(kNikhahit)) && read.text.startsWith(QChar(kSaraAa))) {
            RecognisedWord &before = words.last();
            before = {before.box.united(read.box), before.text + read.text,
                      std::min(before.confidence, read.confidence), false};
        } else {
            words.append(read);
        }
    }
    for (RecognisedWord &read : words)
        read.text = withThaiSaraAm(read.text);
    return words;
}

// Opening quotes and apostrophes, which a line may start with.
bool isQuote(QChar c) { return QStringLiteral("'\"`\u2018\u2019\u201c\u201d").contains(c); }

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

// In a line of a monospaced font, every word is about as wide as its characters' cells: narrower
// by the room beside its first and last glyphs, up to (1 + this) / 2 of a cell, wider by up to
// this / 2 (the engine's boxes are not exact)...
constexpr double kCellSlack = 0.6;
// ...and a gap beside a sign narrower than this share of a cell is no space: a sign's ink is
// narrower than its cell, and two cells without a space leave at most the room beside a letter
// and a colon's (about 0.8 cell) between their ink, a space at least a cell.
constexpr double kSpaceCellShare = 0.9;
// A proportional font's short line can pass for a monospaced one; a gap after a full stop, a
// comma or a closing bracket, before a word, narrower than this share of a cell is no space in
// any font.
constexpr double kNoSpaceCellShare = 0.45;
// The cell's width is told from the words' widths from this many characters on.
constexpr int kMinCellCharacters = 8;

// The text of a line of a monospaced font (terminals, editors, code) without the spaces the engine
// puts beside signs: such a font sets a sign in a cell as wide as a letter's, and the engine takes
// the room around the sign for a space ("flags .remove( flag)", "user@host :/srv"), where a
// space is a cell wide. `words` are those the text was read from, one space apart (an edge word
// may have been dropped as a stray symbol); a text that is not such words is kept as it is, and
// so is a line whose words' widths are not those of cells of one width, or where a space between
// two letters is narrower than a cell.
QString withoutSpacesAtNarrowGaps(const QString &text, const LineWords &words) {
    const auto joined = [&](qsizetype first, qsizetype end) {
        QStringList texts;
        for (qsizetype i = first; i < end; ++i)
            texts.append(words[i].text);
        return texts.join(QLatin1Char(' '));
    };
    qsizetype first = 0, end = 0;
    for (const auto &[dropFirst, dropLast] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        if (words.size() - dropFirst - dropLast >= 2 && joined(dropFirst, words.size() - dropLast) == text) {
            first = dropFirst;
            end = words.size() - dropLast;
            break;
        }
    }
    if (end - first < 2)
        return text;
    qsizetype characters = 0;
    for (qsizetype i = first; i < end; ++i)
        characters += words[i].text.size();
    if (characters < kMinCellCharacters)
        return text;
    // The longest word tells the cell best: the room beside its first and last glyphs counts least.
    const RecognisedWord &longest = *std::max_element(words.begin() + first, words.begin() + end,
                                                      [](const RecognisedWord &a, const RecognisedWord &b) {
                                                          return a.text.size() < b.text.size();
                                                      });
    const double cell = longest.box.width() / longest.text.size();
    for (qsizetype i = first; i < end; ++i) {
        const double room = words[i].text.size() * cell - words[i].box.width();
        if (room < -kCellSlack / 2 * cell || room > (1 + kCellSlack) / 2 * cell)
            return text;
    }
    // A space between two letters is a cell wide or more in a monospaced font; a proportional
    // font's is narrower than its mean letter.
    for (qsizetype i = first + 1; i < end; ++i) {
        if (words[i - 1].text.back().isLetterOrNumber() && words[i].text.front().isLetterOrNumber() &&
            words[i].box.left() - words[i - 1].box.right() < kSpaceCellShare * cell)
            return text;
    }
    QString result = words[first].text;
    for (qsizetype i = first + 1; i < end; ++i) {
        const QString &before = words[i - 1].text, &after = words[i].text;
        const bool atSign = !before.back().isLetterOrNumber() || !after.front().isLetterOrNumber();
        // Prose puts a space after these before the next word ("Wrong. (F) Perhaps"): only a gap
        // that no space can leave takes it out there.
        const bool afterProsePunctuation = QStringLiteral(".,;:!?)]\"'\u201d\u2019").contains(before.back()) &&
                                           after.front().isLetterOrNumber();
        const double gap = words[i].box.left() - words[i - 1].box.right();
        if (!atSign || gap >= (afterProsePunctuation ? kNoSpaceCellShare : kSpaceCellShare) * cell)
            result += QLatin1Char(' ');
        result += after;
    }
    return result;
}

// The text with typographic quotes made straight where the line has straight ones of the same
// kind too: the engine reads some of a line's straight quotes as typographic ones (code's
// `"path": “/usr"`, `['a', ‘b']`), and a line that sets both kinds is rare.
QString withStraightQuotesWhereMixed(QString text) {
    const auto straighten = [&text](QChar straight, const QString &typographic) {
        if (!text.contains(straight))
            return;
        for (QChar &c : text) {
            if (typographic.contains(c))
                c = straight;
        }
    };
    straighten(QLatin1Char('"'), QStringLiteral("\u201c\u201d\u201e"));
    straighten(QLatin1Char('\''), QStringLiteral("\u2018\u2019"));
    return text;
}

}  // namespace

QString withSignsAsSet(const QString &text, const LineWords &words) {
    return withStraightQuotesWhereMixed(withoutSpacesAtNarrowGaps(text, words));
}

namespace {

// Whether two blocks stand next to each other: apart across, and sharing at least half of the
// shorter one's height.
bool sideBySide(const QRectF &a, const QRectF &b) {
    const bool apart = a.right() <= b.left() || b.right() <= a.left();
    const double shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return apart && shared >= std::min(a.height(), b.height()) / 2;
}

// The non-blank lines of a recognition, the boxes of the blocks that hold them, and the lines'
// words.
QList<RecognisedLine> linesAndBlocks(const OcrPage &page, UnsureEdgeWords edgeWords, QList<QRectF> *blocks,
                                     QList<LineWords> *words = nullptr) {
    QList<RecognisedLine> lines;
    bool blockHasText = false;
    for (const OcrLine &line : page.lines) {
        if (blocks && line.startsBlock) {
            if (!blockHasText && !blocks->isEmpty())
                blocks->removeLast();
            blocks->append(*line.startsBlock);
            blockHasText = false;
        }
        QString text = withThaiSaraAm(line.text);
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        if (text.trimmed().isEmpty())
            continue;
        const bool inklessQuote =
            text.size() > 1 && isQuote(text.front()) && !line.firstInkInUpperHalf.value_or(true);
        if (inklessQuote)
            text.remove(0, 1);
        if (edgeWords == UnsureEdgeWords::DropAsSymbols) {
            const LineWords lineWords = wordsOfLine(line);
            text = withSignsAsSet(withoutStraySymbols(text, lineWords), lineWords);
        }
        blockHasText = true;
        const float raise =
            std::any_of(text.begin(), text.end(), isHangulSyllable) ? meanConfidenceRaise({&line}) : 0.0f;
        const float confidence = std::clamp((line.confidence + raise) / 100.0f, 0.0f, 1.0f);
        lines.append({line.box, {text, confidence}});
        if (!words)
            continue;
        LineWords lineWords = wordsOfLine(line);
        if (inklessQuote && !lineWords.isEmpty() && lineWords.first().text.size() > 1 &&
            isQuote(lineWords.first().text.front()))
            lineWords.first().text.remove(0, 1);
        words->append(lineWords);
    }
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

// How many letters must be put in, left out or changed to turn one text into the other.
qsizetype editDistance(const QString &a, const QString &b) {
    std::vector<qsizetype> previous(b.size() + 1), current(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] != b[j - 1])});
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// The apostrophes between the letters of the text, in their order.
QString apostrophesInside(const QString &text) {
    static const QRegularExpression inside(QStringLiteral("(?<=\\p{L})['\u2019](?=\\p{L})"));
    QString apostrophes;
    for (const QRegularExpressionMatch &match : inside.globalMatch(text))
        apostrophes += match.captured();
    return apostrophes;
}

// Whether the other reading's word in the place of this reading's word is the one to keep.
bool isSurerWord(const RecognisedWord &other, const RecognisedWord &word,
                 const WordOfTheLanguage &isWordOfTheLanguage) {
    if (other.text.isEmpty() || other.text == word.text)
        return false;
    // An elision or a contraction keeps its apostrophe ("L'icona" for "Licona"), and a typographic
    // one stays ("you’re" for "you're"): other models drop it, or read it as a plain one, which a
    // model of the text's language also does now and then.
    const QString apostrophes = apostrophesInside(word.text), otherApostrophes = apostrophesInside(other.text);
    if (otherApostrophes.size() < apostrophes.size() ||
        (otherApostrophes.size() == apostrophes.size() && apostrophes.contains(QChar(0x2019)) &&
         !otherApostrophes.contains(QChar(0x2019))))
        return false;
    // Models without a letter read it as a plain one ("DUNG" for "ĐÚNG", "Menúproxys" for
    // "Menüproxys"): a word keeps its accented letters.
    const QString accented = accentedLatinLetters(word.text), otherAccented = accentedLatinLetters(other.text);
    if (!std::includes(otherAccented.begin(), otherAccented.end(), accented.begin(), accented.end()))
        return false;
    const QString letters = plainLettersAndDigits(word.text), otherLetters = plainLettersAndDigits(other.text);
    // A model reads a word of its own language as letters that look alike now and then, surely
    // ("intemo" for "interno"): where the language lacks the word and has the other reading's, a few
    // letters apart, that one is taken however sure the other model was of it. Signs alone and
    // words of no more letters than that are no such word.
    const auto longer = [](const QString &text) { return text.size() > kLookAlikeLetters; };
    if (!word.inDictionary && isWordOfTheLanguage && longer(letters) && longer(otherLetters) &&
        editDistance(letters, otherLetters) <= kLookAlikeLetters && isWordOfTheLanguage(other.text))
        return true;
    if (other.confidence <= word.confidence || other.confidence < kSureOtherWord)
        return false;
    if (!word.inDictionary || otherLetters == letters)
        return true;
    // Another model takes short words of the language for its own ("Ha" for Russian "на", "II" for
    // Italian "Il"): only the accents of a word of the language's dictionary ("fur" for "für") and
    // the signs around it may change, and a word read unsurely may gain the letters the other
    // reading finds before or after it, which its model dropped ("étiquette" for "L’étiquette").
    return word.confidence < kSureOtherWord && otherLetters.size() > letters.size() &&
           (otherLetters.endsWith(letters) || otherLetters.startsWith(letters));
}

// The other reading's word (its letters a part of the word's at its start or end) together with
// the word beside it in its line that reads the rest of the word's letters, where the other reading
// split the word in two; nothing when it did not.
std::optional<RecognisedWord> splitInTwo(const RecognisedWord &word, const RecognisedWord &other,
                                         const QList<LineWords> &otherWords) {
    const QString letters = plainLettersAndDigits(word.text), otherLetters = plainLettersAndDigits(other.text);
    const auto joined = [](const RecognisedWord &first, const RecognisedWord &second) {
        return RecognisedWord{first.box.united(second.box), first.text + QLatin1Char(' ') + second.text,
                              std::min(first.confidence, second.confidence), false};
    };
    for (const LineWords &line : otherWords) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (&line[i] != &other)
                continue;
            if (i > 0 && plainLettersAndDigits(line[i - 1].text) + otherLetters == letters)
                return joined(line[i - 1], other);
            if (i + 1 < line.size() && otherLetters + plainLettersAndDigits(line[i + 1].text) == letters)
                return joined(other, line[i + 1]);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Whether the other word is the word with accents on letters that it reads plain ("active" for
// "activé"), and no other change.
bool gainsAccentsOnly(const RecognisedWord &other, const RecognisedWord &word) {
    const QString accented = accentedLatinLetters(word.text), otherAccented = accentedLatinLetters(other.text);
    return other.text.size() == word.text.size() && otherAccented.size() > accented.size() &&
           std::includes(otherAccented.begin(), otherAccented.end(), accented.begin(), accented.end()) &&
           plainLettersAndDigits(other.text) == plainLettersAndDigits(word.text);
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

// The plain letters and digits of the text with capital I as small l: the two are alike in most
// sans-serif type, and no model tells them apart more surely than another.
QString lettersTellingIAndLAlike(const QString &text) {
    return plainLettersAndDigits(text).replace(QLatin1Char('I'), QLatin1Char('l'));
}

// Whether the Latin word reads a misread Latin word of another model: other letters, not only I for
// l, in about the same place (within a quarter of the Latin word's height on either side), so that
// a word it reads only a part of ("Recent" of "Recentfles") keeps the letters it lacks.
bool readsLatinMisread(const RecognisedWord &latin, const RecognisedWord &word) {
    const qreal margin = latin.box.height() / 4;
    return isLatinWord(word.text) && word.box.left() >= latin.box.left() - margin &&
           word.box.right() <= latin.box.right() + margin &&
           lettersTellingIAndLAlike(word.text) != lettersTellingIAndLAlike(latin.text);
}

// The words of the line (first and one past the last) that the Latin word stands over; nothing
// when any of them is as sure as it, is not of the kind that it may replace, or when they are not
// one after the other.
std::optional<std::pair<qsizetype, qsizetype>> wordsUnder(const RecognisedWord &latin, const LineWords &words,
                                                          LatinWordsOver replaced) {
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QRectF &box = words[i].box;
        const bool under = box.center().x() > latin.box.left() && box.center().x() < latin.box.right() &&
                           box.top() < latin.box.bottom() && box.bottom() > latin.box.top();
        if (!under)
            continue;
        const bool replaceable = replaced == LatinWordsOver::WordsOfTheScript ? !isLatinWord(words[i].text)
                                                                              : readsLatinMisread(latin, words[i]);
        if (words[i].confidence >= latin.confidence || !replaceable || (last >= 0 && last != i - 1))
            return std::nullopt;
        if (first < 0)
            first = i;
        last = i;
    }
    if (first < 0)
        return std::nullopt;
    return std::pair{first, last + 1};
}

// Latin letters and the Cyrillic letters they look like, each pair in the same place...
const QString kLatinLookAlikes = QStringLiteral("AaBbCcEeHKMOoPpTXxYyrnu");
const QString kCyrillicLookAlikes = QStringLiteral("АаВвСсЕеНКМОоРрТХхУугпи");
// ... and Latin capitals that look like small Cyrillic letters.
const QString kLatinSmallCapitals = QStringLiteral("BHKMT");
const QString kCyrillicSmallLetters = QStringLiteral("внкмт");

enum class LookAlike { No, Yes, SmallCapital };
LookAlike looksAlike(QChar latin, QChar cyrillic) {
    if (latin == cyrillic && !latin.isLetter())
        return LookAlike::Yes;
    if (const qsizetype capital = kLatinSmallCapitals.indexOf(latin);
        capital >= 0 && kCyrillicSmallLetters[capital] == cyrillic)
        return LookAlike::SmallCapital;
    const qsizetype at = kLatinLookAlikes.indexOf(latin);
    return at >= 0 && kCyrillicLookAlikes[at] == cyrillic ? LookAlike::Yes : LookAlike::No;
}

// The Cyrillic letters (and signs) of `cyrillic` in the places of the Latin text, which reads them
// as look-alikes, one of them a small capital; nothing otherwise.
std::optional<QString> cyrillicOfLookAlikes(const QString &latin, const QString &cyrillic) {
    if (latin.size() != cyrillic.size())
        return std::nullopt;
    bool smallCapital = false;
    for (qsizetype i = 0; i < latin.size(); ++i) {
        const LookAlike alike = looksAlike(latin[i], cyrillic[i]);
        if (alike == LookAlike::No)
            return std::nullopt;
        smallCapital = smallCapital || alike == LookAlike::SmallCapital;
    }
    return smallCapital ? std::optional<QString>(cyrillic) : std::nullopt;
}

QString joinedWords(const LineWords &words) {
    QStringList texts;
    for (const RecognisedWord &word : words)
        texts.append(word.text);
    return texts.join(QLatin1Char(' '));
}

// The lines with each word replaced by the word `replacement` gives for it, if any; a line whose
// text is not its words one space apart is kept as it is.
void replaceWords(QList<RecognisedLine> &lines, QList<LineWords> &words,
                  const std::function<std::optional<RecognisedWord>(const RecognisedWord &)> &replacement) {
    for (qsizetype i = 0; i < lines.size() && i < words.size(); ++i) {
        QString &text = lines[i].second.string;
        if (text != joinedWords(words[i]))
            continue;
        for (RecognisedWord &word : words[i]) {
            if (std::optional<RecognisedWord> other = replacement(word))
                word = std::move(*other);
        }
        text = joinedWords(words[i]);
    }
}

}  // namespace

QList<RecognisedLine> recognisedLines(const OcrPage &page, UnsureEdgeWords edgeWords, QList<LineWords> *words) {
    return linesAndBlocks(page, edgeWords, nullptr, words);
}

int readingConfidence(const OcrPage &page) {
    QList<const OcrLine *> lines;
    for (const OcrLine &line : page.lines) {
        if (!line.words.isEmpty())
            lines.append(&line);
    }
    if (lines.isEmpty())
        return page.meanConfidence;
    return page.meanConfidence + static_cast<int>(meanConfidenceRaise(lines));
}

bool holdsSureHangulWord(const QList<LineWords> &words, float sure) {
    return std::any_of(words.begin(), words.end(), [sure](const LineWords &line) {
        return std::any_of(line.begin(), line.end(), [sure](const RecognisedWord &word) {
            return word.confidence >= sure && isHangulWord(word.text, word.box);
        });
    });
}

bool hasCyrillicShape(const QString &word) {
    static const QRegularExpression cyrillicShape(QStringLiteral("[a-z][BHKMT]|[A-Za-z][0-9][A-Za-z]"));
    return word.contains(cyrillicShape);
}

double shareOfMisshapenWords(const QString &text) {
    const auto ofAnAlphabet = [](uint c) {
        const QChar::Script script = QChar::script(c);
        return (QChar::isLetter(c) || QChar::isMark(c)) &&
               (script == QChar::Script_Cyrillic || script == QChar::Script_Thai || script == QChar::Script_Arabic);
    };
    int words = 0, misshapen = 0;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (const QString &word : text.split(space, Qt::SkipEmptyParts)) {
        const QList<uint> characters = word.toUcs4();
        words += std::any_of(characters.begin(), characters.end(), [](uint c) { return QChar::isLetter(c); });
        for (qsizetype i = 1; i < characters.size(); ++i) {
            const uint before = characters[i - 1], after = characters[i];
            if ((ofAnAlphabet(before) && QChar::isDigit(after)) || (QChar::isDigit(before) && ofAnAlphabet(after))) {
                ++misshapen;
                break;
            }
        }
    }
    return words == 0 ? 0.0 : double(misshapen) / words;
}

bool isUnmarkedThai(const QString &text) {
    static const QRegularExpression digitBetweenLetters(
        QStringLiteral("[\u0E01-\u0E4F][\u0E50-\u0E59]+[\u0E01-\u0E4F]"));
    int letters = 0;
    for (const QChar c : text) {
        if (c.script() != QChar::Script_Thai)
            continue;
        if (c.isMark())
            return false;
        ++letters;
    }
    return letters >= kUnmarkedThaiLetters || text.contains(digitBetweenLetters);
}

QList<RecognisedLine> recognisedPage(const OcrPage &page) {
    QList<QRectF> blocks;
    QList<RecognisedLine> lines = linesAndBlocks(page, UnsureEdgeWords::Keep, &blocks);
    bool inColumns = false;
    for (qsizetype i = 0; i < blocks.size() && !inColumns; ++i) {
        for (qsizetype j = i + 1; j < blocks.size() && !inColumns; ++j)
            inColumns = sideBySide(blocks[i], blocks[j]);
    }
    if (!inColumns)
        return lines;
    RecognisedLine inReadingOrder = lines.takeFirst();
    for (const RecognisedLine &line : lines)
        extendLine(inReadingOrder, line, QLatin1Char('\n'));
    return {inReadingOrder};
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

void takeSurerWords(QList<RecognisedLine> &lines, QList<LineWords> &words, const QList<LineWords> &otherWords,
                    const WordOfTheLanguage &isWordOfTheLanguage) {
    replaceWords(lines, words, [&](const RecognisedWord &word) -> std::optional<RecognisedWord> {
        const RecognisedWord *other = wordInTheSamePlace(word, otherWords);
        if (!other)
            return std::nullopt;
        // A word keeps its letters, unless the other reading reads the rest of them as a word of
        // their own beside it ("O" "item" for "Oitem"), both more surely. (Signs alone may stand
        // for letters: a dash read as "l".)
        const QString letters = plainLettersAndDigits(word.text), otherLetters = plainLettersAndDigits(other->text);
        const bool dropsLetters = !otherLetters.isEmpty() && otherLetters.size() < letters.size() &&
                                  (letters.startsWith(otherLetters) || letters.endsWith(otherLetters));
        if (dropsLetters) {
            const std::optional<RecognisedWord> split = splitInTwo(word, *other, otherWords);
            if (!word.inDictionary && split && split->confidence > word.confidence &&
                split->confidence >= kSureOtherWord)
                return split;
            return std::nullopt;
        }
        if (isSurerWord(*other, word, isWordOfTheLanguage))
            return *other;
        return std::nullopt;
    });
}

void takeAccentsTheOthersAgree(QList<RecognisedLine> &lines, QList<LineWords> &words,
                               const QList<const QList<LineWords> *> &otherReadings) {
    if (otherReadings.size() < 2)
        return;
    replaceWords(lines, words, [&](const RecognisedWord &word) -> std::optional<RecognisedWord> {
        const RecognisedWord *agreed = nullptr;
        for (const QList<LineWords> *reading : otherReadings) {
            const RecognisedWord *other = wordInTheSamePlace(word, *reading);
            if (!other || (agreed && other->text != agreed->text))
                return std::nullopt;
            agreed = other;
        }
        if (gainsAccentsOnly(*agreed, word))
            return *agreed;
        return std::nullopt;
    });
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

void takeLatinWords(QList<RecognisedLine> &lines, QList<LineWords> &words, const QList<LineWords> &otherWords,
                    LatinWordsOver replaced) {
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
            const auto under = wordsUnder(latin, lineWords, replaced);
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

void takeCyrillicOverLookAlikes(QList<RecognisedLine> &lines, QList<LineWords> &words,
                                const QList<LineWords> &cyrillicWords) {
    // The Cyrillic reading's letters and signs under a box: those of the words whose middle lies in
    // it, one after the other, without spaces.
    const auto cyrillicUnder = [&](const QRectF &box) {
        QString under;
        for (const LineWords &line : cyrillicWords) {
            for (const RecognisedWord &word : line) {
                if (word.box.center().x() > box.left() && word.box.center().x() < box.right() &&
                    word.box.top() < box.bottom() && word.box.bottom() > box.top())
                    under += word.text;
            }
        }
        return under;
    };
    for (qsizetype i = 0; i < lines.size() && i < words.size(); ++i) {
        QString &text = lines[i].second.string;
        LineWords &lineWords = words[i];
        const auto starts = wordStarts(text, lineWords);
        if (!starts)
            continue;
        for (qsizetype first = 0; first < lineWords.size();) {
            qsizetype end = first;
            QRectF run;
            QString latin;
            while (end < lineWords.size() && isLatinWord(lineWords[end].text)) {
                run |= lineWords[end].box;
                latin += lineWords[end].text;
                ++end;
            }
            const std::optional<QString> cyrillic = end > first ? cyrillicOfLookAlikes(latin, cyrillicUnder(run))
                                                                 : std::nullopt;
            qsizetype taken = 0;
            for (qsizetype w = first; cyrillic && w < end; ++w) {
                RecognisedWord &word = lineWords[w];
                word.text = cyrillic->mid(taken, word.text.size());
                taken += word.text.size();
                text.replace((*starts)[w], word.text.size(), word.text);
            }
            first = std::max(end, first + 1);
        }
    }
}

}  // namespace inklift
