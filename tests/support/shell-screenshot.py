#!/usr/bin/python3
# The screen of a headless GNOME Shell as the compositor draws it, its own panel included.
#   shell-screenshot.py shot FILE
#       saves a screenshot through the shell's screenshot service, which answers only a caller
#       that owns one of its listed names
#   shell-screenshot.py dimmed BEFORE AFTER X Y W H
#       succeeds when the area's bright pixels in AFTER are clearly darker than in BEFORE (nearly
#       all of them: a clock may tick between the two)
import sys
import time

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, Gio, GLib


def shot(path):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                  GLib.Variant("(su)", ("org.gnome.Screenshot", 4)), None, 0, 5000, None)
    # The shell learns of the new owner from the bus a moment later.
    for attempt in range(25):
        try:
            bus.call_sync("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                          "Screenshot", GLib.Variant("(bbs)", (False, False, path)), None, 0, 10000, None)
            return 0
        except GLib.Error as error:
            if "AccessDenied" not in error.message or attempt == 24:
                print(error.message, file=sys.stderr)
                return 1
            time.sleep(0.2)


def brightness(path, x, y, w, h):
    image = GdkPixbuf.Pixbuf.new_from_file(path)
    data, stride, channels = image.get_pixels(), image.get_rowstride(), image.get_n_channels()
    return [sum(data[i:i + 3]) / 3 for row in range(y, y + h) for i in range(row * stride + x * channels,
                                                                           row * stride + (x + w) * channels, channels)]


def dimmed(before_path, after_path, x, y, w, h):
    pairs = [(b, a) for b, a in zip(brightness(before_path, x, y, w, h), brightness(after_path, x, y, w, h)) if b > 100]
    darker = sum(1 for b, a in pairs if a < 0.85 * b)
    print(f"{darker} of {len(pairs)} bright pixels darker", file=sys.stderr)
    return 0 if pairs and darker >= 0.95 * len(pairs) else 1


if __name__ == "__main__":
    if sys.argv[1] == "shot":
        sys.exit(shot(sys.argv[2]))
    sys.exit(dimmed(sys.argv[2], sys.argv[3], *map(int, sys.argv[4:8])))
