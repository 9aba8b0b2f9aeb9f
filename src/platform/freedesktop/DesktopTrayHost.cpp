/*
 * Finds out whether a tray icon would have somewhere to appear. The X11 selection of the older
 * tray is checked first, and the session bus is asked only if that selection has no owner. Nothing
 * is remembered between calls, so a tray that starts later is found by the next one.
 */
#include "platform/freedesktop/DesktopTrayHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace inklift {
namespace {

constexpr int kWatcherTimeoutMs = 500;

bool statusNotifierHostRegistered() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    // The connection is tested first because a disconnected bus has no interface object to ask.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    QDBusInterface watcherInterface(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
    watcherInterface.setTimeout(kWatcherTimeoutMs);
    // A property that cannot be read gives an invalid value, which counts as false.
    return watcherInterface.property("IsStatusNotifierHostRegistered").toBool();
}

// The screen number of DISPLAY (":1.0" is screen 0 of display 1), the one Qt's tray icon docks on.
int displayScreenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    // The dot is searched for after the last colon, so dots in a host name don't count:
    // "my.host:1.2" gives 2, and ":1" gives 0.
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon);
    return dot < 0 ? 0 : display.mid(dot + 1).toInt();
}

bool xembedTrayOwned() {
    // Null when the program runs on another platform than X11, such as Wayland.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(displayScreenNumber());
    // xcb hands over replies allocated with malloc, so they are released with free.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr),
        &std::free);
    if (!atom)
        return false;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}

}  // namespace

bool DesktopTrayHost::isAvailable() { return xembedTrayOwned() || statusNotifierHostRegistered(); }

}  // namespace inklift
