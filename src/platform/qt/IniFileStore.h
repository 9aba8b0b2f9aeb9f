#pragma once

#include "platform/KeyValueStore.h"

#include <QHash>
#include <QSettings>

#include <memory>

namespace inklift {

// Preferences in an INI file. A file that cannot be read in full is never written over (that would
// lose the user's other settings): the store then starts from the values it could read (none for
// a file it cannot open, or one larger than kMaxFileBytes), keeps changes in memory only, and logs
// one line saying so.
class IniFileStore final : public KeyValueStore {
public:
    // Far above any preferences file this program writes; a larger one is not read at all.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    explicit IniFileStore(const QString &path);
    // $XDG_CONFIG_HOME/inklift/inklift.conf
    static QString defaultPath();

    std::optional<QString> read(const QString &key) const override;
    void write(const QString &key, const QString &value) override;

    // True when changes are kept in memory only because the file could not be used.
    bool isMemoryOnly() const { return !m_settings; }

private:
    void loadReadableValues(const QByteArray &ini);

    std::unique_ptr<QSettings> m_settings;
    QHash<QString, QString> m_memoryValues;
};

}  // namespace inklift
