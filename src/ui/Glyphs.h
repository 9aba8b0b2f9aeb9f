#pragma once

#include <QColor>
#include <QIcon>

namespace inklift {

// The small symbols of the menu and the two windows.
enum class Glyph {
    Viewfinder,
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
};

// The icon theme's icon for the glyph when the theme has one, else the glyph drawn in `color`.
// Glyphs whose colour carries meaning (the red trash, the green update badge) are always drawn.
QIcon glyphIcon(Glyph glyph, const QColor &color);
// The glyph drawn in `color`, ignoring the icon theme.
QIcon drawnGlyphIcon(Glyph glyph, const QColor &color);
// `base` with the green update badge in its lower right corner.
QIcon withUpdateBadge(const QIcon &base);

}  // namespace inklift
