#pragma once

#include "platform/OcrEngine.h"
#include "reading/TextEngine.h"

#include <QList>
#include <QRectF>

#include <functional>
#include <string>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

namespace inklift {

// A text line of a recognition: its box in the engine's image pixels (top-left origin) and its
// reading with the line's confidence scaled to 0..1.
using RecognisedLine = std::pair<QRectF, TextCandidate>;

// A word of a recognised line: its box in the engine's image pixels, its confidence (0..100; see
// readingConfidence for words of Hangul), and whether the dictionary of the language that read it
// has it.
struct RecognisedWord {
    QRectF box;
    QString text;
    float confidence = 0;
    bool inDictionary = false;
};
using LineWords = QList<RecognisedWord>;

// Runs `work` (copyable) on a thread of its own, or, where no thread can be started (the system is
// out of threads, or of memory for their stacks), on the thread that asks for its result: slower,
// never a std::system_error.
template <typename Work>
auto onOwnThread(Work work) -> std::future<decltype(work())> {
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, std::move(work));
    }
}

// A word at a line's start or end that the engine reads unsurely as one or two letters, digits or
// signs other than those of text (dashes, operators, brackets, quotes, underscores): on a clean
// screen line, which the engine reads surely, it is a symbol glyph (an emoji, an icon) that it took
// for letters; in a photo or a scan it may well be a word.
enum class UnsureEdgeWords { Keep, DropAsSymbols };

// The non-blank text lines of a recognition, in the engine's reading order; with `words`, also the
// words of each of them. A quote that a line starts with is left out where the line's first ink
// reaches down into its lower half: the models now and then read the left edge of a text's first
// letter as a quote besides the letter ("‘Whether", "‘Число").
QList<RecognisedLine> recognisedLines(const OcrPage &page, UnsureEdgeWords edgeWords = UnsureEdgeWords::Keep,
                                      QList<LineWords> *words = nullptr);

// The text of a screen line read from `words` (one space apart, an edge word perhaps dropped) with
// its signs as the screen sets them: no space at a gap narrower than a monospaced font's cell
// beside a sign ("flags .remove( flag)", "std: :vector"), and the typographic quotes of a line
// that has straight ones of the same kind straight (`"path": “/usr"`).
QString withSignsAsSet(const QString &text, const LineWords &words);

// The mean confidence (0..100) of the words of a recognition, a word of Hangul syllables counted
// at the confidence of its least sure character. The engine's confidence of a word is also that of
// the spaces around it, and the Korean model is unsure of those between Hangul words however
// surely it reads them ("바탕 화면", whose characters it reads at 99, at 47): its readings would
// lose to the surer junk that the models of other scripts make of Hangul.
int readingConfidence(const OcrPage &page);

// Whether one of the words is of Hangul syllables (see readingConfidence), read at least `sure`
// surely.
bool holdsSureHangulWord(const QList<LineWords> &words, float sure);

// Whether the text reads as Thai letters without a single vowel or tone mark above or below them:
// ten letters or more, or fewer with a Thai digit between two of them. Thai words carry such marks
// and Thai text writes its numbers apart from its words, mostly in Arabic digits, but the Thai
// model makes the glyphs of other scripts into plain Thai consonants, fairly surely ("เหพต รหลนพล"
// for Cyrillic "Имя значка", "3ล๒ท๒" for "Закрыть").
bool isUnmarkedThai(const QString &text);


// Whether the word has the shape of Cyrillic read as Latin look-alikes: a capital of a small
// Cyrillic letter's shape after a small letter ("HesepHbi" for "Неверный"), or a digit between
// letters ("Ha3Ba" for "Назва").
bool hasCyrillicShape(const QString &word);
// The share of the words with letters (0..1) that put a digit of any script right beside a letter
// or mark of Cyrillic, Thai or Arabic ("ทอททน11", "ป๕ทค่", "Кае4", but not "grep(1)"): those
// alphabets' words never hold digits, and such words are what their models make of Latin text,
// code or an icon. Han, kana, Hangul and Latin words hold digits ("2023年", "1개", "utf8").
double shareOfMisshapenWords(const QString &text);

// The text of a page whose blocks and lines the engine found itself: one entry per line where its
// blocks lie one above the other; where some of them lie side by side (columns, windows next to
// each other), one entry with all its lines in the engine's reading order, column after column,
// which sorting the lines by height would interleave.
QList<RecognisedLine> recognisedPage(const OcrPage &page);

// The lines (and their `words`, one list a line) without the rows of marks that layout analysis
// cuts off a line now and then (the vowel and tone marks above a Thai line in large type, which
// read as signs): an unsure line lower than another, which shares most of its rows with that one
// and lies within its width. The taller line's reading has the marks.
void dropRowsOfMarks(QList<RecognisedLine> &lines, QList<LineWords> &words);

// `more` added to the end of `line` after `separator`: boxes united, confidences averaged over the
// characters.
void extendLine(RecognisedLine &line, const RecognisedLine &more, QChar separator);

// The lines (and their `words`) of a reading with a word replaced by the one that another reading
// of the same image (`otherWords`, its lines' words) finds in the same place, where that one is
// the more confident: a model reads names, terms and words of other languages as letter sequences
// of its own language ("intomo" for "intorno", Cyrillic "СТК+" for "GTK+"), where a model of
// another language reads the letters themselves more surely. No word loses an accented letter, an
// apostrophe between its letters ("L'icona") or a typographic one ("you’re"), and a word of its
// language's dictionary changes only its accents and the signs around it (or, read unsurely,
// gains the letters the other reading finds at its start or end); no word gives way to a part of
// itself, unless the other reading reads the rest as the word beside it ("O" "item" for "Oitem"),
// and then to both. With `isWordOfTheLanguage` (whether the dictionary of the reading's language
// has a word, signs around it allowed), a word the dictionary lacks also gives way to another
// reading's word that it has, a few letters apart, however sure. A line whose text is not its
// words one space apart is kept as it is.
using WordOfTheLanguage = std::function<bool(const QString &)>;
void takeSurerWords(QList<RecognisedLine> &lines, QList<LineWords> &words, const QList<LineWords> &otherWords,
                    const WordOfTheLanguage &isWordOfTheLanguage = {});

// The lines (and their `words`) of a reading with a word replaced by the one that every one of
// the other readings of the same image (at least two) finds in the same place where that one is
// the same word with accents on letters that it reads plain: a model whose language lacks a letter
// reads it as a plain one, however surely ("active" for French "activé" read as German). A line
// whose text is not its words one space apart is kept as it is.
void takeAccentsTheOthersAgree(QList<RecognisedLine> &lines, QList<LineWords> &words,
                               const QList<const QList<LineWords> *> &otherReadings);

// Whether another model's reading of the same image (`otherWords`) holds a word of another script
// than the word in the same place of this reading (`words`): a word of its dictionary that it
// reads surely and more surely than this reading's word, which its dictionary lacks. Latin models
// read a Cyrillic word after "Caps Lock" as Latin letters ("yBimkHeHo"), fairly surely, and the
// Latin words more surely than the Cyrillic model misreads them: the other model's script is in
// the text too.
bool holdsWordsOfAnotherScript(const QList<LineWords> &words, const QList<LineWords> &otherWords);

// What a Latin word of a reading with English replaces: words of the reading's script, in a script
// without Latin letters (the Thai model reads "Caps" as four Thai letters, each fairly surely, but
// less surely than English reads the word), or Latin words with other letters, in Chinese and
// Japanese, whose models have Latin letters but misread them ("GtkAcion" for "GtkAction").
enum class LatinWordsOver { WordsOfTheScript, LatinMisreads };

// The lines (and their `words`) of a reading in a script other than Latin with the Latin words that
// a reading with English (`otherWords`) finds surely over its words of the `replaced` kind. The
// words a Latin word replaces are those whose middle lies inside its box, each less sure than it
// and one after the other in the line; a line whose words cannot be found in its text one after
// the other is kept as it is.
void takeLatinWords(QList<RecognisedLine> &lines, QList<LineWords> &words, const QList<LineWords> &otherWords,
                    LatinWordsOver replaced);

// The lines (and their `words`) of a reading of Cyrillic text with the runs of Latin words that
// are Cyrillic letters read as Latin look-alikes written in the Cyrillic letters that a reading
// without Latin letters (`cyrillicWords`) finds under them: a reading with English takes "тег"
// for "Ter" and "не" for "He" now and then, surely. Each letter of the run must look like the
// Cyrillic reading's letter in its place (the signs the same), and one at least must be a capital
// that the Cyrillic reading finds as a small letter of that shape ("H" for "н", "T" for "т"): Latin
// words in Cyrillic text ("GTK", "HTTP") keep their letters. The words keep their spaces and
// boxes; a line whose words cannot be found in its text one after the other is kept as it is.
void takeCyrillicOverLookAlikes(QList<RecognisedLine> &lines, QList<LineWords> &words,
                                const QList<LineWords> &cyrillicWords);

}  // namespace inklift
