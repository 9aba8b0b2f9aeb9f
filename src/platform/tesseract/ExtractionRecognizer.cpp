#include "platform/tesseract/ExtractionRecognizer.h"

#include "platform/tesseract/ExtractionLanguages.h"

#include <QPainter>

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace inklift {

namespace {

// The first pass reads the start of the first line, this many line heights wide.
constexpr int kProbeWidthInLineHeights = 14;
// The scripts tried by the first pass, most common first.
constexpr TextScript kProbeOrder[] = {TextScript::Latin, TextScript::Cyrillic, TextScript::Han, TextScript::Japanese,
                                      TextScript::Hangul, TextScript::Arabic, TextScript::Thai};
// A first-pass reading at least this confident (mean word confidence, 0..100) ends the search.
constexpr int kConfidentProbe = 85;
// From this many Vietnamese letters on, Latin text is read again with Vietnamese first.
constexpr int kVietnameseMarks = 2;
// Below this the best first-pass reading says nothing about the script.
constexpr int kUsableProbe = 40;

using Engine = tesseract::TessBaseAPI;
using RecognitionResult = std::variant<QList<TextObservation>, RecognitionError>;

QString lineText(tesseract::ResultIterator &iterator) {
    const std::unique_ptr<char[]> text(iterator.GetUTF8Text(tesseract::RIL_TEXTLINE));
    QString line = text ? QString::fromUtf8(text.get()) : QString();
    while (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    return line;
}

QList<TextObservation> readLines(Engine &engine, const QSize &imageSize) {
    QList<TextObservation> observations;
    const std::unique_ptr<tesseract::ResultIterator> iterator(engine.GetIterator());
    if (!iterator || iterator->Empty(tesseract::RIL_TEXTLINE))
        return observations;
    const double width = imageSize.width(), height = imageSize.height();
    do {
        const QString text = lineText(*iterator);
        if (text.trimmed().isEmpty())
            continue;
        int left = 0, top = 0, right = 0, bottom = 0;
        iterator->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
        const float confidence = std::clamp(iterator->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
        const QRectF box(left / width, (height - bottom) / height, (right - left) / width, (bottom - top) / height);
        observations.append({box, {{text, confidence}}});
    } while (iterator->Next(tesseract::RIL_TEXTLINE));
    return observations;
}

// The start of the first text line, found by layout analysis alone, with a margin; nothing when
// the image has no text line. A few words tell the script as well as a page does.
std::optional<QRect> probeArea(Engine &engine, const QSize &imageSize) {
    const QRect image(QPoint(0, 0), imageSize);
    const std::unique_ptr<tesseract::PageIterator> iterator(engine.AnalyseLayout());
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!iterator || iterator->Empty(tesseract::RIL_TEXTLINE) ||
        !iterator->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom) || bottom <= top)
        return std::nullopt;
    const int lineHeight = bottom - top;
    const int margin = std::max(4, lineHeight / 4);
    const QRect line(left, top, std::min(right - left, kProbeWidthInLineHeights * lineHeight), lineHeight);
    return line.adjusted(-margin, -margin, margin, margin).intersected(image);
}

QString joinedText(const QList<TextObservation> &observations) {
    QString text;
    for (const TextObservation &observation : observations)
        text += observation.candidates.first().string;
    return text;
}

struct ProbeReading {
    QString text;
    int confidence = -1;
};

ProbeReading readArea(Engine &engine, const QRect &area) {
    engine.SetRectangle(area.x(), area.y(), area.width(), area.height());
    const std::unique_ptr<char[]> text(engine.GetUTF8Text());
    ProbeReading reading{text ? QString::fromUtf8(text.get()) : QString(), engine.MeanTextConf()};
    engine.Clear();
    return reading;
}

}  // namespace

struct ExtractionRecognizer::Impl {
    QString tessdataDir;
    mutable std::mutex mutex;
    std::map<QString, std::unique_ptr<Engine>> engines;  // by their language list
    QString lastLanguages;

    std::variant<Engine *, RecognitionError> engineFor(const QString &languages) {
        auto found = engines.find(languages);
        if (found != engines.end())
            return found->second.get();
        std::vector<std::string> names = {"debug_file"};
        std::vector<std::string> values = {"/dev/null"};
        auto engine = std::make_unique<Engine>();
        if (engine->Init(tessdataDir.toLocal8Bit().constData(), languages.toLatin1().constData(),
                         tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0)
            return RecognitionError{
                QStringLiteral("The language data %1 could not be loaded from %2").arg(languages, tessdataDir)};
        return engines.emplace(languages, std::move(engine)).first->second.get();
    }

    // Scripts in the order the first pass tries them: the last one found first, since the next
    // image is most likely written in it too.
    std::vector<TextScript> probeOrder{std::begin(kProbeOrder), std::end(kProbeOrder)};

    // The languages that read the image: the engines of the scripts read the start of the first
    // line in turn, and the script of the most confident reading decides; a reading that is
    // confident enough ends the search. Letters without a clear script, or only unsure readings,
    // go to all 15 languages; a first line without letters (numbers, signs) to the first script's.
    std::variant<QString, RecognitionError> chooseLanguages(const QImage &gray, const QRect &area) {
        ProbeReading best;
        for (const TextScript script : probeOrder) {
            const auto found = engineFor(tesseractLanguagesFor(script, false));
            if (const auto *error = std::get_if<RecognitionError>(&found))
                return *error;
            Engine &engine = *std::get<Engine *>(found);
            setImage(engine, gray);
            const ProbeReading reading = readArea(engine, area);
            if (reading.confidence > best.confidence)
                best = reading;
            if (best.confidence >= kConfidentProbe)
                break;
        }
        const ScriptCount count = countScripts(best.text);
        if (count.letters == 0)
            return tesseractLanguagesFor(probeOrder.front(), false);
        const std::optional<TextScript> script = count.dominantScript();
        if (!script || best.confidence < kUsableProbe)
            return allTesseractLanguages();
        std::stable_partition(probeOrder.begin(), probeOrder.end(), [&](TextScript tried) { return tried == *script; });
        return tesseractLanguagesFor(*script, false);
    }

    RecognitionResult read(const QString &languages, const QImage &gray) {
        lastLanguages = languages;
        const auto found = engineFor(languages);
        if (const auto *error = std::get_if<RecognitionError>(&found))
            return *error;
        Engine &engine = *std::get<Engine *>(found);
        setImage(engine, gray);
        if (engine.Recognize(nullptr) != 0) {
            engine.Clear();
            return RecognitionError{QStringLiteral("Tesseract could not recognise the image")};
        }
        QList<TextObservation> observations = readLines(engine, gray.size());
        engine.Clear();
        return observations;
    }

    static void setImage(Engine &engine, const QImage &gray) {
        engine.SetImage(gray.constBits(), gray.width(), gray.height(), 1, static_cast<int>(gray.bytesPerLine()));
    }
};

ExtractionRecognizer::ExtractionRecognizer(QString tessdataDir) : m_impl(std::make_unique<Impl>()) {
    m_impl->tessdataDir = std::move(tessdataDir);
}

ExtractionRecognizer::~ExtractionRecognizer() = default;

RecognitionResult ExtractionRecognizer::recognize(const QImage &image) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->lastLanguages.clear();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return QList<TextObservation>{};
    // Transparent parts read as white, as they show in a viewer.
    QImage flattened(image.size(), QImage::Format_RGB32);
    flattened.fill(Qt::white);
    {
        QPainter painter(&flattened);
        painter.drawImage(0, 0, image);
    }
    const QImage gray = flattened.convertToFormat(QImage::Format_Grayscale8);

    const auto layoutEngine = m_impl->engineFor(tesseractLanguagesFor(m_impl->probeOrder.front(), false));
    if (const auto *error = std::get_if<RecognitionError>(&layoutEngine))
        return *error;
    Engine &layout = *std::get<Engine *>(layoutEngine);
    Impl::setImage(layout, gray);
    const std::optional<QRect> area = probeArea(layout, gray.size());
    layout.Clear();
    if (!area)
        return QList<TextObservation>{};

    const auto languages = m_impl->chooseLanguages(gray, *area);
    if (const auto *error = std::get_if<RecognitionError>(&languages))
        return *error;
    RecognitionResult result = m_impl->read(std::get<QString>(languages), gray);
    // Vietnamese reads best with its own model first; the other Latin languages share its letters.
    const auto *observations = std::get_if<QList<TextObservation>>(&result);
    const QString latin = tesseractLanguagesFor(TextScript::Latin, false);
    if (observations && m_impl->lastLanguages == latin &&
        countScripts(joinedText(*observations)).vietnameseMarks >= kVietnameseMarks)
        result = m_impl->read(tesseractLanguagesFor(TextScript::Latin, true), gray);
    return result;
}

QString ExtractionRecognizer::lastLanguages() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->lastLanguages;
}

}  // namespace inklift
