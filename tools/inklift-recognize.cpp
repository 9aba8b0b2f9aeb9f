// inklift-recognize [--extract] [--timings] IMAGE...
// Prints, for each image in order, the text that a capture of exactly that image delivers (with
// --extract: what the image extraction commands deliver), followed by a line holding only a form
// feed. Diagnostics go to standard error; with --timings one line per image gives the time the
// recognition took. Files are read and decoded as the extraction commands do (regular files up to
// their size limit; cut-off, damaged and oversized images refused). A file that cannot be read or
// decoded is reported on standard error, and the exit status is 1 once the other files are done.

#include "capture/TextRecognition.h"
#include "core/Log.h"
#include "platform/tesseract/TesseractTextEngine.h"
#include "ui/ImageExtraction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

namespace {

void writeStdout(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void writeStderrLine(const QString &line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool extract = arguments.removeAll(QStringLiteral("--extract")) > 0;
    const bool timings = arguments.removeAll(QStringLiteral("--timings")) > 0;
    if (arguments.isEmpty() || arguments.first().startsWith(QLatin1String("--"))) {
        writeStderrLine(QStringLiteral("usage: inklift-recognize [--extract] [--timings] IMAGE..."));
        return 2;
    }
    inklift::setLogSink(writeStderrLine);

    inklift::TesseractTextEngine engine;
    // Extraction reads with the language models alone; the English engines only serve captures.
    if (!extract)
        engine.warmUp();
    int status = 0;
    for (const QString &path : arguments) {
        const std::variant<QByteArray, QString> bytes = inklift::readImageFile(path);
        if (const auto *failure = std::get_if<QString>(&bytes)) {
            inklift::logLine("inklift-recognize: ", path, ": ", *failure);
            status = 1;
            continue;
        }
        const std::optional<QImage> decoded = inklift::decodeExtractionImage(std::get<QByteArray>(bytes));
        if (!decoded) {
            inklift::logLine("inklift-recognize: ", path, ": not a readable image (or cut off, damaged or too large)");
            status = 1;
            continue;
        }
        const QImage &image = *decoded;
        QElapsedTimer timer;
        timer.start();
        const auto profile =
            extract ? inklift::RecognitionProfile::ImageExtraction : inklift::RecognitionProfile::ScreenCapture;
        const auto result = engine.recognize(image, profile);
        if (const auto *error = std::get_if<inklift::RecognitionError>(&result)) {
            inklift::logLine("inklift-recognize: ", path, ": ", error->description);
            status = 1;
            continue;
        }
        const auto &observations = std::get<QList<inklift::TextObservation>>(result);
        const QString text = extract ? inklift::joinExtractionObservations(observations)
                                     : inklift::joinCaptureObservations(observations);
        if (timings)
            inklift::logLine("inklift-recognize: ", path, ": ", timer.nsecsElapsed() / 1e6, " ms");
        writeStdout(text.isEmpty() ? QStringLiteral("\f\n") : text + QStringLiteral("\n\f\n"));
        std::fflush(stdout);
    }
    return status;
}
