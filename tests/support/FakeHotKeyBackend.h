#pragma once

#include "platform/HotKeyBackend.h"

#include <QList>

#include <map>

namespace inklift::test {

// Hot-key registrations kept in memory; each step can be made to fail or, for a registration, to
// wait for `confirm` or `fail`, and `press` plays the part of the desktop reporting a press.
class FakeHotKeyBackend final : public HotKeyBackend {
public:
    struct Registration {
        QKeyCombination combination;
        HotKeyId id;
    };

    bool isProcessTrusted(bool prompt) override {
        trustQueries.append(prompt);
        return trusted;
    }
    std::optional<HotKeyFailure> startReportingPresses() override {
        if (reportingFailure)
            return reportingFailure;
        reportsPresses = true;
        return std::nullopt;
    }
    void stopReportingPresses() override { reportsPresses = false; }
    bool canRegister(QKeyCombination combination) override { return !keysNotOnKeyboard.contains(combination.key()); }
    HotKeyBackend::Registration registerHotKey(QKeyCombination combination, HotKeyId id) override {
        using State = HotKeyBackend::Registration::State;
        registrationAttempts.append({combination, id});
        if (registrationFailure)
            return {State::Failed, 0, *registrationFailure};
        hotKeys.emplace(nextHandle, Registration{combination, id});
        return {answersLater ? State::Pending : State::Registered, nextHandle++, {}};
    }
    void unregisterHotKey(Handle hotKey) override { hotKeys.erase(hotKey); }

    void press(const HotKeyId &id) {
        if (reportsPresses)
            emit hotKeyPressed(id);
    }
    // The desktop's later answer to the newest pending registration.
    void confirm() { emit registrationConfirmed(hotKeys.rbegin()->first); }
    void fail(const HotKeyFailure &failure) { emit registrationFailed(hotKeys.rbegin()->first, failure); }

    bool trusted = true;
    QList<Qt::Key> keysNotOnKeyboard;
    bool answersLater = false;
    std::optional<HotKeyFailure> reportingFailure;
    std::optional<HotKeyFailure> registrationFailure;
    bool reportsPresses = false;
    QList<bool> trustQueries;
    QList<Registration> registrationAttempts;
    std::map<Handle, Registration> hotKeys;

private:
    Handle nextHandle = 1;
};

}  // namespace inklift::test
