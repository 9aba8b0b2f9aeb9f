#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>

namespace inklift {

// What a prepared piece holds, and so how the recognizer lays it out.
enum class PieceLayout {
    Line,   // one text line
    Block,  // lines that touch; the recognizer splits them itself
    Page,   // anything: the recognizer finds its blocks and lines itself
};

// One piece of a screen image, prepared for the recognizer: dark text on a light background,
// scaled to the height the recognizer reads best, with a margin of background around it.
struct PreparedPiece {
    QImage image;           // Format_Grayscale8
    PieceLayout layout = PieceLayout::Line;
    int line = 0;           // pieces of one line (split at wide gaps) share this number
    QPointF origin;         // where the piece's (0, 0) lies in the original image, in its pixels
    double scale = 1.0;     // piece pixels per original pixel

    // A rectangle in piece pixels mapped to original image pixels.
    QRectF toOriginal(const QRectF &pieceRect) const;
};

// Splits a screenshot into independent text lines and prepares each:
// - the background is the most common colour of the image's edge;
// - a button-like outline that encloses the text is cut away (labels inside outlines read badly
//   with the outline), and long thin rules are painted over with the background;
// - light-on-dark becomes dark-on-light;
// - rows of ink separated by background rows are lines; dots and accents that stand apart are
//   joined to their line, and a band much taller than the others stays a block;
// - a line is cut where a gap much wider than its height separates its parts (columns, tab
//   stops): the parts are read in parallel and cost less to hold;
// - small text is scaled up so that its lines reach the height the recognizer reads best;
// - every piece gets a margin in the background colour.
// An image whose edge has no one background colour (a menu over another window, a photo), or
// whose background guess leaves most of it as ink, is not cut up: it becomes one Page piece, in
// its own colours, scaled up when small.
// Images without ink give no pieces.
QList<PreparedPiece> prepareScreenImage(const QImage &image);

}  // namespace inklift
