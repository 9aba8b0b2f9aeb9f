#include "platform/tesseract/CountedEngine.h"

#include <mutex>

namespace inklift {

namespace {

struct LiveEngines {
    std::mutex mutex;
    int count = 0;
};

// Made on first use, so it outlives the engines that static objects hold.
LiveEngines &liveEngines() {
    static LiveEngines engines;
    return engines;
}

}  // namespace

CountedEngine::CountedEngine() {
    std::lock_guard lock(liveEngines().mutex);
    ++liveEngines().count;
}

CountedEngine::~CountedEngine() {
    // The base class would end the engine only after it stopped counting.
    End();
    std::lock_guard lock(liveEngines().mutex);
    --liveEngines().count;
}

bool dropCachedDictionariesIfNoEngineLives() {
    std::lock_guard lock(liveEngines().mutex);
    if (liveEngines().count > 0)
        return false;
    tesseract::TessBaseAPI::ClearPersistentCache();
    return true;
}

}  // namespace inklift
