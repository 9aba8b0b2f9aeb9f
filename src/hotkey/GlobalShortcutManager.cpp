#include "hotkey/GlobalShortcutManager.h"

#include "core/Log.h"
#include "hotkey/KeyTranslation.h"
#include "settings/SettingsManager.h"

#include <QCoreApplication>
#include <QTimer>

namespace inklift {

GlobalShortcutManager::GlobalShortcutManager(SettingsManager &settings, HotKeyBackend &backend, QObject *parent)
    : QObject(parent), m_settings(settings), m_backend(backend) {
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    connect(&m_backend, &HotKeyBackend::hotKeyPressed, this, &GlobalShortcutManager::handlePress);
    connect(&m_backend, &HotKeyBackend::registrationConfirmed, this, [this](HotKeyBackend::Handle hotKey) {
        if (m_hotKeyRef == hotKey)
            reportRegistered();
    });
    connect(&m_backend, &HotKeyBackend::registrationFailed, this,
            [this](HotKeyBackend::Handle hotKey, const HotKeyFailure &failure) {
                if (m_hotKeyRef != hotKey)
                    return;
                m_backend.unregisterHotKey(hotKey);
                m_hotKeyRef.reset();
                reportFailure("❌ Failed to register hot key: ",
                              m_settings.shortcutDisplayString() + QLatin1Char(' ') + failure.description);
            });
    registerGlobalShortcut();
}

GlobalShortcutManager::~GlobalShortcutManager() { unregisterGlobalShortcut(); }

void GlobalShortcutManager::registerGlobalShortcut() {
    if (!m_backend.isProcessTrusted(false)) {
        logLine("❌ Accessibility permission required for global shortcuts");
        m_backend.isProcessTrusted(true);
        // A hot key registered earlier stays.
        if (!m_hotKeyRef)
            setRegistration(false, QStringLiteral("This desktop does not let programs register global shortcuts"));
        return;
    }
    unregisterGlobalShortcut();

    const std::optional<QKeyCombination> combination = convertShortcut(m_settings.captureShortcut());
    if (!combination) {
        logLine("❌ Failed to convert shortcut to key code");
        setRegistration(false, QStringLiteral("%1 cannot be a global shortcut: only letters, digits, Space, Tab, "
                                              "Return and Backspace can")
                                   .arg(m_settings.shortcutDisplayString()));
        return;
    }
    if (const std::optional<HotKeyFailure> failure = m_backend.startReportingPresses()) {
        reportFailure("❌ Failed to install event handler: ", failure->description);
        return;
    }
    m_reportsPresses = true;

    const HotKeyBackend::Registration hotKey = m_backend.registerHotKey(*combination, kHotKeyId);
    switch (hotKey.state) {
    case HotKeyBackend::Registration::State::Failed:
        reportFailure("❌ Failed to register hot key: ",
                      m_settings.shortcutDisplayString() + QLatin1Char(' ') + hotKey.failure.description);
        return;
    case HotKeyBackend::Registration::State::Pending:
        m_hotKeyRef = hotKey.handle;
        setRegistration(false, {});
        return;
    case HotKeyBackend::Registration::State::Registered:
        m_hotKeyRef = hotKey.handle;
        reportRegistered();
        return;
    }
}

void GlobalShortcutManager::reportRegistered() {
    logLine("✅ Global shortcut registered successfully");
    setRegistration(true, {});
}

void GlobalShortcutManager::reportFailure(const char *linePrefix, const QString &failure) {
    logLine(linePrefix, failure);
    setRegistration(false, failure);
}

void GlobalShortcutManager::setRegistration(bool isRegistered, const QString &failure) {
    if (m_isRegistered == isRegistered && m_registrationFailure == failure)
        return;
    m_isRegistered = isRegistered;
    m_registrationFailure = failure;
    emit registrationChanged();
}

void GlobalShortcutManager::unregisterGlobalShortcut() {
    if (m_hotKeyRef) {
        m_backend.unregisterHotKey(*m_hotKeyRef);
        m_hotKeyRef.reset();
    }
    if (m_reportsPresses) {
        m_backend.stopReportingPresses();
        m_reportsPresses = false;
    }
    setRegistration(false, m_registrationFailure);
}

void GlobalShortcutManager::handlePress(const HotKeyId &pressed) {
    if (pressed.id != kHotKeyId.id)
        return;
    // Leaves the backend's event dispatch first; the trigger then follows on a later turn.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QTimer::singleShot(kTriggerDelayMs, this, &GlobalShortcutManager::captureTriggered);
        },
        Qt::QueuedConnection);
}

}  // namespace inklift
