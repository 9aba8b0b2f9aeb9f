#include "ui/ImageExtraction.h"

#include "capture/CodeReading.h"
#include "capture/ScreenCaptureManager.h"
#include "capture/TextRecognition.h"
#include "core/OpaqueImage.h"
#include "core/Log.h"
#include "platform/Clipboard.h"
#include "platform/ImageFileChooser.h"
#include "platform/posix/RegularFile.h"
#include "platform/qt/RasterImageFormats.h"
#include "reading/TextEngine.h"
#include "ui/DecoderWarningsSilenced.h"
#include "ui/ImageCompleteness.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

#include <new>
#include <utility>

namespace inklift {

namespace {

// The translation context of the extraction commands' texts.
struct ImageExtraction {
    Q_DECLARE_TR_FUNCTIONS(inklift::ImageExtraction)
};

// Holds an 8K screenshot (33 million pixels); its 32-bit pixels take at most 160 MB, so decoding
// and recognising it stays within a few hundred megabytes.
constexpr qint64 kMaxImagePixels = 40'000'000;
constexpr int kMaxImageSide = 32'768;
// Decoders may need more than the final image while they work.
constexpr int kDecodeAllocationLimitMiB = 256;

// Extractions run one at a time, off the main thread, in the order they were started.
QThreadPool &extractionThread() {
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(1);
        return threads;
    }();
    return *pool;
}

// The text goes to the clipboard only if nothing newer than the extraction is there: what the
// person copied meanwhile stays.
void deliverExtractedText(ScreenCaptureManager &captureManager, const QString &text,
                          ScreenCaptureManager::ClipboardMark clipboardAtStart) {
    if (text.isEmpty()) {
        emit captureManager.nothingRead(ImageExtraction::tr("No text was found in the image."));
        return;
    }
    captureManager.setCapturedText(text);
    captureManager.addToHistory(text);
    if (!captureManager.copyToClipboardUnlessNewer(text, clipboardAtStart)) {
        logLine("The clipboard changed while the image was read; it keeps its newer content");
        emit captureManager.clipboardKept(text);
        return;
    }
    emit captureManager.textRead(text, true);
}

// Runs `readText` with the manager's text engine (and its code reader while codes are read) on the
// extraction thread, then delivers its text on the main thread, unless the manager is gone by
// then; without text, the manager's `nothingRead` gives `whyNothing`. `isExtracting` holds from the caller's `extractionStarted` to
// the delivery. The engine must outlive the run.
void runExtraction(ScreenCaptureManager &captureManager, ScreenCaptureManager::ClipboardMark clipboardAtStart,
                   const QString &whyNothing,
                   std::function<std::optional<QString>(TextEngine &, CodeReader *)> readText) {
    TextEngine &engine = captureManager.textEngine();
    CodeReader *codeReader = captureManager.enabledCodeReader();
    QPointer<ScreenCaptureManager> manager(&captureManager);
    extractionThread().start([&engine, codeReader, manager, clipboardAtStart, whyNothing,
                              readText = std::move(readText)] {
        std::optional<QString> text;
        try {
            text = readText(engine, codeReader);
        } catch (const std::bad_alloc &) {
            logLine("Failed to process image: ", QStringLiteral("There was not enough memory to read it"));
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [manager, clipboardAtStart, text, whyNothing] {
                if (!manager)
                    return;
                manager->extractionEnded();
                if (text)
                    deliverExtractedText(*manager, *text, clipboardAtStart);
                else
                    emit manager->nothingRead(whyNothing);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace

std::optional<QImage> decodeRasterImage(const QByteArray &bytes) {
    if (bytes.isEmpty() || isTruncatedOrDamagedImage(bytes))
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const DecoderWarningsSilenced silenced;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!isRasterImageFormat(reader.format()))
        return std::nullopt;
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kDecodeAllocationLimitMiB);
    const QSize size = reader.size().expandedTo(gifScreenSize(bytes));
    if (!size.isValid() || size.width() > kMaxImageSide || size.height() > kMaxImageSide ||
        qint64(size.width()) * size.height() > kMaxImagePixels)
        return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QImage> decodeExtractionImage(const QByteArray &bytes) {
    std::optional<QImage> image = decodeRasterImage(bytes);
    if (!image)
        return std::nullopt;
    // Extraction reads the grey levels only; the colour image (four or eight bytes a pixel) is let
    // go before reading begins.
    return opaqueGray(*std::exchange(image, std::nullopt));
}

std::optional<QString> recognizeExtractionText(TextEngine &engine, const QImage &image, CodeReader *codeReader) {
    const CodeReading codes = codeReader ? readCodes(*codeReader, image) : CodeReading{{}, image};
    const auto result = engine.recognize(codes.imageWithoutCodes, RecognitionProfile::ImageExtraction);
    if (const auto *error = std::get_if<RecognitionError>(&result)) {
        logLine("Failed to recognize text: ", error->description);
        if (codes.payloads.isEmpty())
            return std::nullopt;
        return textWithCodes(codes.payloads, QString());
    }
    return textWithCodes(codes.payloads, joinExtractionObservations(std::get<QList<TextObservation>>(result)));
}

namespace {

// The encoded bytes (up to the file size limit) are let go before recognition begins.
std::optional<QString> extractTextFromEncodedImage(TextEngine &engine, QByteArray bytes, CodeReader *codeReader) {
    const std::optional<QImage> image = decodeExtractionImage(std::exchange(bytes, {}));
    if (!image)
        return std::nullopt;
    return recognizeExtractionText(engine, *image, codeReader);
}

}  // namespace

std::variant<QByteArray, QString> readImageFile(const QString &path) {
    return readRegularFile(path, kMaxImageFileBytes);
}

std::optional<QString> extractTextFromFile(TextEngine &engine, const QString &path, CodeReader *codeReader) {
    std::variant<QByteArray, QString> bytes = readImageFile(path);
    if (const auto *failure = std::get_if<QString>(&bytes)) {
        logLine("Failed to process image: ", *failure);
        return std::nullopt;
    }
    return extractTextFromEncodedImage(engine, std::move(std::get<QByteArray>(bytes)), codeReader);
}

void extractTextFromClipboard(ScreenCaptureManager &captureManager, Clipboard &clipboard) {
    const ScreenCaptureManager::ClipboardMark clipboardAtStart = captureManager.markClipboard();
    QPointer<ScreenCaptureManager> manager(&captureManager);
    captureManager.extractionStarted();
    clipboard.readImage([manager, clipboardAtStart](Clipboard::ImageRead read) {
        if (!manager)
            return;
        if (auto *failure = std::get_if<QString>(&read)) {
            manager->extractionEnded();
            emit manager->nothingRead(*failure);
            return;
        }
        runExtraction(*manager, clipboardAtStart, ImageExtraction::tr("The clipboard image could not be read."),
                      [bytes = std::move(std::get<EncodedImage>(read).bytes)](TextEngine &engine, CodeReader *codeReader) mutable {
                          return extractTextFromEncodedImage(engine, std::exchange(bytes, {}), codeReader);
                      });
    });
}

QString imageChooserStartFolder(const QString &lastFolder) {
    for (const QString &folder : {lastFolder, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

void extractTextFromImageFile(ScreenCaptureManager &captureManager, ImageFileChooser &chooser) {
    // The folder of the last chosen file, for the rest of the session.
    static QString lastFolder;
    chooser.chooseImageFile(imageChooserStartFolder(lastFolder), [&captureManager](const QString &path) {
        if (path.isEmpty())
            return;
        lastFolder = QFileInfo(path).absolutePath();
        processImageFile(captureManager, path);
    });
}

void processImageFile(ScreenCaptureManager &captureManager, const QString &path) {
    captureManager.extractionStarted();
    runExtraction(captureManager, captureManager.markClipboard(), ImageExtraction::tr("The file could not be read as an image."),
                  [path](TextEngine &engine, CodeReader *codeReader) {
                      return extractTextFromFile(engine, path, codeReader);
                  });
}

void waitForExtractions() { extractionThread().waitForDone(); }

}  // namespace inklift
