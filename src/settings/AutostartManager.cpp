/*
 * Carries out the login setting on the autostart entry and keeps no copy, so after the signal a
 * reader gets the entry's actual state.
 */
#include "settings/AutostartManager.h"

#include "core/Log.h"

namespace inklift {

AutostartManager::AutostartManager(AutostartEntry &entry, QObject *parent) : QObject(parent), m_entry(entry) {}

void AutostartManager::setStartAtLogin(bool value) {
    if (const auto failure = value ? m_entry.write() : m_entry.remove())
        logLine("❌ Could not ", value ? "write" : "remove", " the autostart entry: ", *failure);
    emit startAtLoginChanged();
}

}  // namespace inklift
