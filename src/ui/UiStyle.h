#pragma once

#include "ui/Glyphs.h"

#include <QColor>
#include <QList>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QStyle;
class QToolButton;
class QWidget;

namespace inklift::style {

QColor accentBlue();
// The fill of prominent buttons: white text on it has a contrast of 5.6:1.
QColor prominentBlue();
QColor successGreen();
QColor destructiveRed();
// The colour at the opacity, written for a style sheet.
QString cssColor(const QColor &color, double opacity);
// The dimmed text colour of labels that explain rather than state.
QColor secondaryText();

enum class TextStyle { Body, Headline, Title2, Subheadline, Caption, Monospaced };
void applyTextStyle(QWidget *widget, TextStyle textStyle);
void makeSecondary(QWidget *widget);
QLabel *label(const QString &text, TextStyle textStyle, bool secondary = false);
// A label showing the glyph at `size` pixels.
QLabel *glyphLabel(Glyph glyph, const QColor &color, int size);

// The filled blue button of a row ("Copy All", "Done"), with white text, in every palette.
void makeProminent(QPushButton *button);

// The style the application's widgets are drawn in: the desktop's own, with the outline of a
// check box in a colour between the palette's text and window colours, so that an unchecked box
// stands out from the window in dark palettes as well as light ones.
QStyle *applicationStyle();
QFrame *divider();

// The header's menu button: the "open menu" glyph; a click drops its menu down.
QToolButton *menuButton();
// Escape and Ctrl+Escape close the window, as they close a dialog, when no control of it takes
// the key: an open drop-down list closes first, a shortcut being recorded ends first.
void closeOnEscape(QWidget *window);
// A header bar on the control background holding what a window offers beyond the window
// manager's title bar, at its right end. Title and close button are the title bar's.
QWidget *headerBar(const QList<QWidget *> &trailing, int trailingSpacing);
// The centred glyph, title and explanation (the label "emptyStateExplanation") shown where a
// panel has nothing to show.
QWidget *emptyState(Glyph glyph, const QString &title, const QString &explanation);

}  // namespace inklift::style
