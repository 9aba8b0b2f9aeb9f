#pragma once

#include <QString>

namespace inklift {

// Counts user-perceived characters (extended grapheme clusters): an emoji, a flag or a letter
// with combining marks counts as one.
qsizetype graphemeCount(const QString &text);
// The first `count` user-perceived characters of the text (all of it when it is shorter).
QString leadingGraphemes(const QString &text, qsizetype count);

}  // namespace inklift
