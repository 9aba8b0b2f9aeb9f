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

std::mutex &sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(const QString &)> &currentSink() {
    static std::function<void(const QString &)> sink;
    return sink;
}

std::atomic<bool> &verboseLogging() {
    static std::atomic<bool> verbose = qEnvironmentVariable("INKLIFT_VERBOSE") == QLatin1String("1");
    return verbose;
}

template <typename Float>
QString shortestRoundTrip(Float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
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
