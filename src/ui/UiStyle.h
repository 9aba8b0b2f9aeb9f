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

// The close button of a window's header: the grey cross; Ctrl+Escape and Escape close the window too.
QToolButton *closeButton(QWidget *window);
// The header's menu button: the "open menu" glyph; a click drops its menu down.
QToolButton *menuButton();
// A header bar on the control background: glyph and title, flexible space, then `trailing`.
QWidget *headerBar(Glyph glyph, QLabel *title, const QList<QWidget *> &trailing, int trailingSpacing);
// The centred glyph, title and explanation (the label "emptyStateExplanation") shown where a
// panel has nothing to show.
QWidget *emptyState(Glyph glyph, const QString &title, const QString &explanation);

}  // namespace inklift::style
