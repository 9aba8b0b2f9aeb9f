/*
 * Shortens a text by graphemes and formats a time by editing the locale's own pattern before it is
 * applied.
 */
#include "ui/HistoryText.h"

#include "core/Text.h"

#include <QLocale>
#include <QRegularExpression>

namespace inklift {

QString historyPreview(const QString &text, qsizetype length) {
    if (graphemeCount(text) <= length)
        return text;
    return leadingGraphemes(text, length) + QStringLiteral("...");
}

QString historyTimestamp(const QDateTime &timestamp) {
    const QLocale locale;
    // Some locales' short time format (the C locale's among them) carries seconds.
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?(?![a-zA-Z])"));
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    // The separator goes with the seconds: HH:mm:ss becomes HH:mm, and h:mm:ss AP becomes h:mm AP.
    timeFormat.remove(seconds);
    return locale.toString(timestamp, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + timeFormat);
}

}  // namespace inklift
