#include "hotkey/GlobalShortcutManager.h"

#include "core/Log.h"
#include "hotkey/KeyTranslation.h"
#include "settings/SettingsManager.h"

#include <QCoreApplication>
#include <QTimer>

namespace inklift {

GlobalShortcutManager::GlobalShortcutManager(SettingsManager &settings, HotKeyBackend &backend, QObject *parent)
    : QObject(parent), m_settings(settings), m_backend(backend) {
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    registerGlobalShortcut();
}

GlobalShortcutManager::~GlobalShortcutManager() { unregisterGlobalShortcut(); }

void GlobalShortcutManager::registerGlobalShortcut() {
    if (!m_backend.isProcessTrusted(false)) {
        logLine("❌ Accessibility permission required for global shortcuts");
        m_backend.isProcessTrusted(true);
        return;
    }
    unregisterGlobalShortcut();

    const HotKeyCombination combination = convertShortcut(m_settings.captureShortcut());
    if (!combination.virtualKeyCode) {
        logLine("❌ Failed to convert shortcut to key code");
        return;
    }
    const HotKeyBackend::Result handler =
        m_backend.installPressHandler([this](const HotKeyId &pressed) { handlePress(pressed); });
    if (handler.status != HotKeyBackend::kNoError) {
        logLine("❌ Failed to install event handler: ", handler.status);
        return;
    }
    m_eventHandler = handler.handle;

    const HotKeyBackend::Result hotKey =
        m_backend.registerHotKey(*combination.virtualKeyCode, combination.modifierMask, kHotKeyId);
    if (hotKey.status != HotKeyBackend::kNoError) {
        logLine("❌ Failed to register hot key: ", hotKey.status);
        return;
    }
    m_hotKeyRef = hotKey.handle;
    logLine("✅ Global shortcut registered successfully");
}

void GlobalShortcutManager::unregisterGlobalShortcut() {
    if (m_hotKeyRef) {
        m_backend.unregisterHotKey(*m_hotKeyRef);
        m_hotKeyRef.reset();
    }
    if (m_eventHandler) {
        m_backend.removePressHandler(*m_eventHandler);
        m_eventHandler.reset();
    }
}

void GlobalShortcutManager::handlePress(const HotKeyId &pressed) {
    if (pressed.id != kHotKeyId.id)
        return;
    // Leaves the backend's event dispatch first; the trigger then follows on a later turn.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QTimer::singleShot(kTriggerDelayMs, this, &GlobalShortcutManager::captureTriggered);
        },
        Qt::QueuedConnection);
}

}  // namespace inklift
