#!/usr/bin/python3
# Pointer and keyboard input for a headless GNOME Shell, through mutter's remote-desktop D-Bus
# service: mutter-input.py CONNECTOR (the monitor, "Meta-0" for the first virtual one).
# Commands on standard input, one a line:
#   move X Y           puts the pointer at X, Y of the monitor
#   down | up          presses or releases the left button
#   key CODE           presses and releases the key of evdev code CODE
# Prints "ready" once the session runs and "ok" after each command.
import sys
from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION)
RD, SC = "org.gnome.Mutter.RemoteDesktop", "org.gnome.Mutter.ScreenCast"


def call(name, path, interface, method, args=None, reply=None):
    return bus.call_sync(name, path, interface, method, args, GLib.VariantType(reply) if reply else None,
                         0, 10000, None)


session = call(RD, "/org/gnome/Mutter/RemoteDesktop", RD, "CreateSession", None, "(o)").unpack()[0]
session_id = call(RD, session, "org.freedesktop.DBus.Properties", "Get",
                  GLib.Variant("(ss)", (RD + ".Session", "SessionId")), "(v)").unpack()[0]
# Absolute motion needs a screen-cast stream of the monitor in the same session.
cast = call(SC, "/org/gnome/Mutter/ScreenCast", SC, "CreateSession",
            GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", session_id)},)), "(o)").unpack()[0]
stream = call(SC, cast, SC + ".Session", "RecordMonitor", GLib.Variant("(sa{sv})", (sys.argv[1], {})), "(o)").unpack()[0]
call(RD, session, RD + ".Session", "Start")


def notify(method, args):
    call(RD, session, RD + ".Session", method, args)


print("ready", flush=True)
for line in sys.stdin:
    words = line.split()
    try:
        if words[0] == "move":
            notify("NotifyPointerMotionAbsolute", GLib.Variant("(sdd)", (stream, float(words[1]), float(words[2]))))
        elif words[0] in ("down", "up"):
            notify("NotifyPointerButton", GLib.Variant("(ib)", (0x110, words[0] == "down")))
        elif words[0] == "key":
            for pressed in (True, False):
                notify("NotifyKeyboardKeycode", GLib.Variant("(ub)", (int(words[1]), pressed)))
        else:
            print("error: unknown command", flush=True)
            continue
        print("ok", flush=True)
    except (GLib.Error, IndexError, ValueError) as error:
        print("error:", error, flush=True)
call(RD, session, RD + ".Session", "Stop")
