#pragma once

#include <QString>

namespace inklift {

// Plays short feedback sounds without blocking the caller.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays a sound of the desktop's sound theme by its event id (for example "complete").
    virtual void playThemeSound(const QString &eventId) = 0;
    // The desktop's standard alert beep.
    virtual void beep() = 0;
};

}  // namespace inklift
