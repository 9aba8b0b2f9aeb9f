#include "platform/qt/IniFileStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace inklift {
namespace {

// QSettings reads almost any bytes without complaint and would rewrite them mangled on the next
// write, so the file is checked first: UTF-8 text whose lines are sections, keys with values,
// comments or blank.
bool isIniText(const QByteArray &bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar(0)))
        return false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        const bool section = line.startsWith(u'[') && line.endsWith(u']');
        const bool keyValue = line.indexOf(u'=') > 0;
        if (!section && !keyValue)
            return false;
    }
    return true;
}

bool isUsableFile(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    return isIniText(file.readAll());
}

}  // namespace

IniFileStore::IniFileStore(const QString &path) {
    if (!isUsableFile(path))
        return;
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (settings->status() != QSettings::NoError)
        return;
    m_settings = std::move(settings);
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
    m_settings->sync();
}

}  // namespace inklift
