#include "reading/TextReader.h"

#include "platform/posix/AvailableMemory.h"
#include "reading/ExtractionLanguages.h"
#include "reading/MultilingualReader.h"
#include "reading/RecognisedLines.h"
#include "reading/ScreenImagePreparation.h"

#include <QRegularExpression>
#include <QThread>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <numeric>
#include <optional>
#include <shared_mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace inklift {

namespace {

constexpr char kScreenLanguage[] = "eng";
// Words the language model would otherwise "correct" away.
const QStringList kCustomWords = {"VIDI", "GRADLE", "BUILD", "Maven", "NPM", "Docker", "Kubernetes"};
// Text lower than this fraction of the image height is ignored.
constexpr double kMinimumTextHeight = 0.01;
// Screen text is laid out for about this resolution; it only steers the engine's size heuristics.
constexpr int kScreenDpi = 96;
// Each engine holds about 10 MB, and a few more after long lines; more engines help only images
// with many lines.
constexpr int kMaxWorkers = 4;
// An image of many lines (a full page) starts one more engine for each this many lines beyond
// twice the workers' count, up to the processor count and this many engines in all; they load in
// about a tenth of a second, read beside the workers and end with the image.
constexpr int kLinesPerHelper = 6;
constexpr int kMaxReadingEngines = 12;
// Buffers from this size up get mappings of their own (see the constructor).
constexpr int kOwnMappingSize = 1 << 20;
// The models beyond the English engines are released once no recognition needed them this long.
constexpr auto kLanguageModelsQuietPeriod = std::chrono::seconds(60);
// A line English reads with a lower mean word confidence than this (0..100) is read in the
// language of its script as well.
constexpr int kSureEnglishLine = 60;
// ... and so is a line where at least this many and this share of the plain lower-case words are
// outside the English dictionary.
constexpr int kForeignWords = 2;
constexpr double kForeignWordShare = 0.3;
// ... and so is every line English reads surely as Latin where, over all those lines without signs
// of code, at least this many and this share of the plain lower-case words are outside the English
// dictionary: the words of a text tell its language better than those of one line, and English's
// dictionary knows many words of the other Latin languages ("el", "tipo", "letra").
constexpr int kForeignWordsInAnImage = 3;
constexpr double kForeignWordShareInAnImage = 0.1;
// A line of at most this many plain words is read in the Latin languages as well when one of its
// lower-case words is outside the dictionary: labels are a few short words.
constexpr int kShortLineWords = 4;
// A line is read in the script a script finder finds when words that look like Cyrillic read as
// Latin are at least half of its words: from this many of them, or from one when English reads the
// line less surely than this (0..100; it reads its own words in the 90s)...
constexpr int kLookAlikeWords = 2;
constexpr int kSureLookAlikeLine = 90;
// ... or when they are this share of its words, from kLookAlikeWords on, and English reads it less
// surely than this: Cyrillic capitals read as Latin ones ("KHONOK" for "кнопок") look like English
// acronyms. One look-alike beside foreign words is enough as well.
constexpr int kDoubtfulLookAlikeLine = 80;
constexpr double kDoubtfulLookAlikeShare = 0.25;
// The reading in the language of a script that a script finder found replaces the English one when
// it is at least this much more confident (0..100).
constexpr int kLanguageReadingMargin = 3;
// Where English reads nothing, the reading in another language is kept from this confidence on
// (0..100): the models of other scripts read the remnants of a symbol as letters, unsurely.
constexpr int kReadingWhereEnglishReadsNothing = 60;
// A line whose reading is in another script than most of the other lines read surely keeps it only
// from this confidence on (0..100), and a line counts as read surely from it on; else English's
// reading stays, or nothing where English read nothing: the models of other scripts read code,
// names and icons as their letters, a little less surely than they read their own text. It takes
// this many other lines read surely to tell.
constexpr int kSureScriptChange = 85;
constexpr int kSureLinesAroundAScriptChange = 2;

using RecognitionResult = std::variant<QList<TextObservation>, RecognitionError>;
using Job = std::function<void(OcrEngine &)>;

using PieceLines = QList<PieceLine>;

// What English read in a prepared piece.
struct PieceReading {
    PieceLines lines;
    int confidence = 0;         // mean word confidence, 0..100
    bool plainEnglish = true;   // false: the piece is read in the language of its script as well
    std::optional<TextScript> script;  // that script when English's reading tells it
    bool lookAlikes = false;  // a word reads like Cyrillic read as Latin (mixed case, see hasCyrillicShape)
    // English's lines, where a reading in another script replaced them.
    std::optional<PieceLines> englishLines;
    // Of a sure reading without signs of code: its plain words, and the lower-case ones among them
    // outside the English dictionary.
    int proseWords = 0;
    int foreignProseWords = 0;
};

QString textOfLines(const PieceLines &lines) {
    QString text;
    for (const auto &[box, candidate] : lines)
        text += candidate.string + QLatin1Char(' ');
    return text;
}

// The script of a piece's lines; nothing without letters.
std::optional<TextScript> scriptOfLines(const PieceLines &lines) {
    return countScripts(textOfLines(lines)).dominantScript();
}

// The script of a line changes from that of the others on clear evidence only: a piece read in
// another script than more than half of the other pieces read surely (two at least) gets English's
// reading back (nothing, where English read nothing) unless its own reading is sure. English
// reads the lines of other scripts as Latin letters, unsurely.
void keepScriptOfTheOthers(std::vector<PieceReading> &readings) {
    // Only sure pieces count, and a piece that may change back is not sure: the others of each such
    // piece are all the sure ones.
    int surePieces = 0;
    std::map<TextScript, int> surePiecesOfScript;
    for (const PieceReading &reading : readings) {
        if (reading.confidence < kSureScriptChange)
            continue;
        if (const std::optional<TextScript> script = scriptOfLines(reading.lines)) {
            ++surePieces;
            ++surePiecesOfScript[*script];
        }
    }
    if (surePieces < kSureLinesAroundAScriptChange)
        return;
    for (PieceReading &reading : readings) {
        if (!reading.englishLines || reading.confidence >= kSureScriptChange)
            continue;
        const std::optional<TextScript> script = scriptOfLines(reading.lines);
        if (script && std::any_of(surePiecesOfScript.begin(), surePiecesOfScript.end(), [&](const auto &entry) {
                return entry.first != *script && 2 * entry.second > surePieces;
            }))
            reading.lines = *reading.englishLines;
    }
}

// Words of code: identifiers with underscores, preprocessor lines, statements ending in a
// semicolon, scoped names, paths.
const QRegularExpression &codeWord() {
    static const QRegularExpression word(
        QStringLiteral(R"(\w_|_\w|^#[a-z]{2,}|[\w)\]];$|\w::\w|\w->\w|[A-Za-z]/[A-Za-z])"));
    return word;
}

// Whether English's unsure reading is source code: most words that hold letters are words of code
// as the pattern tells them, and no letter is outside ASCII. English reads such lines unsurely, and
// the models of other scripts read them no better.
bool readsAsCode(const QList<const OcrWord *> &words) {
    int letterWords = 0, codeWords = 0;
    for (const OcrWord *read : words) {
        const QString &word = read->text;
        if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.unicode() >= 0x80 && c.isLetter(); }))
            return false;
        // The underscores before an identifier that English read as a word of their own ("__ THROW").
        const bool underscores = word.size() >= 2 && word.count(QLatin1Char('_')) == word.size();
        if (!underscores && std::none_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); }))
            continue;
        ++letterWords;
        if (underscores || word.contains(codeWord()))
            ++codeWords;
    }
    return letterWords > 0 && 2 * codeWords >= letterWords;
}

// English reads text of other scripts unsurely. Latin text in other languages it reads surely but
// with letters it rarely reads (German "Größe" as "Gréße") or as plain words outside its
// dictionary (Vietnamese "Tạo thư mục mới" as "Tao thu muc mdi", where only "muc" is outside).
// Code and names are full of words outside the dictionary too, but those carry digits,
// underscores or capitals inside, and names start with a capital. Cyrillic it may read surely as
// Latin look-alikes: a small Cyrillic в, н, к, м, т, п or и becomes a capital inside a word
// ("KpacHoro" for "красного", "KONbopy" for "кольору"), and з a digit ("Ha3Ba" for "Назва"); now
// and then with a letter of another Latin language among them ("3eNéHoro" for "зелёного").
std::optional<TextScript> scriptToReadIn(const QList<const OcrWord *> &words, int confidence, bool &plainEnglish,
                                         bool &lookAlikes, int &proseWords, int &foreignProseWords) {
    plainEnglish = false;
    lookAlikes = false;
    if (confidence < kSureEnglishLine) {
        plainEnglish = readsAsCode(words);
        return std::nullopt;
    }
    // Mixed case inside a word is a look-alike too, but Latin names have it as well ("GtkAction",
    // "botões" read as "botGes"): any capital after a small letter, a small letter after two
    // capitals (but a plural of capitals, "URLs").
    static const QRegularExpression mixedCase(QStringLiteral("[a-z][A-Z]|[A-Z]{2}(?!s$)[a-z]"));
    // Signs of code, where identifiers look like both; parentheses are such signs too, but prose
    // has them as well, and look-alikes beside them are Cyrillic ("06'eKT GtkAction (ana").
    static const QRegularExpression codeSign(QStringLiteral(R"([_*;=#{}<>/\\[\]|&])"));
    static const QRegularExpression parenthesis(QStringLiteral("[()]"));
    bool codeSigns = false, parentheses = false, otherLatinLetters = false;
    int letterWords = 0, cyrillicShapeWords = 0, lookAlikeWords = 0;
    int plainWords = 0, foreignWords = 0, lowerCaseForeignWords = 0;
    for (const OcrWord *read : words) {
        QString word = read->text;
        otherLatinLetters = otherLatinLetters || std::any_of(word.begin(), word.end(), [](QChar c) {
                                return c.unicode() >= 0x80 && c.isLetter();
                            });
        codeSigns = codeSigns || word.contains(codeSign);
        parentheses = parentheses || word.contains(parenthesis);
        while (!word.isEmpty() && !word.back().isLetter())
            word.chop(1);
        if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); })) {
            ++letterWords;
            const bool shaped = hasCyrillicShape(word);
            cyrillicShapeWords += shaped;
            lookAlikeWords += shaped || word.contains(mixedCase);
        }
        const bool plain = word.size() >= 2 && std::all_of(word.begin() + 1, word.end(), [](QChar c) {
                               return c >= QLatin1Char('a') && c <= QLatin1Char('z');
                           }) && word.front().isLetter();
        if (!plain)
            continue;
        ++plainWords;
        if (!read->inDictionary) {
            ++foreignWords;
            if (word.front().isLower())
                ++lowerCaseForeignWords;
        }
    }
    lookAlikes = lookAlikeWords > 0;
    const bool halfLookAlike = 2 * lookAlikeWords >= letterWords &&
                               (lookAlikeWords >= kLookAlikeWords || confidence < kSureLookAlikeLine);
    const bool doubtfulLookAlike = confidence < kDoubtfulLookAlikeLine && lookAlikeWords >= kLookAlikeWords &&
                                   lookAlikeWords >= kDoubtfulLookAlikeShare * letterWords;
    if (!codeSigns && lookAlikeWords > 0 && (halfLookAlike || doubtfulLookAlike))
        return std::nullopt;
    if (otherLatinLetters)
        return TextScript::Latin;
    // Identifiers are words outside the dictionary too ("extern int tcgetattr (int __fd"): beside
    // signs of code they are no sign of another language, whose models would read the underscores
    // and asterisks of the line as spaces.
    const bool foreignLine = !codeSigns && foreignWords >= kForeignWords && foreignWords >= kForeignWordShare * plainWords;
    codeSigns = codeSigns || parentheses;
    if (!codeSigns) {
        proseWords = plainWords;
        foreignProseWords = lowerCaseForeignWords;
    }
    if (foreignLine || (!codeSigns && plainWords <= kShortLineWords && lowerCaseForeignWords > 0)) {
        // Foreign words beside a look-alike are Cyrillic ones read as Latin ("Ha3Ba rpynu").
        if (!codeSigns && cyrillicShapeWords > 0)
            return std::nullopt;
        return TextScript::Latin;
    }
    plainEnglish = true;
    return std::nullopt;
}

// Whether any of the lines holds a letter or a digit: the models of other scripts read the remnants
// of an outline as dots and dashes, surely, where English reads nothing.
bool holdsLetters(const QList<RecognisedLine> &lines) {
    return std::any_of(lines.begin(), lines.end(), [](const RecognisedLine &line) {
        return std::any_of(line.second.string.begin(), line.second.string.end(),
                           [](QChar c) { return c.isLetterOrNumber(); });
    });
}

// Whether every letter of the lines outside the Latin script is a Cyrillic or Greek letter that a
// Latin one looks like in some case ("Сіті" for "Cimi"), and there is one at least.
bool spellsLatinInLookAlikes(const QList<RecognisedLine> &lines) {
    static const QString lookAlikes = QStringLiteral("аеорсухіјѕԁвкмнтАВЕКМНОРСТУХІЈЅαοικνρτυχΑΒΕΖΗΙΚΜΝΟΡΤΥΧ");
    bool any = false;
    for (const auto &[box, candidate] : lines) {
        for (const QChar c : candidate.string) {
            if (!c.isLetter() || c.script() == QChar::Script_Latin)
                continue;
            if (!lookAlikes.contains(c))
                return false;
            any = true;
        }
    }
    return any;
}

// The lines English reads in a prepared piece; nothing when the engine fails on it.
std::optional<PieceReading> recognizePiece(OcrEngine &engine, OcrBackend &backend, const PreparedPiece &piece) {
    const PageSegmentation segmentation = piece.layout == PieceLayout::Line    ? PageSegmentation::Line
                                          : piece.layout == PieceLayout::Block ? PageSegmentation::Block
                                                                               : PageSegmentation::Page;
    const std::optional<OcrPage> page = engine.read(*backend.image(piece.image), segmentation, kScreenDpi);
    if (!page)
        return std::nullopt;
    PieceReading reading;
    // Line and block pieces are cut from a plain background; a page may be a photo.
    const QList<RecognisedLine> lines = piece.layout == PieceLayout::Page
                                            ? recognisedPage(*page)
                                            : recognisedLines(*page, UnsureEdgeWords::DropAsSymbols);
    for (const auto &[box, candidate] : lines)
        reading.lines.append({piece.toOriginal(box), candidate});
    if (!reading.lines.isEmpty()) {
        QList<const OcrWord *> words;
        for (const OcrLine &line : page->lines) {
            for (const OcrWord &word : line.words)
                words.append(&word);
        }
        reading.confidence = page->meanConfidence;
        reading.script = scriptToReadIn(words, reading.confidence, reading.plainEnglish, reading.lookAlikes,
                                        reading.proseWords, reading.foreignProseWords);
    } else {
        // English reads some Arabic lines as nothing at all.
        reading.plainEnglish = false;
    }
    return reading;
}

}  // namespace

struct TextReader::Impl {
    std::shared_ptr<OcrBackend> backend;
    // Every model beyond the English engines, for captures and extraction alike.
    std::optional<MultilingualReader> languages;
    int workerCount = 1;

    // Held shared by each recognition, exclusively while the engines are released.
    std::shared_mutex recognitions;
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool stopping = false;
    bool endingWorkers = false;  // the workers end their engines once the queued jobs are done
    int loadedWorkers = 0;
    int failedWorkers = 0;
    QString loadError;
    std::deque<Job> jobs;
    std::vector<std::thread> workers;
    std::thread releaser;
    // When the language models are released, unless they are used again before.
    std::optional<std::chrono::steady_clock::time_point> releaseDue;
    QStringList expectedLanguages;  // Tesseract languages, most wanted first (under `mutex`)

    bool loadingDone() const { return loadedWorkers + failedWorkers == workerCount; }

    void workerMain() {
        auto loaded = backend->load(QLatin1String(kScreenLanguage), kCustomWords);
        std::unique_ptr<OcrEngine> engine;
        {
            std::lock_guard lock(mutex);
            if (auto *loadedEngine = std::get_if<std::unique_ptr<OcrEngine>>(&loaded)) {
                engine = std::move(*loadedEngine);
                ++loadedWorkers;
            } else {
                ++failedWorkers;
                if (loadError.isEmpty())
                    loadError = std::get<QString>(loaded);
            }
        }
        changed.notify_all();
        if (!engine)
            return;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return stopping || endingWorkers || !jobs.empty(); });
                if (jobs.empty())
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job(*engine);
        }
    }

    void start() {
        std::lock_guard lock(mutex);
        if (started)
            return;
        started = true;
        if (!memoryAvailable(workerCount * kEngineLoadBytes)) {
            failedWorkers = workerCount;
            loadError = QStringLiteral("There was not enough memory to load the English language data");
            return;
        }
        for (int i = 0; i < workerCount; ++i) {
            try {
                workers.emplace_back([this] { workerMain(); });
            } catch (const std::system_error &error) {
                // Counted as an engine that failed to load; the others do the work.
                ++failedWorkers;
                if (loadError.isEmpty())
                    loadError = QStringLiteral("No recognition thread could be started: %1").arg(error.what());
            }
        }
    }

    // A helper of one batch: loads an engine, reads queued jobs beside the workers until none is
    // left, and ends. One that cannot load (or runs out of memory loading) leaves the jobs to the
    // workers; the jobs catch their own failures.
    void helperMain() {
        try {
            auto loaded = backend->load(QLatin1String(kScreenLanguage), kCustomWords);
            auto *engine = std::get_if<std::unique_ptr<OcrEngine>>(&loaded);
            if (!engine)
                return;
            for (;;) {
                Job job;
                {
                    std::lock_guard lock(mutex);
                    if (jobs.empty())
                        return;
                    job = std::move(jobs.front());
                    jobs.pop_front();
                }
                job(**engine);
            }
        } catch (const std::bad_alloc &) {
        }
    }

    // The helpers a batch of `jobCount` jobs starts (see kLinesPerHelper); as many as memory and
    // the system let start.
    std::vector<std::thread> startHelpers(int jobCount) {
        const int engines = std::min({QThread::idealThreadCount(), kMaxReadingEngines,
                                      workerCount + (jobCount - 2 * workerCount) / kLinesPerHelper});
        std::vector<std::thread> helpers;
        if (engines <= workerCount || !memoryAvailable((engines - workerCount) * kEngineLoadBytes))
            return helpers;
        try {
            for (int i = workerCount; i < engines; ++i)
                helpers.emplace_back([this] { helperMain(); });
        } catch (const std::system_error &) {
        }
        return helpers;
    }

    // Ends the workers and their engines; true when they had been started (and the engine is not
    // being destroyed), so that start() loads them again.
    bool endWorkers() {
        std::vector<std::thread> ending;
        {
            std::lock_guard lock(mutex);
            if (!started || stopping)
                return false;
            endingWorkers = true;
            ending.swap(workers);
        }
        changed.notify_all();
        for (std::thread &worker : ending)
            worker.join();
        std::lock_guard lock(mutex);
        endingWorkers = false;
        started = false;
        loadedWorkers = failedWorkers = 0;
        loadError.clear();
        return true;
    }

    // Unloads the language models. Their dictionaries would stay in Tesseract's dictionary cache,
    // which can only be emptied while no engine lives; so the English engines end too, the cache is
    // emptied, the heaps are trimmed (the English engines' heaps also give back what earlier
    // captures left scattered in them), and the English engines load again, in about a tenth of a
    // second (a capture meanwhile waits for them); then the heaps are trimmed once more, of the
    // language data read while they loaded.
    void releaseLanguageModels() {
        std::unique_lock exclusive(recognitions);
        if (!languages->releaseEngines())
            return;
        const bool restart = endWorkers();
        backend->dropLanguageDataOfEndedEngines();
        malloc_trim(0);
        if (!restart)
            return;
        waitUntilLoaded();
        malloc_trim(0);
    }

    // Waits for the loading; an error when no engine could be loaded.
    std::optional<QString> waitUntilLoaded() {
        start();
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return loadingDone(); });
        if (loadedWorkers == 0)
            return loadError;
        return std::nullopt;
    }

    // The observations of a screen image: its pieces recognised in parallel by English, those that
    // English does not read well then in the language of their script; boxes normalised.
    std::variant<QList<TextObservation>, RecognitionError> readLines(const QImage &image) {
        const QList<PreparedPiece> pieces = prepareScreenImage(image);
        std::vector<std::optional<PieceReading>> readings(pieces.size());
        // The largest pieces first, so that no engine starts a long line when the others are done.
        std::vector<qsizetype> order(pieces.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&pieces](qsizetype a, qsizetype b) {
            return pieces[a].image.sizeInBytes() > pieces[b].image.sizeInBytes();
        });
        std::vector<Job> batch;
        for (const qsizetype i : order) {
            batch.emplace_back([this, &pieces, &readings, i](OcrEngine &engine) {
                readings[i] = recognizePiece(engine, *backend, pieces[i]);
            });
        }
        runAll(std::move(batch));
        const QStringList expected = [this] {
            std::lock_guard lock(mutex);
            return expectedLanguages;
        }();
        const auto firstOther = std::find_if(expected.begin(), expected.end(),
                                             [](const QString &language) { return language != QLatin1String("eng"); });
        const bool expectsOtherLatin = firstOther != expected.end() && scriptOfLanguages(*firstOther) == TextScript::Latin;
        // The user's own languages read a piece English does not read well first. Every piece
        // starts from them, not from the languages that won the piece before: what one piece holds
        // (a spinner read as Thai) would change how the next is read.
        const QString usersLanguages = firstOther == expected.end() ? QString()
                                       : expectsOtherLatin          ? screenLatinLanguages(expected)
                                                                    : *firstOther;
        if (std::any_of(readings.begin(), readings.end(), [](const auto &reading) { return !reading; }))
            return RecognitionError{QStringLiteral("Tesseract could not recognise a part of the image")};
        int proseWords = 0, foreignProseWords = 0;
        for (const std::optional<PieceReading> &reading : readings) {
            proseWords += reading->proseWords;
            foreignProseWords += reading->foreignProseWords;
        }
        const bool inAnotherLatinLanguage = foreignProseWords >= kForeignWordsInAnImage &&
                                            foreignProseWords >= kForeignWordShareInAnImage * proseWords;
        std::vector<PieceReading> pieceReadings;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (inAnotherLatinLanguage && readings[i]->plainEnglish && readings[i]->proseWords > 0) {
                readings[i]->plainEnglish = false;
                readings[i]->script = TextScript::Latin;
            }
            // Where the user reads another language, English's sure reading of a line is only a
            // first opinion: it reads "Wählen" as "Wahlen" and "Уровни" as "YposBHu", surely.
            if (firstOther != expected.end() && readings[i]->plainEnglish &&
                readings[i]->confidence >= kSureEnglishLine && holdsLetters(readings[i]->lines)) {
                readings[i]->plainEnglish = false;
                if (expectsOtherLatin)
                    readings[i]->script = TextScript::Latin;
            }
            if (!readings[i]->plainEnglish) {
                if (const auto error = readInLanguage(pieces[i], *readings[i], usersLanguages, expected))
                    return *error;
            }
            pieceReadings.push_back(std::move(*readings[i]));
        }
        keepScriptOfTheOthers(pieceReadings);
        std::vector<PieceLines> pieceLines;
        for (PieceReading &reading : pieceReadings)
            pieceLines.push_back(std::move(reading.lines));

        const double width = image.width(), height = image.height();
        const QRectF bounds(0, 0, width, height);
        const auto normalised = [&](const QRectF &pixels) {
            const QRectF box = pixels.intersected(bounds);
            return QRectF(box.x() / width, (height - box.bottom()) / height, box.width() / width, box.height() / height);
        };
        QList<TextObservation> observations;
        QList<QList<PieceLine>> parts;
        const QList<PieceLine> lines = joinPieceLines(pieces, pieceLines, &parts);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto &[pixelBox, candidate] = lines[i];
            if (pixelBox.intersected(bounds).height() < kMinimumTextHeight * height)
                continue;
            TextObservation observation{normalised(pixelBox), {candidate}, {}};
            if (parts[i].size() > 1) {
                for (const auto &[partBox, partReading] : parts[i])
                    observation.parts.append({normalised(partBox), partReading.string});
            }
            observations.append(observation);
        }
        return observations;
    }

    // Reads the piece in the language of its script, and keeps that reading when it is clearly more
    // confident than English's. `firstLanguages` are tried first.
    std::optional<RecognitionError> readInLanguage(const PreparedPiece &piece, PieceReading &english,
                                                   const QString &firstLanguages, const QStringList &expected) {
        const auto layout = piece.layout == PieceLayout::Line ? MultilingualReader::ImageLayout::OneLine
                                                              : MultilingualReader::ImageLayout::Unknown;
        auto result = english.script
                          ? languages->read(piece.image, *english.script, layout,
                                            scriptOfLanguages(firstLanguages) == english.script ? firstLanguages
                                                                                                 : QString())
                          : languages->read(piece.image, MultilingualReader::ScriptOnly, firstLanguages, layout);
        languageModelsUsed();
        if (const auto *error = std::get_if<RecognitionError>(&result))
            return *error;
        const auto &reading = std::get<std::optional<LanguageReading>>(result);
        // Latin languages that English's own doubtful reading pointed to, and the languages the
        // user reads, win unless they are clearly less confident.
        const bool favoured = english.script == TextScript::Latin ||
                              (reading && expected.contains(reading->languages.section(QLatin1Char('+'), 0, 0)));
        const int margin = favoured ? -kLanguageReadingMargin : kLanguageReadingMargin;
        const int needed = english.lines.isEmpty() ? kReadingWhereEnglishReadsNothing : english.confidence + margin;
        if (!reading || reading->confidence < needed || !holdsLetters(reading->lines))
            return std::nullopt;
        // Latin words that English reads as they are written ("Cimi") are not Cyrillic look-alikes
        // ("Сіті"): another script's reading replaces them only with a letter that Latin lacks.
        if (!english.lookAlikes && holdsLetters(english.lines) && spellsLatinInLookAlikes(reading->lines))
            return std::nullopt;
        if (scriptOfLines(reading->lines) != TextScript::Latin) {
            english.englishLines = english.lines;
        }
        english.lines.clear();
        for (qsizetype i = 0; i < reading->lines.size(); ++i) {
            TextCandidate candidate = reading->lines[i].second;
            if (i < reading->words.size())
                candidate.string = withSignsAsSet(candidate.string, reading->words[i]);
            english.lines.append({piece.toOriginal(reading->lines[i].first), candidate});
        }
        english.confidence = reading->confidence;
        return std::nullopt;
    }

    // Starts (or restarts) the quiet period after which the language models are released.
    void languageModelsUsed() {
        {
            std::lock_guard lock(mutex);
            releaseDue = std::chrono::steady_clock::now() + kLanguageModelsQuietPeriod;
        }
        changed.notify_all();
    }

    void releaserMain() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (!releaseDue) {
                changed.wait(lock);
                continue;
            }
            const auto due = *releaseDue;
            if (changed.wait_until(lock, due) == std::cv_status::timeout && releaseDue == due) {
                releaseDue.reset();
                lock.unlock();
                releaseLanguageModels();
                lock.lock();
            }
        }
    }

    // Runs the jobs on the workers and returns when all of them are done; then throws what the
    // first that failed threw (a failed allocation).
    void runAll(std::vector<Job> batch) {
        int remaining = static_cast<int>(batch.size());
        std::exception_ptr failure;
        {
            std::lock_guard lock(mutex);
            for (Job &job : batch) {
                jobs.emplace_back([this, &remaining, &failure, job = std::move(job)](OcrEngine &engine) {
                    std::exception_ptr thrown;
                    try {
                        job(engine);
                    } catch (...) {
                        thrown = std::current_exception();
                    }
                    {
                        std::lock_guard doneLock(mutex);
                        if (thrown && !failure)
                            failure = thrown;
                        --remaining;
                    }
                    changed.notify_all();
                });
            }
        }
        changed.notify_all();
        std::vector<std::thread> helpers = startHelpers(static_cast<int>(batch.size()));
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&remaining] { return remaining == 0; });
        }
        for (std::thread &helper : helpers)
            helper.join();
        if (failure)
            std::rethrow_exception(failure);
    }
};

TextReader::TextReader(std::shared_ptr<OcrBackend> backend, int workerCount) : m_impl(std::make_unique<Impl>()) {
    // Screenshots, their grey copies and line pieces are megabytes each. Once the first such
    // buffer is freed, glibc raises its mapping threshold and serves the next ones from the heap,
    // where freed memory stays resident between captures; a fixed threshold keeps every large
    // buffer in a mapping of its own that goes back to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingSize);
    m_impl->backend = std::move(backend);
    m_impl->languages.emplace(m_impl->backend);
    try {
        m_impl->releaser = std::thread([impl = m_impl.get()] { impl->releaserMain(); });
    } catch (const std::system_error &) {
        // Without a thread of their own the models stay loaded until releaseLanguageModels.
    }
    m_impl->workerCount =
        workerCount > 0 ? workerCount : std::clamp(QThread::idealThreadCount(), 1, kMaxWorkers);
}

TextReader::~TextReader() {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->stopping = true;
    }
    m_impl->changed.notify_all();
    // The releaser first: a release under way ends and starts the workers.
    if (m_impl->releaser.joinable())
        m_impl->releaser.join();
    for (std::thread &worker : m_impl->workers)
        worker.join();
}

void TextReader::warmUp() { m_impl->start(); }

RecognitionResult TextReader::recognize(const QImage &image, RecognitionProfile profile) {
    std::shared_lock recognition(m_impl->recognitions);
    try {
        switch (profile) {
        case RecognitionProfile::ImageExtraction:
            return recognizeExtractionText(image);
        case RecognitionProfile::ScreenCapture:
            break;
        }
        return recognizeScreenText(image);
    } catch (const std::bad_alloc &) {
        malloc_trim(0);
        return RecognitionError{QStringLiteral("There was not enough memory to read the image")};
    }
}

void TextReader::setExpectedLanguages(const QStringList &tags) {
    const QStringList languages = tesseractLanguagesOfTags(tags);
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->expectedLanguages = languages;
    }
    m_impl->languages->expectLanguages(languages);
}

void TextReader::releaseLanguageModels() {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->releaseDue.reset();
    }
    m_impl->releaseLanguageModels();
}

RecognitionResult TextReader::recognizeExtractionText(const QImage &image) {
    auto result = m_impl->languages->read(image, MultilingualReader::AllLanguagesWhenUnsure);
    m_impl->languageModelsUsed();
    if (const auto *error = std::get_if<RecognitionError>(&result))
        return *error;
    QList<TextObservation> observations;
    const auto &reading = std::get<std::optional<LanguageReading>>(result);
    if (!reading)
        return observations;
    const double width = image.width(), height = image.height();
    for (const auto &[box, candidate] : reading->lines) {
        const QRectF normalised(box.left() / width, (height - box.bottom()) / height, box.width() / width,
                                box.height() / height);
        observations.append({normalised, {candidate}, {}});
    }
    return observations;
}

RecognitionResult TextReader::recognizeScreenText(const QImage &image) {
    if (const auto error = m_impl->waitUntilLoaded())
        return RecognitionError{*error};
    RecognitionResult observations = m_impl->readLines(image);
    m_impl->languages->unloadUnusedEngines();
    // A large capture leaves megabytes of freed line images and engine buffers in the heaps.
    malloc_trim(0);
    return observations;
}

}  // namespace inklift
