#pragma once

#include "settings/SettingsManager.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

namespace inklift {

// A recognised line as the layout sees it: its box normalised to the image (0..1, top-left
// origin, y downward) and its reading. A reading may hold line feeds (a text in columns, read as
// one) or tabs (the cells of a table row); such a line stands on its own.
struct LaidOutLine {
    QRectF box;
    QString text;
};

// Whether a word (letters only, any case) is a word of the language.
using DictionaryCheck = std::function<bool(const QString &)>;

// The lines, top to bottom, as the delivered text:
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
