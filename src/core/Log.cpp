/*
 * Renders values as text, joins them into lines through the header's template and hands each line
 * to one replaceable sink or to standard output. The sink is shared by all threads and guarded by
 * a mutex; the verbose flag is atomic and decides whether private text appears in full or as a
 * length.
 */
#include "core/Log.h"

#include "core/Text.h"

#include <QtGlobal>

#include <atomic>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace inklift {
namespace {

// A function-local static is built on first use, so logging works even during the static
// initialisation of other files.
std::mutex &sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(const QString &)> &currentSink() {
    static std::function<void(const QString &)> sink;
    return sink;
}

std::atomic<bool> &verboseLogging() {
    // The environment is read once, at the first call; later changes to the variable have no
    // effect, but the setter still does.
    static std::atomic<bool> verbose = qEnvironmentVariable("INKLIFT_VERBOSE") == QLatin1String("1");
    return verbose;
}

// Positional notation, never an exponent: the largest double has 309 integer digits and the
// smallest subnormal needs 324 places after the point.
template <typename Float>
QString shortestRoundTrip(Float value) {
    // A minus sign, "0." and 324 places make 327 characters, which fits.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // to_chars writes 900.0 as "900", which becomes "900.0" here; infinities and NaN get no
    // suffix.
    if (std::isfinite(value) && text.find('.') == std::string::npos)
        text += ".0";
    return QString::fromStdString(text);
}

}  // namespace

QString formatLogValue(double value) { return shortestRoundTrip(value); }
QString formatLogValue(float value) { return shortestRoundTrip(value); }

QString formatLogValue(const QRectF &rect) {
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(formatLogValue(rect.x()), formatLogValue(rect.y()), formatLogValue(rect.width()),
             formatLogValue(rect.height()));
}

QString formatLogValue(const QString &text) { return text; }
QString formatLogValue(const char *text) { return QString::fromUtf8(text); }
QString formatLogValue(const std::string &text) { return QString::fromStdString(text); }

QString formatLogValue(const PrivateText &value) {
    if (isVerboseLogging())
        return value.text;
    const qsizetype count = graphemeCount(value.text);
    return count == 1 ? QStringLiteral("<1 character>") : QStringLiteral("<%1 characters>").arg(count);
}

bool isVerboseLogging() { return verboseLogging(); }
void setVerboseLogging(bool verbose) { verboseLogging() = verbose; }

QString escapedForLogLine(const QString &text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        const bool isControl = (c < 0x20 && c != u'\t') || (c >= 0x7f && c <= 0x9f);
        const bool isLayout = c == 0x2028 || c == 0x2029 || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
        if (isControl)
            escaped.append(QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0')));
        else if (isLayout)
            escaped.append(QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0')));
        else
            escaped.append(character);
    }
    return escaped;
}

void writeLogLine(const QString &line) {
    // Held while the sink runs, so lines from several threads do not mix. The mutex is not
    // recursive: a sink must neither log nor call setLogSink, or it would deadlock.
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

void setLogSink(std::function<void(const QString &)> sink) {
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

}  // namespace inklift
