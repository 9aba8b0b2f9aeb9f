/*
 * Gives tests fakes of the platform's services, and helpers that change process-wide state while
 * they live: the log sink and the default locale. The fakes answer from public fields that a test
 * fills in beforehand. Recognition may run on another thread than the test, so a mutex and one
 * condition variable connect it with hold(), release() and waitUntilReading(). To look at a
 * running recognition, a test calls hold() before it starts, then waitUntilReading(), and
 * release() to let it finish.
 */
#include "support/TestSupport.h"

#include <QLocale>

#include <cstdio>
#include <cstdlib>

#include "core/Log.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <mutex>

namespace inklift::test {

PipeReleaser::PipeReleaser(const QString &path)
    : m_path(QFile::encodeName(path)), m_thread([this] {
          while (!m_stop) {
              // Without O_NONBLOCK this would block until a reader came, and the destructor's
              // join() with it. With it, opening fails at once while nobody reads.
              const int descriptor = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (descriptor >= 0)
                  ::close(descriptor);
              std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
      }) {}

PipeReleaser::~PipeReleaser() {
    m_stop = true;
    m_thread.join();
}

struct LogCapture::State {
    mutable std::mutex mutex;
    QStringList lines;
};

LogCapture::LogCapture() : m_state(new State) {
    // The sink holds the state's pointer, not this object, and may be called on any thread that
    // logs, hence the lock.
    setLogSink([state = m_state](const QString &line) {
        std::lock_guard lock(state->mutex);
        state->lines.append(line);
    });
}

LogCapture::~LogCapture() {
    // The sink has to be replaced before the state it writes to is deleted.
    setLogSink({});
    delete m_state;
}

QStringList LogCapture::lines() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->lines;
}

void LogCapture::clear() {
    std::lock_guard lock(m_state->mutex);
    m_state->lines.clear();
}

std::optional<QString> MemoryStore::read(const QString &key) const {
    auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<QString> MemoryStore::write(const QString &key, const QString &value) {
    // The value is stored and counted even when a failure is reported.
    values.insert(key, value);
    ++writes;
    return failure;
}

void MemoryClipboard::readImage(std::function<void(ImageRead)> done) {
    // The answer is settled now and delivered later, so changing the clipboard in between does not
    // alter it.
    ImageRead read = clipboardImage ? ImageRead(*clipboardImage) : ImageRead(readFailure);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), read = std::move(read)] { done(read); },
        Qt::QueuedConnection);
}

std::variant<QList<DisplayInfo>, GrabError> FakeScreenGrabber::displays() {
    if (displaysError)
        return GrabError{*displaysError};
    return displayList;
}

void FakeScreenGrabber::grabMainScreen(std::function<void(GrabResult)> done) {
    if (grabError)
        done(GrabError{*grabError});
    else
        done(screenImage);
}

std::variant<QList<TextObservation>, RecognitionError> FakeTextEngine::recognize(const QImage &image,
                                                                                RecognitionProfile profile) {
    std::unique_lock lock(m_mutex);
    images.append(image);
    profiles.append(profile);
    if (m_readingTime) {
        ++m_reading;
        m_changed.notify_all();
        // Waiting gives up the lock, so other threads can call isReading() or release() meanwhile.
        // It ends when the time is over or release() has cleared it.
        m_changed.wait_for(lock, *m_readingTime, [this] { return !m_readingTime; });
        --m_reading;
    }
    if (error)
        return RecognitionError{*error};
    return observations;
}

void FakeTextEngine::hold(std::chrono::milliseconds readingTime) {
    std::lock_guard lock(m_mutex);
    m_readingTime = readingTime;
}

void FakeTextEngine::release() {
    {
        std::lock_guard lock(m_mutex);
        m_readingTime.reset();
    }
    // Recognitions and waitUntilReading() share this condition variable, so all waiters are woken
    // and each checks its own condition.
    m_changed.notify_all();
}

bool FakeTextEngine::isReading() const {
    std::lock_guard lock(m_mutex);
    return m_reading > 0;
}

bool FakeTextEngine::waitUntilReading(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_reading > 0; });
}

TextObservation observation(const QString &text, float confidence, double lowerEdgeY) {
    return {QRectF(0.1, lowerEdgeY, 0.8, 0.05), {{text, confidence}}};
}

void skipAll(const char *why) {
    std::printf("SKIP: %s\n", why);
    std::fflush(stdout);
    std::exit(kSkipExitCode);
}

DefaultLocale::DefaultLocale(const QString &name) { QLocale::setDefault(QLocale(name)); }
DefaultLocale::~DefaultLocale() { QLocale::setDefault(QLocale::system()); }

}  // namespace inklift::test
