// inklift-bench-hostile MODE ARGUMENT
// Runs one hostile input through the code the app runs for it and prints the outcome (the log
// lines) and the process's peak resident memory as "peak_rss_mib N". Modes:
//   update-check URL   one forced update check against URL
//   extract-file PATH  "Extract from Image..." on PATH (reading, decoding, recognition)
//   extract-bytes PATH the bytes of PATH as a clipboard image (decoding, recognition)
//   extract-clipboard - "Extract from Clipboard" on the X clipboard of $DISPLAY (reading it as the
//                      app does on X11, decoding, recognition); prints how the read ended and when
//   portal-file PATH   PATH as a desktop portal's screenshot answer (reading, decoding, and the
//                      removal when it is the portal's new screenshot; its folder is listed first)

#include "ProcessStatus.h"
#include "core/Log.h"
#include "platform/KeyValueStore.h"
#include "platform/UrlOpener.h"
#include "platform/curl/CurlHttpsFetcher.h"
#include "platform/portal/PortalScreenshotFile.h"
#include "platform/posix/AddressSpaceLimit.h"
#include "platform/qt/ImageThreads.h"
#include "platform/tesseract/TesseractBackend.h"
#include "platform/x11/X11Clipboard.h"
#include "reading/TextReader.h"
#include "ui/ImageExtraction.h"
#include "update/UpdateManager.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

class MemoryStore final : public inklift::KeyValueStore {
public:
    std::optional<QString> read(const QString &key) const override {
        const auto it = m_values.find(key);
        return it == m_values.end() ? std::nullopt : std::optional<QString>(*it);
    }
    std::optional<QString> write(const QString &key, const QString &value) override {
        m_values.insert(key, value);
        return std::nullopt;
    }

private:
    QHash<QString, QString> m_values;
};

class NoUrlOpener final : public inklift::UrlOpener {
public:
    void open(const QUrl &) override {}
};

int runUpdateCheck(QCoreApplication &application, const QString &url) {
    MemoryStore store;
    NoUrlOpener opener;
    inklift::CurlHttpsFetcher fetcher;
    inklift::UpdateManager updates(store, opener, fetcher, {.releasesURL = QUrl(url)});
    QObject::connect(&updates, &inklift::UpdateManager::isCheckingChanged, &application, [&] {
        if (!updates.isChecking())
            application.quit();
    });
    updates.checkForUpdates(true);
    return application.exec();
}

std::optional<QString> extractFromClipboard(QGuiApplication &application, inklift::TextEngine &engine) {
    inklift::X11Clipboard clipboard;
    std::optional<QString> text;
    QElapsedTimer clock;
    clock.start();
    clipboard.readImage([&](inklift::Clipboard::ImageRead read) {
        if (const auto *failure = std::get_if<QString>(&read)) {
            std::printf("read ended after %.1f s: %s\n", clock.elapsed() / 1000.0, qPrintable(*failure));
        } else {
            const auto &image = std::get<inklift::EncodedImage>(read);
            std::printf("read %lld bytes of %s after %.1f s\n", static_cast<long long>(image.bytes.size()),
                        qPrintable(image.mimeType), clock.elapsed() / 1000.0);
            if (const std::optional<QImage> decoded = inklift::decodeExtractionImage(image.bytes))
                text = inklift::recognizeExtractionText(engine, *decoded);
        }
        application.quit();
    });
    application.exec();
    return text;
}

}  // namespace

int main(int argc, char *argv[]) {
    const bool clipboard = argc == 3 && qstrcmp(argv[1], "extract-clipboard") == 0;
    // The clipboard needs a display; nothing else does.
    std::unique_ptr<QCoreApplication> application =
        clipboard ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 2) {
        std::fputs("usage: inklift-bench-hostile update-check URL | extract-file PATH | extract-bytes PATH | "
                   "extract-clipboard - | portal-file PATH\n",
                   stderr);
        return 2;
    }
    inklift::setLogSink([](const QString &line) {
        // Long bodies are cut here only, to keep the table readable.
        std::printf("log %s\n", qPrintable(line.left(160)));
    });
    inklift::adaptToAddressSpaceLimit();
    inklift::startImageThreads();
    const QString &mode = arguments[0];
    if (mode == QLatin1String("update-check")) {
        runUpdateCheck(*application, arguments[1]);
    } else if (mode == QLatin1String("portal-file")) {
        const auto before = inklift::ScreenshotFolders::list({QFileInfo(arguments[1]).absolutePath()});
        const auto image = inklift::takePortalScreenshot(arguments[1], before);
        if (const auto *error = std::get_if<QString>(&image))
            std::printf("log %s\n", qPrintable(*error));
        std::printf("screenshot %s, file %s\n", std::holds_alternative<QImage>(image) ? "read" : "not read",
                    QFileInfo::exists(arguments[1]) ? "kept" : "removed");
    } else {
        inklift::TextReader engine(std::make_shared<inklift::TesseractBackend>());
        std::optional<QString> text;
        if (clipboard) {
            text = extractFromClipboard(static_cast<QGuiApplication &>(*application), engine);
        } else if (mode == QLatin1String("extract-file")) {
            text = inklift::extractTextFromFile(engine, arguments[1]);
        } else {
            QFile file(arguments[1]);
            if (file.open(QIODevice::ReadOnly))
                if (const std::optional<QImage> image = inklift::decodeExtractionImage(file.readAll()))
                    text = inklift::recognizeExtractionText(engine, *image);
        }
        std::printf("delivered %s\n", text && !text->isEmpty() ? "text" : "nothing");
    }
    std::printf("peak_rss_mib %.1f\n", processStatusMiB("VmHWM"));
    return 0;
}
