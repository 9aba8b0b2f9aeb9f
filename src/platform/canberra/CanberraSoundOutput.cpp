/*
 * Plays named theme sounds without holding up the caller. Both kinds of request end up in a queue
 * guarded by m_mutex, and one thread, started by the constructor, takes names off it in order and
 * hands them to libcanberra. The library's context is created, used and destroyed on that thread
 * alone. Destruction raises m_stopping, wakes the thread and joins it; names still queued are
 * dropped unplayed.
 */
#include "platform/canberra/CanberraSoundOutput.h"

#include <canberra.h>

namespace inklift {

// The thread starts here and uses the mutex, the queue and the flag at once, so m_worker must stay
// the last member declared.
CanberraSoundOutput::CanberraSoundOutput() : m_worker([this] { run(); }) {}

CanberraSoundOutput::~CanberraSoundOutput() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

void CanberraSoundOutput::playThemeSound(const QString &eventId) { enqueue(eventId); }

// The theme's "bell" is the desktop's alert beep.
void CanberraSoundOutput::beep() { enqueue(QStringLiteral("bell")); }

void CanberraSoundOutput::enqueue(QString eventId) {
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(eventId));
    }
    m_wake.notify_one();
}

void CanberraSoundOutput::run() {
    ca_context *context = nullptr;
    for (;;) {
        QString eventId;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            if (m_stopping)
                break;
            eventId = std::move(m_pending.front());
            m_pending.pop_front();
        }
        if (!context) {
            if (ca_context_create(&context) != CA_SUCCESS) {
                context = nullptr;
                // The sound just taken is lost, but the null context makes the next request try
                // again.
                continue;
            }
            ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Inklift", CA_PROP_APPLICATION_ID,
                                    "app.inklift.Inklift", CA_PROP_CANBERRA_XDG_THEME_NAME, "freedesktop",
                                    nullptr);
        }
        const QByteArray id = eventId.toUtf8();
        // Playback runs on the sound server's side; ca_context_play returns once it has started.
        ca_context_play(context, 0, CA_PROP_EVENT_ID, id.constData(), CA_PROP_CANBERRA_CACHE_CONTROL, "volatile",
                        nullptr);
    }
    if (context)
        ca_context_destroy(context);
}

}  // namespace inklift
