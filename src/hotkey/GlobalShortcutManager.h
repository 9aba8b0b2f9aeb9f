#pragma once

#include "platform/HotKeyBackend.h"

#include <QObject>

#include <optional>

namespace inklift {

class SettingsManager;

// Owns the one system-wide hot key that starts a capture.
class GlobalShortcutManager : public QObject {
    Q_OBJECT
public:
    // Registers the stored shortcut at once.
    GlobalShortcutManager(SettingsManager &settings, HotKeyBackend &backend, QObject *parent = nullptr);
    ~GlobalShortcutManager() override;

    // Replaces the registration by one of the current `captureShortcut`; the outcome is logged.
    void registerGlobalShortcut();
    void unregisterGlobalShortcut();

    static constexpr HotKeyId kHotKeyId{0x5176686B, 1};
    static constexpr int kTriggerDelayMs = 100;

signals:
    // Emitted on the main thread, 0.1 s after each press of the hot key.
    void captureTriggered();

private:
    void handlePress(const HotKeyId &pressed);

    SettingsManager &m_settings;
    HotKeyBackend &m_backend;
    std::optional<HotKeyBackend::Handle> m_hotKeyRef;
    std::optional<HotKeyBackend::Handle> m_eventHandler;
};

}  // namespace inklift
