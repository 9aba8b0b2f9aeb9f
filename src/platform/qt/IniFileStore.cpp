#include "platform/qt/IniFileStore.h"

#include "core/Log.h"
#include "platform/posix/RegularFile.h"
#include "platform/qt/FileReplacement.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <utility>

namespace inklift {
namespace {

// UTF-8 text without NUL that is a section, a key with a value, a comment or blank.
bool isIniLine(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar(0)))
        return false;
    const QStringView line = QStringView(text).trimmed();
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
        return true;
    const bool section = line.startsWith(u'[') && line.endsWith(u']');
    // The key needs at least one character: "a=" passes with the sign at index 1, "=a" fails with
    // it at index 0.
    const bool keyValue = line.indexOf(u'=') > 0;
    return section || keyValue;
}

void logKeptAsItIs(const QString &path, const QString &why) {
    logLine("Settings file ", escapedForLogLine(path), " ", why,
            "; the file is kept as it is and changes will not be saved");
}

QString linesNotSettings(int count) {
    return count == 1 ? QStringLiteral("has a line that is not a setting")
                      : QStringLiteral("has %1 lines that are not settings").arg(count);
}

// The string values QSettings reads from INI text.
QHash<QString, QString> stringValues(const QSettings &settings) {
    QHash<QString, QString> values;
    for (const QString &key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        if (value.typeId() == QMetaType::QString)
            values.insert(key, value.toString());
    }
    return values;
}

// INI text that is not a file of its own, read through a private copy.
QHash<QString, QString> readableValues(const QByteArray &ini) {
    QTemporaryFile copy;
    if (!copy.open() || copy.write(ini) != ini.size() || !copy.flush())
        return {};
    return stringValues(QSettings(copy.fileName(), QSettings::IniFormat));
}

// The file's lines, without the empty one after its last line break.
QList<QByteArray> fileLines(const QByteArray &content) {
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Where `key` is set in the lines, in the group QSettings reads without a prefix (before the
// first section, or in [General]), and where a new line for it goes.
struct KeyLines {
    QList<qsizetype> found;
    qsizetype insertAt = -1;  // -1: at the end, under a new [General]
};
KeyLines findKey(const QList<QByteArray> &lines, const QByteArray &key) {
    KeyLines result;
    bool inGeneral = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[')) {
            inGeneral = line == "[General]";
            if (inGeneral)
                result.insertAt = i + 1;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inGeneral || equals <= 0 || line.startsWith(';') || line.startsWith('#'))
            continue;
        result.insertAt = i + 1;
        if (line.left(equals).trimmed() == key)
            result.found.append(i);
    }
    return result;
}

bool isHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Plain as QSettings writes it (UTF-8 as it is), unless the value would not read back so: an
// empty one, one with white space at an end, a list separator, an escape, a control character, or
// a leading @.
bool readsBackPlain(const QString &value) {
    static const QRegularExpression special(QStringLiteral("[;,=\"\\\\\\x00-\\x1f\\x7f]"));
    return !value.isEmpty() && !value.front().isSpace() && !value.back().isSpace() && !value.startsWith(u'@') &&
           !special.match(value).hasMatch();
}

}  // namespace

QString IniFileStore::iniLine(const QString &key, const QString &value) {
    if (readsBackPlain(value))
        return key + u'=' + value;
    // QSettings reads a leading @ as the mark of a typed value, and @@ as a plain @; a hex escape
    // takes every hex digit after it, so a digit that follows one is escaped too.
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    QString quoted;
    bool afterHexEscape = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (afterHexEscape && isHexDigit(u))) {
            quoted += QStringLiteral("\\x%1").arg(int(u), 0, 16);
            afterHexEscape = true;
            continue;
        }
        afterHexEscape = false;
        if (c == u'"' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return key + QStringLiteral("=\"") + quoted + u'"';
}

// QSettings reads almost any bytes without complaint, so the file is checked first, line by
// line. A file with lines that are not INI is read without them (through a private copy) and
// never written.
IniFileStore::IniFileStore(QString path) : m_path(std::move(path)) {
    if (!QFileInfo::exists(m_path))
        return;
    const std::variant<QByteArray, QString> content = readRegularFile(m_path, kMaxFileBytes);
    if (const auto *failure = std::get_if<QString>(&content)) {
        m_memoryOnlyReason = QStringLiteral("cannot be used (%1)").arg(*failure);
        logKeptAsItIs(m_path, *m_memoryOnlyReason);
        return;
    }
    QByteArray readable;
    int unreadableLines = 0;
    for (const QByteArray &line : std::get<QByteArray>(content).split('\n')) {
        if (isIniLine(line))
            readable.append(line).append('\n');
        else
            ++unreadableLines;
    }
    if (unreadableLines == 0) {
        m_values = stringValues(QSettings(m_path, QSettings::IniFormat));
        return;
    }
    m_values = readableValues(readable);
    {
        m_memoryOnlyReason = linesNotSettings(unreadableLines);
        logKeptAsItIs(m_path, *m_memoryOnlyReason);
    }
}

QString IniFileStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/inklift/inklift.conf");
}

std::optional<QString> IniFileStore::read(const QString &key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<QString> IniFileStore::write(const QString &key, const QString &value) {
    m_values.insert(key, value);
    if (m_memoryOnlyReason)
        return QStringLiteral("the file %1").arg(*m_memoryOnlyReason);
    m_unsaved.insert(key);
    const std::optional<QString> failure = saveUnsaved();
    noteSaveOutcome(failure);
    return failure;
}

// The lines of the unsaved keys are replaced, or added, in the file as it is now.
std::optional<QString> IniFileStore::saveUnsaved() {
    QList<QByteArray> lines;
    if (QFileInfo::exists(m_path)) {
        const std::variant<QByteArray, QString> content = readRegularFile(m_path, kMaxFileBytes);
        if (const auto *failure = std::get_if<QString>(&content))
            return QStringLiteral("the file cannot be read: %1").arg(*failure);
        lines = fileLines(std::get<QByteArray>(content));
        const auto notIni = std::count_if(lines.begin(), lines.end(), [](const QByteArray &line) { return !isIniLine(line); });
        if (notIni > 0)
            return QStringLiteral("the file now %1").arg(linesNotSettings(int(notIni)));
    } else if (const QString folder = QFileInfo(m_path).absolutePath(); !QDir().mkpath(folder)) {
        return QStringLiteral("the folder %1 cannot be made").arg(escapedForLogLine(folder));
    }
    QStringList keys(m_unsaved.begin(), m_unsaved.end());
    keys.sort();
    for (const QString &key : keys) {
        const QByteArray line = iniLine(key, m_values.value(key)).toUtf8();
        const KeyLines at = findKey(lines, key.toUtf8());
        for (qsizetype i : at.found)
            lines[i] = line;
        if (!at.found.isEmpty())
            continue;
        if (at.insertAt >= 0) {
            lines.insert(at.insertAt, line);
        } else {
            lines.append("[General]");
            lines.append(line);
        }
    }
    const std::optional<QString> failure = replaceFile(m_path, lines.join('\n') + '\n');
    if (failure)
        return failure;
    m_unsaved.clear();
    return std::nullopt;
}

void IniFileStore::noteSaveOutcome(const std::optional<QString> &failure) {
    if (failure == m_lastSaveFailure)
        return;
    if (failure)
        logLine("Settings file ", escapedForLogLine(m_path), " could not be saved (", *failure,
                "); the old file is kept and changes hold until Inklift quits");
    else
        logLine("Settings file ", escapedForLogLine(m_path), " saved again");
    m_lastSaveFailure = failure;
}

}  // namespace inklift
