#include "hotkey/GlobalShortcutManager.h"

#include "settings/SettingsManager.h"

#include <QCoreApplication>

namespace inklift {

GlobalShortcutManager::GlobalShortcutManager(SettingsManager &settings, QObject *parent)
    : QObject(parent), m_settings(settings) {
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    registerGlobalShortcut();
}

GlobalShortcutManager::~GlobalShortcutManager() { unregisterGlobalShortcut(); }

GlobalShortcutManager &GlobalShortcutManager::shared() {
    static GlobalShortcutManager *instance = new GlobalShortcutManager(SettingsManager::shared());
    return *instance;
}

// Placeholder until the hot-key backend lands.
void GlobalShortcutManager::registerGlobalShortcut() {}
void GlobalShortcutManager::unregisterGlobalShortcut() {}

}  // namespace inklift
