/*
 * Checks the text that ends up in the log: how single values are written, how foreign text is
 * escaped, how the parts of a line are joined, and how private text is withheld. Most cases are
 * rows of input and expected text. The log sink and the verbose switch outlive a single call, so
 * the tests that depend on them set them first.
 */
#include "core/Log.h"

#include <QtTest>

#include <cstdint>
#include <limits>

using namespace inklift;

class LogFormatTest : public QObject {
    Q_OBJECT
private slots:
    // The values are formatted while the rows are built, so the type of each literal picks the
    // formatting, and values() merely compares finished strings.
    void values_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole double") << formatLogValue(900.0) << "900.0";
        QTest::newRow("half") << formatLogValue(0.5) << "0.5";
        QTest::newRow("negative zero") << formatLogValue(-0.0) << "-0.0";
        // The sum is not the double nearest to 0.3, so it takes 17 significant digits to read back
        // as the same value.
        QTest::newRow("shortest round trip") << formatLogValue(0.1 + 0.2) << "0.30000000000000004";
        QTest::newRow("double of a tenth") << formatLogValue(0.1) << "0.1";
        // A float is written with the digits a float needs. Widening it to double before
        // formatting would give the long number of the next row instead.
        QTest::newRow("float of a tenth") << formatLogValue(0.1f) << "0.1";
        QTest::newRow("float widened") << formatLogValue(static_cast<double>(0.1f)) << "0.10000000149011612";
        QTest::newRow("whole float") << formatLogValue(2.0f) << "2.0";
        QTest::newRow("hundred thousand") << formatLogValue(100000.0) << "100000.0";
        QTest::newRow("ten thousandth") << formatLogValue(0.0001) << "0.0001";
        QTest::newRow("float hundred thousand") << formatLogValue(100000.0f) << "100000.0";
        QTest::newRow("float millionth") << formatLogValue(1e-6f) << "0.000001";
        QTest::newRow("large double") << formatLogValue(1e21) << "1000000000000000000000.0";
        // 1e23 has no exact double. The nearest one is this integer, and it is written out in full
        // rather than as a 1 padded with zeros.
        QTest::newRow("1e23 is its double's integer") << formatLogValue(1e23) << "99999999999999991611392.0";
        // The shortest form of this value is 5e-324, which without an exponent is 323 zeros after
        // the point and then the 5.
        QTest::newRow("smallest subnormal") << formatLogValue(std::numeric_limits<double>::denorm_min())
                                            << "0." + QString(323, '0') + "5";
        QTest::newRow("infinity") << formatLogValue(std::numeric_limits<double>::infinity()) << "inf";
        QTest::newRow("integer") << formatLogValue(42) << "42";
        QTest::newRow("negative integer") << formatLogValue(-7LL) << "-7";
        // This value does not fit a signed 64-bit integer; a detour through one would print -1.
        QTest::newRow("unsigned 64") << formatLogValue(std::numeric_limits<std::uint64_t>::max())
                                     << "18446744073709551615";
        // The last two numbers are width and height, not the right and bottom edges, which would
        // be 420 and 126.5.
        QTest::newRow("rectangle") << formatLogValue(QRectF(120, 84.5, 300, 42)) << "(120.0, 84.5, 300.0, 42.0)";
        QTest::newRow("rectangle with fractions") << formatLogValue(QRectF(0.25, -3, 100.7, 50.3))
                                                  << "(0.25, -3.0, 100.7, 50.3)";
    }
    void values() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // Every character that could end a line, or reorder or hide what follows, is written out.
    void foreignTextStaysOnOneLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain text and tab pass") << "Größe\t1.4 ✅" << "Größe\t1.4 ✅";
        // Each character is escaped by itself, so "\r\n" becomes two escapes and is not merged
        // into one line end.
        QTest::newRow("line feed and carriage return") << "a\nb\r\nc\rd" << "a\\x0ab\\x0d\\x0ac\\x0dd";
        QTest::newRow("other controls") << QStringLiteral("\x1b[2J\x7f\u0085\u009b") << "\\x1b[2J\\x7f\\x85\\x9b";
        QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c") << "a\\u2028b\\u2029c";
        QString overrides;
        QString expected;
        for (char16_t c : {0x202a, 0x202b, 0x202c, 0x202d, 0x202e, 0x2066, 0x2067, 0x2068, 0x2069}) {
            overrides += QChar(c);
            expected += QStringLiteral("\\u%1").arg(int(c), 4, 16);
        }
        QTest::newRow("bidirectional overrides and isolates") << overrides << expected;
        // These characters sit directly outside the escaped ranges: U+2027 before U+2028, U+202F
        // after U+202E, U+2065 before U+2066 and U+206A after U+2069. A range one too wide fails
        // here.
        QTest::newRow("neighbours pass") << QStringLiteral("\u2027\u202f\u2065\u206a") << QStringLiteral("\u2027\u202f\u2065\u206a");
    }
    void foreignTextStaysOnOneLine() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(escapedForLogLine(text), expected);
    }

    // logLine puts nothing between its arguments, so 600, "x" and 200 give "600x200", and numbers
    // follow the same rules as in formatLogValue.
    void lineJoinsItsParts() {
        QStringList lines;
        setLogSink([&lines](const QString &line) { lines.append(line); });
        logLine("📸 Capture config: ", 600, "x", 200, ", scale: ", 2.0);
        logLine("🔍 Observation ", 0, ": '", QStringLiteral("Hello world"), "' (confidence: ", 0.5f, ")");
        // The sink holds a reference to the local list. It is removed before the comparison
        // because a failing QCOMPARE returns at once and would leave the sink pointing at a dead
        // list.
        setLogSink({});
        QCOMPARE(lines, QStringList({"📸 Capture config: 600x200, scale: 2.0",
                                     "🔍 Observation 0: 'Hello world' (confidence: 0.5)"}));
    }

    // Captured text is logged as its length in user-perceived characters unless logging is verbose.
    void privateText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quiet");
        QTest::newRow("line") << "Invoice 4711" << "<12 characters>";
        QTest::newRow("one character") << "x" << "<1 character>";
        QTest::newRow("empty") << "" << "<0 characters>";
        // Six UTF-16 units but two characters: "e" with its accent, and the thumb with its skin
        // tone.
        QTest::newRow("emoji and combining marks count once") << "e\u0301👍🏽" << "<2 characters>";
        // The line feed counts as well: 5 + 1 + 6.
        QTest::newRow("lines") << "first\nsecond" << "<12 characters>";
    }
    void privateText() {
        QFETCH(QString, text);
        QFETCH(QString, quiet);
        // Both modes are set explicitly, so a row does not depend on what the previous one left
        // behind.
        setVerboseLogging(false);
        QCOMPARE(formatLogValue(PrivateText{text}), quiet);
        setVerboseLogging(true);
        QCOMPARE(formatLogValue(PrivateText{text}), text);
    }
};

QTEST_GUILESS_MAIN(LogFormatTest)
#include "tst_log_format.moc"
