#include "ui/HistoryText.h"

#include "core/Text.h"

#include <QLocale>

namespace inklift {

QString historyPreview(const QString &text, qsizetype length) {
    if (graphemeCount(text) <= length)
        return text;
    return leadingGraphemes(text, length) + QStringLiteral("...");
}

QString historyTimestamp(const QDateTime &timestamp) { return QLocale().toString(timestamp, QLocale::ShortFormat); }

}  // namespace inklift
