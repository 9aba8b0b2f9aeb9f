// inklift-bench-script-choice IMAGE...
// For each image in order, one line "PATH<TAB>LANGUAGES": the Tesseract languages that image
// extraction chose to read it with, after finding the script of its first line.
#include "platform/tesseract/TesseractBackend.h"
#include "reading/MultilingualReader.h"

#include <QCoreApplication>
#include <QImageReader>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    inklift::MultilingualReader reader(std::make_shared<inklift::TesseractBackend>());
    int status = 0;
    for (const QString &path : QCoreApplication::arguments().mid(1)) {
        const QImage image = QImageReader(path).read();
        const auto result = reader.read(image, inklift::MultilingualReader::AllLanguagesWhenUnsure);
        const auto *reading = std::get_if<std::optional<inklift::LanguageReading>>(&result);
        status |= !image.isNull() && reading ? 0 : 1;
        const QString languages = reading && *reading ? (*reading)->languages : QString();
        std::printf("%s\t%s\n", qPrintable(path), reading ? qPrintable(languages) : "-");
    }
    return status;
}
