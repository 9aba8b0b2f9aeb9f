#pragma once

#include "platform/KeyValueStore.h"

#include <QHash>
#include <QSet>

namespace inklift {

// Preferences in an INI file that a person may also edit. A save rewrites only the lines of the
// keys it changes, in the file as it is on disk at that moment, so comments and lines added by
// hand (also while the program runs) stay; it replaces the file in one step, so a save that
// fails (a read-only file or folder, a full disk) leaves the old file as it was. The values that
// could not be saved are kept for this run and saved with the next save that succeeds.
//
// A file that cannot be read in full is never written over (that would lose the user's other
// settings): the store then starts from the values it could read (none for a file it cannot
// open, or one larger than kMaxFileBytes), keeps changes in memory only, and logs one line
// saying so.
class IniFileStore final : public KeyValueStore {
public:
    // Far above any preferences file this program writes; a larger one is not read at all.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    explicit IniFileStore(QString path);
    // $XDG_CONFIG_HOME/inklift/inklift.conf
    static QString defaultPath();

    std::optional<QString> read(const QString &key) const override;
    std::optional<QString> write(const QString &key, const QString &value) override;

    // True when changes are kept in memory only because the file could not be used.
    bool isMemoryOnly() const { return m_memoryOnlyReason.has_value(); }

    // `key=value` as QSettings reads it back: plain where that is unambiguous, else quoted.
    static QString iniLine(const QString &key, const QString &value);

private:
    std::optional<QString> saveUnsaved();
    void noteSaveOutcome(const std::optional<QString> &failure);

    QString m_path;
    QHash<QString, QString> m_values;
    QSet<QString> m_unsaved;
    // Why changes stay in memory for the whole run, when the file could not be read in full.
    std::optional<QString> m_memoryOnlyReason;
    std::optional<QString> m_lastSaveFailure;
};

}  // namespace inklift
