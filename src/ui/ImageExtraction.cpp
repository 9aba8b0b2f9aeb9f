#include "ui/ImageExtraction.h"

#include "capture/ScreenCaptureManager.h"
#include "capture/TextRecognition.h"
#include "core/Log.h"
#include "platform/Clipboard.h"
#include "platform/TextEngine.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QThread>
#include <QTimer>

#include <QtEndian>

#include <array>
#include <atomic>

namespace inklift {

namespace {

// Larger than any screen (an 8K screenshot has 33 million pixels) and small enough to decode
// and recognise without exhausting memory.
constexpr qint64 kMaxImagePixels = 64'000'000;
constexpr int kMaxImageSide = 32'768;
// Decoders may need more than the final image while they work.
constexpr int kDecodeAllocationLimitMiB = 512;

// Runs `task` on a later turn of the main loop, unless the manager is gone by then.
template <typename Task>
void runLater(ScreenCaptureManager &captureManager, Task task) {
    QTimer::singleShot(0, &captureManager, std::move(task));
}

// While alive, the warnings that image decoders write for broken input (libpng, libjpeg) are
// dropped on this thread: a bad image ends silently. Other threads' messages pass through.
class DecoderWarningsSilenced {
public:
    DecoderWarningsSilenced() {
        s_silencedThread = QThread::currentThread();
        m_previous = qInstallMessageHandler(&DecoderWarningsSilenced::handle);
        s_previous = m_previous;
    }
    ~DecoderWarningsSilenced() {
        qInstallMessageHandler(m_previous);
        s_silencedThread = nullptr;
    }
    DecoderWarningsSilenced(const DecoderWarningsSilenced &) = delete;
    DecoderWarningsSilenced &operator=(const DecoderWarningsSilenced &) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (QThread::currentThread() == s_silencedThread.load())
            return;
        if (const QtMessageHandler previous = s_previous.load())
            previous(type, context, message);
    }
    QtMessageHandler m_previous = nullptr;
    static inline std::atomic<QThread *> s_silencedThread = nullptr;
    static inline std::atomic<QtMessageHandler> s_previous = nullptr;
};

quint32 pngCrc(const char *data, qsizetype size) {
    static const auto table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<quint8>(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// libpng reports a cut-off or damaged file on standard error before the decoder can refuse it,
// so a PNG is decoded only when all of its chunks are complete, their checksums match and the
// end chunk is there. Other data passes.
bool isDamagedPng(const QByteArray &bytes) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.startsWith(signature))
        return false;
    qsizetype offset = signature.size();
    while (bytes.size() - offset >= 12) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + offset);
        if (length > quint32(bytes.size() - offset - 12))
            return true;
        const char *typeAndData = bytes.constData() + offset + 4;
        if (pngCrc(typeAndData, 4 + length) != qFromBigEndian<quint32>(typeAndData + 4 + length))
            return true;
        if (QByteArrayView(typeAndData, 4) == "IEND")
            return false;
        offset += 12 + length;
    }
    return true;
}

void deliverExtractedText(ScreenCaptureManager &captureManager, const QString &text) {
    if (text.isEmpty()) {
        emit captureManager.nothingRead(QStringLiteral("No text was found in the image."));
        return;
    }
    captureManager.setCapturedText(text);
    captureManager.addToHistory(text);
    captureManager.copyToClipboard(text);
    emit captureManager.textRead(text, true);
}

// The extraction models take hundreds of megabytes; they stay loaded while the user extracts one
// image after another and are released once extraction has been idle this long.
constexpr int kExtractionIdleReleaseMs = 60 * 1000;

void releaseExtractionResourcesWhenIdle(ScreenCaptureManager &captureManager) {
    const QString name = QStringLiteral("extraction-idle-release");
    auto *idle = captureManager.findChild<QTimer *>(name, Qt::FindDirectChildrenOnly);
    if (!idle) {
        idle = new QTimer(&captureManager);
        idle->setObjectName(name);
        idle->setSingleShot(true);
        idle->setInterval(kExtractionIdleReleaseMs);
        QObject::connect(idle, &QTimer::timeout, &captureManager,
                         [&captureManager] { captureManager.textEngine().releaseExtractionResources(); });
    }
    idle->start();
}

void recognizeTextInImage(ScreenCaptureManager &captureManager, const QImage &image) {
    const std::optional<QString> text = recognizeExtractionText(captureManager.textEngine(), image);
    releaseExtractionResourcesWhenIdle(captureManager);
    captureManager.extractionEnded();
    if (text)
        deliverExtractedText(captureManager, *text);
    else
        emit captureManager.nothingRead(QStringLiteral("Text recognition failed."));
}

}  // namespace

std::optional<QImage> decodeExtractionImage(const QByteArray &bytes) {
    if (bytes.isEmpty() || isDamagedPng(bytes))
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const DecoderWarningsSilenced silenced;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kDecodeAllocationLimitMiB);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxImageSide || size.height() > kMaxImageSide ||
        qint64(size.width()) * size.height() > kMaxImagePixels)
        return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QString> recognizeExtractionText(TextEngine &engine, const QImage &image) {
    const auto result = engine.recognize(image, RecognitionProfile::ImageExtraction);
    if (const auto *error = std::get_if<RecognitionError>(&result)) {
        logLine("Failed to recognize text: ", error->description);
        return std::nullopt;
    }
    return joinExtractionObservations(std::get<QList<TextObservation>>(result));
}

std::optional<QString> extractTextFromFile(TextEngine &engine, const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logLine("Failed to process image: ", file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        logLine("Failed to process image: ", file.errorString());
        return std::nullopt;
    }
    const std::optional<QImage> image = decodeExtractionImage(bytes);
    if (!image)
        return std::nullopt;
    return recognizeExtractionText(engine, *image);
}

void extractTextFromClipboard(ScreenCaptureManager &captureManager, Clipboard &clipboard) {
    const std::optional<EncodedImage> encoded = clipboard.encodedImage();
    if (!encoded) {
        emit captureManager.nothingRead(QStringLiteral("The clipboard holds no image."));
        return;
    }
    const std::optional<QImage> image = decodeExtractionImage(encoded->bytes);
    if (!image) {
        emit captureManager.nothingRead(QStringLiteral("The clipboard image could not be read."));
        return;
    }
    captureManager.extractionStarted();
    runLater(captureManager, [&captureManager, image = *image] { recognizeTextInImage(captureManager, image); });
}

void extractTextFromImageFile(ScreenCaptureManager &captureManager) {
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList imageTypes;
    for (const QByteArray &mimeType : QImageReader::supportedMimeTypes())
        imageTypes.append(QString::fromLatin1(mimeType));
    dialog.setMimeTypeFilters(imageTypes);
    // One entry that shows every image type at once, chosen by default.
    QStringList patterns;
    for (const QByteArray &suffix : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(suffix));
    const QString allImages = QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
    dialog.setNameFilters(QStringList{allImages} + dialog.nameFilters());
    dialog.selectNameFilter(allImages);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    runLater(captureManager, [&captureManager, path] { processImageFile(captureManager, path); });
}

void processImageFile(ScreenCaptureManager &captureManager, const QString &path) {
    captureManager.extractionStarted();
    const std::optional<QString> text = extractTextFromFile(captureManager.textEngine(), path);
    captureManager.extractionEnded();
    if (text)
        deliverExtractedText(captureManager, *text);
    else
        emit captureManager.nothingRead(QStringLiteral("The file could not be read as an image with text."));
}

}  // namespace inklift
