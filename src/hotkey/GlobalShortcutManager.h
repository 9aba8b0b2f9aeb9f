#pragma once

#include "hotkey/ManualShortcutBinding.h"
#include "platform/HotKeyBackend.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

namespace inklift {

class SettingsManager;

// Owns the one system-wide hot key that starts a capture, and publishes whether the stored
// shortcut is that hot key now, or why not. While another program holds the combination it tries
// again once a minute, and logs only what comes of it that is new.
class GlobalShortcutManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    // What kept the shortcut from being registered, as the log says it ("Super+Shift+C is already
    // taken by another program"); empty while it is registered or the desktop has not answered yet.
    Q_PROPERTY(QString registrationFailure READ registrationFailure NOTIFY stateChanged)

public:
    enum class State {
        Unregistered,  // nothing registered yet, or unregistered
        Registered,    // the stored shortcut starts a capture
        Taken,         // another program holds the combination
        Unusable,      // the key has no hot key on this keyboard
        Refused,       // the desktop gives no hot key (no permission, no service, an error)
    };
    Q_ENUM(State)

    static constexpr std::chrono::milliseconds kTakenRetryInterval = std::chrono::minutes(1);

    // Registers the stored shortcut at once.
    GlobalShortcutManager(SettingsManager &settings, HotKeyBackend &backend,
                          std::chrono::milliseconds takenRetryInterval = kTakenRetryInterval, QObject *parent = nullptr);
    ~GlobalShortcutManager() override;

    // Replaces the registration by one of the current `captureShortcut`; the outcome is logged.
    void registerGlobalShortcut();
    void unregisterGlobalShortcut();
    // While another program holds the stored combination: registers it again, logging the outcome
    // only when it differs from the last one (the other program may have let it go).
    void retryTakenShortcut();
    // Whether the shortcut can be this desktop's hot key: its key has a hot key, and the keyboard
    // has the key. Nothing is registered.
    bool canBeHotKey(const KeyboardShortcut &shortcut) const;
    // Where the desktop gives programs no hot key (state Refused, for want of the service): how to
    // bind the capture key in the desktop instead; empty otherwise.
    ManualShortcutBinding manualBinding() const { return m_manualBinding; }

    State state() const { return m_state; }
    bool isShortcutActive() const { return m_state == State::Registered; }
    QString registrationFailure() const { return m_registrationFailure; }

    static constexpr HotKeyId kHotKeyId{0x5176686B, 1};
    static constexpr int kTriggerDelayMs = 100;

signals:
    // Emitted on the main thread, 0.1 s after each press of the hot key.
    void captureTriggered();
    void stateChanged();

private:
    void handlePress(const HotKeyId &pressed);
    void removeRegistration();
    void reportRegistered();
    // Whether an outcome is to be logged: always, but during a retry only when it is new.
    bool isNews(State state, const QString &failure = {}) const;
    // Logs the line prefix with the failure's description and publishes it.
    void reportFailure(const char *linePrefix, State state, const QString &failure);
    // A registration failure: the combination's name, then what happened to it.
    void reportRegistrationFailure(const HotKeyFailure &failure);
    void setState(State state, const QString &failure = {});

    SettingsManager &m_settings;
    HotKeyBackend &m_backend;
    std::optional<HotKeyBackend::Handle> m_hotKeyRef;
    bool m_reportsPresses = false;
    State m_state = State::Unregistered;
    QString m_registrationFailure;
    ManualShortcutBinding m_manualBinding;
    bool m_retrying = false;
    QTimer m_takenRetry;
};

}  // namespace inklift
