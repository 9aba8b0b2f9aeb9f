#pragma once

// Reading and laying out the real text that the benchmark's renderers draw.

#include <QFile>
#include <QFontMetrics>
#include <QStringList>

namespace bench {

inline QString readText(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The lines of a source file that make a code sample: tabs as four spaces, no trailing blanks,
// neither (nearly) empty nor longer than `maxLength`.
inline QStringList codeLines(const QString &path, int minLength, int maxLength) {
    QStringList lines;
    for (QString line : readText(path).split(QLatin1Char('\n'))) {
        line.replace(QLatin1Char('\t'), QStringLiteral("    "));
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        if (line.trimmed().size() >= minLength && line.size() <= maxLength)
            lines.append(line);
    }
    return lines;
}

// The words as lines no wider than `width` in `font`.
inline QStringList wrapWords(const QStringList &words, const QFont &font, int width) {
    const QFontMetrics metrics(font);
    QStringList lines;
    QString line;
    for (const QString &word : words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
            lines.append(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

}  // namespace bench
