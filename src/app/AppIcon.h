#pragma once

#include <QIcon>

namespace inklift {

// The viewfinder icon of the tray: the theme's "inklift" icon when installed, else drawn here.
QIcon appIcon();
// The tray icon while text is being read from an image: the viewfinder on a grey tile with three
// dots for the lines still to come.
QIcon appBusyIcon();
// The icon drawn at `size` pixels where the icon theme has no "inklift" icon (a program run from its
// build folder), for services that look icons up by name; else a null image.
QImage appIconImageWhereNotInstalled(int size);

}  // namespace inklift
