#pragma once

#include "platform/HotKeyBackend.h"

#include <QObject>

#include <optional>

namespace inklift {

class SettingsManager;

// Owns the one system-wide hot key that starts a capture, and publishes whether the stored
// shortcut is that hot key now.
class GlobalShortcutManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
public:
    enum class State {
        Unregistered,  // nothing registered yet, or unregistered
        Registered,    // the stored shortcut starts a capture
        Taken,         // another program holds the combination
        Unusable,      // the key has no hot key on this keyboard
        Refused,       // the desktop gives no hot key (no permission, no service, an error)
    };
    Q_ENUM(State)

    // Registers the stored shortcut at once.
    GlobalShortcutManager(SettingsManager &settings, HotKeyBackend &backend, QObject *parent = nullptr);
    ~GlobalShortcutManager() override;

    // Replaces the registration by one of the current `captureShortcut`; the outcome is logged.
    void registerGlobalShortcut();
    void unregisterGlobalShortcut();

    State state() const { return m_state; }
    bool isShortcutActive() const { return m_state == State::Registered; }

    static constexpr HotKeyId kHotKeyId{0x5176686B, 1};
    static constexpr int kTriggerDelayMs = 100;

signals:
    // Emitted on the main thread, 0.1 s after each press of the hot key.
    void captureTriggered();
    void stateChanged();

private:
    void handlePress(const HotKeyId &pressed);
    void removeRegistration();
    void setState(State state);

    SettingsManager &m_settings;
    HotKeyBackend &m_backend;
    std::optional<HotKeyBackend::Handle> m_hotKeyRef;
    std::optional<HotKeyBackend::Handle> m_eventHandler;
    State m_state = State::Unregistered;
};

}  // namespace inklift
