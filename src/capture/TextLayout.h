#pragma once

#include "settings/SettingsManager.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

namespace inklift {

// A part of a line read on its own: its box and reading.
struct TextCell {
    QRectF box;
    QString text;
};

// A recognised line as the layout sees it: its box normalised to the image (0..1, top-left
// origin, y downward), its reading and, where it was read in parts (the parts of a line cut at
// wide gaps, the lines of a text in columns), those parts. A reading may hold line feeds (a text
// in columns, read as one) or tabs (the cells of a table row); such a line stands on its own.
struct LaidOutLine {
    QRectF box;
    QString text;
    QList<TextCell> cells;
};

// Whether a word (letters only, any case) is a word of the language.
using DictionaryCheck = std::function<bool(const QString &)>;

// The lines, top to bottom, as the delivered text. Lines read in parts that lie in a grid (two
// columns or more and two rows or more, most cells of one or two words, not labels ending in ":"
// beside their values) are read row by row, their cells one tab apart, so that they paste into a
// spreadsheet as a table. Monospaced text (terminals, code: the characters of every cell about
// one width) is left as it was read: its columns are spaces of its own. Then, with
// - AsOnScreen: one line of text per line;
// - JoinParagraphLines: the lines of one paragraph joined with a space. A line continues the one
//   above when both start at the same left edge, have the same height, lie one line spacing
//   apart, and the line above fills the width of the text (the next line's first word would not
//   have fitted after it). List items, headings, code and tables keep their breaks. A word
//   hyphenated at a line's end is joined again without its hyphen where `isWord` knows the joined
//   word ("exam-" "ple" "example"), and keeps it otherwise ("well-" "known" "well-known"; before a
//   capital always: "Jean-" "Paul").
QString layOutText(const QList<LaidOutLine> &lines, LineBreaks breaks, const DictionaryCheck &isWord = {});

}  // namespace inklift
