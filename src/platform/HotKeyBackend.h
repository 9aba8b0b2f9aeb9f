#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace inklift {

// Identifies a hot key at registration and in its press events.
struct HotKeyId {
    std::uint32_t signature = 0;  // four-character code
    std::uint32_t id = 0;
};

// Why a hot-key request failed: what kind of failure, and in words a person reads.
struct HotKeyFailure {
    enum class Kind {
        Taken,     // another program holds the combination
        Unusable,  // the key is on no key of this keyboard, or cannot be a hot key
        Refused,   // the desktop gives no hot key (no connection, an error, refused)
    };
    Kind kind = Kind::Refused;
    QString description;
};

// The desktop's system-wide hot keys. A combination is given in Qt's terms: a key and its
// modifiers, where Meta is the Super (logo) key. Every call is made on the main thread, and the
// signals are emitted there.
class HotKeyBackend : public QObject {
    Q_OBJECT
public:
    using Handle = std::uint64_t;

    struct Registration {
        enum class State {
            Registered,
            // The desktop answers later, with registrationConfirmed or registrationFailed.
            Pending,
            Failed,
        };
        State state = State::Failed;
        Handle handle = 0;  // Registered and Pending
        // Failed: what happened to the combination, worded to follow its name
        // ("is already taken by another program").
        HotKeyFailure failure;
    };

    explicit HotKeyBackend(QObject *parent = nullptr) : QObject(parent) {}

    // Whether the desktop lets this process watch the keyboard; with `prompt` the desktop may ask
    // the user to grant it. Desktops without such a permission always answer true.
    virtual bool isProcessTrusted(bool prompt) = 0;

    // Starts emitting hotKeyPressed; none, or why presses cannot be reported.
    virtual std::optional<HotKeyFailure> startReportingPresses() = 0;
    virtual void stopReportingPresses() = 0;

    // Whether the combination's key can be a hot key on this desktop now (on X11: a key of the
    // current keyboard layout types it), without taking it.
    virtual bool canRegister(QKeyCombination combination) = 0;

    // Takes the combination for this process, for every state of the lock keys. On failure nothing
    // of the combination stays taken.
    virtual Registration registerHotKey(QKeyCombination combination, HotKeyId id) = 0;
    virtual void unregisterHotKey(Handle hotKey) = 0;

signals:
    // One physical press of a registered hot key, while presses are reported; the repeats of a
    // held key are not presses.
    void hotKeyPressed(inklift::HotKeyId id);
    // The desktop's later answer to a pending registration.
    void registrationConfirmed(inklift::HotKeyBackend::Handle hotKey);
    void registrationFailed(inklift::HotKeyBackend::Handle hotKey, const inklift::HotKeyFailure &failure);
};

}  // namespace inklift
