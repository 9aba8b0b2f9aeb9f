#include "platform/portal/PortalHotKeyBackend.h"

#include "core/Log.h"
#include "platform/portal/PortalRequest.h"
#include "platform/xkb/Keysyms.h"

#include <QDBusMessage>
#include <QDBusMetaType>

#include <xkbcommon/xkbcommon.h>

#include <algorithm>

namespace inklift {

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

namespace {

const QString kGlobalShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

QString portalFailure(const PortalOutcome &outcome) {
    if (const auto *failed = std::get_if<PortalCallFailed>(&outcome))
        return failed->message;
    if (std::holds_alternative<PortalTimedOut>(outcome))
        return QStringLiteral("no answer");
    const uint response = std::get<PortalAnswer>(outcome).response;
    return response == 1 ? QStringLiteral("refused") : QStringLiteral("response %1").arg(response);
}

bool succeeded(const PortalOutcome &outcome) {
    const auto *answer = std::get_if<PortalAnswer>(&outcome);
    return answer && answer->response == 0;
}

}  // namespace

const QString PortalHotKeyBackend::kShortcutId = QStringLiteral("capture-text");

PortalHotKeyBackend::PortalHotKeyBackend(QDBusConnection connection, QString service,
                                         PortalTimeouts timeouts)
    : m_connection(std::move(connection)), m_service(std::move(service)), m_timeouts(timeouts) {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

PortalHotKeyBackend::~PortalHotKeyBackend() { closeSession(); }

bool PortalHotKeyBackend::isProcessTrusted(bool) {
    if (!m_offered) {
        m_offered = portalInterfaceError(m_connection, m_service, kGlobalShortcutsInterface, m_timeouts.call).isEmpty();
        // Subscribed once the portal runs: a subscription made while the bus was still to start
        // the portal never receives its signals.
        if (*m_offered)
            m_connection.connect(m_service, kPortalPath, kGlobalShortcutsInterface, QStringLiteral("Activated"), this,
                                 SLOT(onActivated(QDBusMessage)));
    }
    return *m_offered;
}

HotKeyBackend::Result PortalHotKeyBackend::installPressHandler(PressHandler handler) {
    if (!m_connection.isConnected())
        return {kInternalError};
    const Handle handle = m_nextHandle++;
    m_handlers.emplace(handle, std::move(handler));
    return {kNoError, handle};
}

void PortalHotKeyBackend::removePressHandler(Handle handler) { m_handlers.erase(handler); }

std::optional<QString> PortalHotKeyBackend::triggerText(std::uint32_t virtualKeyCode, std::uint32_t modifierMask) {
    const std::optional<std::uint32_t> keysym = xkb::keysymForVirtualKey(virtualKeyCode);
    if (!keysym)
        return std::nullopt;
    char name[64];
    if (xkb_keysym_get_name(*keysym, name, sizeof name) <= 0)
        return std::nullopt;
    QString trigger;
    constexpr std::pair<std::uint32_t, const char *> kModifiers[] = {
        {kHotKeyControl, "CTRL+"}, {kHotKeyOption, "ALT+"}, {kHotKeyShift, "SHIFT+"}, {kHotKeyCommand, "LOGO+"}};
    for (const auto &[bit, text] : kModifiers)
        if (modifierMask & bit)
            trigger += QLatin1String(text);
    return trigger + QString::fromLatin1(name);
}

HotKeyBackend::Result PortalHotKeyBackend::registerHotKey(std::uint32_t virtualKeyCode, std::uint32_t modifierMask,
                                                          HotKeyId id) {
    const std::optional<QString> trigger = triggerText(virtualKeyCode, modifierMask);
    if (!trigger)
        return {kHotKeyUnavailable};
    if (!m_connection.isConnected())
        return {kInternalError};
    closeSession();
    const Handle handle = m_nextHandle++;
    m_binding = Binding{handle, id, *trigger};
    const quint64 binding = ++m_bindingNumber;
    // Plasma 5.27 binds only the shortcuts given here; later portals bind them in BindShortcuts.
    callPortal(m_connection, m_service, kGlobalShortcutsInterface, QStringLiteral("CreateSession"), {},
               {{QStringLiteral("session_handle_token"), portalToken()},
                {QStringLiteral("shortcuts"), QVariant::fromValue(wantedShortcuts())}},
               m_timeouts, [this, binding](const PortalOutcome &outcome) {
                   if (binding != m_bindingNumber)
                       return;
                   if (!succeeded(outcome)) {
                       logLine("❌ The desktop did not bind the global shortcut: ", portalFailure(outcome));
                       return;
                   }
                   const QVariantMap &results = std::get<PortalAnswer>(outcome).results;
                   const QVariant session = results.value(QStringLiteral("session_handle"));
                   // A string in the first version of the service, an object path in later ones.
                   m_sessionPath = session.userType() == qMetaTypeId<QDBusObjectPath>()
                                       ? session.value<QDBusObjectPath>().path()
                                       : session.toString();
                   if (listsCaptureShortcut(results))
                       reportBound();
                   else
                       listShortcuts(binding);
               });
    return {kRegistrationPending, handle};
}

QList<PortalShortcut> PortalHotKeyBackend::wantedShortcuts() const {
    return {{kShortcutId,
             {{QStringLiteral("description"), QStringLiteral("Capture Text")},
              {QStringLiteral("preferred_trigger"), m_binding->trigger}}}};
}

bool PortalHotKeyBackend::listsCaptureShortcut(const QVariantMap &results) {
    const QVariant shortcuts = results.value(QStringLiteral("shortcuts"));
    if (shortcuts.userType() != qMetaTypeId<QDBusArgument>())
        return false;
    const auto list = qdbus_cast<QList<PortalShortcut>>(shortcuts.value<QDBusArgument>());
    return std::any_of(list.begin(), list.end(), [](const PortalShortcut &s) { return s.id == kShortcutId; });
}

// A session may hold the shortcut already: bound at its creation, or kept by the desktop from an
// earlier run. Only a session without it asks the desktop to bind it, which may show a dialog.
void PortalHotKeyBackend::listShortcuts(quint64 binding) {
    callPortal(m_connection, m_service, kGlobalShortcutsInterface, QStringLiteral("ListShortcuts"),
               {QVariant::fromValue(QDBusObjectPath(m_sessionPath))}, {}, m_timeouts,
               [this, binding](const PortalOutcome &outcome) {
                   if (binding != m_bindingNumber)
                       return;
                   if (succeeded(outcome) && listsCaptureShortcut(std::get<PortalAnswer>(outcome).results))
                       reportBound();
                   else
                       bindShortcut(binding);
               });
}

void PortalHotKeyBackend::bindShortcut(quint64 binding) {
    callPortal(m_connection, m_service, kGlobalShortcutsInterface, QStringLiteral("BindShortcuts"),
               {QVariant::fromValue(QDBusObjectPath(m_sessionPath)), QVariant::fromValue(wantedShortcuts()), QString()},
               {}, m_timeouts, [this, binding](const PortalOutcome &outcome) {
                   if (binding != m_bindingNumber)
                       return;
                   if (!succeeded(outcome))
                       logLine("❌ The desktop did not bind the global shortcut: ", portalFailure(outcome));
                   else if (!listsCaptureShortcut(std::get<PortalAnswer>(outcome).results))
                       logLine("❌ The desktop did not bind the global shortcut: it bound none");
                   else
                       reportBound();
               });
}

void PortalHotKeyBackend::reportBound() { logLine("✅ Global shortcut registered successfully"); }

void PortalHotKeyBackend::unregisterHotKey(Handle hotKey) {
    if (m_binding && m_binding->handle == hotKey)
        closeSession();
}

void PortalHotKeyBackend::closeSession() {
    ++m_bindingNumber;
    m_binding.reset();
    if (m_sessionPath.isEmpty())
        return;
    m_connection.send(QDBusMessage::createMethodCall(m_service, m_sessionPath, QStringLiteral("org.freedesktop.portal.Session"),
                                                     QStringLiteral("Close")));
    m_sessionPath.clear();
}

// Taken as the whole message: the portal's signal is (o, s, t, a{sv}), and a typed slot would drop
// it on any difference in the last argument.
void PortalHotKeyBackend::onActivated(const QDBusMessage &signal) {
    const QVariantList arguments = signal.arguments();
    if (!m_binding || arguments.size() < 2 || arguments.at(1).toString() != kShortcutId)
        return;
    const QVariant session = arguments.at(0);
    const QString sessionPath = session.userType() == qMetaTypeId<QDBusObjectPath>()
                                    ? session.value<QDBusObjectPath>().path()
                                    : session.toString();
    if (sessionPath != m_sessionPath)
        return;
    const HotKeyId id = m_binding->id;
    // A handler may replace the handlers; it runs on a copy.
    const auto handlers = m_handlers;
    for (const auto &[handle, handler] : handlers)
        handler(id);
}

}  // namespace inklift
