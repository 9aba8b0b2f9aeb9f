/*
 * Turns the codes found in an image into text and paints them out of a copy of that image. The
 * found codes are sorted into reading order first, since the payloads are collected in the same
 * pass that fills the areas. The edge colour is sampled from the copy being painted, and
 * textWithCodes puts the collected payloads ahead of the text read elsewhere.
 */
#include "capture/CodeReading.h"

#include "core/Log.h"

#include <QHash>
#include <QPainter>

#include <algorithm>

namespace inklift {
namespace {

QString cleanPayload(QString payload) {
    // The pair goes first: replacing lone carriage returns before it would turn "a\r\nb" into two
    // line breaks.
    payload.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    payload.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    payload.removeIf([](QChar c) {
        return c != QLatin1Char('\n') && c != QLatin1Char('\t') && (c.category() == QChar::Other_Control);
    });
    if (payload.size() > kMaxPayloadLength) {
        payload.truncate(kMaxPayloadLength);
        // The cut can fall inside a surrogate pair; the orphaned first half is dropped, leaving
        // one unit less than the limit.
        if (payload.back().isHighSurrogate())
            payload.chop(1);
    }
    // A payload of nothing but line breaks ends up empty here, and readCodes then leaves it out.
    while (payload.endsWith(QLatin1Char('\n')))
        payload.chop(1);
    return payload;
}

// Rows from the top, a code joining the row whose band holds its middle, each row from the left.
QList<FoundCode> inReadingOrder(QList<FoundCode> codes) {
    std::sort(codes.begin(), codes.end(), [](const FoundCode &a, const FoundCode &b) { return a.box.top() < b.box.top(); });
    QList<QList<FoundCode>> rows;
    for (const FoundCode &code : codes) {
        // The band is that of the row's first, topmost code: with its box from 10 to 109, a code
        // centred at 90 joins and one centred at 120 starts a new row.
        if (!rows.isEmpty() && code.box.center().y() <= rows.last().first().box.bottom())
            rows.last().append(code);
        else
            rows.append({code});
    }
    QList<FoundCode> ordered;
    for (QList<FoundCode> &row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const FoundCode &a, const FoundCode &b) { return a.box.left() < b.box.left(); });
        ordered.append(row);
    }
    return ordered;
}

// The code's box with its quiet zone, which the reader's box leaves out.
QRect withQuietZone(const QRectF &box, const QRect &bounds) {
    // A box of 100 by 200 grows by 12 pixels on each side; one under 17 pixels still gets 2.
    const int margin = std::max(2, static_cast<int>(std::min(box.width(), box.height()) * 0.12));
    return box.toAlignedRect().adjusted(-margin, -margin, margin, margin).intersected(bounds);
}

// The most common colour on the rectangle's edge.
QRgb edgeColour(const QImage &image, const QRect &area) {
    // Corner pixels count twice, and a tie goes to whichever colour the hash yields first. The
    // area must be non-empty and inside the image.
    QHash<QRgb, int> counts;
    for (int x = area.left(); x <= area.right(); ++x) {
        ++counts[image.pixel(x, area.top())];
        ++counts[image.pixel(x, area.bottom())];
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        ++counts[image.pixel(area.left(), y)];
        ++counts[image.pixel(area.right(), y)];
    }
    QRgb most = qRgb(255, 255, 255);
    int mostCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return most;
}

}  // namespace

CodeReading readCodes(CodeReader &reader, const QImage &image) {
    const QList<FoundCode> codes = inReadingOrder(reader.readCodes(image));
    CodeReading reading{{}, image};
    if (codes.isEmpty())
        return reading;
    // A grey image (an extraction's) stays grey: a colour copy of a large one takes four times
    // its memory.
    QImage blanked = image.format() == QImage::Format_Grayscale8 ? image.copy()
                                                                  : image.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&blanked);
    int damaged = 0;
    for (const FoundCode &code : codes) {
        const QRect area = withQuietZone(code.box, blanked.rect());
        if (!area.isEmpty())
            painter.fillRect(area, QColor(edgeColour(blanked, area)));
        // The area is already painted at this point, so an undecoded code is hidden from the text
        // engine too.
        if (!code.decoded) {
            ++damaged;
            continue;
        }
        const QString payload = cleanPayload(code.payload);
        if (!payload.isEmpty())
            reading.payloads.append(payload);
    }
    // QImage makes a deep copy while a painter is active on it; ending the painter first lets the
    // assignment share the pixels.
    painter.end();
    reading.imageWithoutCodes = blanked;
    logLine("🔳 Found ", reading.payloads.size(), " codes");
    for (qsizetype i = 0; i < reading.payloads.size(); ++i)
        logLine("🔳 Code ", i, ": '", PrivateText{reading.payloads[i]}, "'");
    if (damaged > 0)
        logLine("🔳 ", damaged, " codes could not be decoded");
    return reading;
}

QString textWithCodes(const QStringList &payloads, const QString &text) {
    if (payloads.isEmpty())
        return text;
    const QString codes = payloads.join(QLatin1Char('\n'));
    return text.trimmed().isEmpty() ? codes : codes + QStringLiteral("\n\n") + text;
}

}  // namespace inklift
