#pragma once

#include "platform/HotKeyBackend.h"

#include <QList>

#include <map>

namespace inklift::test {

// Hot-key registrations kept in memory; each step can be made to fail, and `press` plays the
// part of the desktop reporting a press.
class FakeHotKeyBackend final : public HotKeyBackend {
public:
    struct Registration {
        std::uint32_t virtualKeyCode;
        std::uint32_t modifierMask;
        HotKeyId id;
    };

    bool isProcessTrusted(bool prompt) override {
        trustQueries.append(prompt);
        return trusted;
    }
    Result installPressHandler(PressHandler handler) override {
        if (installStatus != kNoError)
            return {installStatus};
        handlers.emplace(nextHandle, std::move(handler));
        return {kNoError, nextHandle++};
    }
    void removePressHandler(Handle handler) override { handlers.erase(handler); }
    Result registerHotKey(std::uint32_t virtualKeyCode, std::uint32_t modifierMask, HotKeyId id) override {
        registrationAttempts.append({virtualKeyCode, modifierMask, id});
        if (registerStatus != kNoError)
            return {registerStatus};
        hotKeys.emplace(nextHandle, Registration{virtualKeyCode, modifierMask, id});
        return {kNoError, nextHandle++};
    }
    void unregisterHotKey(Handle hotKey) override { hotKeys.erase(hotKey); }

    void press(const HotKeyId &id) {
        const auto current = handlers;
        for (const auto &[handle, handler] : current)
            handler(id);
    }

    bool trusted = true;
    Status installStatus = kNoError;
    Status registerStatus = kNoError;
    QList<bool> trustQueries;
    QList<Registration> registrationAttempts;
    std::map<Handle, PressHandler> handlers;
    std::map<Handle, Registration> hotKeys;

private:
    Handle nextHandle = 1;
};

}  // namespace inklift::test
