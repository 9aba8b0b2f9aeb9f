/*
 * Keeps one backend hot key in step with the stored shortcut and turns its presses into a delayed
 * capture signal. Registration goes through permission, removal of the old hot key, key
 * conversion, press reporting and the hot key itself; the first step that fails ends it with a
 * state and a reason. The backend answers at once or later by signal, and both ways end in the
 * same report methods. The stored handle and the reporting flag record what must be undone.
 */
#include "hotkey/GlobalShortcutManager.h"

#include "core/Log.h"
#include "hotkey/KeyTranslation.h"
#include "settings/SettingsManager.h"

#include <QCoreApplication>
#include <QTimer>

namespace inklift {

namespace {

GlobalShortcutManager::State stateOf(HotKeyFailure::Kind kind) {
    using State = GlobalShortcutManager::State;
    switch (kind) {
    case HotKeyFailure::Kind::Taken:
        return State::Taken;
    case HotKeyFailure::Kind::Unusable:
        return State::Unusable;
    case HotKeyFailure::Kind::Refused:
        break;
    }
    return State::Refused;
}

}  // namespace

GlobalShortcutManager::GlobalShortcutManager(SettingsManager &settings, HotKeyBackend &backend, QObject *parent)
    : QObject(parent), m_settings(settings), m_backend(backend) {
    // Qt cannot move an object that has a parent, hence the test. Living on the application's
    // thread makes the timer and the trigger signal run there.
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    connect(&m_backend, &HotKeyBackend::hotKeyPressed, this, &GlobalShortcutManager::handlePress);
    connect(&m_backend, &HotKeyBackend::registrationConfirmed, this, [this](HotKeyBackend::Handle hotKey) {
        // A late answer for a handle that has since been replaced or removed must not change the
        // state of the current one.
        if (m_hotKeyRef == hotKey)
            reportRegistered();
    });
    connect(&m_backend, &HotKeyBackend::registrationFailed, this,
            [this](HotKeyBackend::Handle hotKey, const HotKeyFailure &failure) {
                if (m_hotKeyRef != hotKey)
                    return;
                m_backend.unregisterHotKey(hotKey);
                // Cleared before the failure is published, so a stateChanged slot that registers
                // again does not release the same handle twice. Press reporting stays on until
                // removeRegistration.
                m_hotKeyRef.reset();
                reportRegistrationFailure(failure);
            });
    registerGlobalShortcut();
}

GlobalShortcutManager::~GlobalShortcutManager() { removeRegistration(); }

void GlobalShortcutManager::registerGlobalShortcut() {
    if (!m_backend.isProcessTrusted(false)) {
        logLine("❌ Accessibility permission required for global shortcuts");
        m_backend.isProcessTrusted(true);
        setState(State::Refused, QStringLiteral("This desktop does not let programs register global shortcuts"));
        return;
    }
    // Must come before the new registration, which would overwrite the old handle and leave
    // nothing to unregister it with.
    removeRegistration();

    const std::optional<QKeyCombination> combination = convertShortcut(m_settings.captureShortcut());
    if (!combination) {
        logLine("❌ Failed to convert shortcut to key code");
        setState(State::Unusable, QStringLiteral("%1 cannot be a global shortcut: only letters, digits, Space, Tab, "
                                                 "Return and Backspace can")
                                      .arg(m_settings.shortcutDisplayString()));
        return;
    }
    if (const std::optional<HotKeyFailure> failure = m_backend.startReportingPresses()) {
        reportFailure("❌ Failed to install event handler: ", stateOf(failure->kind), failure->description);
        return;
    }
    // Set only after a successful start, so that stopReportingPresses is called only to match one.
    m_reportsPresses = true;

    const HotKeyBackend::Registration hotKey = m_backend.registerHotKey(*combination, kHotKeyId);
    switch (hotKey.state) {
    case HotKeyBackend::Registration::State::Failed:
        reportRegistrationFailure(hotKey.failure);
        return;
    case HotKeyBackend::Registration::State::Pending:
        // The handle is kept so that the later confirmation or failure can be matched to it; until
        // then the state is Unregistered with no reason.
        m_hotKeyRef = hotKey.handle;
        setState(State::Unregistered);
        return;
    case HotKeyBackend::Registration::State::Registered:
        m_hotKeyRef = hotKey.handle;
        reportRegistered();
        return;
    }
}

void GlobalShortcutManager::unregisterGlobalShortcut() {
    removeRegistration();
    setState(State::Unregistered);
}

// Leaves the state alone: the destructor emits nothing, and callers publish the outcome
// themselves. Calling it twice is harmless, as each part is undone only if its record is set.
void GlobalShortcutManager::removeRegistration() {
    if (m_hotKeyRef) {
        m_backend.unregisterHotKey(*m_hotKeyRef);
        m_hotKeyRef.reset();
    }
    if (m_reportsPresses) {
        m_backend.stopReportingPresses();
        m_reportsPresses = false;
    }
}

void GlobalShortcutManager::reportRegistered() {
    logLine("✅ Global shortcut registered successfully");
    setState(State::Registered);
}

void GlobalShortcutManager::reportFailure(const char *linePrefix, State state, const QString &failure) {
    logLine(linePrefix, failure);
    setState(state, failure);
}

void GlobalShortcutManager::reportRegistrationFailure(const HotKeyFailure &failure) {
    reportFailure("❌ Failed to register hot key: ", stateOf(failure.kind),
                  m_settings.shortcutDisplayString() + QLatin1Char(' ') + failure.description);
}

void GlobalShortcutManager::setState(State state, const QString &failure) {
    // Repeating the same outcome emits nothing, but a new reason under the same state does.
    if (m_state == state && m_registrationFailure == failure)
        return;
    // Both fields are set before the signal, because both properties share it and a slot may read
    // either.
    m_state = state;
    m_registrationFailure = failure;
    emit stateChanged();
}

void GlobalShortcutManager::handlePress(const HotKeyId &pressed) {
    if (pressed.id != kHotKeyId.id)
        return;
    // Leaves the backend's event dispatch first; the trigger then follows on a later turn.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Each press starts its own timer, so two quick presses give two triggers. With this
            // as context, a pending one is dropped when the manager is destroyed.
            QTimer::singleShot(kTriggerDelayMs, this, &GlobalShortcutManager::captureTriggered);
        },
        Qt::QueuedConnection);
}

}  // namespace inklift
