#pragma once

#include "platform/SoundOutput.h"

#include <QObject>
#include <QString>

#include <optional>

namespace inklift {

class SettingsManager;

// Plays the feedback sounds: the chosen one for success, a fixed short one for a failure or an
// empty result. Callers decide whether sounds are wanted (`playSoundEffects`).
class SoundManager : public QObject {
    Q_OBJECT
public:
    SoundManager(SettingsManager &settings, SoundOutput &output, QObject *parent = nullptr);

    // Plays the configured `successSound`; a name without a sound gives the beep. Never blocks.
    void playSuccessSound();
    // Plays the theme's error sound, which none of the selectable names stands for, so a capture
    // that read nothing never sounds like one that worked. Never blocks.
    void playFailureSound();
    // Plays the named sound when it has one and reports whether it did; nothing otherwise.
    bool playNamedSound(const QString &name);

    // The sound-theme event that stands for a selectable sound name, or none.
    static std::optional<QString> themeSoundFor(const QString &name);

private:
    SettingsManager &m_settings;
    SoundOutput &m_output;
};

}  // namespace inklift
