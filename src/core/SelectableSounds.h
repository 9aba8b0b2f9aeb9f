#pragma once

#include <array>

namespace inklift {

struct SelectableSound {
    const char *name;        // stored as `successSound` and offered in the settings window
    const char *themeEvent;  // the freedesktop sound-theme event played for it
};

// In the order they are offered; each name stands for a distinct sound of the theme.
inline constexpr std::array<SelectableSound, 14> kSelectableSounds = {{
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

}  // namespace inklift
