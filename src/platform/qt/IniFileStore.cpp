#include "platform/qt/IniFileStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace inklift {

IniFileStore::IniFileStore(const QString &path) {
    const QFileInfo info(path);
    const bool unusableFile = info.exists() && (!info.isFile() || !info.isReadable());
    if (unusableFile)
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
