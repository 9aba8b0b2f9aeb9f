/*
 * Keeps one hot key registered with the backend and turns its presses into captureTriggered. An
 * attempt asks for permission, drops the old registration, converts the stored shortcut, starts
 * the press reports and then registers; a step that fails publishes its state and ends the
 * attempt. The backend may answer at once or later by signal, and a late answer counts only for
 * the handle in m_hotKeyRef. Outcomes end in setState, which also runs the timer that retries a
 * taken combination.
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
    // Refused shares the final return, which also catches a value outside the enum.
    case HotKeyFailure::Kind::Refused:
        break;
    }
    return State::Refused;
}

}  // namespace

GlobalShortcutManager::GlobalShortcutManager(SettingsManager &settings, HotKeyBackend &backend,
                                             std::chrono::milliseconds takenRetryInterval, QObject *parent)
    : QObject(parent), m_settings(settings), m_backend(backend), m_takenRetry(this) {
    // Without a parent the object joins the application's thread, so that its timer and queued
    // calls run in that event loop. m_takenRetry is a child and moves along.
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    m_takenRetry.setInterval(takenRetryInterval);
    connect(&m_takenRetry, &QTimer::timeout, this, &GlobalShortcutManager::retryTakenShortcut);
    connect(&m_backend, &HotKeyBackend::hotKeyPressed, this, &GlobalShortcutManager::handlePress);
    // An answer for a handle that has since been replaced or given up no longer equals m_hotKeyRef
    // and is ignored.
    connect(&m_backend, &HotKeyBackend::registrationConfirmed, this, [this](HotKeyBackend::Handle hotKey) {
        if (m_hotKeyRef == hotKey)
            reportRegistered();
    });
    connect(&m_backend, &HotKeyBackend::registrationFailed, this,
            [this](HotKeyBackend::Handle hotKey, const HotKeyFailure &failure) {
                if (m_hotKeyRef != hotKey)
                    return;
                m_backend.unregisterHotKey(hotKey);
                // The handle is dropped before the failure is published, so a slot on stateChanged
                // finds no dead handle held.
                m_hotKeyRef.reset();
                reportRegistrationFailure(failure);
            });
    registerGlobalShortcut();
}

// Unregisters through the backend reference, so the backend must outlive this object.
GlobalShortcutManager::~GlobalShortcutManager() { removeRegistration(); }

void GlobalShortcutManager::registerGlobalShortcut() {
    if (!m_backend.isProcessTrusted(false)) {
        const QString failure = QStringLiteral("This desktop does not let programs register global shortcuts");
        // Filled before setState, so that a slot on stateChanged can already read it.
        m_manualBinding = manualShortcutBinding(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), m_settings.captureShortcut());
        if (isNews(State::Refused, failure)) {
            logLine("❌ Accessibility permission required for global shortcuts");
            logLine("💡 This desktop has no global-shortcut service: to capture with a key, ", m_manualBinding.step,
                    ": ", m_manualBinding.line);
        }
        m_backend.isProcessTrusted(true);
        setState(State::Refused, failure);
        return;
    }
    m_manualBinding = {};
    // The old hot key goes first, so a failure further down leaves nothing registered.
    removeRegistration();

    const std::optional<QKeyCombination> combination = convertShortcut(m_settings.captureShortcut());
    if (!combination) {
        const QString failure =
            QStringLiteral("%1 cannot be a global shortcut: its key types no character").arg(m_settings.shortcutDisplayString());
        if (isNews(State::Unusable, failure))
            logLine("❌ Failed to convert shortcut to key code");
        setState(State::Unusable, failure);
        return;
    }
    if (const std::optional<HotKeyFailure> failure = m_backend.startReportingPresses()) {
        reportFailure("❌ Failed to install event handler: ", stateOf(failure->kind), failure->description);
        return;
    }
    // Set only after a successful start, so that removeRegistration stops only what was started.
    m_reportsPresses = true;

    const HotKeyBackend::Registration hotKey = m_backend.registerHotKey(*combination, kHotKeyId);
    switch (hotKey.state) {
    case HotKeyBackend::Registration::State::Failed:
        reportRegistrationFailure(hotKey.failure);
        return;
    case HotKeyBackend::Registration::State::Pending:
        // Kept now so that the later answer can be matched to it. Publishing Unregistered also
        // stops the retry timer; a later Taken failure starts it again.
        m_hotKeyRef = hotKey.handle;
        setState(State::Unregistered);
        return;
    case HotKeyBackend::Registration::State::Registered:
        m_hotKeyRef = hotKey.handle;
        reportRegistered();
        return;
    }
}

void GlobalShortcutManager::retryTakenShortcut() {
    if (m_state != State::Taken)
        return;
    // Held only around this call: a registration asked for directly logs its outcome even when
    // nothing changed.
    m_retrying = true;
    registerGlobalShortcut();
    m_retrying = false;
}

bool GlobalShortcutManager::canBeHotKey(const KeyboardShortcut &shortcut) const {
    const std::optional<QKeyCombination> combination = convertShortcut(shortcut);
    return combination && m_backend.canRegister(*combination);
}

bool GlobalShortcutManager::isNews(State state, const QString &failure) const {
    // Must be asked before setState, which overwrites the state and text compared here. A retry
    // that ends in Taken with the same text stays silent.
    return !m_retrying || state != m_state || failure != m_registrationFailure;
}

void GlobalShortcutManager::unregisterGlobalShortcut() {
    removeRegistration();
    setState(State::Unregistered);
}

void GlobalShortcutManager::removeRegistration() {
    // Both parts check what is held, so a second call does nothing.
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
    if (isNews(State::Registered))
        logLine("✅ Global shortcut registered successfully");
    setState(State::Registered);
}

void GlobalShortcutManager::reportFailure(const char *linePrefix, State state, const QString &failure) {
    if (isNews(state, failure))
        logLine(linePrefix, failure);
    setState(state, failure);
}

void GlobalShortcutManager::reportRegistrationFailure(const HotKeyFailure &failure) {
    reportFailure("❌ Failed to register hot key: ", stateOf(failure.kind),
                  m_settings.shortcutDisplayString() + QLatin1Char(' ') + failure.description);
}

void GlobalShortcutManager::setState(State state, const QString &failure) {
    // An unchanged outcome emits no signal and leaves the repeating retry timer running.
    if (m_state == state && m_registrationFailure == failure)
        return;
    m_state = state;
    m_registrationFailure = failure;
    if (state == State::Taken)
        m_takenRetry.start();
    else
        m_takenRetry.stop();
    emit stateChanged();
}

void GlobalShortcutManager::handlePress(const HotKeyId &pressed) {
    // Only the id member is compared; the rest of HotKeyId plays no part.
    if (pressed.id != kHotKeyId.id)
        return;
    // Leaves the backend's event dispatch first; the trigger then follows on a later turn.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The 100 ms count from this queued turn, not from the press itself.
            QTimer::singleShot(kTriggerDelayMs, this, &GlobalShortcutManager::captureTriggered);
        },
        Qt::QueuedConnection);
}

}  // namespace inklift
