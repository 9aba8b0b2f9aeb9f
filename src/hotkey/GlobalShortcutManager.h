#pragma once

#include <QObject>

#include <functional>

namespace inklift {

class SettingsManager;

// Owns the one system-wide hot key that starts a capture.
class GlobalShortcutManager : public QObject {
    Q_OBJECT
public:
    explicit GlobalShortcutManager(SettingsManager &settings, QObject *parent = nullptr);
    ~GlobalShortcutManager() override;
    // The process-wide instance; creating it registers the stored shortcut.
    static GlobalShortcutManager &shared();

    void registerGlobalShortcut();
    void unregisterGlobalShortcut();

    // Called on the main thread, 0.1 s after each press of the hot key.
    std::function<void()> onCaptureTriggered;

private:
    SettingsManager &m_settings;
};

}  // namespace inklift
