// inklift-recognize [--extract] [--no-codes] [--join-lines] [--timings] [--verbose] IMAGE...
// Prints, for each image in order, the text that a capture of exactly that image delivers (with
// --extract: what the image extraction commands deliver; the payloads of its QR codes and barcodes
// first, unless --no-codes; with --join-lines, a capture's paragraphs with their lines joined),
// followed by a line holding only a form feed. Diagnostics go to standard error; with --timings one line per image gives the time the
// recognition took. Files are read and decoded as the extraction commands do (regular files up to
// their size limit; cut-off, damaged and oversized images refused). A file that cannot be read or
// decoded is reported on standard error, and the exit status is 1 once the other files are done.
// --verbose writes the recognised lines into the diagnostics as they stand (otherwise only their
// length).

#include "capture/TextRecognition.h"
#include "core/CommandLine.h"
#include "core/DesktopLanguages.h"
#include "core/Log.h"
#include "core/RecognitionLanguages.h"
#include "platform/posix/AddressSpaceLimit.h"
#include "platform/posix/SystemWordList.h"
#include "platform/qt/ImageThreads.h"
#include "platform/tesseract/TesseractBackend.h"
#include "platform/zxing/ZxingCodeReader.h"
#include "reading/TextReader.h"
#include "ui/ImageExtraction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace {

void writeStdout(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void writeStderrLine(const QString &line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

const QString kHelp = QStringLiteral(
    "Usage: inklift-recognize [--extract] [--languages LIST] [--no-codes] [--join-lines] [--timings]\n"
    "                         [--verbose] IMAGE...\n"
    "Prints the text Inklift reads in each image, each followed by a line holding only a form feed.\n"
    "\n"
    "Options:\n"
    "  --extract   read the images as the image extraction commands do (default: as a capture)\n"
    "  --languages LIST\n"
    "              the languages the text is expected in, most wanted first, comma-separated\n"
    "              (\"de,en\" or \"de-DE,en-US\"); default: the desktop's languages, then English\n"
    "  --no-codes  read no QR codes and barcodes (default: their payloads come first)\n"
    "  --join-lines  join the lines of each paragraph of a capture with a space\n"
    "  --timings   write the recognition time of each image to standard error\n"
    "  --verbose   write the recognised lines to the diagnostics on standard error\n"
    "              (otherwise only their length; INKLIFT_VERBOSE=1 does the same)\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n");

}  // namespace

int main(int argc, char *argv[]) {
    const QString program = QStringLiteral("inklift-recognize");
    QCommandLineParser parser;
    const QCommandLineOption extractOption(QStringLiteral("extract"));
    const QCommandLineOption noCodesOption(QStringLiteral("no-codes"));
    const QCommandLineOption joinLinesOption(QStringLiteral("join-lines"));
    const QCommandLineOption timingsOption(QStringLiteral("timings"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"));
    const QCommandLineOption languagesOption(QStringLiteral("languages"), QString(), QStringLiteral("LIST"));
    parser.addOptions({extractOption, languagesOption, noCodesOption, joinLinesOption, timingsOption, verboseOption});
    if (const auto status = inklift::parseCommandLine(parser, inklift::commandLineArguments(argc, argv), program, kHelp))
        return *status;
    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty())
        return inklift::commandLineError(program, QStringLiteral("No image given."));
    QStringList chosenLanguages;
    for (const QString &name : parser.value(languagesOption).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString tag = inklift::parseRecognitionLanguages(name.trimmed()).value(0,
                                                                  inklift::recognitionLanguageOfLocale(name.trimmed()));
        if (tag.isEmpty())
            return inklift::commandLineError(program, QStringLiteral("Not a language Inklift reads: %1").arg(name));
        chosenLanguages.append(tag);
    }
    const bool extract = parser.isSet(extractOption);
    const bool timings = parser.isSet(timingsOption);
    if (parser.isSet(verboseOption))
        inklift::setVerboseLogging(true);
    QCoreApplication application(argc, argv);
    inklift::setLogSink(writeStderrLine);
    inklift::adaptToAddressSpaceLimit();
    inklift::startImageThreads();

    inklift::TextReader engine(std::make_shared<inklift::TesseractBackend>());
    engine.setExpectedLanguages(inklift::expectedRecognitionLanguages(chosenLanguages, inklift::desktopLanguages()));
    inklift::ZxingCodeReader zxingReader;
    inklift::CodeReader *codeReader = parser.isSet(noCodesOption) ? nullptr : &zxingReader;
    const inklift::LineBreaks lineBreaks =
        parser.isSet(joinLinesOption) ? inklift::LineBreaks::JoinParagraphLines : inklift::LineBreaks::AsOnScreen;
    const inklift::SystemWordList wordList;
    const auto isWord = [&wordList](const QString &word) { return wordList.hasWord(word); };
    // Extraction reads with the language models alone; the English engines only serve captures.
    if (!extract)
        engine.warmUp();
    int status = 0;
    for (const QString &path : arguments) {
        std::variant<QByteArray, QString> bytes = inklift::readImageFile(path);
        if (const auto *failure = std::get_if<QString>(&bytes)) {
            inklift::logLine("inklift-recognize: ", path, ": ", *failure);
            status = 1;
            continue;
        }
        // The file's bytes are let go before the image is read, as the extraction commands do.
        const std::optional<QImage> decoded = [&] {
            const QByteArray encoded = std::get<QByteArray>(std::exchange(bytes, {}));
            return extract ? inklift::decodeExtractionImage(encoded) : inklift::decodeRasterImage(encoded);
        }();
        if (!decoded) {
            inklift::logLine("inklift-recognize: ", path,
                             ": not a readable raster image (SVG and other vector images are not read), or cut off, "
                             "damaged or too large");
            status = 1;
            continue;
        }
        const QImage &image = *decoded;
        QElapsedTimer timer;
        timer.start();
        std::optional<QString> text;
        if (extract) {
            text = inklift::recognizeExtractionText(engine, image, codeReader);
        } else {
            const auto read = inklift::readCapturedImage(engine, codeReader, image);
            if (const auto *captured = std::get_if<inklift::CapturedReading>(&read))
                text = captured->text(lineBreaks, isWord);
        }
        if (!text) {
            status = 1;
            continue;
        }
        if (timings)
            inklift::logLine("inklift-recognize: ", path, ": ", timer.nsecsElapsed() / 1e6, " ms");
        writeStdout(text->isEmpty() ? QStringLiteral("\f\n") : *text + QStringLiteral("\n\f\n"));
        std::fflush(stdout);
    }
    return status;
}
