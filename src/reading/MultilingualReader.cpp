#include "reading/MultilingualReader.h"

#include "core/OpaqueImage.h"
#include "platform/posix/AvailableMemory.h"
#include "reading/ExtractionLanguages.h"
#include "reading/RecognisedLines.h"


#include <malloc.h>

#include <algorithm>
#include <future>
#include <limits>
#include <map>
#include <mutex>

namespace inklift {

namespace {

// The first pass reads the start of the first lines, this many of them and this many line heights
// wide.
constexpr int kProbeLines = 3;
constexpr int kProbeWidthInLineHeights = 30;
// A line of a capture, known beforehand, is probed at its start this many line heights wide.
constexpr int kLineProbeWidthInLineHeights = 14;
// Lines lower than this (in pixels) are not probed.
constexpr int kMinProbeLineHeight = 6;
// Engines with several models kept loaded besides those of one model each: a user mostly reads
// one or two scripts.
constexpr int kKeptReadingEngines = 3;
// What the engines hold at once, their models and their readings together, beside the grey image
// (a byte a pixel): with the process itself, an extraction of any image up to the pixel limit (40
// million) stays within 400 MB. Where the engines that read an image do not fit together, they
// read in groups, and the engines that do not read make room.
constexpr qint64 kEngineMemory = qint64(320) << 20;
// What an engine's model takes once loaded: those of Chinese and Japanese about three times what
// the others do.
constexpr qint64 kModelBytes = qint64(12) << 20;
constexpr qint64 kLargeModelBytes = qint64(44) << 20;
// The stack of the thread an engine loads on.
constexpr qint64 kLoadingThreadBytes = qint64(8) << 20;
// The most confident languages on the start of the first lines that read the whole image: this
// many, from the scripts of this many of the most confident. Two scripts, since the models of a
// script other than the text's now and then read a short start more confidently; three languages
// of them, since the start of a Latin text tells its language less surely than the whole does.
constexpr std::size_t kCandidateScripts = 2;
constexpr qsizetype kCandidateLanguages = 3;
// Traditional Chinese reads simplified characters as their traditional forms a few points more
// confidently now and then; its reading of an image wins over the simplified one only when it is
// this much more confident (0..100)...
constexpr char kTraditionalChinese[] = "chi_tra";
constexpr char kSimplifiedChinese[] = "chi_sim";
constexpr int kTraditionalChineseMargin = 4;
// ... or this much, where the simplified reading holds this many Han characters at least: over a
// paragraph the mean confidence of each model tells the forms apart from a smaller lead.
constexpr int kTraditionalChineseMarginOnLongText = 2;
constexpr int kLongChineseText = 20;
constexpr char kEnglish[] = "eng";
constexpr char kKorean[] = "kor";
// A reading of Thai letters without marks (see isUnmarkedThai) counts this many times less sure.
constexpr int kUnmarkedThaiDoubt = 2;
// A reading less confident than this (0..100) lets the other languages read the image as well.
constexpr int kPlausibleReading = 60;
// From this many Vietnamese letters on, Latin text is read again with Vietnamese first.
constexpr int kVietnameseMarks = 2;
// The reading of a screen line in the script that the script finder ranked second replaces that of
// the first when it is more confident and at least this confident (0..100): the Thai model reads
// the start of Arabic lines more confidently than the Arabic one now and then, but it reads other
// scripts less confidently than this, and their own models read them about as confidently as Thai.
constexpr int kSecondScriptReading = 80;
// A reading at least this confident (0..100) ends the search when no fallback to all 15 languages
// is asked for, and is taken at once when it is in the languages the caller expected.
constexpr int kSureReading = 85;
// A later reading of a script replaces the earlier, preferred one only when it is this much more
// confident (0..100): English takes short words of other scripts for its own.
constexpr int kPreferenceMargin = 8;
// ... but on the lines of a screen traditional Chinese replaces simplified from a smaller margin:
// each model reads the other form's text as its own form, a little less confidently (mostly by 2
// to 30), and the characters both forms share read alike.
constexpr int kChineseFormMargin = 1;
// Of the whole-image readings of Cyrillic text, one at most this much less confident (0..100) than
// the most confident replaces it when its dictionary knows more of its words (see
// knowsMoreOfItsWords).
constexpr int kCyrillicLanguageMargin = 5;
// The same for Latin text, whose models read each other's text about as confidently where it has
// few of the letters that tell the languages apart (ä, é, ñ…).
constexpr int kLatinLanguageMargin = 5;

// What an engine takes to read a grey image, for each pixel it reads: its copies of the image (grey
// and binary) and the words it finds, on a dense page (some 80 MB for a 4K screen). Tesseract
// crashes where one of its allocations fails, so engines read side by side only where the memory
// for all of them can be had.
constexpr qint64 kReadingBytesPerPixel = 10;

using Engine = OcrEngine;
using ReadResult = std::variant<std::optional<LanguageReading>, RecognitionError>;

// What layout analysis alone finds: how to read the page, and the start of its first text lines
// (with a margin), which the first pass reads, since a few words tell the script about as well as
// a page does.
struct Layout {
    PageSegmentation mode = PageSegmentation::Page;
    QRect probeArea;
    int stackedLines = 0;  // rows of lines at least half as high as the highest, one above the other
    bool oneRow = false;   // several lines, side by side
    bool columnsBesideLines = false;  // lines upright, twice as high as wide and as the highest level line
};

// How many rows the lines of at least half the highest one's height make: a line whose middle is
// more than half that height below the row above starts a new one. The pieces analysis cuts one
// line into sit side by side in one row; the rows of marks it cuts off Thai and Korean lines are
// lower.
int stackedRows(std::vector<std::pair<int, int>> lineSpans) {
    int highest = 0;
    for (const auto &[top, bottom] : lineSpans)
        highest = std::max(highest, bottom - top);
    std::sort(lineSpans.begin(), lineSpans.end());
    int rows = 0, rowMiddle = 0;
    for (const auto &[top, bottom] : lineSpans) {
        const int middle = (top + bottom) / 2;
        if (2 * (bottom - top) < highest || (rows > 0 && 2 * (middle - rowMiddle) <= highest))
            continue;
        ++rows;
        rowMiddle = middle;
    }
    return rows;
}

// Whether the boxes are side by side in one row: some height crosses all of them, and no two of
// them but slivers (lower than half the highest: the tops of a line's characters) share less than
// half the lower one's height. Lines one above the other touch by a row or two where accents reach
// up.
bool inOneRow(const std::vector<QRect> &boxes) {
    int lowestTop = 0, highestBottom = std::numeric_limits<int>::max(), highest = 0;
    for (const QRect &box : boxes) {
        lowestTop = std::max(lowestTop, box.top());
        highestBottom = std::min(highestBottom, box.bottom());
        highest = std::max(highest, box.height());
    }
    if (boxes.size() < 2 || lowestTop > highestBottom)
        return false;
    for (const QRect &a : boxes) {
        for (const QRect &b : boxes) {
            const int shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
            if (2 * a.height() >= highest && 2 * b.height() >= highest &&
                2 * shared < std::min(a.height(), b.height()))
                return false;
        }
    }
    return true;
}

// Whether some of the boxes stand upright, at least twice as high as wide and as the highest of the
// others, which lie level.
bool uprightBesideLevel(const std::vector<QRect> &boxes) {
    int highestLevel = 0, highestUpright = 0;
    for (const QRect &box : boxes) {
        if (box.height() >= 2 * box.width())
            highestUpright = std::max(highestUpright, box.height());
        else if (box.width() > box.height())
            highestLevel = std::max(highestLevel, box.height());
    }
    return highestLevel > 0 && highestUpright >= 2 * highestLevel;
}

// The layout that analysis in `mode` finds, with the number of text lines; nothing when it finds no
// text line.
std::optional<std::pair<Layout, int>> layoutIn(Engine &engine, const OcrImage &grayImage, const QImage &gray,
                                                PageSegmentation mode) {
    const QRect image(QPoint(0, 0), gray.size());
    const QList<std::optional<QRect>> found = engine.findLines(grayImage, mode);
    if (found.isEmpty())
        return std::nullopt;
    const int lines = static_cast<int>(found.size());
    std::vector<QRect> boxes;
    for (const std::optional<QRect> &box : found) {
        if (box)
            boxes.push_back(*box);
    }
    Layout layout{mode, image};
    layout.oneRow = inOneRow(boxes);
    layout.columnsBesideLines = uprightBesideLevel(boxes);
    // Analysis lists the pieces of a row in no particular order: the row starts at the left.
    if (layout.oneRow)
        std::sort(boxes.begin(), boxes.end(), [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
    QRect probe;
    int probedLines = 0;
    std::vector<std::pair<int, int>> lineSpans;  // top and bottom
    int highest = 0;
    for (const QRect &box : boxes)
        highest = std::max(highest, box.height());
    for (const QRect &box : boxes) {
        lineSpans.emplace_back(box.top(), box.top() + box.height());
        // Slivers of a line (a stroke or the tops of its characters that analysis split off) are
        // no place to probe.
        if (probedLines == kProbeLines || box.height() < kMinProbeLineHeight || 2 * box.width() < box.height() ||
            2 * box.height() < highest)
            continue;
        const int margin = std::max(4, box.height() / 4);
        const QRect line(box.topLeft(), QSize(std::min(box.width(), kProbeWidthInLineHeights * box.height()),
                                              box.height()));
        probe |= line.adjusted(-margin, -margin, margin, margin).intersected(image);
        ++probedLines;
    }
    if (probedLines > 0)
        layout.probeArea = probe;
    layout.stackedLines = stackedRows(lineSpans);
    return std::pair{layout, lines};
}

// Full page analysis finds columns and blocks but takes short labels for pictures; a page in which
// it finds no text is read as one block, and a page of one line as a line. It also takes most of a
// short paragraph for a picture now and then, leaving one line: where the block finds lines in
// several rows, the page is read as that block, and so it is where analysis finds columns of
// characters beside level lines: it takes the first syllables of the lines of a Korean paragraph,
// set one above the other, for upright text. A page whose lines stand side by side in one row
// is one line too: analysis cuts a line of Hangul into its words, even into syllables, which it
// lists from right to left now and then, and a short Thai label at the gaps between its letters
// (pieces that read as signs), and the block cuts Hangul into the tops and the bottoms of its
// syllables. Nothing when even the block finds no text line.
std::optional<Layout> analyseLayout(Engine &engine, const OcrImage &grayImage, const QImage &gray) {
    const auto page = layoutIn(engine, grayImage, gray, PageSegmentation::Page);
    const bool oneRow = page && page->first.oneRow;
    const bool severalLines = page && page->second > 1 && !oneRow;
    if (severalLines && !page->first.columnsBesideLines)
        return page->first;
    if (const auto block = oneRow ? std::nullopt : layoutIn(engine, grayImage, gray, PageSegmentation::Block);
        block && (!page || block->first.stackedLines > 1)) {
        Layout layout = block->first;
        if (block->second == 1)
            layout.mode = PageSegmentation::Line;
        return layout;
    }
    if (!page)
        return std::nullopt;
    if (severalLines)
        return page->first;
    Layout line = page->first;
    line.mode = PageSegmentation::Line;
    return line;
}

// Where the first pass over a line of dark text on a light background ends: at a gap between glyphs
// near `wanted` (before it if there is one in its second half), since a glyph cut in half lets the
// models of other scripts take the whole start of the line for theirs; the whole line when it is
// no wider or has no gap.
int probeEnd(const QImage &gray, int wanted) {
    if (wanted >= gray.width())
        return gray.width();
    const uchar background = gray.constScanLine(0)[0];
    int darkest = background;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *line = gray.constScanLine(y);
        darkest = std::min<int>(darkest, *std::min_element(line, line + gray.width()));
    }
    const int inkLevel = background - (background - darkest) / 4;
    const auto blank = [&](int x) {
        for (int y = 0; y < gray.height(); ++y) {
            if (gray.constScanLine(y)[x] < inkLevel)
                return false;
        }
        return true;
    };
    for (int x = wanted; x >= wanted / 2; --x) {
        if (blank(x))
            return x + 1;
    }
    for (int x = wanted + 1; x < gray.width(); ++x) {
        if (blank(x))
            return x + 1;
    }
    return gray.width();
}

// Whether the pixels along the image's edges are dark on the whole: light text on a dark background.
bool hasDarkEdges(const QImage &gray) {
    long long sum = 0, count = 0;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *line = gray.constScanLine(y);
        const bool edgeRow = y == 0 || y == gray.height() - 1;
        for (int x = 0; x < gray.width(); x += edgeRow ? 1 : std::max(1, gray.width() - 1)) {
            sum += line[x];
            ++count;
        }
    }
    return count > 0 && sum < count * 128;
}

QString joinedText(const QList<RecognisedLine> &lines) {
    QString text;
    for (const auto &[box, candidate] : lines)
        text += candidate.string;
    return text;
}

QString firstLanguage(const QString &tesseractLanguages) { return tesseractLanguages.section(QLatin1Char('+'), 0, 0); }

qint64 modelBytes(const QString &tesseractLanguages) {
    qint64 bytes = 0;
    for (const QString &language : tesseractLanguages.split(QLatin1Char('+'))) {
        const bool large = language == QLatin1String("chi_sim") || language == QLatin1String("chi_tra") ||
                           language == QLatin1String("jpn");
        bytes += large ? kLargeModelBytes : kModelBytes;
    }
    return bytes;
}

// What the engines may hold beside the grey image.
qint64 engineMemoryBeside(const QImage &gray) { return kEngineMemory - qint64(gray.width()) * gray.height(); }

using Reading = LanguageReading;

}  // namespace

struct MultilingualReader::Impl {
    using Loaded = std::variant<std::unique_ptr<Engine>, RecognitionError>;

    std::shared_ptr<OcrBackend> backend;
    mutable std::mutex mutex;
    std::map<QString, std::unique_ptr<Engine>> engines;  // by their language list
    QStringList recentlyUsed;                           // the multi-language engines' lists, latest first
    QStringList expectedLanguages;                      // Tesseract languages, most wanted first
    bool readingScreenLines = false;                    // a capture's line, not a whole image

    Loaded loadEngine(const QString &languages) const {
        auto loaded = backend->load(languages);
        if (auto *failure = std::get_if<QString>(&loaded))
            return RecognitionError{*failure};
        return std::move(std::get<std::unique_ptr<Engine>>(loaded));
    }

    // Loading is CPU-bound and an engine loads its models one after the other, so engines load on
    // threads of their own.
    std::future<Loaded> startLoading(const QString &languages) const {
        return onOwnThread([this, languages] { return loadEngine(languages); });
    }

    std::optional<RecognitionError> keep(const QString &languages, Loaded loaded) {
        if (auto *error = std::get_if<RecognitionError>(&loaded))
            return *error;
        engines.emplace(languages, std::move(std::get<std::unique_ptr<Engine>>(loaded)));
        return std::nullopt;
    }

    // Loads the engines of the language lists that are not loaded yet: side by side, or one after
    // the other on the calling thread. An engine loaded on a thread of its own leaves about a
    // megabyte in that thread's heap once it is released.
    enum class Loading { SideBySide, OneAfterAnother };
    std::optional<RecognitionError> loadEngines(const QStringList &languageLists,
                                                Loading loading = Loading::SideBySide) {
        QStringList missing;
        for (const QString &languages : languageLists) {
            if (!engines.count(languages))
                missing.append(languages);
        }
        qint64 missingBytes = 0;
        for (const QString &languages : missing)
            missingBytes += modelBytes(languages) + kLoadingThreadBytes;
        if (!missing.isEmpty() && !memoryAvailable(missingBytes))
            return RecognitionError{QStringLiteral("There was not enough memory to load the language data")};
        if (missing.size() == 1 || loading == Loading::OneAfterAnother) {
            for (const QString &languages : missing) {
                if (auto error = keep(languages, loadEngine(languages)))
                    return error;
            }
            return std::nullopt;
        }
        std::vector<std::pair<QString, std::future<Loaded>>> loads;
        for (const QString &languages : missing)
            loads.emplace_back(languages, startLoading(languages));
        std::optional<RecognitionError> failure;
        for (auto &[languages, load] : loads) {
            if (auto error = keep(languages, load.get()); error && !failure)
                failure = std::move(error);
        }
        return failure;
    }

    void markUsed(const QString &languages) {
        if (languages.contains(QLatin1Char('+'))) {
            recentlyUsed.removeOne(languages);
            recentlyUsed.prepend(languages);
        }
    }

    std::variant<Engine *, RecognitionError> engineFor(const QString &languages) {
        markUsed(languages);
        if (const auto error = loadEngines({languages}))
            return *error;
        return engines.at(languages).get();
    }

    // Unloads the engines of the language lists, each on a thread of its own: freeing a model takes
    // a good part of the time loading it did.
    void destroyEngines(const QStringList &languageLists) {
        std::vector<std::future<void>> unloads;
        for (const QString &languages : languageLists) {
            const auto found = engines.find(languages);
            if (found == engines.end())
                continue;
            unloads.push_back(onOwnThread([engine = found->second.release()] { delete engine; }));
            engines.erase(found);
            recentlyUsed.removeOne(languages);
        }
        for (auto &unload : unloads)
            unload.get();
    }

    // ... and hands their memory back to the system.
    void unloadEngines(const QStringList &languageLists) {
        destroyEngines(languageLists);
        malloc_trim(0);
    }

    QStringList loadedLanguageLists() const {
        QStringList loaded;
        for (const auto &[languages, engine] : engines)
            loaded.append(languages);
        return loaded;
    }

    // Unloads the engines with several models beyond the most recently used ones; those of one
    // model each find the language of every image and stay until all are released.
    void unloadUnusedEngines() {
        if (recentlyUsed.size() > kKeptReadingEngines)
            unloadEngines(recentlyUsed.mid(kKeptReadingEngines));
    }

    ~Impl() { destroyEngines(loadedLanguageLists()); }

    // Reads the image with the languages.
    std::variant<Reading, RecognitionError> read(const QString &languages, const QImage &gray,
                                                 PageSegmentation mode) {
        const auto found = engineFor(languages);
        if (const auto *error = std::get_if<RecognitionError>(&found))
            return *error;
        return readWith(*std::get<Engine *>(found), languages, *backend->image(gray), mode);
    }

    std::variant<Reading, RecognitionError> readWith(Engine &engine, const QString &languages, const OcrImage &gray,
                                                     PageSegmentation mode) const {
        const std::optional<OcrPage> page = engine.read(gray, mode);
        if (!page)
            return RecognitionError{QStringLiteral("Tesseract could not recognise the image")};
        Reading reading;
        reading.languages = languages;
        reading.lines = recognisedLines(*page, UnsureEdgeWords::Keep, &reading.words);
        dropRowsOfMarks(reading.lines, reading.words);
        reading.confidence = readingConfidence(*page);
        // On a screen line, words that break the form of their script's words count against the
        // reading, up to half its confidence. (An image's reading keeps them: the Latin words that
        // Thai text carries are misshapen in the Thai model's reading, and its winning reading takes
        // them from English's.)
        if (readingScreenLines) {
            QString text;
            for (const auto &[box, candidate] : reading.lines)
                text += candidate.string + QLatin1Char('\n');
            reading.confidence = qRound(reading.confidence * (1 - shareOfMisshapenWords(text) / 2));
        }
        return reading;
    }

    qint64 loadedModelBytes() const {
        qint64 bytes = 0;
        for (const auto &[languages, engine] : engines)
            bytes += modelBytes(languages);
        return bytes;
    }

    // The language lists in groups that read one after the other, each with its models and its
    // readings of `readPixels` within `memory`.
    static std::vector<QStringList> readingGroups(const QStringList &languageLists, qint64 readPixels,
                                                  qint64 memory) {
        std::vector<QStringList> groups;
        qint64 held = 0;
        for (const QString &languages : languageLists) {
            const qint64 needed = modelBytes(languages) + kReadingBytesPerPixel * readPixels;
            if (groups.empty() || held + needed > memory) {
                groups.emplace_back();
                held = 0;
            }
            groups.back().append(languages);
            held += needed;
        }
        return groups;
    }

    static void moveBoxes(Reading &reading, const QPoint &offset) {
        if (offset.isNull())
            return;
        for (auto &[box, candidate] : reading.lines)
            box.translate(offset);
        for (LineWords &line : reading.words) {
            for (RecognisedWord &word : line)
                word.box.translate(offset);
        }
    }

    // The readings of the image (or the area of it) by each of the language lists, all at once on
    // threads of their own; the most confident first, the earlier list first among equals.
    std::variant<std::vector<Reading>, RecognitionError> readEach(const QStringList &languageLists,
                                                                 const QImage &gray, PageSegmentation mode,
                                                                 const std::optional<QRect> &area = std::nullopt) {
        // An engine reads on one thread at a time: a list named twice is read once.
        QStringList distinct = languageLists;
        distinct.removeDuplicates();
        // An engine copies the whole image it is given, also to read a part of it: the engines read
        // a copy of the part alone, and its boxes are moved back into the image.
        const QRect part = area ? area->intersected(gray.rect()) : gray.rect();
        const QImage partImage = part == gray.rect() ? gray : gray.copy(part);
        const qint64 readPixels = qint64(partImage.width()) * partImage.height();
        const qint64 memory = engineMemoryBeside(gray);
        const std::vector<QStringList> groups = readingGroups(distinct, readPixels, memory);
        // Where the engines and their readings do not all fit beside the others loaded already, each
        // group loads when it reads, and every other engine makes room first.
        QStringList others = loadedLanguageLists();
        others.removeIf([&distinct](const QString &languages) { return distinct.contains(languages); });
        qint64 held = 0;
        for (const QString &languages : others)
            held += modelBytes(languages);
        for (const QString &languages : distinct)
            held += modelBytes(languages) + kReadingBytesPerPixel * readPixels;
        const bool makeRoom = groups.size() > 1 || held > memory;
        if (!makeRoom) {
            if (const auto error = loadEngines(distinct))
                return *error;
        }
        if (!memoryAvailable(readPixels))
            throw std::bad_alloc();
        // The engines copy the one image each reads.
        const std::unique_ptr<OcrImage> image = backend->image(partImage);
        std::vector<Reading> readings;
        std::optional<RecognitionError> failure;
        for (const QStringList &group : groups) {
            if (makeRoom) {
                QStringList notReading = loadedLanguageLists();
                notReading.removeIf([&group](const QString &languages) { return group.contains(languages); });
                unloadEngines(notReading);
                if (const auto error = loadEngines(group))
                    return *error;
            }
            if (!memoryAvailable(group.size() * kReadingBytesPerPixel * readPixels))
                throw std::bad_alloc();
            std::vector<std::future<std::variant<Reading, RecognitionError>>> runs;
            for (const QString &languages : group) {
                markUsed(languages);
                runs.push_back(onOwnThread([&, engine = engines.at(languages).get(), languages] {
                    auto reading = readWith(*engine, languages, *image, mode);
                    if (auto *read = std::get_if<Reading>(&reading))
                        moveBoxes(*read, part.topLeft());
                    return reading;
                }));
            }
            for (auto &run : runs) {
                auto reading = run.get();
                if (auto *error = std::get_if<RecognitionError>(&reading))
                    failure = std::move(*error);
                else
                    readings.push_back(std::move(std::get<Reading>(reading)));
            }
        }
        if (failure)
            return *failure;
        std::stable_sort(readings.begin(), readings.end(),
                         [](const Reading &a, const Reading &b) { return a.confidence > b.confidence; });
        return readings;
    }

    // The layout of the image as the engine of the language finds it (a line known beforehand is
    // probed at its start, its margin included); nothing for an empty image or one without a text
    // line.
    std::variant<std::optional<Layout>, RecognitionError> layoutOf(const QImage &gray, const QString &languages,
                                                                   ImageLayout known) {
        if (gray.isNull() || gray.width() < 1 || gray.height() < 1)
            return std::nullopt;
        const auto engine = engineFor(languages);
        if (const auto *error = std::get_if<RecognitionError>(&engine))
            return *error;
        std::optional<Layout> analysed = analyseLayout(*std::get<Engine *>(engine), *backend->image(gray), gray);
        // What the caller took for one line may be two that touch (an accent reaching up into the
        // line above).
        if (known == ImageLayout::OneLine && !(analysed && analysed->stackedLines > 1)) {
            // The margin is about half the line's height on either side.
            const int probeWidth = probeEnd(gray, kLineProbeWidthInLineHeights * gray.height() / 2);
            return Layout{PageSegmentation::Line, QRect(0, 0, probeWidth, gray.height())};
        }
        return analysed;
    }

    // Readings of Thai letters without marks (see isUnmarkedThai) count less sure, the most
    // confident first again. Only whole images: a screen line in small type loses its marks in the
    // Thai model's reading now and then, and the script finder reads such lines.
    static void doubtUnmarkedThai(std::vector<Reading> &readings) {
        for (Reading &reading : readings) {
            if (isUnmarkedThai(joinedText(reading.lines)))
                reading.confidence /= kUnmarkedThaiDoubt;
        }
        std::stable_sort(readings.begin(), readings.end(),
                         [](const Reading &a, const Reading &b) { return a.confidence > b.confidence; });
    }

    // The languages that read a whole image, from the readings of the start of its first lines:
    // `candidates` (with the lists that pair them with English) read it first, `others` only when
    // none of them reads it plausibly.
    struct Candidates {
        QStringList candidates;
        QStringList others;
    };
    static Candidates chooseCandidates(const std::vector<Reading> &probes, const QStringList &expected) {
        QStringList likelyScripts;  // the languages of the scripts of the most confident readings
        for (std::size_t i = 0; i < probes.size() && i < kCandidateScripts; ++i)
            likelyScripts += languagesOfTheSameScript(probes[i].languages);
        QStringList candidates;
        for (const Reading &probe : probes) {
            if (likelyScripts.contains(probe.languages) && candidates.size() < kCandidateLanguages)
                candidates.append(probe.languages);
        }
        // The Latin language whose dictionary knows the most words of its reading reads as well
        // (see kLatinLanguageMargin).
        if (scriptOfLanguages(probes.front().languages) == TextScript::Latin) {
            const Reading *knowing = nullptr;
            for (const Reading &probe : probes) {
                if (scriptOfLanguages(probe.languages) == TextScript::Latin &&
                    (!knowing || dictionaryWords(probe) > dictionaryWords(*knowing)))
                    knowing = &probe;
            }
            if (!candidates.contains(knowing->languages))
                candidates.append(knowing->languages);
        }
        // The Korean model reads the text of other scripts as digits, signs and words of one
        // syllable: a word of several that it reads surely is Korean, however poorly it reads the
        // rest (Latin words) and however surely other models read their junk.
        const QString korean = QLatin1String(kKorean);
        if (!candidates.contains(korean) && std::any_of(probes.begin(), probes.end(), [&](const Reading &probe) {
                return probe.languages == korean && holdsSureHangulWord(probe.words, kSureReading);
            }))
            candidates.append(korean);
        // A script whose words a candidate misreads, beside those of its own script, is read as
        // well: its most confident language (with English, where its models misread Latin words).
        const auto misreadByACandidate = [&](const Reading &probe) {
            return std::any_of(probes.begin(), probes.end(), [&](const Reading &candidate) {
                return candidates.contains(candidate.languages) &&
                       holdsWordsOfAnotherScript(candidate.words, probe.words);
            });
        };
        for (const Reading &probe : probes) {
            if (!likelyScripts.contains(probe.languages) && !candidates.contains(probe.languages) &&
                misreadByACandidate(probe)) {
                likelyScripts += languagesOfTheSameScript(probe.languages);
                candidates.append(probe.languages);
            }
        }
        // Latin models read Cyrillic as Latin look-alikes, surely now and then: where the most
        // confident reading is Latin with such a word, the most confident Cyrillic language reads
        // as well.
        const auto cyrillicShaped = [](const Reading &probe) {
            return std::any_of(probe.words.begin(), probe.words.end(), [](const LineWords &line) {
                return std::any_of(line.begin(), line.end(),
                                   [](const RecognisedWord &word) { return hasCyrillicShape(word.text); });
            });
        };
        if (scriptOfLanguages(probes.front().languages) == TextScript::Latin && cyrillicShaped(probes.front())) {
            const auto cyrillic = std::find_if(probes.begin(), probes.end(), [](const Reading &probe) {
                return scriptOfLanguages(probe.languages) == TextScript::Cyrillic;
            });
            if (cyrillic != probes.end() && !candidates.contains(cyrillic->languages))
                candidates.append(cyrillic->languages);
        }
        // The languages the user reads beyond English always compete for the whole image; English
        // reads every image among the first readings, and competes on their evidence as before.
        for (const QString &language : expected) {
            if (language != QLatin1String(kEnglish) && !candidates.contains(language))
                candidates.append(language);
        }
        QStringList others = extractionLanguages();
        for (const QString &candidate : candidates)
            others.removeOne(candidate);
        for (const QString &language : QStringList(candidates)) {
            if (const auto pair = withEnglish(language))
                candidates.append(*pair);
        }
        return {candidates, others};
    }

    // English gives its second opinion on the words of another language's Latin or Cyrillic
    // reading, and on the Latin words of a Chinese or Japanese one (see mendWinner).
    static bool takesEnglishsOpinion(const QString &languages) {
        const std::optional<TextScript> script = scriptOfLanguages(languages);
        return script == TextScript::Latin || script == TextScript::Cyrillic;
    }
    static bool takesEnglishsLatinWords(const QString &languages) {
        const std::optional<TextScript> script = scriptOfLanguages(languages);
        return script == TextScript::Han || script == TextScript::Japanese;
    }

    // The most confident of the readings, but one of another script over an equally confident Thai
    // one, the most confident Latin one over a reading with English that is mostly Latin letters,
    // simplified Chinese over a traditional reading that is not clearly more confident, and among
    // Latin or Cyrillic readings the one whose dictionary knows more of its words.
    static Reading chooseWinner(const std::vector<Reading> &readings) {
        Reading best = readings.front();
        // The Thai model now and then reads a short label of another script as junk exactly as
        // confidently as the label's own model reads it: a tie goes to the other script.
        if (scriptOfLanguages(best.languages) == TextScript::Thai) {
            const auto other = std::find_if(readings.begin(), readings.end(), [&](const Reading &reading) {
                return reading.confidence == best.confidence &&
                       scriptOfLanguages(reading.languages) != TextScript::Thai;
            });
            if (other != readings.end())
                best = *other;
        }
        // A reading with English by another script's model that holds hardly any letters of that
        // script is of Latin text, of which the other model makes a word its own now and then
        // ("рій" for "più"): the most confident Latin reading wins.
        if (scriptOfLanguages(best.languages) != TextScript::Latin &&
            best.languages == withEnglish(firstLanguage(best.languages)) &&
            countScripts(joinedText(best.lines)).dominantScript() == TextScript::Latin) {
            const auto latin = std::find_if(readings.begin(), readings.end(), [](const Reading &reading) {
                return scriptOfLanguages(reading.languages) == TextScript::Latin;
            });
            if (latin != readings.end())
                best = *latin;
        }
        if (best.languages == QLatin1String(kTraditionalChinese)) {
            for (const Reading &reading : readings) {
                if (reading.languages != QLatin1String(kSimplifiedChinese))
                    continue;
                const int hanCharacters =
                    countScripts(joinedText(reading.lines)).counts[static_cast<int>(TextScript::Han)];
                const int margin =
                    hanCharacters >= kLongChineseText ? kTraditionalChineseMarginOnLongText : kTraditionalChineseMargin;
                if (reading.confidence + margin > best.confidence)
                    best = reading;
            }
        }
        if (scriptOfLanguages(best.languages) == TextScript::Cyrillic)
            best = knowsMoreOfItsWords(best, readings, kCyrillicLanguageMargin);
        else if (scriptOfLanguages(best.languages) == TextScript::Latin)
            best = knowsMoreOfItsWords(best, readings, kLatinLanguageMargin);
        return best;
    }

    // The winning reading with the words that the other readings find better: in Latin text the
    // accents that all of them find on its words; in Latin and Cyrillic text the words that
    // English (for English text, the next Latin language) reads more surely; in Korean, Thai and
    // Arabic text the Latin words that the readings with English find surely; in Chinese and
    // Japanese text English's over the Latin words that their models misread; in Cyrillic text the
    // letters of its language's own reading over the Latin look-alikes that English brings.
    // `englishReading` is English's, a candidate's or one beside them (`englishReadsBeside`, then
    // not among `readings`).
    void mendWinner(Reading &best, const std::vector<Reading> &readings, const std::optional<Reading> &englishReading,
                    bool englishReadsBeside) {
        const QString english = QLatin1String(kEnglish);
        if (scriptOfLanguages(best.languages) == TextScript::Latin) {
            QList<const QList<LineWords> *> otherReadings;
            for (const Reading &reading : readings) {
                if (reading.languages != best.languages)
                    otherReadings.append(&reading.words);
            }
            if (englishReading && englishReadsBeside && best.languages != english)
                otherReadings.append(&englishReading->words);
            takeAccentsTheOthersAgree(best.lines, best.words, otherReadings);
        }
        // The words of the scripts other than Latin and Cyrillic English reads as Latin letters now
        // and then, surely.
        const Reading *secondOpinion = nullptr;
        if (best.languages == english) {
            const auto runnerUp = std::find_if(readings.begin(), readings.end(), [&](const Reading &reading) {
                return reading.languages != english && scriptOfLanguages(reading.languages) == TextScript::Latin;
            });
            secondOpinion = runnerUp == readings.end() ? nullptr : &*runnerUp;
        } else if (englishReading && takesEnglishsOpinion(best.languages)) {
            secondOpinion = &*englishReading;
        }
        if (secondOpinion) {
            Engine &winner = *engines.at(best.languages);
            takeSurerWords(best.lines, best.words, secondOpinion->words, [&winner](const QString &word) {
                return winner.knowsWord(word);
            });
        } else if (withEnglish(firstLanguage(best.languages)) && !takesEnglishsOpinion(best.languages)) {
            takeLatinWords(best.lines, best.words, latinWordsBeside(best, readings, englishReading),
                           LatinWordsOver::WordsOfTheScript);
        } else if (englishReading && takesEnglishsLatinWords(best.languages)) {
            takeLatinWords(best.lines, best.words, englishReading->words, LatinWordsOver::LatinMisreads);
        }
        if (scriptOfLanguages(best.languages) == TextScript::Cyrillic) {
            const auto alone = std::find_if(readings.begin(), readings.end(), [&](const Reading &reading) {
                return reading.languages == firstLanguage(best.languages);
            });
            if (alone != readings.end())
                takeCyrillicOverLookAlikes(best.lines, best.words, alone->words);
        }
    }

    // An image in any of the 15 languages: each language's model alone reads the start of the
    // first lines, the likeliest languages then read the whole image (those of Cyrillic, Korean,
    // Thai and Arabic with English too, for the Latin words in such text), and the winning reading
    // (see chooseWinner) takes the words the others read better (see mendWinner). A poor one lets
    // the other languages read the image as well.
    ReadResult readInAnyLanguage(const QImage &gray, const Layout &layout) {
        auto probed = readEach(extractionLanguages(), gray, PageSegmentation::Block, layout.probeArea);
        if (const auto *error = std::get_if<RecognitionError>(&probed))
            return *error;
        std::vector<Reading> &probes = std::get<std::vector<Reading>>(probed);
        doubtUnmarkedThai(probes);
        const auto [candidates, others] = chooseCandidates(probes, expectedLanguages);
        const QString english = QLatin1String(kEnglish);
        const bool englishReadsBeside =
            !candidates.contains(english) && std::any_of(candidates.begin(), candidates.end(), [](const QString &c) {
                return takesEnglishsOpinion(c) || takesEnglishsLatinWords(c);
            });
        const QStringList readers = englishReadsBeside ? candidates + QStringList{english} : candidates;
        // On large images the models that lost on the start of the lines make room for the readings
        // (see readEach); the few images that read poorly load them again.
        auto read = readCandidates(readers, gray, layout.mode, englishReadsBeside);
        if (const auto *error = std::get_if<RecognitionError>(&read))
            return *error;
        CandidateReadings *readings = &std::get<CandidateReadings>(read);
        Reading best = chooseWinner(readings->readings);
        // Full page analysis now and then makes junk of a line that block mode reads well (the
        // first line of a dark Thai paragraph read as digits), and it may find one line of a
        // paragraph only, which line mode then reads as nothing: a poor reading of the page or of
        // a line is read as a block as well.
        std::variant<CandidateReadings, RecognitionError> asBlock;
        if (best.confidence < kPlausibleReading && layout.mode != PageSegmentation::Block) {
            asBlock = readCandidates(readers, gray, PageSegmentation::Block, englishReadsBeside);
            if (const auto *error = std::get_if<RecognitionError>(&asBlock))
                return *error;
            CandidateReadings &blockReadings = std::get<CandidateReadings>(asBlock);
            if (Reading block = chooseWinner(blockReadings.readings); block.confidence > best.confidence) {
                best = std::move(block);
                readings = &blockReadings;
            }
        }
        if (best.confidence < kPlausibleReading && !others.isEmpty()) {
            auto rest = readEach(others, gray, layout.mode);
            if (const auto *error = std::get_if<RecognitionError>(&rest))
                return *error;
            std::vector<Reading> &otherReadings = std::get<std::vector<Reading>>(rest);
            doubtUnmarkedThai(otherReadings);
            if (Reading &other = otherReadings.front(); other.confidence > best.confidence)
                best = std::move(other);
        }
        // The winner's dictionary judges the words of the others; on a large image its engine may
        // have made room for a later group.
        if (const auto error = loadEngines({best.languages}))
            return *error;
        mendWinner(best, readings->readings, readings->english, englishReadsBeside);
        return std::optional<Reading>(std::move(best));
    }

    // The readings of the candidates' language lists, the most confident first, and English's
    // (taken out of them where it reads beside the candidates, `englishReadsBeside`).
    struct CandidateReadings {
        std::vector<Reading> readings;
        std::optional<Reading> english;
    };
    std::variant<CandidateReadings, RecognitionError> readCandidates(const QStringList &languageLists,
                                                                      const QImage &gray, PageSegmentation mode,
                                                                      bool englishReadsBeside) {
        auto read = readEach(languageLists, gray, mode);
        if (const auto *error = std::get_if<RecognitionError>(&read))
            return *error;
        CandidateReadings result{std::move(std::get<std::vector<Reading>>(read)), std::nullopt};
        doubtUnmarkedThai(result.readings);
        if (const auto englishAt = std::find_if(result.readings.begin(), result.readings.end(),
                                                [](const Reading &reading) { return reading.languages == kEnglish; });
            englishAt != result.readings.end()) {
            result.english = *englishAt;
            if (englishReadsBeside)
                result.readings.erase(englishAt);
        }
        return result;
    }

    // How many of the reading's words its dictionary knows.
    static int dictionaryWords(const Reading &reading) {
        int known = 0;
        for (const LineWords &line : reading.words)
            known += static_cast<int>(
                std::count_if(line.begin(), line.end(), [](const RecognisedWord &word) { return word.inDictionary; }));
        return known;
    }
    // The models of the languages of one script read each other's text about as confidently as
    // their own: Russian and Ukrainian share most of their letters, and each model reads the
    // other's text with a letter of its own here and there ("Понижаєт" for "Понижает"); Latin text
    // without the letters that tell its languages apart reads alike in all of them, but for the
    // accents of the rest ("fúr" for "für"). The language whose dictionary knows more of the words
    // of its reading is the text's, among the readings in the script of the most confident and at
    // most `margin` less confident.
    static Reading knowsMoreOfItsWords(const Reading &best, const std::vector<Reading> &readings, int margin) {
        const Reading *likeliest = &best;
        for (const Reading &reading : readings) {
            if (reading.confidence + margin >= best.confidence &&
                scriptOfLanguages(reading.languages) == scriptOfLanguages(best.languages) &&
                dictionaryWords(reading) > dictionaryWords(*likeliest))
                likeliest = &reading;
        }
        return *likeliest;
    }

    // The words of the readings with English beside the reading in a script without Latin letters:
    // that of its language with English, and English's own.
    static QList<LineWords> latinWordsBeside(const Reading &reading, const std::vector<Reading> &readings,
                                             const std::optional<Reading> &englishReading) {
        QList<LineWords> words = englishReading ? englishReading->words : QList<LineWords>{};
        const auto paired = std::find_if(readings.begin(), readings.end(), [&](const Reading &other) {
            return other.languages != reading.languages &&
                   other.languages == withEnglish(firstLanguage(reading.languages));
        });
        if (paired != readings.end())
            words += paired->words;
        return words;
    }

    // The likeliest scripts of a screen line, from each model of the script finder reading the
    // start of its first lines: the script of the most confident reading, then that of the most
    // confident reading in another script; none when no script clearly leads.
    std::variant<std::vector<TextScript>, RecognitionError> findScripts(const QImage &gray, const Layout &layout) {
        auto probed = readEach(scriptProbeLanguages(), gray, PageSegmentation::Block, layout.probeArea);
        if (const auto *error = std::get_if<RecognitionError>(&probed))
            return *error;
        // Now and then the start of a line reads as nothing at all (Arabic cut between two words):
        // the whole image is read then.
        if (joinedText(std::get<std::vector<Reading>>(probed).front().lines).trimmed().isEmpty() &&
            layout.probeArea != QRect(QPoint(0, 0), gray.size())) {
            probed = readEach(scriptProbeLanguages(), gray, PageSegmentation::Block);
            if (const auto *error = std::get_if<RecognitionError>(&probed))
                return *error;
        }
        const std::vector<Reading> &probes = std::get<std::vector<Reading>>(probed);
        const ScriptCount count = countScripts(joinedText(probes.front().lines));
        // Numbers and signs only: the models of any script read them.
        if (count.letters == 0)
            return std::vector<TextScript>{TextScript::Latin};
        const std::optional<TextScript> leading = count.dominantScript();
        if (!leading)
            return std::vector<TextScript>{};
        std::vector<TextScript> scripts{*leading};
        for (std::size_t i = 1; i < probes.size(); ++i) {
            const std::optional<TextScript> other = countScripts(joinedText(probes[i].lines)).dominantScript();
            if (other && *other != *leading) {
                scripts.push_back(*other);
                break;
            }
        }
        return scripts;
    }

    // The ways to read a screen line of the script (see screenLatinLanguages).
    QStringList screenReadings(TextScript script) const {
        return script == TextScript::Latin ? QStringList{screenLatinLanguages(expectedLanguages)}
                                           : scriptReadings(script);
    }

    // A screen line of Latin text: a sure reading by the preferred languages is taken. Else every
    // Latin language reads it alone, and of the most confident reading (an expected language's
    // when it is at most kPreferenceMargin less confident) and those at most kLatinLanguageMargin
    // less confident, the language whose dictionary knows the most of its words is the text's; the
    // Latin languages with it first read the line (see screenLatinLanguages: the models read
    // together mix their languages word by word, "fragöes" for "frações", unless the text's own
    // comes first, and alone each has quirks of its own, French's "La" for "la").
    ReadResult readLatinText(const QImage &gray, PageSegmentation mode, const QString &preferred) {
        if (!preferred.isEmpty()) {
            auto reading = read(preferred, gray, mode);
            if (const auto *error = std::get_if<RecognitionError>(&reading))
                return *error;
            if (std::get<Reading>(reading).confidence >= kSureReading)
                return std::optional<Reading>(std::move(std::get<Reading>(reading)));
        }
        auto read = readEach(languagesOfTheSameScript(QLatin1String(kEnglish)), gray, mode);
        if (const auto *error = std::get_if<RecognitionError>(&read))
            return *error;
        const std::vector<Reading> &readings = std::get<std::vector<Reading>>(read);
        const Reading *best = &readings.front();
        for (const QString &language : expectedLanguages) {
            const auto expected = std::find_if(readings.begin(), readings.end(),
                                               [&](const Reading &reading) { return reading.languages == language; });
            if (expected != readings.end() && expected->confidence + kPreferenceMargin >= best->confidence) {
                best = &*expected;
                break;
            }
        }
        const QString language = knowsMoreOfItsWords(*best, readings, kLatinLanguageMargin).languages;
        QStringList first = expectedLanguages;
        first.prepend(language);
        const QString languages = screenLatinLanguages(first);
        auto led = this->read(languages, gray, mode);
        if (const auto *error = std::get_if<RecognitionError>(&led))
            return *error;
        Reading reading = std::move(std::get<Reading>(led));
        // Two lines set closer together than layout analysis tells apart read poorly as one line.
        if (mode == PageSegmentation::Line && reading.confidence < kPlausibleReading) {
            auto block = this->read(languages, gray, PageSegmentation::Block);
            if (const auto *error = std::get_if<RecognitionError>(&block))
                return *error;
            if (std::get<Reading>(block).confidence > reading.confidence)
                reading = std::move(std::get<Reading>(block));
        }
        return std::optional<Reading>(std::move(reading));
    }

    // The readings of the script in their order of preference, until one is sure; a later reading
    // replaces an earlier one only when it is clearly more confident.
    ReadResult readText(TextScript script, const QImage &gray, PageSegmentation mode,
                        const QStringList &readings) {
        Reading best;
        for (const QString &languages : readings) {
            auto reading = read(languages, gray, mode);
            if (const auto *error = std::get_if<RecognitionError>(&reading))
                return *error;
            // A language the user reads is preferred as the first in the list is.
            const bool expected = expectedLanguages.contains(firstLanguage(languages));
            const bool bestExpected = expectedLanguages.contains(firstLanguage(best.languages));
            const int margin = (script == TextScript::Han ? kChineseFormMargin : kPreferenceMargin) *
                               (expected && !bestExpected ? -1 : 1);
            const int needed = best.confidence < 0 ? 0 : best.confidence + margin;
            if (std::get<Reading>(reading).confidence > needed)
                best = std::move(std::get<Reading>(reading));
            // Each form of Chinese reads the other's text surely: both read it.
            if (best.confidence >= kSureReading && script != TextScript::Han)
                break;
        }
        // Vietnamese reads best with its own model first; the other Latin languages share its
        // letters, so a Latin reading with Vietnamese letters is replaced by that one (unless
        // Vietnamese was first already).
        if (script == TextScript::Latin && !best.languages.startsWith(QLatin1String("vie")) &&
            countScripts(joinedText(best.lines)).vietnameseMarks >= kVietnameseMarks) {
            auto reading = read(vietnameseFirstLatinLanguages(), gray, mode);
            if (const auto *error = std::get_if<RecognitionError>(&reading))
                return *error;
            best = std::move(std::get<Reading>(reading));
        }
        // What line mode reads poorly may be two lines set closer together than layout analysis
        // tells apart, and now and then it reads an Arabic line as nothing at all: block mode reads
        // it as well, and the more confident reading wins.
        if (mode == PageSegmentation::Line && best.confidence < kPlausibleReading) {
            auto reading = read(best.languages.isEmpty() ? readings.first() : best.languages, gray,
                                PageSegmentation::Block);
            if (const auto *error = std::get_if<RecognitionError>(&reading))
                return *error;
            if (std::get<Reading>(reading).confidence > best.confidence)
                best = std::move(std::get<Reading>(reading));
        }
        return std::optional<Reading>(std::move(best));
    }
};

MultilingualReader::MultilingualReader(std::shared_ptr<OcrBackend> backend) : m_impl(std::make_unique<Impl>()) {
    m_impl->backend = std::move(backend);
}

MultilingualReader::~MultilingualReader() = default;

ReadResult MultilingualReader::read(const QImage &image, Fallback fallback, const QString &expectedLanguages,
                                   ImageLayout knownLayout) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->readingScreenLines = fallback == ScriptOnly;
    QImage gray = opaqueGray(image);
    // The models read light text on a dark background much worse than dark on light (a Thai line
    // as digits), and a capture's pieces come dark on light already.
    if (fallback == AllLanguagesWhenUnsure && hasDarkEdges(gray))
        gray.invertPixels();
    const QStringList finder = fallback == AllLanguagesWhenUnsure ? extractionLanguages() : scriptProbeLanguages();
    // A capture's script finder loads one model after the other: the app's memory once the models
    // are released counts for more than the half second the first such capture gains otherwise.
    // Where layout analysis of a large image does not fit beside all the models, the first finds
    // the layout alone, and the others load for the first lines (see readEach).
    qint64 finderBytes = kReadingBytesPerPixel * gray.width() * gray.height();
    for (const QString &languages : finder)
        finderBytes += modelBytes(languages);
    const QStringList loadedFirst = finderBytes > engineMemoryBeside(gray) ? finder.mid(0, 1) : finder;
    if (const auto error = m_impl->loadEngines(loadedFirst, fallback == AllLanguagesWhenUnsure
                                                                ? Impl::Loading::SideBySide
                                                                : Impl::Loading::OneAfterAnother))
        return *error;
    const auto found = m_impl->layoutOf(gray, finder.first(), knownLayout);
    if (const auto *error = std::get_if<RecognitionError>(&found))
        return *error;
    // The other models load on threads of their own, whose heaps cannot reuse what analysis freed.
    if (loadedFirst.size() < finder.size())
        malloc_trim(0);
    const std::optional<Layout> &layout = std::get<std::optional<Layout>>(found);
    if (!layout)
        return std::nullopt;
    std::optional<Reading> expected;
    if (!expectedLanguages.isEmpty()) {
        auto reading = m_impl->read(expectedLanguages, gray, layout->mode);
        if (const auto *error = std::get_if<RecognitionError>(&reading))
            return *error;
        if (std::get<Reading>(reading).confidence >= kSureReading) {
            if (fallback == AllLanguagesWhenUnsure)
                m_impl->unloadUnusedEngines();
            return std::optional<Reading>(std::move(std::get<Reading>(reading)));
        }
        expected = std::move(std::get<Reading>(reading));
    }
    ReadResult result;
    if (fallback == AllLanguagesWhenUnsure) {
        result = m_impl->readInAnyLanguage(gray, *layout);
    } else {
        const auto scripts = m_impl->findScripts(gray, *layout);
        if (const auto *error = std::get_if<RecognitionError>(&scripts))
            return *error;
        // The second script reads the line only when the first does not read it surely.
        std::optional<Reading> best;
        for (const TextScript script : std::get<std::vector<TextScript>>(scripts)) {
            if (best && best->confidence >= kSureReading)
                break;
            auto reading = script == TextScript::Latin
                               ? m_impl->readLatinText(gray, layout->mode, {})
                               : m_impl->readText(script, gray, layout->mode, m_impl->screenReadings(script));
            if (std::holds_alternative<RecognitionError>(reading))
                return reading;
            std::optional<Reading> &other = std::get<std::optional<Reading>>(reading);
            if (other && (!best || (other->confidence > best->confidence &&
                                    other->confidence >= kSecondScriptReading)))
                best = std::move(other);
        }
        // A reading in a language the user reads beyond English gives way only to one clearly
        // surer: the script of a line on their screen changes from theirs on clear evidence only.
        // (English's own readings compete on confidence, as they always have.)
        const QString expectedFirst = expected ? firstLanguage(expected->languages) : QString();
        if (expected && !expected->lines.isEmpty() && expectedFirst != QLatin1String(kEnglish) &&
            m_impl->expectedLanguages.contains(expectedFirst) &&
            (!best || expected->confidence + kPreferenceMargin >= best->confidence))
            best = std::move(expected);
        result = std::move(best);
    }
    if (fallback == AllLanguagesWhenUnsure)
        m_impl->unloadUnusedEngines();
    return result;
}

ReadResult MultilingualReader::read(const QImage &image, TextScript script, ImageLayout knownLayout,
                                   const QString &preferredLanguages) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->readingScreenLines = true;
    const QImage gray = opaqueGray(image);
    const QStringList readings = m_impl->screenReadings(script);
    // The script's own engine finds the layout: the script finder need not load.
    const auto layout = m_impl->layoutOf(gray, readings.first(), knownLayout);
    if (const auto *error = std::get_if<RecognitionError>(&layout))
        return *error;
    if (!std::get<std::optional<Layout>>(layout))
        return std::nullopt;
    const PageSegmentation mode = std::get<std::optional<Layout>>(layout)->mode;
    return script == TextScript::Latin ? m_impl->readLatinText(gray, mode, preferredLanguages)
                                       : m_impl->readText(script, gray, mode, readings);
}

void MultilingualReader::unloadUnusedEngines() {
    std::lock_guard lock(m_impl->mutex);
    m_impl->unloadUnusedEngines();
}

void MultilingualReader::expectLanguages(const QStringList &tesseractLanguages) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->expectedLanguages = tesseractLanguages;
}

bool MultilingualReader::releaseEngines() {
    std::lock_guard lock(m_impl->mutex);
    if (m_impl->engines.empty())
        return false;
    m_impl->unloadEngines(m_impl->loadedLanguageLists());
    return true;
}

}  // namespace inklift
