/*
 * Keeps string settings in an INI file, or in memory alone when the file must not be written. The
 * constructor decides which: m_settings is set when the file is missing or all its lines pass the
 * check, provided QSettings reports no error; otherwise it stays null. read() and write() branch
 * on that pointer, so while it is null a written value can be read back but never reaches the
 * file.
 */
#include "platform/qt/IniFileStore.h"

#include "core/Log.h"
#include "platform/posix/RegularFile.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>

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

}  // namespace

// QSettings reads almost any bytes without complaint and would rewrite them mangled on the next
// write, so the file is checked first, line by line. A file with lines that are not INI is read
// without them (through a private copy) and never written.
IniFileStore::IniFileStore(const QString &path) {
    if (!QFileInfo::exists(path)) {
        auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        if (settings->status() == QSettings::NoError)
            m_settings = std::move(settings);
        return;
    }
    const std::variant<QByteArray, QString> content = readRegularFile(path, kMaxFileBytes);
    if (const auto *failure = std::get_if<QString>(&content)) {
        logKeptAsItIs(path, QStringLiteral("cannot be used (%1)").arg(*failure));
        return;
    }
    QByteArray readable;
    int unreadableLines = 0;
    // A final newline yields an empty last piece, which counts as blank, and the carriage return
    // of a CRLF line is trimmed away in the check.
    for (const QByteArray &line : std::get<QByteArray>(content).split('\n')) {
        if (isIniLine(line))
            readable.append(line).append('\n');
        else
            ++unreadableLines;
    }
    if (unreadableLines == 0) {
        auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        if (settings->status() == QSettings::NoError) {
            m_settings = std::move(settings);
            return;
        }
    }
    loadReadableValues(readable);
    logKeptAsItIs(path, unreadableLines == 1 ? QStringLiteral("has a line that is not a setting")
                                             : QStringLiteral("has %1 lines that are not settings").arg(unreadableLines));
}

void IniFileStore::loadReadableValues(const QByteArray &ini) {
    QTemporaryFile copy;
    // QSettings opens the copy by its name, so the bytes must have left this object's buffer
    // first. On failure no values are loaded.
    if (!copy.open() || copy.write(ini) != ini.size() || !copy.flush())
        return;
    const QSettings values(copy.fileName(), QSettings::IniFormat);
    for (const QString &key : values.allKeys()) {
        const QVariant value = values.value(key);
        // QSettings gives a value with unquoted commas, such as a=1,2, as a string list; it is
        // left out here, just as read() reports it as absent.
        if (value.typeId() == QMetaType::QString)
            m_memoryValues.insert(key, value.toString());
    }
}

QString IniFileStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/inklift/inklift.conf");
}

std::optional<QString> IniFileStore::read(const QString &key) const {
    if (!m_settings) {
        auto it = m_memoryValues.find(key);
        return it == m_memoryValues.end() ? std::nullopt : std::optional<QString>(*it);
    }
    // A missing key gives an invalid variant, which fails the type check below and so comes back
    // as no value.
    const QVariant value = m_settings->value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void IniFileStore::write(const QString &key, const QString &value) {
    if (!m_settings) {
        m_memoryValues.insert(key, value);
        return;
    }
    m_settings->setValue(key, value);
    // Writes the change out now instead of leaving it to a later event loop pass or the destructor
    // of QSettings.
    m_settings->sync();
}

}  // namespace inklift
