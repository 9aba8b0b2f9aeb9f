#!/usr/bin/python3
# A window showing one line of text, black on white at its top left: text-window.py TITLE TEXT
# (GTK 3, for compositors whose headless outputs the test terminal cannot use).
import sys
import gi
gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk

css = Gtk.CssProvider()
css.load_from_data(b"window, label { background: #ffffff; color: #000000; font: 24pt 'DejaVu Sans Mono'; }")
Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), css, Gtk.STYLE_PROVIDER_PRIORITY_USER)
window = Gtk.Window(title=sys.argv[1])
window.set_default_size(700, 300)
label = Gtk.Label(label=sys.argv[2])
label.set_xalign(0)
label.set_yalign(0)
window.add(label)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
