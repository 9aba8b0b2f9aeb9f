#include "sound/SoundManager.h"

#include "platform/canberra/CanberraSoundOutput.h"
#include "settings/SettingsManager.h"

#include <QCoreApplication>

#include <array>
#include <utility>

namespace inklift {
namespace {

// Each selectable name stands for a distinct sound of the freedesktop sound theme.
constexpr std::array<std::pair<const char *, const char *>, 14> kThemeSounds = {{
    {"Basso", "dialog-warning"},
    {"Blow", "service-logout"},
    {"Bottle", "message-new-instant"},
    {"Frog", "window-question"},
    {"Funk", "suspend-error"},
    {"Glass", "service-login"},
    {"Hero", "complete"},
    {"Morse", "message"},
    {"Ping", "dialog-information"},
    {"Pop", "device-added"},
    {"Purr", "power-plug"},
    {"Sosumi", "window-attention"},
    {"Submarine", "network-connectivity-established"},
    {"Tink", "audio-volume-change"},
}};

const char *const kFailureThemeSound = "dialog-error";

}  // namespace

SoundManager::SoundManager(SettingsManager &settings, SoundOutput &output, QObject *parent)
    : QObject(parent), m_settings(settings), m_output(output) {
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

SoundManager &SoundManager::shared() {
    static CanberraSoundOutput *output = new CanberraSoundOutput();
    static SoundManager *instance = new SoundManager(SettingsManager::shared(), *output);
    return *instance;
}

std::optional<QString> SoundManager::themeSoundFor(const QString &name) {
    for (const auto &[selectable, themeEvent] : kThemeSounds) {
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
