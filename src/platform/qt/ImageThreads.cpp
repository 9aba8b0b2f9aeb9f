#include "platform/qt/ImageThreads.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace inklift {
namespace {

// Converting a screenshot in this many parts takes a few milliseconds.
constexpr int kMaxImageThreads = 4;
// How long the start waits for the threads; one the system does not start never comes.
constexpr int kThreadStartMs = 10'000;

}  // namespace

void startImageThreads() {
    QThreadPool *pool = QThreadPool::globalInstance();
    const int count = std::clamp(QThread::idealThreadCount(), 1, kMaxImageThreads);
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(count);
    // Tasks that wait until all of them run need as many threads.
    auto started = std::make_shared<QSemaphore>();
    auto proceed = std::make_shared<QSemaphore>();
    for (int i = 0; i < count; ++i)
        pool->start([started, proceed] {
            started->release();
            proceed->acquire();
        });
    started->tryAcquire(count, kThreadStartMs);
    proceed->release(count);
}

}  // namespace inklift
