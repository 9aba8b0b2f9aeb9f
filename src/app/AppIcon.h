#pragma once

#include <QIcon>

namespace inklift {

// The viewfinder icon of the tray: the theme's "inklift" icon when installed, else drawn here.
QIcon appIcon();

}  // namespace inklift
