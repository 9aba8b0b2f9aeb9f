#include "settings/AutostartManager.h"

#include "core/Log.h"

namespace inklift {

AutostartManager::AutostartManager(AutostartEntry &entry, QObject *parent) : QObject(parent), m_entry(entry) {}

void AutostartManager::setStartAtLogin(bool value) {
    const std::optional<QString> failure = value ? m_entry.write() : m_entry.remove();
    // Settings shows it in the interface's language; the log says it in English.
    m_failure = !failure ? QString()
                : value  ? tr("Could not write the autostart entry: %1").arg(*failure)
                         : tr("Could not remove the autostart entry: %1").arg(*failure);
    if (failure)
        logLine("❌ Could not ", value ? "write" : "remove", " the autostart entry: ", *failure);
    emit startAtLoginChanged();
}

}  // namespace inklift
