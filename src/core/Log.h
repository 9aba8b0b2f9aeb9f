#pragma once

#include <QRectF>
#include <QString>

#include <concepts>
#include <functional>
#include <string>

// Diagnostic lines: one line each on standard output, never shown to the user.
// Every value in a line is rendered by the overloads of `formatLogValue`, so rectangles and
// numbers look the same everywhere.
namespace inklift {

// Shortest decimal text that reads back to the same value, always in positional form with a
// fractional part ("900.0", "0.5", "100000.0", "0.0001", never an exponent); a float is rendered
// in its own single-precision shortest form.
QString formatLogValue(double value);
QString formatLogValue(float value);
// "(x, y, w, h)" with each number formatted as a double.
QString formatLogValue(const QRectF &rect);
QString formatLogValue(const QString &text);
QString formatLogValue(const char *text);
QString formatLogValue(const std::string &text);
// Text a person captured or fetched (recognised lines, a feed body). By default it is logged as
// its length ("<42 characters>"), so logs that end up on disk hold nothing captured; with verbose
// logging on it is logged as it stands.
struct PrivateText {
    QString text;
};
QString formatLogValue(const PrivateText &value);
// Off unless INKLIFT_VERBOSE=1 was set at start or `setVerboseLogging(true)` was called (--verbose).
bool isVerboseLogging();
void setVerboseLogging(bool verbose);

template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
QString formatLogValue(T value) {
    return QString::number(value);
}

// Text from outside the program (a server's body, an error text that may quote it) made safe for
// one log line: line breaks (LF, CR, U+2028, U+2029), the other control characters except tab,
// and the bidirectional overrides and isolates (U+202A to U+202E, U+2066 to U+2069) are written as
// \xHH or \uHHHH, so the text can neither start a line of its own nor reorder or hide one.
QString escapedForLogLine(const QString &text);

// Writes one line (a line feed is added) to the current sink, standard output by default.
void writeLogLine(const QString &line);

template <typename... Parts>
void logLine(const Parts &...parts) {
    QString line;
    (line.append(formatLogValue(parts)), ...);
    writeLogLine(line);
}

// Replaces the destination of log lines (tests capture them); an empty function restores stdout.
void setLogSink(std::function<void(const QString &)> sink);

}  // namespace inklift
