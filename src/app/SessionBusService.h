#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace inklift {

// Inklift on the session bus: the well-known name that makes the program single-instance, and the
// methods that a desktop's own custom-shortcut settings (or a second start) call on the running
// program. The object is registered before the name is requested, and the calls are dispatched
// from the main loop, so the callbacks may be set right after `claim` returns.
class SessionBusService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.inklift.Inklift")

public:
    static const QString kServiceName;  // "app.inklift.Inklift"
    static const QString kObjectPath;   // "/app/inklift/Inklift"
    static const QString kInterface;    // "app.inklift.Inklift"

    explicit SessionBusService(QDBusConnection connection = QDBusConnection::sessionBus(),
                               const QString &serviceName = kServiceName, QObject *parent = nullptr);
    ~SessionBusService() override;

    enum class Claim {
        Owner,           // this process now owns the name and answers its calls
        AlreadyRunning,  // another process owns it
        NoBus,           // no session bus: run alone, without the trigger
    };
    Claim claim();
    // Asks the process that owns the name to bring itself forward; false when the call failed.
    bool activateRunningInstance();

public slots:
    // Starts a capture in the running program, as the global hot key does.
    Q_SCRIPTABLE void Capture();
    // Reads the last captured area again at once, without the overlay.
    Q_SCRIPTABLE void CaptureSameArea();
    // Brings the running program's result window forward.
    Q_SCRIPTABLE void Activate();
    // The tray menu's "Extract from Clipboard", "Extract from Image..." and "Settings", for
    // desktops whose tray draws no menu.
    Q_SCRIPTABLE void ExtractFromClipboard();
    Q_SCRIPTABLE void ExtractFromImage();
    Q_SCRIPTABLE void ShowSettings();

signals:
    void captureRequested();
    void captureSameAreaRequested();
    void activateRequested();
    void extractFromClipboardRequested();
    void extractFromImageRequested();
    void showSettingsRequested();

private:
    QDBusConnection m_connection;
    QString m_serviceName;
    bool m_registered = false;
};

}  // namespace inklift
