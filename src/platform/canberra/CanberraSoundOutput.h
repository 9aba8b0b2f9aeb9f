#pragma once

#include "platform/SoundOutput.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace inklift {

// Sounds of the freedesktop theme through libcanberra. Connecting to the sound server can take a
// while, so every request is handed to one worker thread and the caller returns at once.
class CanberraSoundOutput final : public SoundOutput {
public:
    CanberraSoundOutput();
    ~CanberraSoundOutput() override;

    void playThemeSound(const QString &eventId) override;
    void beep() override;

private:
    void enqueue(QString eventId);
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QString> m_pending;
    bool m_stopping = false;
    std::thread m_worker;
};

}  // namespace inklift
