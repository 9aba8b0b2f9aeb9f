#include "capture/TextLayout.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace inklift {
namespace {

// How far, in characters, left edges may differ and still be one edge.
constexpr double kEdgeTolerance = 1.5;
// Lines of one paragraph: heights within this ratio, the gap between them below this share of a line.
constexpr double kHeightRatio = 1.3;
constexpr double kParagraphGap = 0.9;

bool standsAlone(const QString &text) { return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\t')); }

bool isListItem(const QString &text) {
    static const QRegularExpression item(QStringLiteral(R"(^\s*([•·▪◦‣*+–—-]|\(?\d{1,3}[.)]|\(?[a-zA-Z][.)])\s)"));
    return item.match(text).hasMatch();
}

// Statements, blocks, operators and calls: prose has none of them.
bool looksLikeCode(const QString &text) {
    static const QRegularExpression code(
        QStringLiteral(R"([;{}]\s*$|^\s*[}#]|::|->|=>|==|!=|&&|\|\||\w\(\)|^\s*(def|class|return|import|if|for|while)\b.*[:(])"));
    return code.match(text).hasMatch();
}

QString firstWord(const QString &text) { return text.trimmed().section(QLatin1Char(' '), 0, 0); }

double characterWidth(const LaidOutLine &line) {
    return line.box.width() / std::max<qsizetype>(1, line.text.trimmed().size());
}

// Whether `next` continues the paragraph that `line` is in; `right` is the text's right edge.
bool continuesParagraph(const LaidOutLine &line, const LaidOutLine &next, double right, double characterSize) {
    if (standsAlone(line.text) || standsAlone(next.text) || isListItem(next.text) || looksLikeCode(line.text) ||
        looksLikeCode(next.text))
        return false;
    const double height = line.box.height(), nextHeight = next.box.height();
    if (height <= 0 || nextHeight <= 0 || std::max(height, nextHeight) > kHeightRatio * std::min(height, nextHeight))
        return false;
    if (std::abs(line.box.left() - next.box.left()) > kEdgeTolerance * characterSize)
        return false;
    const double gap = next.box.top() - line.box.bottom();
    if (gap < -0.5 * height || gap > kParagraphGap * height)
        return false;
    // The line broke because the next word did not fit.
    const double nextWordWidth = (firstWord(next.text).size() + 1) * characterSize;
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

}  // namespace

QString layOutText(const QList<LaidOutLine> &lines, LineBreaks breaks, const DictionaryCheck &isWord) {
    QStringList texts;
    if (breaks == LineBreaks::AsOnScreen || lines.size() < 2) {
        for (const LaidOutLine &line : lines)
            texts.append(line.text);
        return texts.join(QLatin1Char('\n'));
    }
    double right = 0;
    QList<double> widths;
    for (const LaidOutLine &line : lines) {
        if (standsAlone(line.text))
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
