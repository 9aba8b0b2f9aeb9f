// inklift-bench-script-choice IMAGE...
// For each image in order, one line "PATH<TAB>LANGUAGES": the Tesseract languages that image
// extraction chose to read it with, after finding the script of its first line.
#include "platform/tesseract/ExtractionRecognizer.h"
#include "platform/tesseract/TesseractTextEngine.h"

#include <QCoreApplication>
#include <QImageReader>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    inklift::ExtractionRecognizer recognizer(inklift::TesseractTextEngine::defaultTessdataDir());
    int status = 0;
    for (const QString &path : QCoreApplication::arguments().mid(1)) {
        const QImage image = QImageReader(path).read();
        const bool read = !image.isNull() &&
                          std::holds_alternative<QList<inklift::TextObservation>>(recognizer.recognize(image));
        status |= read ? 0 : 1;
        std::printf("%s\t%s\n", qPrintable(path), read ? qPrintable(recognizer.lastLanguages()) : "-");
    }
    return status;
}
