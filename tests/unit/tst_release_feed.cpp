/*
 * Feeds JSON bodies to decodeReleasesFile and checks the variant it returns: either a ReleasesFile
 * with the expected releases or a FeedDecodingError with the expected description, word for word.
 * The bodies are put together as raw text by release() and feed(), so a row can hold malformed
 * JSON as well, while info() builds the value to compare with. QtTest runs the _data function
 * first to fill a table, then the test of the same name once per row. Byte positions in the error
 * rows count from the start of the whole body, so they depend on the exact keys, order and spacing
 * the builders write.
 */
#include "update/ReleaseFeed.h"

#include <QtTest>

#include <utility>
#include <vector>

using namespace inklift;

// addColumn and QFETCH pass values through Qt's meta-type system, which has to know this list
// type. The macro must stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(QList<inklift::ReleaseInfo>)

namespace {

using Change = std::pair<const char *, const char *>;

// A valid release object (1.3.0, build 12) with changes: each pair sets the key to the raw JSON
// text given, or removes it when the text is null.
QByteArray release(std::initializer_list<Change> changes = {}) {
    // The vector keeps the keys in this order, and the byte positions in the error rows rely on
    // it: in a feed the first release starts at byte 13 and its buildNumber value at byte 46.
    std::vector<Change> members = {{"version", "\"1.3.0\""},
                                   {"buildNumber", "12"},
                                   {"downloadURL", "\"https://inklift.app/download\""},
                                   {"releaseNotes", "\"Faster capture.\""},
                                   {"isRequired", "false"}};
    for (const Change &change : changes) {
        // A known key is changed where it stands and a new one goes to the end. The keys are C
        // strings, so they are compared by content; == would compare the pointers.
        const auto found = std::find_if(members.begin(), members.end(),
                                        [&](const Change &member) { return qstrcmp(member.first, change.first) == 0; });
        if (found == members.end())
            members.push_back(change);
        else
            found->second = change.second;
    }
    QByteArrayList written;
    for (const auto &[key, value] : members) {
        // A null pointer leaves the member out, comma included, since only written members are
        // joined. The text "null" is not a null pointer and is written as a JSON null.
        if (value)
            written.append(QByteArray("\"") + key + "\":" + value);
    }
    return "{" + written.join(',') + "}";
}

QByteArray feed(const QByteArrayList &releases) { return R"({"releases":[)" + releases.join(',') + "]}"; }

// The defaults repeat those of release(), so info("1.3.0", 12) is what an unchanged release() must
// decode to. Change both together.
ReleaseInfo info(const QString &version, std::int64_t build, const QString &notes = QStringLiteral("Faster capture."),
                 bool required = false) {
    // The two optional members start empty; a row that needs one sets it by name afterwards.
    return {version, build, QStringLiteral("https://inklift.app/download"), notes, required, std::nullopt, std::nullopt};
}

}  // namespace

class ReleaseFeedTest : public QObject {
    Q_OBJECT
private slots:
    void decodesValidFeeds_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<ReleaseInfo>>("expected");

        ReleaseInfo first = info("1.3.0", 12);
        first.publishedDate = QStringLiteral("2024-05-02");
        ReleaseInfo second = info("1.4.0", 15, QStringLiteral("New history panel."), true);
        second.minimumOSVersion = QStringLiteral("13.0");
        QTest::newRow("example feed, in document order")
            << feed({release({{"publishedDate", "\"2024-05-02\""}}),
                     release({{"version", "\"1.4.0\""}, {"buildNumber", "15"},
                              {"releaseNotes", "\"New history panel.\""}, {"isRequired", "true"},
                              {"minimumOSVersion", "\"13.0\""}})})
            << QList<ReleaseInfo>{first, second};
        QTest::newRow("empty releases") << QByteArray(R"({"releases":[]})") << QList<ReleaseInfo>{};
        QTest::newRow("null publishedDate, absent minimumOSVersion")
            << feed({release({{"publishedDate", "null"}})}) << QList<ReleaseInfo>{info("1.3.0", 12)};
        QTest::newRow("extra keys of any kind ignored")
            << QByteArray(R"({"schema":2,"releases":[)" + release({{"channel", R"({"a":[1,{"b":null}]})"}}) +
                          R"(],"mirror":["x"]})")
            << QList<ReleaseInfo>{info("1.3.0", 12)};
        QTest::newRow("any version text") << feed({release({{"version", "\"2.0-beta\""}})})
                                          << QList<ReleaseInfo>{info("2.0-beta", 12)};
        // The number is 2^53 + 1, which a double cannot hold: read through one, it would come out
        // as 9007199254740992.
        QTest::newRow("build beyond 2^53 kept exactly") << feed({release({{"buildNumber", "9007199254740993"}})})
                                                        << QList<ReleaseInfo>{info("1.3.0", 9007199254740993)};
        // The notation does not matter as long as the value is whole: 1.5e1 is 15. The last number
        // is the lowest a signed 64-bit integer can hold.
        QTest::newRow("build with fraction and exponent, exact")
            << feed({release({{"buildNumber", "123456789012345678.0"}}), release({{"buildNumber", "1.5e1"}}),
                     release({{"buildNumber", "-9223372036854775808"}})})
            << QList<ReleaseInfo>{info("1.3.0", 123456789012345678), info("1.3.0", 15),
                                  info("1.3.0", std::numeric_limits<std::int64_t>::min())};
        QTest::newRow("escapes and surrogate pairs")
            << feed({release({{"releaseNotes", "\"caf\\u00e9 \\ud83d\\ude00\\n\\\"ok\\\"\\/\""}})})
            << QList<ReleaseInfo>{info("1.3.0", 12, QStringLiteral("café 😀\n\"ok\"/"))};
        // Chopping the closing brace lets a second isRequired follow the false that release()
        // wrote.
        QTest::newRow("repeated key: the last counts")
            << feed({release().chopped(1) + R"(,"isRequired":true})"})
            << QList<ReleaseInfo>{info("1.3.0", 12, QStringLiteral("Faster capture."), true)};
        // The row holds 100000 nested arrays, so skipping an ignored value must not use up the
        // call stack. The pointer from constData() stays valid because the temporary array lives
        // until the whole statement ends.
        QTest::newRow("deep nesting in an ignored key")
            << feed({release({{"extra", (QByteArray(100000, '[') + QByteArray(100000, ']')).constData()}})})
            << QList<ReleaseInfo>{info("1.3.0", 12)};
    }
    void decodesValidFeeds() {
        QFETCH(QByteArray, body);
        QFETCH(QList<ReleaseInfo>, expected);
        const auto result = decodeReleasesFile(body);
        const auto *file = std::get_if<ReleasesFile>(&result);
        // The check comes before the use of the pointer, and a failing row prints the decoder's
        // own description.
        if (!file)
            QFAIL(qPrintable(std::get<FeedDecodingError>(result).description));
        QCOMPARE(file->releases, expected);
    }

    void rejectsFaultyFeedsWithOneLine_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        QTest::newRow("HTML page") << QByteArray("<html><body>404 Not Found</body></html>")
                                   << "not valid JSON: unexpected character at byte 0";
        QTest::newRow("top level is an array") << "[" + release() + "]"
                                               << "the top level must be an object, but it is an array";
        QTest::newRow("releases missing") << QByteArray(R"({"release":[]})") << "\"releases\" is missing";
        QTest::newRow("releases null") << QByteArray(R"({"releases":null})") << "\"releases\" is null";
        QTest::newRow("releases an object") << QByteArray(R"({"releases":{}})")
                                            << "\"releases\" must be an array, but it is an object";
        QTest::newRow("release not an object") << feed({release(), "\"1.4.0\""})
                                               << "releases[1] must be an object, but it is a string";
        // The null text removes the key from the middle release only, and the message counts
        // releases from zero.
        QTest::newRow("one of three lacks releaseNotes")
            << feed({release(), release({{"releaseNotes", nullptr}}), release()})
            << "releases[1].releaseNotes is missing";
        QTest::newRow("required key null") << feed({release({{"version", "null"}})}) << "releases[0].version is null";
        QTest::newRow("buildNumber as string") << feed({release({{"buildNumber", "\"12\""}})})
                                               << "releases[0].buildNumber must be a number, but it is a string";
        QTest::newRow("isRequired as 1") << feed({release({{"isRequired", "1"}})})
                                         << "releases[0].isRequired must be a boolean, but it is a number";
        QTest::newRow("optional key of another type") << feed({release({{"publishedDate", "20240502"}})})
                                                      << "releases[0].publishedDate must be a string, but it is a number";
        const QString notInteger =
            "releases[0].buildNumber must be a number with an integer value in the signed 64-bit range";
        QTest::newRow("buildNumber 12.5") << feed({release({{"buildNumber", "12.5"}})}) << notInteger;
        // One more than the largest signed 64-bit value, 9223372036854775807.
        QTest::newRow("buildNumber 2^63") << feed({release({{"buildNumber", "9223372036854775808"}})}) << notInteger;
        QTest::newRow("buildNumber 1e400") << feed({release({{"buildNumber", "1e400"}})}) << notInteger;
        // The number given for isRequired comes first in the body, yet the missing last brace is
        // what gets reported. Without that brace the body is 143 bytes long, so the fault lies at
        // its end.
        QTest::newRow("syntax fault after a type fault wins")
            << feed({release({{"isRequired", "1"}})}).chopped(1) << "not valid JSON: expected ',' or '}' at byte 143";
        QTest::newRow("trailing comma") << QByteArray(R"({"releases":[],})") << "not valid JSON: expected a string at byte 15";
        // The 0 at byte 46 is a complete number, so the fault is the 1 after it, at byte 47.
        QTest::newRow("leading zero") << feed({release({{"buildNumber", "012"}})})
                                      << "not valid JSON: expected ',' or '}' at byte 47";
        QTest::newRow("data after the document") << QByteArray(R"({"releases":[]} {})")
                                                 << "not valid JSON: unexpected data after the top-level value at byte 16";
        QTest::newRow("raw control character") << feed({release({{"releaseNotes", "\"a\x1b[2Jb\""}})})
                                               << "not valid JSON: control character in a string at byte 111";
        // The string opens at byte 109 and the escape takes bytes 110 to 115. The position given
        // is the byte after it, where the second half would have to begin.
        QTest::newRow("unpaired surrogate") << feed({release({{"releaseNotes", R"("\ud83d")"}})})
                                            << "not valid JSON: unpaired surrogate in a \\u escape at byte 116";
        QTest::newRow("not UTF-8") << feed({release({{"releaseNotes", "\"caf\xe9\""}})} ) << "the body is not valid UTF-8";
        QTest::newRow("unclosed deep nesting") << QByteArray(200000, '[') << "not valid JSON: unexpected end of the body at byte 200000";
        QTest::newRow("empty body") << QByteArray() << "not valid JSON: unexpected end of the body at byte 0";
    }
    void rejectsFaultyFeedsWithOneLine() {
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        const auto result = decodeReleasesFile(body);
        const auto *error = std::get_if<FeedDecodingError>(&result);
        // A failed check returns from the test, so the null pointer is not used below.
        QVERIFY2(error, "the feed decoded");
        QCOMPARE(error->description, description);
    }
};

QTEST_GUILESS_MAIN(ReleaseFeedTest)
#include "tst_release_feed.moc"
