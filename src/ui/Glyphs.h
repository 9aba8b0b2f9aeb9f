#pragma once

#include <QColor>
#include <QIcon>

namespace inklift {

// The small symbols of the menu and the two windows.
enum class Glyph {
    Viewfinder,
    SameArea,  // the viewfinder's corners around a circling arrow
    TextBubble,
    Photo,
    Clipboard,
    Trash,
    Gear,
    UpdateBadge,
    LockShield,
    Key,
    CloseCircle,
    MagnifyingGlass,
    Clock,
    OpenMenu,  // three lines, the usual "open menu" symbol
};

// The glyph drawn in `color`. The icon theme is not asked: its colour icons would not match the
// monochrome glyphs drawn in the palette's colours beside them.
QIcon glyphIcon(Glyph glyph, const QColor &color);
// `base` with the green update badge in its lower right corner.
QIcon withUpdateBadge(const QIcon &base);

}  // namespace inklift
