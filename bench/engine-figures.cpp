// inklift-bench-engine LABEL PARAGRAPH SCREEN [OTHER]
// Prints the engine's own figures as "key value" lines: the load time, the warm recognition time
// of LABEL and PARAGRAPH (median of several runs), and the resident memory before loading, with
// the engine loaded and idle, and after a recognition of SCREEN (a full-screen capture). With
// OTHER (text in another script), also the memory after capturing it and after its models are
// released (as the engine does after a quiet minute), then after extracting its text from the image
// and after that release (with the time it takes until the English engines are loaded again), and
// the warm time of PARAGRAPH then.

#include "ProcessStatus.h"
#include "platform/tesseract/TesseractBackend.h"
#include "reading/TextReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double residentMiB() { return processStatusMiB("VmRSS"); }

double milliseconds(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

double medianRecognitionMs(inklift::TextReader &engine, const QImage &image, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        engine.recognize(image, inklift::RecognitionProfile::ScreenCapture);
        times.push_back(milliseconds(timer));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fputs("usage: inklift-bench-engine LABEL PARAGRAPH SCREEN [OTHER]\n", stderr);
        return 2;
    }
    const QImage label(QString::fromLocal8Bit(argv[1]));
    const QImage paragraph(QString::fromLocal8Bit(argv[2]));
    const QImage screen(QString::fromLocal8Bit(argv[3]));
    if (label.isNull() || paragraph.isNull() || screen.isNull()) {
        std::fputs("cannot read the images\n", stderr);
        return 1;
    }
    std::printf("rss_before_load_mib %.1f\n", residentMiB());
    inklift::TextReader engine(std::make_shared<inklift::TesseractBackend>());
    QElapsedTimer load;
    load.start();
    engine.warmUp();
    // A blank image: left uninitialised, its pixels now and then read as text in another script,
    // and the idle figure then holds that script's models.
    QImage blank(8, 8, QImage::Format_RGB32);
    blank.fill(Qt::white);
    engine.recognize(blank, inklift::RecognitionProfile::ScreenCapture);
    std::printf("load_ms %.1f\n", milliseconds(load));
    std::printf("rss_idle_mib %.1f\n", residentMiB());
    std::printf("label_warm_ms %.2f\n", medianRecognitionMs(engine, label, 15));
    std::printf("paragraph_warm_ms %.2f\n", medianRecognitionMs(engine, paragraph, 9));
    QElapsedTimer full;
    full.start();
    engine.recognize(screen, inklift::RecognitionProfile::ScreenCapture);
    std::printf("screen_ms %.1f\n", milliseconds(full));
    std::printf("rss_after_screen_mib %.1f\n", residentMiB());
    if (argc == 5) {
        const QImage other(QString::fromLocal8Bit(argv[4]));
        QElapsedTimer first;
        first.start();
        engine.recognize(other, inklift::RecognitionProfile::ScreenCapture);
        std::printf("other_first_ms %.1f\n", milliseconds(first));
        std::printf("rss_after_other_mib %.1f\n", residentMiB());
        engine.releaseLanguageModels();
        // Releasing ends the English engines too and loads them again in the background.
        engine.recognize(blank, inklift::RecognitionProfile::ScreenCapture);
        std::printf("rss_after_release_mib %.1f\n", residentMiB());
        engine.recognize(other, inklift::RecognitionProfile::ImageExtraction);
        std::printf("rss_after_extraction_mib %.1f\n", residentMiB());
        QElapsedTimer release;
        release.start();
        engine.releaseLanguageModels();
        engine.recognize(blank, inklift::RecognitionProfile::ScreenCapture);
        std::printf("extraction_release_ms %.1f\n", milliseconds(release));
        std::printf("rss_after_extraction_release_mib %.1f\n", residentMiB());
        std::printf("paragraph_warm_after_release_ms %.2f\n", medianRecognitionMs(engine, paragraph, 9));
    }
    return 0;
}
