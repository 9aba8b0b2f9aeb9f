#include "support/TestSupport.h"

#include "core/Log.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <mutex>

namespace inklift::test {

PipeReleaser::PipeReleaser(const QString &path)
    : m_path(QFile::encodeName(path)), m_thread([this] {
          while (!m_stop) {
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
    setLogSink([state = m_state](const QString &line) {
        std::lock_guard lock(state->mutex);
        state->lines.append(line);
    });
}

LogCapture::~LogCapture() {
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

void MemoryStore::write(const QString &key, const QString &value) {
    values.insert(key, value);
    ++writes;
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
    images.append(image);
    profiles.append(profile);
    if (whileRecognizing)
        whileRecognizing();
    if (error)
        return RecognitionError{*error};
    return observations;
}

TextObservation observation(const QString &text, float confidence, double lowerEdgeY) {
    return {QRectF(0.1, lowerEdgeY, 0.8, 0.05), {{text, confidence}}};
}

}  // namespace inklift::test
