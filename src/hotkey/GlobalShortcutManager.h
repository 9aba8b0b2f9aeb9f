#pragma once

#include "platform/HotKeyBackend.h"

#include <QObject>
#include <QString>

#include <optional>

namespace inklift {

class SettingsManager;

// Owns the one system-wide hot key that starts a capture.
class GlobalShortcutManager : public QObject {
    Q_OBJECT
    // Whether the stored shortcut is registered now.
    Q_PROPERTY(bool isRegistered READ isRegistered NOTIFY registrationChanged)
    // Why the last registration left no hot key ("Super+Shift+C is already taken by another
    // program"); empty while one is registered or the desktop has not answered yet.
    Q_PROPERTY(QString registrationFailure READ registrationFailure NOTIFY registrationChanged)

public:
    // Registers the stored shortcut at once.
    GlobalShortcutManager(SettingsManager &settings, HotKeyBackend &backend, QObject *parent = nullptr);
    ~GlobalShortcutManager() override;

    // Replaces the registration by one of the current `captureShortcut`; the outcome is logged.
    void registerGlobalShortcut();
    void unregisterGlobalShortcut();

    bool isRegistered() const { return m_isRegistered; }
    QString registrationFailure() const { return m_registrationFailure; }

    static constexpr HotKeyId kHotKeyId{0x5176686B, 1};
    static constexpr int kTriggerDelayMs = 100;

signals:
    // Emitted on the main thread, 0.1 s after each press of the hot key.
    void captureTriggered();
    void registrationChanged();

private:
    void handlePress(const HotKeyId &pressed);
    void reportRegistered();
    void reportFailure(const char *linePrefix, const QString &failure);
    void setRegistration(bool isRegistered, const QString &failure);

    SettingsManager &m_settings;
    HotKeyBackend &m_backend;
    std::optional<HotKeyBackend::Handle> m_hotKeyRef;
    bool m_reportsPresses = false;
    bool m_isRegistered = false;
    QString m_registrationFailure;
};

}  // namespace inklift
