/*
 * Looks a selectable name up in kSelectableSounds and passes the theme event found there to the
 * output. The chosen name is read from the settings at each success sound, so a new choice counts
 * from the next one.
 */
#include "sound/SoundManager.h"

#include "core/SelectableSounds.h"
#include "settings/SettingsManager.h"

#include <QCoreApplication>

namespace inklift {
namespace {
// The theme's error sound; none of the selectable names stands for it.
const char *const kFailureThemeSound = "dialog-error";
}  // namespace

SoundManager::SoundManager(SettingsManager &settings, SoundOutput &output, QObject *parent)
    : QObject(parent), m_settings(settings), m_output(output) {
    // Moving is possible only without a parent; the object then lives in the application's thread.
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

std::optional<QString> SoundManager::themeSoundFor(const QString &name) {
    // The comparison is case-sensitive, and the first matching entry decides.
    for (const auto &[selectable, themeEvent] : kSelectableSounds) {
        if (name == QLatin1String(selectable))
            return QString::fromLatin1(themeEvent);
    }
    return std::nullopt;
}

bool SoundManager::playNamedSound(const QString &name) {
    const auto themeEvent = themeSoundFor(name);
    if (!themeEvent)
        return false;
    m_output.playThemeSound(*themeEvent);
    return true;
}

void SoundManager::playSuccessSound() {
    if (!playNamedSound(m_settings.successSound()))
        m_output.beep();
}

void SoundManager::playFailureSound() { m_output.playThemeSound(QString::fromLatin1(kFailureThemeSound)); }

}  // namespace inklift
