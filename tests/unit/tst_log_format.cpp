#include "core/Log.h"

#include <QtTest>

#include <cstdint>
#include <limits>

using namespace inklift;

class LogFormatTest : public QObject {
    Q_OBJECT
private slots:
    void values_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole double") << formatLogValue(900.0) << "900.0";
        QTest::newRow("half") << formatLogValue(0.5) << "0.5";
        QTest::newRow("negative zero") << formatLogValue(-0.0) << "-0.0";
        QTest::newRow("shortest round trip") << formatLogValue(0.1 + 0.2) << "0.30000000000000004";
        QTest::newRow("double of a tenth") << formatLogValue(0.1) << "0.1";
        QTest::newRow("float of a tenth") << formatLogValue(0.1f) << "0.1";
        QTest::newRow("float widened") << formatLogValue(static_cast<double>(0.1f)) << "0.10000000149011612";
        QTest::newRow("whole float") << formatLogValue(2.0f) << "2.0";
        QTest::newRow("large double") << formatLogValue(1e21) << "1e+21";
        QTest::newRow("integer") << formatLogValue(42) << "42";
        QTest::newRow("negative integer") << formatLogValue(-7LL) << "-7";
        QTest::newRow("unsigned 64") << formatLogValue(std::numeric_limits<std::uint64_t>::max())
                                     << "18446744073709551615";
        QTest::newRow("rectangle") << formatLogValue(QRectF(120, 84.5, 300, 42)) << "(120.0, 84.5, 300.0, 42.0)";
        QTest::newRow("rectangle with fractions") << formatLogValue(QRectF(0.25, -3, 100.7, 50.3))
                                                  << "(0.25, -3.0, 100.7, 50.3)";
    }
    void values() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void lineJoinsItsParts() {
        QStringList lines;
        setLogSink([&lines](const QString &line) { lines.append(line); });
        logLine("📸 Capture config: ", 600, "x", 200, ", scale: ", 2.0);
        logLine("🔍 Observation ", 0, ": '", QStringLiteral("Hello world"), "' (confidence: ", 0.5f, ")");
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
        QTest::newRow("emoji and combining marks count once") << "e\u0301👍🏽" << "<2 characters>";
        QTest::newRow("lines") << "first\nsecond" << "<12 characters>";
    }
    void privateText() {
        QFETCH(QString, text);
        QFETCH(QString, quiet);
        setVerboseLogging(false);
        QCOMPARE(formatLogValue(PrivateText{text}), quiet);
        setVerboseLogging(true);
        QCOMPARE(formatLogValue(PrivateText{text}), text);
    }
};

QTEST_GUILESS_MAIN(LogFormatTest)
#include "tst_log_format.moc"
