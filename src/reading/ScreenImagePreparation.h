#pragma once

#include "reading/TextEngine.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <utility>
#include <vector>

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
    int columns = -1;       // pieces of one text in columns share this number, from 0; -1 for others
    QPointF origin;         // where the piece's (0, 0) lies in the original image, in its pixels
    double scale = 1.0;     // piece pixels per original pixel

    // A rectangle in piece pixels mapped to original image pixels.
    QRectF toOriginal(const QRectF &pieceRect) const;
};

// Splits a screenshot into independent text lines and prepares each:
// - the background is the most common colour of the image's edge (give or take a gentle
//   gradient); ink is measured against the image's strongest contrast, so that faint text is read;
// - a button-like outline that encloses the text is cut away (labels inside outlines read badly
//   with the outline), and thin rules, solid, dashed or dotted, and a text cursor beside the text
//   are painted over with the background;
// - light-on-dark becomes dark-on-light, and underscores are drawn twice as high (thin ones are
//   read as spaces once the line is scaled up);
// - rows of ink separated by background rows are lines; dots and accents that stand apart are
//   joined to their line, and a band much taller than the others stays a block;
// - filled panels (dialogs, cards, code blocks, chat bubbles, buttons) have their text drawn
//   straight onto the background, so that it lines up with the text around them; outlines around
//   text (buttons, text fields, a menu's border), dots and icons that stand apart, and symbol
//   glyphs beside text (colour emoji beside text that is not coloured like them, symbols that are
//   solid where the letters of their line are strokes) are painted over;
// - a text whose lines continue on both sides of a wide gutter is in columns: each column is
//   prepared on its own, and its pieces are marked to be read column by column;
// - a line is cut where a gap much wider than its height separates its parts (a form's label and
//   value, a menu item and its shortcut, tab stops): the parts are read in parallel and cost less
//   to hold;
// - small text is scaled up so that its lines reach the height the recognizer reads best;
// - every piece gets a margin in the background colour.
// An image whose edge has no one background colour (a menu over another window, a photo), or
// whose background guess leaves most of it as ink, is not cut up: it becomes one Page piece, in
// its own colours, scaled up when small.
// Images without ink give no pieces.
QList<PreparedPiece> prepareScreenImage(const QImage &image);

// A text line read from a piece: its box in original image pixels (top-left origin), its reading.
using PieceLine = std::pair<QRectF, TextCandidate>;

// The lines of the image from the lines read in each of its pieces (`pieceLines[i]` from
// `pieces[i]`): the parts of a line are joined with a space (a part that read as nothing adds
// nothing), the lines of a text in columns become one line-feed-separated entry, column after
// column, so that sorting the entries by height does not interleave the columns. Boxes are
// united, confidences averaged over the characters. With `parts`, also the lines each entry was
// joined from (one list an entry).
QList<PieceLine> joinPieceLines(const QList<PreparedPiece> &pieces, const std::vector<QList<PieceLine>> &pieceLines,
                                QList<QList<PieceLine>> *parts = nullptr);

}  // namespace inklift
