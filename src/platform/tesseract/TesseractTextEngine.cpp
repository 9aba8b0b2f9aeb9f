#include "platform/tesseract/TesseractTextEngine.h"

#include "platform/tesseract/ExtractionRecognizer.h"
#include "platform/tesseract/RecognisedLines.h"
#include "platform/tesseract/ScreenImagePreparation.h"

#include <QFile>
#include <QTemporaryFile>
#include <QThread>

#include <tesseract/baseapi.h>

#include <dlfcn.h>
#include <malloc.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace inklift {

namespace {

constexpr char kScreenLanguage[] = "eng";
// Words the language model would otherwise "correct" away.
constexpr const char *kCustomWords[] = {"VIDI", "GRADLE", "BUILD", "Maven", "NPM", "Docker", "Kubernetes"};
// Text lower than this fraction of the image height is ignored.
constexpr double kMinimumTextHeight = 0.01;
// Screen text is laid out for about this resolution; it only steers the engine's size heuristics.
constexpr int kScreenDpi = 96;
// Each engine holds about 10 MB, and a few more after long lines; more engines help only images
// with many lines.
constexpr int kMaxWorkers = 4;
// Buffers from this size up get mappings of their own (see the constructor).
constexpr int kOwnMappingSize = 1 << 20;

// Debian's Tesseract runs parts of every line on an OpenMP team. The lines already run in
// parallel on the workers, and the teams' spinning threads make each other (and a busy machine)
// several times slower. OMP_THREAD_LIMIT only counts when set before the runtime loads, so the
// teams are switched off here, for the calling worker thread, through the runtime that
// libtesseract brought in.
void runEngineSingleThreaded() {
    using SetMaxActiveLevels = void (*)(int);
    if (const auto setMaxActiveLevels =
            reinterpret_cast<SetMaxActiveLevels>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels")))
        setMaxActiveLevels(0);
}

using RecognitionResult = std::variant<QList<TextObservation>, RecognitionError>;
using Job = std::function<void(tesseract::TessBaseAPI &)>;

std::variant<std::unique_ptr<tesseract::TessBaseAPI>, QString> loadEngine(const QString &tessdataDir,
                                                                         const QString &userWordsPath) {
    const QString languageFile = tessdataDir + QLatin1Char('/') + QLatin1String(kScreenLanguage) +
                                 QStringLiteral(".traineddata");
    QFile file(languageFile);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read the language data file %1 (%2)").arg(languageFile, file.errorString());
    file.close();

    std::vector<std::string> names = {"debug_file"};
    std::vector<std::string> values = {"/dev/null"};
    if (!userWordsPath.isEmpty()) {
        names.emplace_back("user_words_file");
        values.push_back(userWordsPath.toStdString());
    }
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    if (api->Init(tessdataDir.toLocal8Bit().constData(), kScreenLanguage, tesseract::OEM_LSTM_ONLY, nullptr, 0,
                  &names, &values, false) != 0)
        return QStringLiteral("The language data file %1 could not be loaded").arg(languageFile);
    return api;
}

using PieceLines = QList<PieceLine>;

// The lines of one prepared piece.
PieceLines recognizePiece(tesseract::TessBaseAPI &api, const PreparedPiece &piece) {
    switch (piece.layout) {
    case PieceLayout::Line:
        api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
        break;
    case PieceLayout::Block:
        api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
        break;
    case PieceLayout::Page:
        api.SetPageSegMode(tesseract::PSM_AUTO);
        break;
    }
    api.SetImage(piece.image.constBits(), piece.image.width(), piece.image.height(), 1,
                 static_cast<int>(piece.image.bytesPerLine()));
    api.SetSourceResolution(kScreenDpi);
    PieceLines lines;
    if (api.Recognize(nullptr) != 0)
        return lines;
    for (const auto &[box, candidate] : recognisedLines(api))
        lines.append({piece.toOriginal(box), candidate});
    return lines;
}

}  // namespace

struct TesseractTextEngine::Impl {
    QString tessdataDir;
    std::optional<ExtractionRecognizer> extraction;
    int workerCount = 1;

    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool stopping = false;
    int loadedWorkers = 0;
    int failedWorkers = 0;
    QString loadError;
    std::unique_ptr<QTemporaryFile> userWords;
    std::deque<Job> jobs;
    std::vector<std::thread> threads;

    bool loadingDone() const { return loadedWorkers + failedWorkers == workerCount; }

    QString writeUserWords() {
        userWords = std::make_unique<QTemporaryFile>();
        if (!userWords->open())
            return {};
        for (const char *word : kCustomWords) {
            userWords->write(word);
            userWords->write("\n");
        }
        userWords->flush();
        return userWords->fileName();
    }

    void workerMain(const QString &userWordsPath) {
        runEngineSingleThreaded();
        auto loaded = loadEngine(tessdataDir, userWordsPath);
        std::unique_ptr<tesseract::TessBaseAPI> api;
        {
            std::lock_guard lock(mutex);
            if (auto *engine = std::get_if<std::unique_ptr<tesseract::TessBaseAPI>>(&loaded)) {
                api = std::move(*engine);
                ++loadedWorkers;
            } else {
                ++failedWorkers;
                if (loadError.isEmpty())
                    loadError = std::get<QString>(loaded);
            }
            if (loadingDone())
                userWords.reset();
        }
        changed.notify_all();
        if (!api)
            return;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (jobs.empty())
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job(*api);
            api->Clear();
        }
    }

    void start() {
        std::lock_guard lock(mutex);
        if (started)
            return;
        started = true;
        const QString userWordsPath = writeUserWords();
        for (int i = 0; i < workerCount; ++i)
            threads.emplace_back([this, userWordsPath] { workerMain(userWordsPath); });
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

    // The observations of a screen image: its pieces recognised in parallel, boxes normalised.
    QList<TextObservation> readLines(const QImage &image) {
        const QList<PreparedPiece> pieces = prepareScreenImage(image);
        std::vector<PieceLines> pieceLines(pieces.size());
        std::vector<Job> batch;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            batch.emplace_back([&pieces, &pieceLines, i](tesseract::TessBaseAPI &api) {
                pieceLines[i] = recognizePiece(api, pieces[i]);
            });
        }
        runAll(std::move(batch));
    
        const double width = image.width(), height = image.height();
        const QRectF bounds(0, 0, width, height);
        QList<TextObservation> observations;
        for (const auto &[pixelBox, candidate] : joinPieceLines(pieces, pieceLines)) {
            const QRectF box = pixelBox.intersected(bounds);
            if (box.height() < kMinimumTextHeight * height)
                continue;
            const QRectF normalised(box.x() / width, (height - box.bottom()) / height, box.width() / width,
                                    box.height() / height);
            observations.append({normalised, {candidate}});
        }
        return observations;
    }

    // Runs the jobs on the workers and returns when all of them are done.
    void runAll(std::vector<Job> batch) {
        int remaining = static_cast<int>(batch.size());
        {
            std::lock_guard lock(mutex);
            for (Job &job : batch) {
                jobs.emplace_back([this, &remaining, job = std::move(job)](tesseract::TessBaseAPI &api) {
                    job(api);
                    {
                        std::lock_guard doneLock(mutex);
                        --remaining;
                    }
                    changed.notify_all();
                });
            }
        }
        changed.notify_all();
        std::unique_lock lock(mutex);
        changed.wait(lock, [&remaining] { return remaining == 0; });
    }
};

TesseractTextEngine::TesseractTextEngine(QString tessdataDir, int workerCount) : m_impl(std::make_unique<Impl>()) {
    // Screenshots, their grey copies and line pieces are megabytes each. Once the first such
    // buffer is freed, glibc raises its mapping threshold and serves the next ones from the heap,
    // where freed memory stays resident between captures; a fixed threshold keeps every large
    // buffer in a mapping of its own that goes back to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingSize);
    m_impl->tessdataDir = std::move(tessdataDir);
    m_impl->extraction.emplace(m_impl->tessdataDir);
    m_impl->workerCount =
        workerCount > 0 ? workerCount : std::clamp(QThread::idealThreadCount(), 1, kMaxWorkers);
}

TesseractTextEngine::~TesseractTextEngine() {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->stopping = true;
    }
    m_impl->changed.notify_all();
    for (std::thread &thread : m_impl->threads)
        thread.join();
}

QString TesseractTextEngine::defaultTessdataDir() {
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    return prefix.isEmpty() ? QStringLiteral("/usr/share/tesseract-ocr/5/tessdata") : prefix;
}

void TesseractTextEngine::warmUp() { m_impl->start(); }

RecognitionResult TesseractTextEngine::recognize(const QImage &image, RecognitionProfile profile) {
    switch (profile) {
    case RecognitionProfile::ImageExtraction:
        return recognizeExtractionText(image);
    case RecognitionProfile::ScreenCapture:
        break;
    }
    return recognizeScreenText(image);
}

void TesseractTextEngine::releaseExtractionResources() { m_impl->extraction->releaseEngines(); }

RecognitionResult TesseractTextEngine::recognizeExtractionText(const QImage &image) {
    return m_impl->extraction->recognize(image);
}

RecognitionResult TesseractTextEngine::recognizeScreenText(const QImage &image) {
    if (const auto error = m_impl->waitUntilLoaded())
        return RecognitionError{*error};
    QList<TextObservation> observations = m_impl->readLines(image);
    // A large capture leaves megabytes of freed line images and engine buffers in the heaps.
    malloc_trim(0);
    return observations;
}

}  // namespace inklift
