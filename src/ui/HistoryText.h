#pragma once

#include <QDateTime>
#include <QString>

namespace inklift {

// At most `length` user-perceived characters of the text, followed by "..." when it is longer.
QString historyPreview(const QString &text, qsizetype length);
// The time of a capture in the user's locale: short date and short time, without seconds.
QString historyTimestamp(const QDateTime &timestamp);

}  // namespace inklift
