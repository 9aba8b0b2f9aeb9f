/*
 * Binds one global shortcut through the desktop portal and turns its Activated signals into hot
 * key presses. registerHotKey() returns at once with a pending handle; the answer to CreateSession
 * then leads to ListShortcuts and BindShortcuts as far as they are needed, and ends in
 * registrationConfirmed or registrationFailed. Each callback compares its binding number with the
 * current one, so answers for a replaced or closed binding are ignored. Presses need
 * isProcessTrusted() to have found the portal, since it makes the subscription, and
 * startReportingPresses() to have been called.
 */
#include "platform/portal/PortalHotKeyBackend.h"

#include "platform/portal/PortalRequest.h"
#include "platform/xkb/Keysyms.h"

#include <QDBusMessage>
#include <QDBusMetaType>

#include <algorithm>

namespace inklift {

// The order of the fields is the wire format, so the reading operator below must keep to the same
// one.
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

// Meant for outcomes that succeeded() rejects. A response of 1 reads "refused", and 2 reads
// "response 2".
QString portalFailure(const PortalOutcome &outcome) {
    if (const auto *failed = std::get_if<PortalCallFailed>(&outcome))
        return failed->message;
    if (std::holds_alternative<PortalTimedOut>(outcome))
        return QStringLiteral("no answer");
    const uint response = std::get<PortalAnswer>(outcome).response;
    return response == 1 ? QStringLiteral("refused") : QStringLiteral("response %1").arg(response);
}

// An answer alone is not success: the portal also answers when the request was turned down, with a
// response other than 0.
bool succeeded(const PortalOutcome &outcome) {
    const auto *answer = std::get_if<PortalAnswer>(&outcome);
    return answer && answer->response == 0;
}

}  // namespace

const QString PortalHotKeyBackend::kShortcutId = QStringLiteral("capture-text");

PortalHotKeyBackend::PortalHotKeyBackend(QDBusConnection connection, QString service,
                                         PortalTimeouts timeouts)
    : m_connection(std::move(connection)), m_service(std::move(service)), m_timeouts(timeouts) {
    // The list needs its own registration besides its element, because it is the list that travels
    // inside a variant and is read back from the results.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

PortalHotKeyBackend::~PortalHotKeyBackend() { closeSession(); }

bool PortalHotKeyBackend::isProcessTrusted(bool) {
    // The portal is asked once and the answer kept, whether yes or no. This also keeps the
    // subscription below to a single one, so that a press is not delivered twice.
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

std::optional<HotKeyFailure> PortalHotKeyBackend::startReportingPresses() {
    if (!m_connection.isConnected())
        return HotKeyFailure{HotKeyFailure::Kind::Refused, QStringLiteral("no connection to the session bus")};
    // Only a gate that onActivated() checks. The session and its shortcut are left alone by
    // starting and stopping, so reporting can resume without a new registration.
    m_reportsPresses = true;
    return std::nullopt;
}

void PortalHotKeyBackend::stopReportingPresses() { m_reportsPresses = false; }

bool PortalHotKeyBackend::canRegister(QKeyCombination combination) { return triggerText(combination).has_value(); }

std::optional<QString> PortalHotKeyBackend::triggerText(QKeyCombination combination) {
    const std::optional<std::uint32_t> keysym = xkb::keysymForHotKey(combination.key());
    const std::optional<QString> name = keysym ? xkb::keysymName(*keysym) : std::nullopt;
    if (!name)
        return std::nullopt;
    QString trigger;
    // The prefixes follow the order of this table: Ctrl+Shift+C gives "CTRL+SHIFT+c". A modifier
    // outside it, such as the keypad's, is left out of the trigger.
    constexpr std::pair<Qt::KeyboardModifier, const char *> kModifiers[] = {{Qt::ControlModifier, "CTRL+"},
                                                                           {Qt::AltModifier, "ALT+"},
                                                                           {Qt::ShiftModifier, "SHIFT+"},
                                                                           {Qt::MetaModifier, "LOGO+"}};
    for (const auto &[modifier, text] : kModifiers)
        if (combination.keyboardModifiers().testFlag(modifier))
            trigger += QLatin1String(text);
    return trigger + *name;
}

HotKeyBackend::Registration PortalHotKeyBackend::registerHotKey(QKeyCombination combination, HotKeyId id) {
    using State = Registration::State;
    // This check and the next come before closeSession(), so a combination that fails here leaves
    // the present binding working.
    const std::optional<QString> trigger = triggerText(combination);
    if (!trigger)
        return {State::Failed, 0, {HotKeyFailure::Kind::Unusable, QStringLiteral("is not a key a hot key can use")}};
    if (!m_connection.isConnected())
        return {State::Failed, 0,
                {HotKeyFailure::Kind::Refused, QStringLiteral("cannot be bound: no connection to the session bus")}};
    // There is one binding at a time, so the former shortcut is given up before the new one is
    // requested.
    closeSession();
    // Handles count up from 1 and are not reused, so the 0 of a failed registration never matches
    // a binding.
    const Handle handle = m_nextHandle++;
    // Must be set before the call below, because wantedShortcuts() takes the trigger from it.
    m_binding = Binding{handle, id, *trigger};
    // The first registration gets number 2, as closeSession() has just raised it to 1, and the
    // second gets 4; an answer that still carries 2 is then dropped.
    const quint64 binding = ++m_bindingNumber;
    // Plasma 5.27 binds only the shortcuts given here; later portals bind them in BindShortcuts.
    callPortal(m_connection, m_service, kGlobalShortcutsInterface, QStringLiteral("CreateSession"), {},
               {{QStringLiteral("session_handle_token"), portalToken()},
                {QStringLiteral("shortcuts"), QVariant::fromValue(wantedShortcuts())}},
               m_timeouts, [this, binding](const PortalOutcome &outcome) {
                   // An equal number also proves that m_binding is set, since closeSession()
                   // raises the number whenever it clears the binding. The code below relies on
                   // that.
                   if (binding != m_bindingNumber)
                       return;
                   if (!succeeded(outcome)) {
                       reportFailure(portalFailure(outcome));
                       return;
                   }
                   const QVariantMap &results = std::get<PortalAnswer>(outcome).results;
                   const QVariant session = results.value(QStringLiteral("session_handle"));
                   // A string in the first version of the service, an object path in later ones.
                   m_sessionPath = session.userType() == qMetaTypeId<QDBusObjectPath>()
                                       ? session.value<QDBusObjectPath>().path()
                                       : session.toString();
                   // A portal that bound the shortcut while creating the session lists it here,
                   // and the two further calls are not needed.
                   if (listsCaptureShortcut(results))
                       emit registrationConfirmed(m_binding->handle);
                   else
                       listShortcuts(binding);
               });
    return {State::Pending, handle, {}};
}

// Needs a current binding. The trigger is only a preference, which the desktop may replace with
// another.
QList<PortalShortcut> PortalHotKeyBackend::wantedShortcuts() const {
    return {{kShortcutId,
             {{QStringLiteral("description"), tr("Capture Text")},
              {QStringLiteral("preferred_trigger"), m_binding->trigger}}}};
}

bool PortalHotKeyBackend::listsCaptureShortcut(const QVariantMap &results) {
    const QVariant shortcuts = results.value(QStringLiteral("shortcuts"));
    // A nested list arrives as a QDBusArgument that is still to be decoded. A missing key gives an
    // invalid variant, which ends here as "not listed".
    if (shortcuts.userType() != qMetaTypeId<QDBusArgument>())
        return false;
    const auto list = qdbus_cast<QList<PortalShortcut>>(shortcuts.value<QDBusArgument>());
    // Only the id is compared, so the shortcut counts as bound even where the user has chosen
    // another trigger for it.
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
                   // A failed listing is not reported as a failure: binding is tried all the same,
                   // and its result decides.
                   if (succeeded(outcome) && listsCaptureShortcut(std::get<PortalAnswer>(outcome).results))
                       emit registrationConfirmed(m_binding->handle);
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
                   // Success of the call is not enough, because the portal can answer with 0 and
                   // yet list no shortcut. Only a listed one is confirmed.
                   if (!succeeded(outcome))
                       reportFailure(portalFailure(outcome));
                   else if (!listsCaptureShortcut(std::get<PortalAnswer>(outcome).results))
                       reportFailure(QStringLiteral("it bound none"));
                   else
                       emit registrationConfirmed(m_binding->handle);
               });
}

// Called after the binding number has been checked, so m_binding is set. The binding is not
// cleared here; that is left to unregisterHotKey() or the next registration.
void PortalHotKeyBackend::reportFailure(const QString &description) {
    emit registrationFailed(m_binding->handle,
                            {HotKeyFailure::Kind::Refused, QStringLiteral("was not bound by the desktop: ") + description});
}

void PortalHotKeyBackend::unregisterHotKey(Handle hotKey) {
    // The handle of a binding that has since been replaced does not match, so a late call cannot
    // close its successor's session.
    if (m_binding && m_binding->handle == hotKey)
        closeSession();
}

void PortalHotKeyBackend::closeSession() {
    // Raised before the early return below, since a CreateSession may be under way while no
    // session path is known yet; its answer must be ignored too.
    ++m_bindingNumber;
    m_binding.reset();
    if (m_sessionPath.isEmpty())
        return;
    // Sent without waiting for a reply, so neither the destructor nor a new registration is held
    // up.
    m_connection.send(QDBusMessage::createMethodCall(m_service, m_sessionPath, QStringLiteral("org.freedesktop.portal.Session"),
                                                     QStringLiteral("Close")));
    m_sessionPath.clear();
}

// Taken as the whole message: the portal's signal is (o, s, t, a{sv}), and a typed slot would drop
// it on any difference in the last argument.
void PortalHotKeyBackend::onActivated(const QDBusMessage &signal) {
    const QVariantList arguments = signal.arguments();
    // The size is tested before the second argument is read. The first argument is the session and
    // the second the shortcut's id.
    if (!m_reportsPresses || !m_binding || arguments.size() < 2 || arguments.at(1).toString() != kShortcutId)
        return;
    const QVariant session = arguments.at(0);
    const QString sessionPath = session.userType() == qMetaTypeId<QDBusObjectPath>()
                                    ? session.value<QDBusObjectPath>().path()
                                    : session.toString();
    // A signal still on its way from an earlier session names another path and is not taken for a
    // press of the current hot key.
    if (sessionPath == m_sessionPath)
        emit hotKeyPressed(m_binding->id);
}

}  // namespace inklift
