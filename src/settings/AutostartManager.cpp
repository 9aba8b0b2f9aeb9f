#include "settings/AutostartManager.h"

#include "core/Log.h"

namespace inklift {

AutostartManager::AutostartManager(AutostartEntry &entry, QObject *parent) : QObject(parent), m_entry(entry) {}

void AutostartManager::setStartAtLogin(bool value) {
    const std::optional<QString> failure = value ? m_entry.write() : m_entry.remove();
    m_failure = failure ? QStringLiteral("Could not %1 the autostart entry: %2")
                              .arg(value ? QStringLiteral("write") : QStringLiteral("remove"), *failure)
                        : QString();
    if (failure)
        logLine("❌ ", m_failure);
    emit startAtLoginChanged();
}

}  // namespace inklift
