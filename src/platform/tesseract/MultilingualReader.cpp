#include "platform/tesseract/MultilingualReader.h"

#include "platform/tesseract/ExtractionLanguages.h"
#include "platform/tesseract/RecognisedLines.h"

#include <QPainter>

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <malloc.h>

#include <algorithm>
#include <future>
#include <map>
#include <mutex>

namespace inklift {

namespace {

// The first pass reads the start of the first line, this many line heights wide.
constexpr int kProbeWidthInLineHeights = 14;
// Lines lower than this (in pixels) are not probed.
constexpr int kMinProbeLineHeight = 6;
// Reading engines kept loaded besides the script finder; each takes 10 to 220 MB, and a user
// mostly reads one or two scripts.
constexpr int kKeptReadingEngines = 3;
// A first pass over a one-line image less confident than this (0..100) is unsure of the script.
constexpr int kSureLabelProbe = 80;
// A reading less confident than this (0..100) lets all 15 languages read the image as well.
constexpr int kPlausibleReading = 60;
// From this many Vietnamese letters on, Latin text is read again with Vietnamese first.
constexpr int kVietnameseMarks = 2;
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

using Engine = tesseract::TessBaseAPI;
using ReadResult = std::variant<std::optional<LanguageReading>, RecognitionError>;

// What layout analysis alone finds: how to read the page, and the start of its first text line
// (with a margin), which the first pass reads, since a few words tell the script as well as a
// page does.
struct Layout {
    tesseract::PageSegMode mode = tesseract::PSM_AUTO;
    QRect probeArea;
};

// Full page analysis finds columns and blocks but takes short labels for pictures; a page in which
// it finds no text is read as one block, and a page of one line as a line. Nothing when even the
// block finds no text line.
std::optional<Layout> analyseLayout(Engine &engine, const QImage &gray) {
    const QRect image(QPoint(0, 0), gray.size());
    for (const tesseract::PageSegMode mode : {tesseract::PSM_AUTO, tesseract::PSM_SINGLE_BLOCK}) {
        engine.SetPageSegMode(mode);
        engine.SetImage(gray.constBits(), gray.width(), gray.height(), 1, static_cast<int>(gray.bytesPerLine()));
        const std::unique_ptr<tesseract::PageIterator> iterator(engine.AnalyseLayout());
        if (!iterator || iterator->Empty(tesseract::RIL_TEXTLINE))
            continue;
        Layout layout{mode, image};
        int lines = 0;
        bool probeFound = false;
        do {
            ++lines;
            int left = 0, top = 0, right = 0, bottom = 0;
            // Slivers of a line (a stroke that analysis split off) are no place to probe.
            if (probeFound || !iterator->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom) ||
                bottom - top < kMinProbeLineHeight || 2 * (right - left) < bottom - top)
                continue;
            const int lineHeight = bottom - top;
            const int margin = std::max(4, lineHeight / 4);
            const QRect line(left, top, std::min(right - left, kProbeWidthInLineHeights * lineHeight), lineHeight);
            layout.probeArea = line.adjusted(-margin, -margin, margin, margin).intersected(image);
            probeFound = true;
        } while (iterator->Next(tesseract::RIL_TEXTLINE));
        if (lines == 1)
            layout.mode = tesseract::PSM_SINGLE_LINE;
        engine.Clear();
        return layout;
    }
    engine.Clear();
    return std::nullopt;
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

// Transparent parts read as white, as they show in a viewer.
QImage opaqueGray(const QImage &image) {
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    QImage flattened(image.size(), QImage::Format_RGB32);
    flattened.fill(Qt::white);
    QPainter painter(&flattened);
    painter.drawImage(0, 0, image);
    painter.end();
    return flattened.convertToFormat(QImage::Format_Grayscale8);
}

QString joinedText(const QList<RecognisedLine> &lines) {
    QString text;
    for (const auto &[box, candidate] : lines)
        text += candidate.string;
    return text;
}

using Reading = LanguageReading;

}  // namespace

struct MultilingualReader::Impl {
    QString tessdataDir;
    mutable std::mutex mutex;
    std::map<QString, std::unique_ptr<Engine>> engines;  // by their language list
    QStringList recentlyUsed;                           // the engines' language lists, latest first

    std::variant<std::unique_ptr<Engine>, RecognitionError> loadEngine(const QString &languages) const {
        std::vector<std::string> names = {"debug_file"};
        std::vector<std::string> values = {"/dev/null"};
        auto engine = std::make_unique<Engine>();
        if (engine->Init(tessdataDir.toLocal8Bit().constData(), languages.toLatin1().constData(),
                         tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0)
            return RecognitionError{
                QStringLiteral("The language data %1 could not be loaded from %2").arg(languages, tessdataDir)};
        return engine;
    }

    std::variant<Engine *, RecognitionError> engineFor(const QString &languages) {
        recentlyUsed.removeOne(languages);
        recentlyUsed.prepend(languages);
        auto found = engines.find(languages);
        if (found != engines.end())
            return found->second.get();
        auto loaded = loadEngine(languages);
        if (auto *error = std::get_if<RecognitionError>(&loaded))
            return *error;
        return engines.emplace(languages, std::move(std::get<std::unique_ptr<Engine>>(loaded))).first->second.get();
    }

    // Loads the engines of the language lists that are not loaded yet, each on a thread of its own:
    // an engine's models load one after the other, and the Latin languages alone take about as
    // long as the script finder. A failure shows when the engine is asked for.
    void preloadEngines(const QStringList &languageLists) {
        std::vector<std::pair<QString, std::future<std::variant<std::unique_ptr<Engine>, RecognitionError>>>> loads;
        for (const QString &languages : languageLists) {
            if (!engines.count(languages))
                loads.emplace_back(languages, std::async(std::launch::async, [this, languages] {
                                       runTesseractSingleThreaded();
                                       return loadEngine(languages);
                                   }));
        }
        for (auto &[languages, load] : loads) {
            auto loaded = load.get();
            if (auto *engine = std::get_if<std::unique_ptr<Engine>>(&loaded)) {
                engines.emplace(languages, std::move(*engine));
                recentlyUsed.append(languages);
            }
        }
    }

    // The layout of the image as the engine of the languages finds it (a line known beforehand is
    // probed at its start, its margin included); nothing for an empty image or one without a text
    // line.
    std::variant<std::optional<Layout>, RecognitionError> layoutOf(const QImage &gray, const QString &languages,
                                                                   ImageLayout known) {
        if (gray.isNull() || gray.width() < 1 || gray.height() < 1)
            return std::nullopt;
        if (known == ImageLayout::OneLine) {
            // The margin is about half the line's height on either side.
            const int probeWidth = probeEnd(gray, kProbeWidthInLineHeights * gray.height() / 2);
            return Layout{tesseract::PSM_SINGLE_LINE, QRect(0, 0, probeWidth, gray.height())};
        }
        const auto engine = engineFor(languages);
        if (const auto *error = std::get_if<RecognitionError>(&engine))
            return *error;
        return analyseLayout(*std::get<Engine *>(engine), gray);
    }

    // Unloads the engines beyond the most recently used ones; the script finder stays.
    void unloadUnusedEngines() {
        recentlyUsed.removeOne(scriptProbeLanguages());
        if (recentlyUsed.size() <= kKeptReadingEngines)
            return;
        while (recentlyUsed.size() > kKeptReadingEngines)
            engines.erase(recentlyUsed.takeLast());
        malloc_trim(0);  // hands the freed models back to the system
    }

    // Reads the image (or the area of it) with the languages.
    std::variant<Reading, RecognitionError> read(const QString &languages, const QImage &gray,
                                                 tesseract::PageSegMode mode,
                                                 const std::optional<QRect> &area = std::nullopt) {
        const auto found = engineFor(languages);
        if (const auto *error = std::get_if<RecognitionError>(&found))
            return *error;
        Engine &engine = *std::get<Engine *>(found);
        engine.SetPageSegMode(mode);
        engine.SetImage(gray.constBits(), gray.width(), gray.height(), 1, static_cast<int>(gray.bytesPerLine()));
        if (area)
            engine.SetRectangle(area->x(), area->y(), area->width(), area->height());
        if (engine.Recognize(nullptr) != 0) {
            engine.Clear();
            return RecognitionError{QStringLiteral("Tesseract could not recognise the image")};
        }
        Reading reading{languages, recognisedLines(engine), engine.MeanTextConf()};
        engine.Clear();
        return reading;
    }

    // The script of the text, from one engine with a model for every script reading the start of
    // the first line: it picks the best-fitting model word by word, and the script that most
    // letters of its reading are in wins. A short label gives it few words to choose by: when it
    // reads one unsurely, all 15 languages read the label as well.
    struct ScriptFinding {
        std::optional<TextScript> script;  // none: no script clearly leads
        bool unsure = false;
    };
    std::variant<ScriptFinding, RecognitionError> findScript(const QImage &gray, const Layout &layout) {
        auto reading = read(scriptProbeLanguages(), gray, tesseract::PSM_SINGLE_BLOCK, layout.probeArea);
        if (const auto *error = std::get_if<RecognitionError>(&reading))
            return *error;
        // Now and then the start of a line reads as nothing at all (Arabic cut between two words):
        // the whole image is read then.
        if (joinedText(std::get<Reading>(reading).lines).trimmed().isEmpty() &&
            layout.probeArea != QRect(QPoint(0, 0), gray.size())) {
            reading = read(scriptProbeLanguages(), gray, tesseract::PSM_SINGLE_BLOCK);
            if (const auto *error = std::get_if<RecognitionError>(&reading))
                return *error;
        }
        const Reading &probe = std::get<Reading>(reading);
        const ScriptCount count = countScripts(joinedText(probe.lines));
        // Numbers and signs only: the models of any script read them.
        if (count.letters == 0)
            return ScriptFinding{TextScript::Latin};
        return ScriptFinding{count.dominantScript(),
                             layout.mode == tesseract::PSM_SINGLE_LINE && probe.confidence < kSureLabelProbe};
    }

    // The readings of the script in their order of preference (all 15 languages at the end when
    // the script is unsure or its readings are poor, alone without a script); a later reading
    // replaces an earlier one only when it is clearly more confident.
    // `readings` replaces the script's own ones when given.
    ReadResult readText(const ScriptFinding &finding, const QImage &gray, tesseract::PageSegMode mode,
                        Fallback fallback, QStringList readings = {}) {
        const std::optional<TextScript> &script = finding.script;
        const bool allWhenUnsure = fallback == AllLanguagesWhenUnsure;
        if (!script && !allWhenUnsure)
            return std::nullopt;
        if (readings.isEmpty() && script)
            readings = scriptReadings(*script);
        if ((!script || finding.unsure) && allWhenUnsure)
            readings.append(allTesseractLanguages());
        Reading best;
        for (qsizetype i = 0; i < readings.size(); ++i) {
            // A sure reading in the found script leaves nothing for all 15 to win, and loading
            // them costs as much as the rest of a first extraction together.
            if (readings[i] == allTesseractLanguages() && best.confidence >= kSureReading)
                break;
            auto reading = read(readings[i], gray, mode);
            if (const auto *error = std::get_if<RecognitionError>(&reading))
                return *error;
            const int margin = script == TextScript::Han && !allWhenUnsure ? kChineseFormMargin : kPreferenceMargin;
            const int needed = best.confidence < 0 ? 0 : best.confidence + margin;
            if (std::get<Reading>(reading).confidence > needed)
                best = std::move(std::get<Reading>(reading));
            // Each form of Chinese reads the other's text surely: both read it.
            if (!allWhenUnsure && best.confidence >= kSureReading && script != TextScript::Han)
                break;
            // A poor reading in the script that was found says the script was misjudged.
            if (i == readings.size() - 1 && best.confidence < kPlausibleReading && allWhenUnsure &&
                !readings.contains(allTesseractLanguages()))
                readings.append(allTesseractLanguages());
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
        return std::optional<Reading>(std::move(best));
    }
};

MultilingualReader::MultilingualReader(QString tessdataDir) : m_impl(std::make_unique<Impl>()) {
    m_impl->tessdataDir = std::move(tessdataDir);
}

MultilingualReader::~MultilingualReader() = default;

ReadResult MultilingualReader::read(const QImage &image, Fallback fallback, const QString &expectedLanguages,
                                   ImageLayout knownLayout) {
    std::lock_guard lock(m_impl->mutex);
    runTesseractSingleThreaded();
    const QImage gray = opaqueGray(image);
    // Most images are in a Latin script: their reading engine loads while the script finder does.
    if (fallback == AllLanguagesWhenUnsure)
        m_impl->preloadEngines({scriptProbeLanguages(), scriptReadings(TextScript::Latin).first()});
    const auto layout = m_impl->layoutOf(gray, scriptProbeLanguages(), knownLayout);
    if (const auto *error = std::get_if<RecognitionError>(&layout))
        return *error;
    if (!std::get<std::optional<Layout>>(layout))
        return std::nullopt;
    const tesseract::PageSegMode mode = std::get<std::optional<Layout>>(layout)->mode;
    ReadResult result;
    if (!expectedLanguages.isEmpty()) {
        auto reading = m_impl->read(expectedLanguages, gray, mode);
        if (const auto *error = std::get_if<RecognitionError>(&reading))
            return *error;
        if (std::get<Reading>(reading).confidence >= kSureReading) {
            m_impl->unloadUnusedEngines();
            return std::optional<Reading>(std::move(std::get<Reading>(reading)));
        }
    }
    const auto script = m_impl->findScript(gray, *std::get<std::optional<Layout>>(layout));
    if (const auto *error = std::get_if<RecognitionError>(&script))
        return *error;
    result = m_impl->readText(std::get<Impl::ScriptFinding>(script), gray, mode, fallback);
    m_impl->unloadUnusedEngines();
    return result;
}

ReadResult MultilingualReader::read(const QImage &image, TextScript script, ImageLayout knownLayout) {
    std::lock_guard lock(m_impl->mutex);
    runTesseractSingleThreaded();
    const QImage gray = opaqueGray(image);
    const QStringList readings =
        script == TextScript::Latin ? QStringList{screenLatinLanguages()} : scriptReadings(script);
    // The script's own engine finds the layout: the script finder need not load.
    const auto layout = m_impl->layoutOf(gray, readings.first(), knownLayout);
    if (const auto *error = std::get_if<RecognitionError>(&layout))
        return *error;
    if (!std::get<std::optional<Layout>>(layout))
        return std::nullopt;
    ReadResult result = m_impl->readText(Impl::ScriptFinding{script}, gray,
                                         std::get<std::optional<Layout>>(layout)->mode, ScriptOnly, readings);
    m_impl->unloadUnusedEngines();
    return result;
}

bool MultilingualReader::releaseEngines() {
    std::lock_guard lock(m_impl->mutex);
    if (m_impl->engines.empty())
        return false;
    m_impl->engines.clear();
    m_impl->recentlyUsed.clear();
    malloc_trim(0);
    return true;
}

}  // namespace inklift
