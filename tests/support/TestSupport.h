#pragma once

#include "capture/ScreenCaptureManager.h"
#include "overlay/ScreenSelectionPresenter.h"
#include "platform/Clipboard.h"
#include "platform/DesktopNotifications.h"
#include "platform/ImageFileChooser.h"
#include "platform/KeyValueStore.h"
#include "platform/ProgramLauncher.h"
#include "platform/ScreenGrabber.h"
#include "platform/SoundOutput.h"
#include "platform/UrlOpener.h"
#include "platform/posix/SystemWordList.h"
#include "platform/zxing/ZxingCodeReader.h"
#include "reading/TextEngine.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace inklift::test {

// Collects the log lines written while it is alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    void clear();

private:
    struct State;
    State *m_state;
};

class MemoryStore final : public KeyValueStore {
public:
    std::optional<QString> read(const QString &key) const override;
    std::optional<QString> write(const QString &key, const QString &value) override;
    QHash<QString, QString> values;
    int writes = 0;
    std::optional<QString> failure;  // what each write reports, if set
};

// Remembers what it was asked to play.
class RecordingSoundOutput final : public SoundOutput {
public:
    void playThemeSound(const QString &eventId) override { played.append(eventId); }
    void beep() override { played.append(QStringLiteral("<beep>")); }
    QStringList played;
};

// Remembers the notifications it was asked to show ("summary | body"); a service can be made absent.
class RecordingNotifications final : public DesktopNotifications {
public:
    bool isAvailable() const override { return available; }
    void show(const QString &summary, const QString &body) override { shown.append(summary + " | " + body); }
    bool available = true;
    QStringList shown;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    void open(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};

// Records the folder each choice starts in and answers at once with `answer` (empty: none chosen).
class ScriptedImageFileChooser final : public ImageFileChooser {
public:
    void chooseImageFile(const QString &startFolder, std::function<void(const QString &)> done) override {
        startFolders.append(startFolder);
        done(answer);
    }
    QStringList startFolders;
    QString answer;
};

// Records the programs it is asked to start; starting always succeeds.
class RecordingLauncher final : public ProgramLauncher {
public:
    bool startDetached(const QString &program, const QStringList &arguments) override {
        started.append(QStringList{program} + arguments);
        return true;
    }
    bool isInstalled(const QString &program) const override { return installed.contains(program); }
    QList<QStringList> started;
    QStringList installed;
};

// Answers an image read on a later turn of the event loop, with `clipboardImage` or, without one,
// with `readFailure`. `changes` counts the changes, this program's and (set by a test) others'.
class MemoryClipboard final : public Clipboard {
public:
    void setText(const QString &value) override {
        text = value;
        ++writes;
        ++changes;
    }
    void readImage(std::function<void(ImageRead)> done) override;
    quint64 changeCount() const override { return changes; }
    QString text;
    std::optional<EncodedImage> clipboardImage;
    QString readFailure = QStringLiteral("The clipboard holds no image.");
    int writes = 0;
    quint64 changes = 0;
};

// A screen of a given size and scale whose grab is a given image; each call can be made to fail.
class FakeScreenGrabber final : public ScreenGrabber {
public:
    std::optional<MainScreenInfo> mainScreen() const override { return screen; }
    std::variant<QList<DisplayInfo>, GrabError> displays() override;
    void grabMainScreen(std::function<void(GrabResult)> done) override;

    std::optional<MainScreenInfo> screen = MainScreenInfo{QStringLiteral("S"), QRectF(0, 0, 800, 600),
                                                          QRectF(0, 0, 800, 570), 1.0};
    QList<DisplayInfo> displayList = {{QStringLiteral("S"), 800, 600, QRectF(0, 0, 800, 600), true}};
    QImage screenImage;
    std::optional<QString> displaysError;
    std::optional<QString> grabError;
};

// Returns prepared observations (or an error) and keeps the images it was given. Held, each
// recognition takes a given time, or ends as soon as it is released: a test looks at the program
// while the engine reads, and a program that waited for the engine sees only the end.
class FakeTextEngine final : public TextEngine {
public:
    std::variant<QList<TextObservation>, RecognitionError> recognize(const QImage &image,
                                                                    RecognitionProfile profile) override;
    void hold(std::chrono::milliseconds readingTime);
    void release();
    // Whether a recognition is under way; callable from any thread.
    bool isReading() const;
    // Waits (on any thread) until a recognition is under way; false after `limit`.
    bool waitUntilReading(std::chrono::milliseconds limit);

    QList<TextObservation> observations;
    std::optional<QString> error;
    // Written while recognising: read them once the recognitions have been delivered.
    QList<QImage> images;
    QList<RecognitionProfile> profiles;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::chrono::milliseconds> m_readingTime;
    int m_reading = 0;
};

TextObservation observation(const QString &text, float confidence, double lowerEdgeY);

// Opens the named pipe for writing whenever a reader waits on it, and closes it at once, so that a
// reader that opens the pipe gets to its end instead of waiting forever: a regression fails the
// test instead of hanging it.
class PipeReleaser {
public:
    explicit PipeReleaser(const QString &path);
    ~PipeReleaser();
    PipeReleaser(const PipeReleaser &) = delete;
    PipeReleaser &operator=(const PipeReleaser &) = delete;

private:
    QByteArray m_path;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// The exit code by which ctest shows a test program as skipped (its SKIP_RETURN_CODE).
constexpr int kSkipExitCode = 77;
// Ends a test program that cannot run on this machine, saying why: ctest reports it as skipped,
// not as passed.
[[noreturn]] void skipAll(const char *why);

// The default locale while it is alive (then the system's again), for texts whose form a locale
// decides: dates and times.
class DefaultLocale {
public:
    explicit DefaultLocale(const QString &name);
    ~DefaultLocale();
};

// Settings and sound on an in-memory store, and fake platform services for a capture manager.
struct CaptureServices {
    MemoryStore store;
    SettingsManager settings{store};
    RecordingSoundOutput soundOutput;
    SoundManager sound{settings, soundOutput};
    FakeScreenGrabber grabber;
    FakeTextEngine engine;
    MemoryClipboard clipboard;
    ScreenSelectionPresenter overlay;
    ZxingCodeReader codeReader;
    SystemWordList wordList;

    std::unique_ptr<ScreenCaptureManager> makeManager(TextEngine &textEngine) {
        return std::make_unique<ScreenCaptureManager>(
            settings, sound, ScreenCaptureManager::Services{grabber, textEngine, clipboard, overlay, codeReader, wordList});
    }
    std::unique_ptr<ScreenCaptureManager> makeManager() { return makeManager(engine); }
};

}  // namespace inklift::test
