#include "capture/TextLayout.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace inklift {
namespace {

// How far, in characters, left edges may differ and still be one edge.
constexpr double kEdgeTolerance = 1.5;
// Lines of one paragraph: type sizes within this ratio, the gap between them below this share of
// the larger size (paragraphs lie a blank line or a margin apart).
constexpr double kHeightRatio = 1.3;
constexpr double kParagraphGap = 1.2;
constexpr double kWordWidthSlack = 1.5;

// Columns, table rows and lines cut at wide gaps are no prose.
bool standsAlone(const LaidOutLine &line) {
    return line.cells.size() >= 2 || line.text.contains(QLatin1Char('\n')) || line.text.contains(QLatin1Char('\t'));
}

bool isListItem(const QString &text) {
    static const QRegularExpression item(QStringLiteral(R"(^\s*([•·▪◦‣*+–—-]|\(?\d{1,3}[.)]|\(?[a-zA-Z][.)])\s)"));
    return item.match(text).hasMatch();
}

// Statements, blocks, operators and calls: prose has none of them.
bool looksLikeCode(const QString &text) {
    static const QRegularExpression code(
        QStringLiteral(R"([{}]\s*$|[)\]]\s*;\s*$|^\s*[}#]|::|->|=>|==|!=|&&|\|\||\w\(\)|^\s*(def|class|return|import|if|for|while)\b.*[:(])"));
    return code.match(text).hasMatch();
}

// The line's type size, from the height of its ink: a box reaches from the top of the line's
// capitals and tall letters (or its small letters' tops without them) down to its descenders (or
// its baseline without them).
double typeSize(const LaidOutLine &line) {
    static const QRegularExpression tall(QStringLiteral(R"([\p{Lu}\p{N}bdfhklt'"()\[\]{}/\\|!?#%&@$])"));
    static const QRegularExpression descending(QStringLiteral(R"([gjpqy,;()\[\]{}/\\|@$_])"));
    const double share = (line.text.contains(tall) ? 0.73 : 0.53) + (line.text.contains(descending) ? 0.23 : 0.0);
    return line.box.height() / share;
}

QString firstWord(const QString &text) { return text.trimmed().section(QLatin1Char(' '), 0, 0); }

double characterWidth(const LaidOutLine &line) {
    return line.box.width() / std::max<qsizetype>(1, line.text.trimmed().size());
}

// Whether `next` continues the paragraph that `line` is in; `right` is the text's right edge.
bool continuesParagraph(const LaidOutLine &line, const LaidOutLine &next, double right, double characterSize) {
    if (standsAlone(line) || standsAlone(next) || isListItem(next.text) || looksLikeCode(line.text) ||
        looksLikeCode(next.text))
        return false;
    const double height = line.box.height(), nextHeight = next.box.height();
    const double size = typeSize(line), nextSize = typeSize(next);
    if (height <= 0 || nextHeight <= 0 || std::max(size, nextSize) > kHeightRatio * std::min(size, nextSize))
        return false;
    if (std::abs(line.box.left() - next.box.left()) > kEdgeTolerance * characterSize)
        return false;
    const double gap = next.box.top() - line.box.bottom();
    if (gap < -0.5 * height || gap > kParagraphGap * std::max(size, nextSize))
        return false;
    // The line broke because the next word did not fit. Its width is guessed from its length: a
    // proportional font's capitals and wide letters take more than the text's mean.
    const double nextWordWidth = kWordWidthSlack * (firstWord(next.text).size() + 1) * characterSize;
    return line.box.right() + nextWordWidth > right;
}

// `line` and the line that continues it, a hyphenated word joined again.
QString joined(const QString &line, const QString &next, const DictionaryCheck &isWord) {
    static const QRegularExpression hyphenated(QStringLiteral(R"((\p{L}+)[-‐­]$)"));
    static const QRegularExpression startingWord(QStringLiteral(R"(^(\p{L}+))"));
    const QString head = line.trimmed();
    const QString tail = next.trimmed();
    const QRegularExpressionMatch end = hyphenated.match(head);
    const QRegularExpressionMatch start = startingWord.match(tail);
    if (end.hasMatch() && start.hasMatch()) {
        const QString word = end.captured(1) + start.captured(1);
        const bool known = tail.front().isLower() && isWord && isWord(word);
        return head.chopped(1) + (known ? QString() : QStringLiteral("-")) + tail;
    }
    return head + QLatin1Char(' ') + tail;
}

// Cells of more words than this are prose where most cells are: a text in columns, not a table.
constexpr int kMaxCellWords = 2;
// Monospaced text: the characters of every cell about one width.
constexpr double kMonospacedSpread = 0.04;

double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The cells in rows, each row from the left: a cell is in the row whose first cell's band holds
// its middle.
QList<QList<TextCell>> cellRows(QList<TextCell> cells) {
    std::stable_sort(cells.begin(), cells.end(), [](const TextCell &a, const TextCell &b) { return a.box.top() < b.box.top(); });
    QList<QList<TextCell>> rows;
    for (const TextCell &cell : cells) {
        const double middle = cell.box.center().y();
        auto row = std::find_if(rows.begin(), rows.end(), [middle](const QList<TextCell> &r) {
            return middle >= r.first().box.top() && middle <= r.first().box.bottom();
        });
        if (row == rows.end())
            rows.append({cell});
        else
            row->append(cell);
    }
    for (QList<TextCell> &row : rows)
        std::stable_sort(row.begin(), row.end(), [](const TextCell &a, const TextCell &b) { return a.box.left() < b.box.left(); });
    return rows;
}

// The columns: the spans that the cells' widths cover, side by side.
QList<std::pair<double, double>> columnSpans(const QList<TextCell> &cells) {
    QList<std::pair<double, double>> spans;
    for (const TextCell &cell : cells)
        spans.append({cell.box.left(), cell.box.right()});
    std::sort(spans.begin(), spans.end());
    QList<std::pair<double, double>> merged;
    for (const auto &span : spans) {
        if (!merged.isEmpty() && span.first <= merged.last().second)
            merged.last().second = std::max(merged.last().second, span.second);
        else
            merged.append(span);
    }
    return merged;
}

// Whether every cell of three characters or more has about one width a character: terminals and
// code, whose columns are made of spaces the text keeps.
bool isMonospaced(const QList<TextCell> &cells) {
    QList<double> widths;
    for (const TextCell &cell : cells) {
        if (cell.text.size() >= 3)
            widths.append(cell.box.width() / cell.text.size());
    }
    const double character = median(widths);
    return widths.size() >= 4 && std::all_of(widths.begin(), widths.end(), [character](double width) {
               return std::abs(width - character) <= kMonospacedSpread * character;
           });
}

// The rows of the cells where they lie in a grid, or none.
std::optional<QList<LaidOutLine>> tableRows(const QList<TextCell> &cells) {
    const QList<QList<TextCell>> rows = cellRows(cells);
    const QList<std::pair<double, double>> columns = columnSpans(cells);
    if (rows.size() < 2 || columns.size() < 2)
        return std::nullopt;
    const auto columnOf = [&columns](const TextCell &cell) {
        return static_cast<int>(std::find_if(columns.begin(), columns.end(),
                                             [&cell](const auto &span) { return cell.box.left() <= span.second; }) -
                                columns.begin());
    };
    int rowsAcross = 0;
    for (const QList<TextCell> &row : rows)
        rowsAcross += columnOf(row.first()) != columnOf(row.last());
    const qsizetype wordy = std::count_if(cells.begin(), cells.end(), [](const TextCell &cell) {
        return cell.text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() > kMaxCellWords;
    });
    // Labels and their values ("Name:" "Ada") read as a form, one space apart.
    const bool form = std::all_of(rows.begin(), rows.end(),
                                  [](const QList<TextCell> &row) { return row.first().text.endsWith(QLatin1Char(':')); });
    if (rowsAcross < 2 || wordy * 2 > cells.size() || form)
        return std::nullopt;

    if (isMonospaced(cells))
        return std::nullopt;

    QList<LaidOutLine> laidOut;
    for (const QList<TextCell> &row : rows) {
        QRectF box;
        QStringList cellTexts(columns.size());
        for (const TextCell &cell : row) {
            box = box.isEmpty() ? cell.box : box.united(cell.box);
            QString &inColumn = cellTexts[columnOf(cell)];
            inColumn += (inColumn.isEmpty() ? QString() : QStringLiteral(" ")) + cell.text;
        }
        while (cellTexts.last().isEmpty())
            cellTexts.removeLast();
        laidOut.append({box, cellTexts.join(QLatin1Char('\t')), row});
    }
    return laidOut;
}

// The lines with every run of lines read in parts that lie in a grid replaced by its rows.
QList<LaidOutLine> withTablesByRow(const QList<LaidOutLine> &lines) {
    QList<LaidOutLine> laidOut;
    for (qsizetype i = 0; i < lines.size();) {
        qsizetype end = i;
        QList<TextCell> cells;
        while (end < lines.size() && lines[end].cells.size() >= 2)
            cells.append(lines[end++].cells);
        if (end == i) {
            laidOut.append(lines[i++]);
            continue;
        }
        if (const auto rows = tableRows(cells))
            laidOut.append(*rows);
        else
            laidOut.append(lines.mid(i, end - i));
        i = end;
    }
    return laidOut;
}

}  // namespace

QString layOutText(const QList<LaidOutLine> &allLines, LineBreaks breaks, const DictionaryCheck &isWord) {
    const QList<LaidOutLine> lines = withTablesByRow(allLines);
    QStringList texts;
    if (breaks == LineBreaks::AsOnScreen || lines.size() < 2) {
        for (const LaidOutLine &line : lines)
            texts.append(line.text);
        return texts.join(QLatin1Char('\n'));
    }
    double right = 0;
    QList<double> widths;
    for (const LaidOutLine &line : lines) {
        if (standsAlone(line))
            continue;
        right = std::max(right, line.box.right());
        widths.append(characterWidth(line));
    }
    std::sort(widths.begin(), widths.end());
    const double characterSize = widths.isEmpty() ? 0 : widths[widths.size() / 2];
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && continuesParagraph(lines[i - 1], lines[i], right, characterSize))
            texts.last() = joined(texts.last(), lines[i].text, isWord);
        else
            texts.append(lines[i].text);
    }
    return texts.join(QLatin1Char('\n'));
}

}  // namespace inklift
