#pragma once

#include "platform/KeyValueStore.h"

#include <QHash>
#include <QSettings>

#include <memory>

namespace inklift {

// Preferences in an INI file. A file that exists but cannot be read or parsed is never written
// over (that would lose the user's other settings): the store then keeps changes in memory only.
class IniFileStore final : public KeyValueStore {
public:
    explicit IniFileStore(const QString &path);
    // $XDG_CONFIG_HOME/inklift/inklift.conf
    static QString defaultPath();

    std::optional<QString> read(const QString &key) const override;
    void write(const QString &key, const QString &value) override;

    // True when changes are kept in memory only because the file could not be used.
    bool isMemoryOnly() const { return !m_settings; }

private:
    std::unique_ptr<QSettings> m_settings;
    QHash<QString, QString> m_memoryValues;
};

}  // namespace inklift
