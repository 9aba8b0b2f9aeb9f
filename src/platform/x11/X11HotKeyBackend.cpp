#include "platform/x11/X11HotKeyBackend.h"

#include "platform/xkb/Keysyms.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
// xkb.h names a struct member "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace inklift {

namespace {

constexpr std::uint8_t kBadAccess = 10;
constexpr std::uint16_t kCoreModifierBits = 0xFF;
const QString kNoServer = QStringLiteral("no connection to the X server (not an X11 session)");

struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

std::uint16_t x11Modifiers(Qt::KeyboardModifiers qtModifiers) {
    constexpr std::pair<Qt::KeyboardModifier, std::uint16_t> kModifierBits[] = {
        {Qt::MetaModifier, XCB_MOD_MASK_4},
        {Qt::ShiftModifier, XCB_MOD_MASK_SHIFT},
        {Qt::AltModifier, XCB_MOD_MASK_1},
        {Qt::ControlModifier, XCB_MOD_MASK_CONTROL},
    };
    std::uint16_t modifiers = 0;
    for (const auto &[qtModifier, x11Modifier] : kModifierBits) {
        if (qtModifiers.testFlag(qtModifier))
            modifiers |= x11Modifier;
    }
    return modifiers;
}

// The keyboard map of the server at the moment it is read.
class KeyboardMap {
public:
    explicit KeyboardMap(xcb_connection_t *connection)
        : m_connection(connection),
          m_symbols(xcb_key_symbols_alloc(connection)),
          m_modifiers(xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr)) {}
    ~KeyboardMap() { xcb_key_symbols_free(m_symbols); }
    KeyboardMap(const KeyboardMap &) = delete;
    KeyboardMap &operator=(const KeyboardMap &) = delete;

    // Keycodes whose unshifted symbol in the first layout is `keysym`; when there are none, with
    // `shifted`, those whose shifted symbol it is ("!" with Shift is the key of "1"), and then
    // those of the second layout (Ö of a German layout selected beside a US one). A grab holds the
    // key whichever layout is selected, since the layout is not part of the modifiers grabbed.
    std::vector<xcb_keycode_t> keycodesOf(xcb_keysym_t keysym, bool shifted = false) const {
        // The core map's columns: first layout plain and shifted, second layout plain and shifted.
        const std::vector<int> columns = shifted ? std::vector{0, 1, 2, 3} : std::vector{0, 2};
        std::vector<xcb_keycode_t> keycodes;
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        for (auto column = columns.begin(); column != columns.end() && keycodes.empty(); ++column) {
            for (int keycode = setup->min_keycode; keycode <= setup->max_keycode; ++keycode) {
                if (xcb_key_symbols_get_keysym(m_symbols, static_cast<xcb_keycode_t>(keycode), *column) == keysym)
                    keycodes.push_back(static_cast<xcb_keycode_t>(keycode));
            }
        }
        return keycodes;
    }

    // The modifier bits that a key with `keysym` sets; 0 when it sets none.
    std::uint16_t modifierOf(xcb_keysym_t keysym) const {
        if (!m_modifiers)
            return 0;
        const std::vector<xcb_keycode_t> keycodes = keycodesOf(keysym);
        const xcb_keycode_t *map = xcb_get_modifier_mapping_keycodes(m_modifiers.get());
        const int perModifier = m_modifiers->keycodes_per_modifier;
        std::uint16_t mask = 0;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t keycode = map[modifier * perModifier + i];
                if (keycode && std::find(keycodes.begin(), keycodes.end(), keycode) != keycodes.end())
                    mask |= 1 << modifier;
            }
        }
        return mask;
    }

private:
    xcb_connection_t *m_connection;
    xcb_key_symbols_t *m_symbols;
    XcbReply<xcb_get_modifier_mapping_reply_t> m_modifiers;
};

// Every combination of the lock modifiers that are mapped and not part of the hot key itself.
std::vector<std::uint16_t> lockStates(std::uint16_t hotKeyModifiers, const KeyboardMap &map) {
    std::vector<std::uint16_t> locks;
    for (std::uint16_t lock : {std::uint16_t(XCB_MOD_MASK_LOCK), map.modifierOf(XKB_KEY_Num_Lock),
                               map.modifierOf(XKB_KEY_Scroll_Lock)}) {
        if (lock && !(lock & hotKeyModifiers) && std::find(locks.begin(), locks.end(), lock) == locks.end())
            locks.push_back(lock);
    }
    std::vector<std::uint16_t> states{0};
    for (std::uint16_t lock : locks) {
        const std::size_t count = states.size();
        for (std::size_t i = 0; i < count; ++i)
            states.push_back(states[i] | lock);
    }
    return states;
}

struct KeyGrab {
    HotKeyId id;
    xcb_keysym_t keysym = 0;
    std::uint16_t modifiers = 0;
    // What is grabbed now: every keycode in every lock state.
    std::vector<xcb_keycode_t> keycodes;
    std::vector<std::uint16_t> lockStates;

    // While the key is held the server repeats it: as further presses when the client asked for
    // detectable auto-repeat, and otherwise as a release and a press that carry the same time.
    bool isDown = false;
    std::optional<std::pair<xcb_keycode_t, xcb_timestamp_t>> lastRelease;

    bool isOurKey(xcb_keycode_t keycode) const {
        return std::find(keycodes.begin(), keycodes.end(), keycode) != keycodes.end();
    }
    bool matches(const xcb_key_press_event_t &press) const {
        const std::uint16_t state = press.state & kCoreModifierBits;
        return isOurKey(press.detail) && std::any_of(lockStates.begin(), lockStates.end(),
                                                     [&](std::uint16_t lock) { return state == (modifiers | lock); });
    }
    // Records the press; true when it is the first of a physical press, false for a repeat.
    bool pressStarts(const xcb_key_press_event_t &press) {
        const bool repeat = isDown || lastRelease == std::pair(press.detail, press.time);
        isDown = true;
        return !repeat;
    }
    void recordRelease(const xcb_key_release_event_t &release) {
        if (!isOurKey(release.detail))
            return;
        isDown = false;
        lastRelease = std::pair(release.detail, release.time);
    }
};

}  // namespace

struct X11HotKeyBackend::Grabs final : QAbstractNativeEventFilter {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_NONE;
    std::uint8_t xkbFirstEvent = 0;
    X11HotKeyBackend &backend;
    bool reportsPresses = false;
    Handle nextHandle = 1;
    std::map<Handle, KeyGrab> hotKeys;

    explicit Grabs(X11HotKeyBackend &owner) : backend(owner) {
        auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection())
            return;  // not on X11 (offscreen, Wayland): every request fails
        connection = x11->connection();
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        // Qt keeps its connection informed of keyboard changes through XKB, so the core
        // MappingNotify may not come; both are watched.
        if (const xcb_query_extension_reply_t *xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
            xkb && xkb->present)
            xkbFirstEvent = xkb->first_event;
        qGuiApp->installNativeEventFilter(this);
    }

    ~Grabs() override {
        for (auto &[handle, key] : hotKeys)
            ungrab(key);
    }

    // None, or what kept the combination from being grabbed.
    std::optional<HotKeyFailure> grab(KeyGrab &key) {
        const KeyboardMap map(connection);
        key.keycodes = map.keycodesOf(key.keysym, key.modifiers & XCB_MOD_MASK_SHIFT);
        key.lockStates = lockStates(key.modifiers, map);
        if (key.keycodes.empty())
            return HotKeyFailure{HotKeyFailure::Kind::Unusable, QStringLiteral("is on no key of the current keyboard layout")};
        std::vector<xcb_void_cookie_t> requests;
        for (xcb_keycode_t keycode : key.keycodes) {
            for (std::uint16_t lock : key.lockStates)
                requests.push_back(xcb_grab_key_checked(connection, 0, root, key.modifiers | lock, keycode,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
        std::optional<HotKeyFailure> failure;
        for (xcb_void_cookie_t request : requests) {
            XcbReply<xcb_generic_error_t> error{xcb_request_check(connection, request)};
            if (!error || failure)
                continue;
            failure = error->error_code == kBadAccess
                          ? HotKeyFailure{HotKeyFailure::Kind::Taken, QStringLiteral("is already taken by another program")}
                          : HotKeyFailure{HotKeyFailure::Kind::Refused,
                                          QStringLiteral("was refused by the X server (error %1)").arg(error->error_code)};
        }
        // Releasing a combination held by another client is a no-op, so releasing all is safe.
        if (failure)
            ungrab(key);
        return failure;
    }

    void ungrab(KeyGrab &key) {
        for (xcb_keycode_t keycode : key.keycodes) {
            for (std::uint16_t lock : key.lockStates)
                xcb_ungrab_key(connection, keycode, root, key.modifiers | lock);
        }
        xcb_flush(connection);
        key.keycodes.clear();
    }

    // Another keyboard layout may put the keysyms on other keys and the locks on other modifiers.
    void regrabAll() {
        for (auto &[handle, key] : hotKeys) {
            ungrab(key);
            grab(key);
        }
    }
    // A layout change comes as a burst of notifications, and the core keyboard map may be complete
    // only after the first of them: the grabs are made again once the burst has settled too.
    void regrabAfterMapChange() {
        regrabAll();
        QTimer::singleShot(kMapSettleMs, &backend, [this] { regrabAll(); });
    }
    static constexpr int kMapSettleMs = 200;

    // True when the press is one of a hot key, also a repeat, which is not reported.
    bool dispatchPress(const xcb_key_press_event_t &press) {
        bool matched = false;
        std::vector<HotKeyId> pressed;
        for (auto &[handle, key] : hotKeys) {
            if (!key.matches(press))
                continue;
            matched = true;
            if (key.pressStarts(press))
                pressed.push_back(key.id);
        }
        // A receiver may change the registrations, so the presses are collected first.
        if (reportsPresses) {
            for (const HotKeyId &id : pressed)
                emit backend.hotKeyPressed(id);
        }
        return matched;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const std::uint8_t type = event->response_type & ~0x80;
        if (type == XCB_KEY_PRESS)
            return dispatchPress(*reinterpret_cast<const xcb_key_press_event_t *>(event));
        if (type == XCB_KEY_RELEASE) {
            for (auto &[handle, key] : hotKeys)
                key.recordRelease(*reinterpret_cast<const xcb_key_release_event_t *>(event));
        } else if (type == XCB_MAPPING_NOTIFY) {
            if (reinterpret_cast<const xcb_mapping_notify_event_t *>(event)->request != XCB_MAPPING_POINTER)
                regrabAfterMapChange();
        } else if (xkbFirstEvent && type == xkbFirstEvent) {
            const std::uint8_t xkbType = reinterpret_cast<const xcb_xkb_map_notify_event_t *>(event)->xkbType;
            if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY)
                regrabAfterMapChange();
        }
        return false;
    }
};

X11HotKeyBackend::X11HotKeyBackend(QObject *parent)
    : HotKeyBackend(parent), m_grabs(std::make_unique<Grabs>(*this)) {}
X11HotKeyBackend::~X11HotKeyBackend() = default;

// X11 has no permission for watching the keyboard.
bool X11HotKeyBackend::isProcessTrusted(bool) { return true; }

std::optional<HotKeyFailure> X11HotKeyBackend::startReportingPresses() {
    if (!m_grabs->connection)
        return HotKeyFailure{HotKeyFailure::Kind::Refused, kNoServer};
    m_grabs->reportsPresses = true;
    return std::nullopt;
}

void X11HotKeyBackend::stopReportingPresses() { m_grabs->reportsPresses = false; }

bool X11HotKeyBackend::canRegister(QKeyCombination combination) {
    const std::optional<std::uint32_t> keysym = xkb::keysymForHotKey(combination.key());
    if (!m_grabs->connection || !keysym)
        return false;
    const bool shifted = combination.keyboardModifiers().testFlag(Qt::ShiftModifier);
    return !KeyboardMap(m_grabs->connection).keycodesOf(*keysym, shifted).empty();
}

HotKeyBackend::Registration X11HotKeyBackend::registerHotKey(QKeyCombination combination, HotKeyId id) {
    using State = Registration::State;
    if (!m_grabs->connection)
        return {State::Failed, 0, {HotKeyFailure::Kind::Refused, QStringLiteral("cannot be grabbed: ") + kNoServer}};
    const std::optional<std::uint32_t> keysym = xkb::keysymForHotKey(combination.key());
    if (!keysym)
        return {State::Failed, 0, {HotKeyFailure::Kind::Unusable, QStringLiteral("is not a key a hot key can use")}};
    KeyGrab key;
    key.id = id;
    key.keysym = *keysym;
    key.modifiers = x11Modifiers(combination.keyboardModifiers());
    if (std::optional<HotKeyFailure> failure = m_grabs->grab(key))
        return {State::Failed, 0, std::move(*failure)};
    const Handle handle = m_grabs->nextHandle++;
    m_grabs->hotKeys.emplace(handle, std::move(key));
    return {State::Registered, handle, {}};
}

void X11HotKeyBackend::unregisterHotKey(Handle hotKey) {
    const auto found = m_grabs->hotKeys.find(hotKey);
    if (found == m_grabs->hotKeys.end())
        return;
    m_grabs->ungrab(found->second);
    m_grabs->hotKeys.erase(found);
}

}  // namespace inklift
