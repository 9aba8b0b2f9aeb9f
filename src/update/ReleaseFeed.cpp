/*
 * Turns the bytes of a release feed into a list of releases or one line saying what is wrong.
 * decodeReleasesFile makes a single forward pass with JsonReader, and readReleases, readRelease
 * and readFieldValue each consume exactly the value the reader stands at. Syntax faults are thrown
 * and end the pass at once, while faults in the content are returned as text and held until the
 * body has been read to its end. A syntax fault anywhere therefore takes precedence over a content
 * fault before it. Number literals stay views into the body, which must outlive the decoding.
 */
#include "update/ReleaseFeed.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The feed is read by a small strict JSON reader of its own rather than QJsonDocument, because
// QJsonDocument turns number literals into doubles (123456789012345678.0 becomes ...680) and the
// build number must keep its exact value.
namespace inklift {
namespace {

enum class JsonKind { Null, Boolean, Number, String, Array, Object };

// Worded with an article to fit messages such as "must be a string, but it is null".
QString describe(JsonKind kind) {
    switch (kind) {
    case JsonKind::Null: return QStringLiteral("null");
    case JsonKind::Boolean: return QStringLiteral("a boolean");
    case JsonKind::Number: return QStringLiteral("a number");
    case JsonKind::String: return QStringLiteral("a string");
    case JsonKind::Array: return QStringLiteral("an array");
    case JsonKind::Object: return QStringLiteral("an object");
    }
    return {};
}

// Thrown by JsonReader::fail and caught in decodeReleasesFile; it does not leave this translation
// unit.
struct SyntaxError {
    QString description;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a character that is no hex digit, which readHexUnit turns into a syntax fault.
int hexDigitValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads RFC 8259 JSON from already validated UTF-8; a syntax fault throws SyntaxError.
class JsonReader {
public:
    explicit JsonReader(QByteArrayView text) : m_text(text) {
        // Passes over a UTF-8 byte order mark. Byte positions in fault messages still count from
        // the start of the body, mark included.
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
    }

    // Judges the coming value by its first byte and consumes nothing but whitespace. The guess is
    // confirmed by the read that follows: "tree" is announced as a boolean and then refused by
    // readBoolean.
    JsonKind peekKind() {
        skipWhitespace();
        if (m_pos >= m_text.size())
            fail("unexpected end of the body");
        const char c = m_text[m_pos];
        switch (c) {
        case '{': return JsonKind::Object;
        case '[': return JsonKind::Array;
        case '"': return JsonKind::String;
        case 't':
        case 'f': return JsonKind::Boolean;
        case 'n': return JsonKind::Null;
        default:
            if (c == '-' || isDigit(c))
                return JsonKind::Number;
            fail("unexpected character");
        }
    }

    // `{ "key": value, ... }`: calls onMember(key) with the reader at the value, which it must consume.
    template <typename OnMember>
    void readObject(OnMember onMember) {
        expect('{', "'{'");
        if (consumeIf('}'))
            return;
        do {
            // A key is required after each comma, so a trailing comma as in {"a":1,} is a syntax
            // fault.
            const QString key = readString();
            expect(':', "':'");
            onMember(key);
        } while (consumeIf(','));
        expect('}', "',' or '}'");
    }

    // `[ value, ... ]`: calls onElement(index) with the reader at the element, which it must consume.
    template <typename OnElement>
    void readArray(OnElement onElement) {
        expect('[', "'['");
        if (consumeIf(']'))
            return;
        qsizetype index = 0;
        // After a trailing comma the callback finds the closing bracket where a value should
        // start, and its peekKind call fails.
        do
            onElement(index++);
        while (consumeIf(','));
        expect(']', "',' or ']'");
    }

    QString readString() {
        QString text;
        scanString(&text);
        return text;
    }

    // Returns the literal as written, without converting it, so that exactInteger can work on its
    // digits.
    QByteArrayView readNumber() {
        skipWhitespace();
        const qsizetype start = m_pos;
        consumeByte('-');
        // A leading zero stands alone: for 012 the literal ends after the 0, and the 1 is refused
        // by whatever token is expected next.
        if (!consumeByte('0')) {
            if (!skipDigits())
                fail("invalid number");
        }
        if (consumeByte('.') && !skipDigits())
            fail("invalid number");
        if (consumeByte('e') || consumeByte('E')) {
            if (!consumeByte('+'))
                consumeByte('-');
            if (!skipDigits())
                fail("invalid number");
        }
        return m_text.sliced(start, m_pos - start);
    }

    bool readBoolean() {
        if (consumeWord("true"))
            return true;
        if (consumeWord("false"))
            return false;
        fail("unexpected character");
    }

    void readNull() {
        if (!consumeWord("null"))
            fail("unexpected character");
    }

    // Validates and passes over one value of any kind. Iterative, so nesting depth costs no stack.
    void skipValue() {
        // The closing characters still owed, innermost last. For {"a":[1,2]} it grows to } and ],
        // the comma after 1 leads on to 2, and after 2 both are matched and removed, which ends
        // the value.
        std::vector<char> closers;
        for (;;) {
            switch (peekKind()) {
            case JsonKind::Object:
                // peekKind has already skipped the whitespace, so the position is on the opening
                // brace itself.
                ++m_pos;
                if (consumeIf('}'))
                    break;
                closers.push_back('}');
                scanString(nullptr);
                expect(':', "':'");
                // Goes round the outer loop to read the member's value, whereas a break from the
                // switch means that a whole value has just ended.
                continue;
            case JsonKind::Array:
                ++m_pos;
                if (consumeIf(']'))
                    break;
                closers.push_back(']');
                continue;
            case JsonKind::String: scanString(nullptr); break;
            case JsonKind::Number: readNumber(); break;
            case JsonKind::Boolean: readBoolean(); break;
            case JsonKind::Null: readNull(); break;
            }
            // A value has ended: close containers until one goes on with another member or element.
            for (;;) {
                if (closers.empty())
                    return;
                if (consumeIf(',')) {
                    if (closers.back() == '}') {
                        scanString(nullptr);
                        expect(':', "':'");
                    }
                    // Leaves only the inner loop; the outer one then reads the next element, or
                    // the member value whose key was just passed.
                    break;
                }
                expect(closers.back(), closers.back() == '}' ? "',' or '}'" : "',' or ']'");
                closers.pop_back();
            }
        }
    }

    // Only whitespace may follow the top-level value, so {} x is refused.
    void expectEnd() {
        skipWhitespace();
        if (m_pos < m_text.size())
            fail("unexpected data after the top-level value");
    }

private:
    // The position is the zero-based byte where reading stopped. Being noreturn, it lets callers
    // with a result end on a call to it.
    [[noreturn]] void fail(const char *what) const {
        throw SyntaxError{QStringLiteral("not valid JSON: %1 at byte %2").arg(QLatin1String(what)).arg(m_pos)};
    }

    void skipWhitespace() {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_pos;
        }
    }

    // Skips no whitespace, unlike consumeIf, because inside numbers and strings a blank is
    // significant: "1 .5" must not read as one number.
    bool consumeByte(char c) {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool consumeIf(char c) {
        skipWhitespace();
        return consumeByte(c);
    }

    // Whitespace is skipped before the test, so a fault points at the first unexpected byte and
    // not at the blanks before it.
    void expect(char c, const char *what) {
        if (!consumeIf(c))
            fail(QByteArray("expected ").append(what).constData());
    }

    // Compares a prefix only; in "truex" the word matches and the x is refused by the next
    // expected token. On a mismatch the word is left unread, which lets readBoolean try "false"
    // after "true".
    bool consumeWord(QByteArrayView word) {
        skipWhitespace();
        if (!m_text.sliced(m_pos).startsWith(word))
            return false;
        m_pos += word.size();
        return true;
    }

    // Tells whether there was at least one digit, which the grammar demands after a point or an
    // exponent sign.
    bool skipDigits() {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
            ++m_pos;
        return m_pos > start;
    }

    // Exactly four hex digits make one unit: 00e9 gives 14 * 16 + 9 = 233. Four digits cannot
    // exceed the range of char16_t.
    char16_t readHexUnit() {
        if (m_text.size() - m_pos < 4)
            fail("invalid \\u escape");
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigitValue(m_text[m_pos]);
            if (digit < 0)
                fail("invalid \\u escape");
            unit = char16_t(unit * 16 + digit);
            ++m_pos;
        }
        return unit;
    }

    // After "\u": one UTF-16 unit, or a high and a low surrogate written as two escapes.
    void scanEscapedUnits(QString *out) {
        // A low surrogate may only come second, so meeting one here is a fault. The pair D83D,
        // DE00 is accepted and yields the single character U+1F600.
        const char16_t unit = readHexUnit();
        if (QChar::isLowSurrogate(unit))
            fail("unpaired surrogate in a \\u escape");
        if (!QChar::isHighSurrogate(unit)) {
            if (out)
                out->append(QChar(unit));
            return;
        }
        if (!m_text.sliced(m_pos).startsWith("\\u"))
            fail("unpaired surrogate in a \\u escape");
        m_pos += 2;
        const char16_t low = readHexUnit();
        if (!QChar::isLowSurrogate(low))
            fail("unpaired surrogate in a \\u escape");
        // Both halves have been validated by now even when there is no output, so skipped strings
        // obey the same rules as decoded ones.
        if (out) {
            out->append(QChar(unit));
            out->append(QChar(low));
        }
    }

    // Reads a string literal, decoding it into `out` unless it is null.
    void scanString(QString *out) {
        skipWhitespace();
        if (!consumeByte('"'))
            fail("expected a string");
        // Start of the literal bytes not yet copied. They are appended in runs that end at a quote
        // or backslash; these ASCII bytes never occur inside a multi-byte UTF-8 sequence, so no
        // character is split between two runs.
        qsizetype runStart = m_pos;
        const auto appendRun = [&] {
            if (out && m_pos > runStart)
                out->append(QString::fromUtf8(m_text.sliced(runStart, m_pos - runStart)));
        };
        for (;;) {
            if (m_pos >= m_text.size())
                fail("unterminated string");
            // Unsigned on purpose: where char is signed, bytes from 0x80 up would be negative and
            // fail the control character test below.
            const uchar c = uchar(m_text[m_pos]);
            if (c == '"') {
                appendRun();
                ++m_pos;
                return;
            }
            if (c < 0x20)
                fail("control character in a string");
            if (c != '\\') {
                ++m_pos;
                continue;
            }
            appendRun();
            ++m_pos;
            if (m_pos >= m_text.size())
                fail("unterminated string");
            const char escape = m_text[m_pos++];
            // The two strings run in parallel: n is at index 5 of the first, and index 5 of the
            // second is the line feed. A change to one needs the same change in the other.
            static constexpr std::string_view kEscapes = "\"\\/bfnrt";
            static constexpr std::string_view kMeanings = "\"\\/\b\f\n\r\t";
            if (escape == 'u') {
                scanEscapedUnits(out);
            } else if (const auto found = kEscapes.find(escape); found != std::string_view::npos) {
                if (out)
                    out->append(QLatin1Char(kMeanings[found]));
            } else {
                // Steps back onto the escape letter so that the fault reports its position.
                --m_pos;
                fail("invalid escape in a string");
            }
            // The next run starts after the escape, which has been decoded separately.
            runStart = m_pos;
        }
    }

    // Not owned: the text must stay alive as long as the reader and the number views taken from
    // it.
    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

// The exact integer a JSON number literal stands for, or none when it has a fractional part or
// lies outside the signed 64-bit range. Works on the decimal digits, never through a double.
std::optional<std::int64_t> exactInteger(QByteArrayView literal) {
    // Expects a literal that readNumber has accepted. It reduces the number to digits and a power
    // of ten: 1.50e1 becomes 150 with exponent -2 + 1 = -1, then 15 with exponent 0 once the
    // trailing zero is moved over.
    const bool negative = literal.startsWith('-');
    if (negative)
        literal = literal.sliced(1);
    // At most one of the two letters occurs, and the other search gives -1, so the maximum is the
    // position found or -1.
    const qsizetype exponentAt = std::max(literal.indexOf('e'), literal.indexOf('E'));
    const QByteArrayView mantissa = exponentAt < 0 ? literal : literal.first(exponentAt);
    const qsizetype pointAt = mantissa.indexOf('.');
    const QByteArrayView whole = pointAt < 0 ? mantissa : mantissa.first(pointAt);
    std::string digits(whole.data(), std::size_t(whole.size()));
    std::int64_t exponent = 0;
    if (pointAt >= 0) {
        const QByteArrayView fraction = mantissa.sliced(pointAt + 1);
        digits.append(fraction.data(), std::size_t(fraction.size()));
        // Dropping the point multiplies the digits by ten for each fractional place, which the
        // exponent takes back.
        exponent -= fraction.size();
    }
    if (exponentAt >= 0) {
        QByteArrayView written = literal.sliced(exponentAt + 1);
        const bool exponentNegative = written.startsWith('-');
        if (exponentNegative || written.startsWith('+'))
            written = written.sliced(1);
        std::int64_t value = 0;
        // The cap keeps a long exponent from overflowing: 1e99999999999 stops at 1'000'000'000 and
        // is then refused by the length check below.
        for (const char c : written)
            value = std::min<std::int64_t>(value * 10 + (c - '0'), 1'000'000'000);
        exponent += exponentNegative ? -value : value;
    }
    // For all zeros the search gives npos, which the minimum turns into the full length. The
    // digits are then empty and the result is 0, whatever the sign or exponent, as for -0.0e5.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty())
        return 0;
    // With trailing zeros moved into the exponent the last digit is not zero, so a negative
    // exponent now proves a real fraction: 1500e-2 ends as 15 with exponent 0, 1.55e1 as 155 with
    // exponent -1.
    const std::size_t significant = digits.find_last_not_of('0') + 1;
    exponent += std::int64_t(digits.size() - significant);
    digits.resize(significant);
    // The largest magnitude, 9223372036854775808, has 19 digits.
    if (exponent < 0 || std::int64_t(digits.size()) + exponent > 19)
        return std::nullopt;
    std::string text = (negative ? "-" : "") + digits + std::string(std::size_t(exponent), '0');
    std::int64_t value = 0;
    // Settles the 19-digit cases the length check lets through: 9223372036854775808 is out of
    // range, but fits with a minus sign.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The values index kFieldNames, FieldValues and kExpectedKinds, so all must keep this order.
// fieldFault also treats every field before PublishedDate as required, so a new optional field
// belongs at or after it.
enum Field { Version, BuildNumber, DownloadURL, ReleaseNotes, IsRequired, PublishedDate, MinimumOSVersion, kFieldCount };
constexpr std::array<const char *, kFieldCount> kFieldNames = {
    "version", "buildNumber", "downloadURL", "releaseNotes", "isRequired", "publishedDate", "minimumOSVersion"};

// The kind tells which of the other members holds the value; for null, arrays and objects none
// does.
struct FieldValue {
    JsonKind kind = JsonKind::Null;
    QString text;
    // A view into the feed's body, not a copy.
    QByteArrayView number;
    bool boolean = false;
};

// Accepts a value of any kind, so that a wrong kind is reported by fieldFault with the field's
// name while the reader moves on. Arrays and objects are checked for syntax and remembered by kind
// alone.
FieldValue readFieldValue(JsonReader &reader) {
    FieldValue value;
    value.kind = reader.peekKind();
    switch (value.kind) {
    case JsonKind::String: value.text = reader.readString(); break;
    case JsonKind::Number: value.number = reader.readNumber(); break;
    case JsonKind::Boolean: value.boolean = reader.readBoolean(); break;
    case JsonKind::Null: reader.readNull(); break;
    case JsonKind::Array:
    case JsonKind::Object: reader.skipValue(); break;
    }
    return value;
}

using FieldValues = std::array<std::optional<FieldValue>, kFieldCount>;

// Why the field is unusable, or none when it holds the expected kind (or, being optional, nothing).
std::optional<QString> fieldFault(const FieldValues &fields, Field field, JsonKind expected) {
    const bool required = field < PublishedDate;
    const std::optional<FieldValue> &value = fields[field];
    // An empty optional means the key was absent, a Null kind that it was written as null.
    // Optional fields treat both as no value; required ones report them differently.
    if (!value || value->kind == JsonKind::Null) {
        if (!required)
            return std::nullopt;
        return value ? QStringLiteral("is null") : QStringLiteral("is missing");
    }
    if (value->kind != expected)
        return QStringLiteral("must be %1, but it is %2").arg(describe(expected), describe(value->kind));
    return std::nullopt;
}

// Call it after fieldFault has passed the field, which leaves only a string here besides absent
// and null.
std::optional<QString> optionalText(const std::optional<FieldValue> &value) {
    if (!value || value->kind == JsonKind::Null)
        return std::nullopt;
    return value->text;
}

// One element of "releases"; the reader always passes over the whole element, valid or not.
std::variant<ReleaseInfo, QString> readRelease(JsonReader &reader, qsizetype index) {
    const QString where = QStringLiteral("releases[%1]").arg(index);
    const JsonKind kind = reader.peekKind();
    if (kind != JsonKind::Object) {
        reader.skipValue();
        return QStringLiteral("%1 must be an object, but it is %2").arg(where, describe(kind));
    }
    FieldValues fields;
    // A repeated key overwrites the earlier value, so just the last one is checked: a wrong kind
    // followed by a right one passes.
    reader.readObject([&](const QString &key) {
        const auto *found = std::find_if(kFieldNames.begin(), kFieldNames.end(),
                                         [&](const char *name) { return key == QLatin1String(name); });
        // The value of an unknown key must still be consumed, or readObject would meet it where it
        // expects a comma or brace.
        if (found == kFieldNames.end())
            reader.skipValue();
        else
            fields[found - kFieldNames.begin()] = readFieldValue(reader);
    });

    static constexpr std::array<JsonKind, kFieldCount> kExpectedKinds = {
        JsonKind::String, JsonKind::Number, JsonKind::String,  JsonKind::String,
        JsonKind::Boolean, JsonKind::String, JsonKind::String};
    // Faults are looked for in the order of Field, not of the feed: with version missing and
    // buildNumber a string, the missing version is reported.
    for (int field = 0; field < kFieldCount; ++field) {
        if (const auto fault = fieldFault(fields, Field(field), kExpectedKinds[field]))
            return QStringLiteral("%1.%2 %3").arg(where, QLatin1String(kFieldNames[field]), *fault);
    }
    // The loop above has established that the field is present and a number, so it can be
    // dereferenced. A value like 15.5 passes the kind check and is refused here.
    const std::optional<std::int64_t> buildNumber = exactInteger(fields[BuildNumber]->number);
    if (!buildNumber)
        return where + QStringLiteral(".buildNumber must be a number with an integer value in the signed 64-bit range");

    // The initialisers are positional and must follow the member order of ReleaseInfo.
    return ReleaseInfo{fields[Version]->text,       *buildNumber,
                       fields[DownloadURL]->text,   fields[ReleaseNotes]->text,
                       fields[IsRequired]->boolean, optionalText(fields[PublishedDate]),
                       optionalText(fields[MinimumOSVersion])};
}

// The value of "releases": the decoded list, or the first fault in it.
std::variant<QList<ReleaseInfo>, QString> readReleases(JsonReader &reader) {
    const JsonKind kind = reader.peekKind();
    if (kind != JsonKind::Array) {
        reader.skipValue();
        return kind == JsonKind::Null ? QStringLiteral("\"releases\" is null")
                                      : QStringLiteral("\"releases\" must be an array, but it is %1").arg(describe(kind));
    }
    QList<ReleaseInfo> releases;
    std::optional<QString> firstFault;
    reader.readArray([&](qsizetype index) {
        auto release = readRelease(reader, index);
        // Elements after a fault are still read, to bring the reader to the end of the array and
        // to find later syntax faults, but their results are dropped.
        if (firstFault)
            return;
        if (auto *fault = std::get_if<QString>(&release))
            firstFault = std::move(*fault);
        else
            releases.append(std::get<ReleaseInfo>(std::move(release)));
    });
    if (firstFault)
        return *firstFault;
    return releases;
}

}  // namespace

std::variant<ReleasesFile, FeedDecodingError> decodeReleasesFile(QByteArrayView body) {
    // Must come first: JsonReader copies string bytes without checking them, and QString::fromUtf8
    // would silently replace invalid ones.
    if (!body.isValidUtf8())
        return FeedDecodingError{QStringLiteral("the body is not valid UTF-8")};
    try {
        JsonReader reader(body);
        // An empty or blank body fails here with "unexpected end of the body", so the call has to
        // be inside the try block.
        const JsonKind top = reader.peekKind();
        // A repeated "releases" key: the last one counts, as with any JSON object member.
        std::optional<std::variant<QList<ReleaseInfo>, QString>> releases;
        if (top == JsonKind::Object) {
            reader.readObject([&](const QString &key) {
                if (key == QLatin1String("releases"))
                    releases = readReleases(reader);
                else
                    reader.skipValue();
            });
        } else {
            reader.skipValue();
        }
        // Comes before the checks on content, so [1] x is reported as a syntax fault and not as a
        // wrong top level.
        reader.expectEnd();
        if (top != JsonKind::Object)
            return FeedDecodingError{QStringLiteral("the top level must be an object, but it is %1").arg(describe(top))};
        // Reached when the key never appeared; "releases": null has already become a fault of its
        // own in readReleases.
        if (!releases)
            return FeedDecodingError{QStringLiteral("\"releases\" is missing")};
        if (auto *fault = std::get_if<QString>(&*releases))
            return FeedDecodingError{*fault};
        // An empty array counts as success and gives an empty list, which
        // UpdateManager::readFeedAnswer handles itself.
        return ReleasesFile{std::get<QList<ReleaseInfo>>(std::move(*releases))};
    } catch (const SyntaxError &error) {
        return FeedDecodingError{error.description};
    }
}

}  // namespace inklift
