#pragma once

#include <QString>

namespace inklift {

// The name of the output the user works on, as the compositor tells it ("HEADLESS-2", "DP-1"),
// or empty where the compositor does not say. A Wayland client learns this only from its
// compositor: sway answers on its IPC socket (SWAYSOCK). A blocking query of at most a second.
QString focusedOutputName();

}  // namespace inklift
