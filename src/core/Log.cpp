#include "core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace inklift {
namespace {

std::mutex &sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(const QString &)> &currentSink() {
    static std::function<void(const QString &)> sink;
    return sink;
}

// Positional notation, never an exponent: the largest double has 309 integer digits and the
// smallest subnormal needs 324 places after the point.
template <typename Float>
QString shortestRoundTrip(Float value) {
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, ec == std::errc() ? end : buffer);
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

void writeLogLine(const QString &line) {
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
