/*
 * Claims a bus name so that one process answers for the program, and turns the D-Bus calls it
 * receives into signals. `claim` comes first: as Owner the object and the name stay registered
 * until destruction, while the other results leave neither behind. After AlreadyRunning,
 * `activateRunningInstance` can reach the owner over the same connection.
 */
#include "app/SessionBusService.h"

#include "core/Log.h"
#include "core/SessionBusCommand.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace inklift {

const QString SessionBusService::kServiceName = bus::kServiceName;
const QString SessionBusService::kObjectPath = bus::kObjectPath;
const QString SessionBusService::kInterface = bus::kInterface;

SessionBusService::SessionBusService(QDBusConnection connection, const QString &serviceName, QObject *parent)
    : QObject(parent), m_connection(std::move(connection)), m_serviceName(serviceName) {}

SessionBusService::~SessionBusService() {
    // Set only by a claim that ended as Owner; otherwise there is nothing to give back.
    if (!m_registered)
        return;
    m_connection.unregisterObject(kObjectPath);
    m_connection.interface()->unregisterService(m_serviceName);
}

SessionBusService::Claim SessionBusService::claim() {
    if (!m_connection.isConnected()) {
        logLine("⚠️ No session bus, capture trigger unavailable: ", m_connection.lastError().message());
        return Claim::NoBus;
    }
    // The object goes first, so that a call arriving the moment the name is owned finds it. Only
    // slots marked Q_SCRIPTABLE are exported.
    if (!m_connection.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots)) {
        logLine("⚠️ Capture trigger unavailable: the object path is taken");
        return Claim::NoBus;
    }
    // The bus hands the name to exactly one of two programs started together.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_connection.interface()->registerService(
        m_serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        m_connection.unregisterObject(kObjectPath);
        logLine("⚠️ Capture trigger unavailable: ", reply.error().message());
        return Claim::NoBus;
    }
    // With queueing declined, a name held elsewhere is a final answer, and this process will not
    // inherit it later.
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_connection.unregisterObject(kObjectPath);
        return Claim::AlreadyRunning;
    }
    m_registered = true;
    logLine("✅ Capture trigger on the session bus: ", m_serviceName);
    return Claim::Owner;
}

bool SessionBusService::activateRunningInstance() {
    // The method name is matched as text with the `Activate` slot, so the two must be renamed
    // together.
    const QDBusMessage call =
        QDBusMessage::createMethodCall(m_serviceName, kObjectPath, kInterface, QStringLiteral("Activate"));
    // Blocks this thread for at most 5000 ms without running its event loop.
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        logLine("❌ Inklift is already running but did not answer: ", reply.errorMessage());
        return false;
    }
    logLine("Inklift is already running; brought it forward");
    return true;
}

// The caller's reply goes out after the slot returns, hence after directly connected receivers
// have finished; slow work needs a queued connection.
void SessionBusService::Capture() { emit captureRequested(); }

void SessionBusService::CaptureSameArea() { emit captureSameAreaRequested(); }

void SessionBusService::Activate() { emit activateRequested(); }

void SessionBusService::ExtractFromClipboard() { emit extractFromClipboardRequested(); }

void SessionBusService::ExtractFromImage() { emit extractFromImageRequested(); }

void SessionBusService::ShowSettings() { emit showSettingsRequested(); }

}  // namespace inklift
