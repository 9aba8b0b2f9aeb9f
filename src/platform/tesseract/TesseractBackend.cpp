#include "platform/tesseract/TesseractBackend.h"

#include "platform/tesseract/CountedEngine.h"

#include <QFile>

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace inklift {

namespace {

// Debian's Tesseract runs parts of every line on an OpenMP team. Recognition already runs in
// parallel on worker threads, and the teams' spinning threads make each other (and a busy
// machine) many times slower. OMP_THREAD_LIMIT only counts when set before the runtime loads, so
// this switches the teams off for the calling thread, through the runtime libtesseract brought in,
// before every load and every reading.
void runTesseractSingleThreaded() {
    using SetMaxActiveLevels = void (*)(int);
    static const auto setMaxActiveLevels =
        reinterpret_cast<SetMaxActiveLevels>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    if (setMaxActiveLevels)
        setMaxActiveLevels(0);
}

// An 8-bit grey image (Format_Grayscale8) in Leptonica's form, made once and given to any number of
// engines. Throws std::bad_alloc when it cannot be allocated.
class GrayPix final : public OcrImage {
public:
    explicit GrayPix(const QImage &gray) {
        Q_ASSERT(gray.format() == QImage::Format_Grayscale8);
        m_pix = pixCreateNoInit(gray.width(), gray.height(), 8);
        if (!m_pix)
            throw std::bad_alloc();
        l_uint32 *data = pixGetData(m_pix);
        const int wordsPerLine = pixGetWpl(m_pix);
        for (int y = 0; y < gray.height(); ++y) {
            const uchar *source = gray.constScanLine(y);
            l_uint32 *line = data + qsizetype(y) * wordsPerLine;
            for (int x = 0; x < gray.width(); ++x)
                SET_DATA_BYTE(line, x, source[x]);
        }
    }
    ~GrayPix() override { pixDestroy(&m_pix); }
    GrayPix(const GrayPix &) = delete;
    GrayPix &operator=(const GrayPix &) = delete;
    Pix *pix() const { return m_pix; }

private:
    Pix *m_pix = nullptr;
};

// Gives the engine the image, which it copies. Throws std::bad_alloc when that copy cannot be
// allocated: Tesseract's own SetImage from pixel bytes writes into the image it allocates without
// checking it, and a failed allocation under memory pressure crashed the program there.
void setEngineImage(tesseract::TessBaseAPI &engine, const OcrImage &image) {
    engine.SetImage(static_cast<const GrayPix &>(image).pix());
    if (!engine.GetInputImage())
        throw std::bad_alloc();
}

tesseract::PageSegMode pageSegMode(PageSegmentation segmentation) {
    switch (segmentation) {
    case PageSegmentation::Line:
        return tesseract::PSM_SINGLE_LINE;
    case PageSegmentation::Block:
        return tesseract::PSM_SINGLE_BLOCK;
    case PageSegmentation::Page:
        break;
    }
    return tesseract::PSM_AUTO;
}

QRectF boxAt(const tesseract::PageIterator &iterator, tesseract::PageIteratorLevel level) {
    int left = 0, top = 0, right = 0, bottom = 0;
    iterator.BoundingBox(level, &left, &top, &right, &bottom);
    return QRectF(left, top, right - left, bottom - top);
}

QString textAt(const tesseract::ResultIterator &iterator, tesseract::PageIteratorLevel level) {
    const std::unique_ptr<char[]> utf8(iterator.GetUTF8Text(level));
    return utf8 ? QString::fromUtf8(utf8.get()) : QString();
}

// The confidence (0..100) of the least sure character of the word the iterator is at.
float leastSureCharacter(const tesseract::ResultIterator &word) {
    tesseract::ResultIterator character(word);
    float least = 100;
    do {
        least = std::min(least, character.Confidence(tesseract::RIL_SYMBOL));
    } while (!character.IsAtFinalElement(tesseract::RIL_WORD, tesseract::RIL_SYMBOL) &&
             character.Next(tesseract::RIL_SYMBOL));
    return least;
}

// Whether the ink connected to that of the first column with ink of the line the iterator is at
// ends in the upper half of the line; nothing where the engine has no binary image of it.
std::optional<bool> firstInkInUpperHalf(const tesseract::ResultIterator &line) {
    Pix *binary = line.GetBinaryImage(tesseract::RIL_TEXTLINE);
    if (!binary)
        return std::nullopt;
    const int width = static_cast<int>(pixGetWidth(binary)), height = static_cast<int>(pixGetHeight(binary));
    Pix *seed = pixCreateTemplate(binary);
    bool seeded = false;
    for (int x = 0; x < width && !seeded; ++x) {
        for (int y = 0; y < height; ++y) {
            l_uint32 ink = 0;
            pixGetPixel(binary, x, y, &ink);
            if (ink) {
                pixSetPixel(seed, x, y, 1);
                seeded = true;
            }
        }
    }
    Pix *firstInk = pixSeedfillBinary(nullptr, seed, binary, 8);
    Box *box = nullptr;
    const bool found = firstInk && pixClipBoxToForeground(firstInk, nullptr, nullptr, &box) == 0 && box;
    const int lowest = found ? box->y + box->h - 1 : 0;
    boxDestroy(&box);
    pixDestroy(&firstInk);
    pixDestroy(&seed);
    pixDestroy(&binary);
    return 2 * lowest < height;
}

// The words of the line the iterator is at.
QList<OcrWord> wordsOfLine(const tesseract::ResultIterator &line) {
    tesseract::ResultIterator word(line);
    QList<OcrWord> words;
    do {
        words.append({boxAt(word, tesseract::RIL_WORD), textAt(word, tesseract::RIL_WORD),
                      word.Confidence(tesseract::RIL_WORD), leastSureCharacter(word), word.WordIsFromDictionary()});
    } while (!word.IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) && word.Next(tesseract::RIL_WORD));
    return words;
}

// What the engine's last recognition read.
OcrPage pageOf(tesseract::TessBaseAPI &engine) {
    OcrPage page;
    page.meanConfidence = engine.MeanTextConf();
    const std::unique_ptr<tesseract::ResultIterator> iterator(engine.GetIterator());
    if (!iterator || iterator->Empty(tesseract::RIL_TEXTLINE))
        return page;
    do {
        OcrLine line;
        line.box = boxAt(*iterator, tesseract::RIL_TEXTLINE);
        line.text = textAt(*iterator, tesseract::RIL_TEXTLINE);
        line.confidence = iterator->Confidence(tesseract::RIL_TEXTLINE);
        if (iterator->IsAtBeginningOf(tesseract::RIL_BLOCK))
            line.startsBlock = boxAt(*iterator, tesseract::RIL_BLOCK);
        if (!line.text.isEmpty() && !line.text.front().isLetterOrNumber() && !line.text.front().isSpace())
            line.firstInkInUpperHalf = firstInkInUpperHalf(*iterator);
        line.words = wordsOfLine(*iterator);
        page.lines.append(std::move(line));
    } while (iterator->Next(tesseract::RIL_TEXTLINE));
    return page;
}

class TesseractEngine final : public OcrEngine {
public:
    std::optional<OcrPage> read(const OcrImage &image, PageSegmentation segmentation,
                                std::optional<int> dotsPerInch) override {
        runTesseractSingleThreaded();
        const Clearing clearing{m_engine};
        m_engine.SetPageSegMode(pageSegMode(segmentation));
        setEngineImage(m_engine, image);
        if (dotsPerInch)
            m_engine.SetSourceResolution(*dotsPerInch);
        if (m_engine.Recognize(nullptr) != 0)
            return std::nullopt;
        return pageOf(m_engine);
    }

    QList<std::optional<QRect>> findLines(const OcrImage &image, PageSegmentation segmentation) override {
        runTesseractSingleThreaded();
        const Clearing clearing{m_engine};
        m_engine.SetPageSegMode(pageSegMode(segmentation));
        setEngineImage(m_engine, image);
        QList<std::optional<QRect>> lines;
        const std::unique_ptr<tesseract::PageIterator> iterator(m_engine.AnalyseLayout());
        if (!iterator || iterator->Empty(tesseract::RIL_TEXTLINE))
            return lines;
        do {
            int left = 0, top = 0, right = 0, bottom = 0;
            if (iterator->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                lines.append(QRect(left, top, right - left, bottom - top));
            else
                lines.append(std::nullopt);
        } while (iterator->Next(tesseract::RIL_TEXTLINE));
        return lines;
    }

    bool knowsWord(const QString &word) override { return m_engine.IsValidWord(word.toUtf8().constData()) != 0; }

    CountedEngine &engine() { return m_engine; }

private:
    // The engine lets go of the image and of what it read once a call is done.
    struct Clearing {
        CountedEngine &engine;
        ~Clearing() { engine.Clear(); }
    };

    CountedEngine m_engine;
};

// The custom words, in an anonymous memory file that the engine opens by its /proc path while it
// loads: nothing is written to the disk, and nothing is left behind by a killed process.
class CustomWordsFile {
public:
    explicit CustomWordsFile(const QStringList &words) {
        if (words.isEmpty())
            return;
        m_descriptor = memfd_create("inklift-words", MFD_CLOEXEC);
        if (m_descriptor < 0)
            return;
        const QByteArray lines = (words.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
        if (::write(m_descriptor, lines.constData(), lines.size()) != lines.size()) {
            ::close(m_descriptor);
            m_descriptor = -1;
        }
    }
    ~CustomWordsFile() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    CustomWordsFile(const CustomWordsFile &) = delete;
    CustomWordsFile &operator=(const CustomWordsFile &) = delete;

    // The path to give the engine, or empty when there are no words or the file cannot be made (the
    // engine then loads without them).
    QString path() const { return m_descriptor < 0 ? QString() : QStringLiteral("/proc/self/fd/%1").arg(m_descriptor); }

private:
    int m_descriptor = -1;
};

}  // namespace

TesseractBackend::TesseractBackend(QString tessdataDir) : m_tessdataDir(std::move(tessdataDir)) {
    // Tesseract makes its dictionary cache, a static object, on first use and destroys it at exit.
    // Made before the back end and the readers that use it, it outlives them (static ones too):
    // engines that end after the cache free their dictionaries in freed memory.
    dropCachedDictionariesIfNoEngineLives();
}

QString TesseractBackend::defaultTessdataDir() {
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    return prefix.isEmpty() ? QStringLiteral("/usr/share/tesseract-ocr/5/tessdata") : prefix;
}

std::variant<std::unique_ptr<OcrEngine>, QString> TesseractBackend::load(const QString &languages,
                                                                         const QStringList &customWords) {
    QStringList languageFiles;
    for (const QString &language : languages.split(QLatin1Char('+'))) {
        const QString languageFile = m_tessdataDir + QLatin1Char('/') + language + QStringLiteral(".traineddata");
        QFile file(languageFile);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("Cannot read the language data file %1 (%2)").arg(languageFile, file.errorString());
        languageFiles.append(languageFile);
    }
    runTesseractSingleThreaded();
    const CustomWordsFile words(customWords);
    // No document dictionary: with one, an engine adds the words it reads surely to a dictionary
    // of its own that outlives the image (Clear keeps it) and reads later images in its light, so
    // that the same pixels would read differently after other images, and on one engine
    // differently from another.
    std::vector<std::string> names = {"debug_file", "tessedit_enable_doc_dict"};
    std::vector<std::string> values = {"/dev/null", "0"};
    if (!words.path().isEmpty()) {
        names.emplace_back("user_words_file");
        values.push_back(words.path().toStdString());
    }
    auto engine = std::make_unique<TesseractEngine>();
    if (engine->engine().Init(m_tessdataDir.toLocal8Bit().constData(), languages.toLatin1().constData(),
                              tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0)
        return QStringLiteral("The language data file %1 could not be loaded")
            .arg(languageFiles.join(QStringLiteral(", ")));
    return std::unique_ptr<OcrEngine>(std::move(engine));
}

std::unique_ptr<OcrImage> TesseractBackend::image(const QImage &gray) { return std::make_unique<GrayPix>(gray); }

bool TesseractBackend::dropLanguageDataOfEndedEngines() { return dropCachedDictionariesIfNoEngineLives(); }

}  // namespace inklift
