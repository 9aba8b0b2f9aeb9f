#!/bin/bash
# Inklift on KDE Plasma's compositor: a headless KWin with xdg-desktop-portal-kde, the test's
# StatusNotifierItem host as the tray, input through KWin's fake-input protocol. Captures through
# the desktop entry's action, the tray menu and Super+Shift+C through the GlobalShortcuts portal;
# the portal's screenshot files never stay in the home folder.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland-lib.sh"

portal_backends kde
desktop_home
# The portal saves each screenshot in ~/Pictures, and fails every request without that folder.
mkdir -p "$HOME/Pictures"
export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 QT_QPA_PLATFORM=wayland
session_bus_start || { echo "FAIL: no session bus"; exit 1; }

kwin_started() {
  # The installed binary carries a file capability that a container's bounding set may lack, and
  # then cannot start: a plain copy can.
  cp /usr/bin/kwin_wayland "$E2E_DIR/kwin_wayland" || return 1
  KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES=kwin_scripting.debug=true \
    "$E2E_DIR/kwin_wayland" --virtual --width 1280 --height 720 --no-lockscreen --socket wayland-0 \
    >"$E2E_DIR/kwin.log" 2>&1 </dev/null &
  E2E_PIDS+=("$!")
  wait_until 15 test -S "$XDG_RUNTIME_DIR/wayland-0" || return 1
  export WAYLAND_DISPLAY=wayland-0
  wait_until 15 gdbus call --session -d org.kde.KWin -o /KWin -m org.freedesktop.DBus.Peer.Ping
}
portal_started() {
  pipewire_start || return 1
  dbus-update-activation-environment WAYLAND_DISPLAY XDG_RUNTIME_DIR XDG_CURRENT_DESKTOP XDG_SESSION_TYPE HOME \
    KDE_FULL_SESSION KDE_SESSION_VERSION XDG_DESKTOP_PORTAL_DIR QT_QPA_PLATFORM || return 1
  wait_until 60 portal_offers Screenshot  # the bus starts the portal; slow on a busy machine
}
input_started() {
  coproc INPUT { exec "$INKLIFT_BIN/kwin-input" 2>"$E2E_DIR/input.log"; }
  E2E_PIDS+=("$INPUT_PID")
  local reply
  read -r -t 10 reply <&"${INPUT[0]}" && [ "$reply" = ready ]
}
input() { local reply; echo "$*" >&"${INPUT[1]}" && read -r -t 10 reply <&"${INPUT[0]}" && [ "$reply" = ok ]; }

# The window list, through a KWin script that prints it into KWin's log.
cat >"$E2E_DIR/windows.js" <<'JS'
var list = workspace.clientList();
for (var i = 0; i < list.length; i++) {
    var c = list[i];
    print("WINDOW caption=" + c.caption + " fullScreen=" + c.fullScreen + " active=" + c.active +
          " geometry=" + c.frameGeometry.x + "," + c.frameGeometry.y + "," + c.frameGeometry.width + "x" + c.frameGeometry.height);
}
print("WINDOW end");
JS
SCRIPTS=0
kwin_windows() {
  SCRIPTS=$((SCRIPTS + 1))
  local from; from=$(wc -l <"$E2E_DIR/kwin.log")
  gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.loadScript \
    "$E2E_DIR/windows.js" "windows$SCRIPTS" >/dev/null || return 1
  gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.start >/dev/null
  wait_until 3 sh -c 'tail -n +"$1" "$2" | grep -q "WINDOW end"' _ "$((from + 1))" "$E2E_DIR/kwin.log"
  gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.unloadScript "windows$SCRIPTS" >/dev/null
  tail -n +"$((from + 1))" "$E2E_DIR/kwin.log" | grep -o 'WINDOW caption=.*'
}
window_listed() { kwin_windows | grep -q "caption=$1"; }
overlay_covers_screen() { kwin_windows | grep -q 'caption=Inklift Capture fullScreen=true active=true geometry=0,0,1280x720'; }
overlay_absent() { ! kwin_windows | grep -q 'caption=Inklift Capture'; }
overlay_gone() { wait_until 5 overlay_absent; }
text_window_shown() {
  "$INKLIFT_SOURCE/tests/support/text-window.py" text-window "Inklift reads KDE" >"$E2E_DIR/text-window.log" 2>&1 </dev/null &
  E2E_PIDS+=("$!")
  wait_until 10 window_listed text-window
}
start_capture() { log_mark; "$@" && wait_log "🎯 Starting capture" && wait_until 15 overlay_covers_screen; }

require "KWin runs headless" kwin_started
require "the portal offers screenshots" portal_started
check "the portal offers global shortcuts" portal_offers GlobalShortcuts
require "fake input joins the seat" input_started
require "the test tray host owns the watcher" sni_host_start
require "a window shows known text" text_window_shown
require "the home folder's image files are watched" screenshot_files_watch '.*\.(png|jpg)$' -r "$HOME"
desktop_app_started
check "the portal binds the shortcut" wait_log "✅ Global shortcut registered successfully"
check "no failure of the binding" test "$(count_log "❌ Failed to register hot key")" -eq 0
check "the tray icon registers with the host" sni_reply registered

screenshot_files_mark
check "the desktop entry's action shows the overlay over the whole screen" start_capture bus_capture
# The text window opens at the top left of the free area: its first line at about y 226 on 1280x720.
text_captured "Inklift reads KDE" input_drag 292 226 640 262
check "the overlay is gone" overlay_gone
screenshot_written_and_removed
check "no screenshot file is left under HOME" test -z "$(home_images)"

check "the tray menu's Capture Text shows the overlay" start_capture tray_click "Capture Text"
second_trigger_refused
input key 1
check "Escape closes the overlay" overlay_gone

# Super+Shift+C, the default shortcut, as the user presses it.
check "Super+Shift+C starts a capture through the portal" start_capture input_chord 125 42 46
input move 1200 700 && input down && input up
check "a click cancels" overlay_gone
check "no screenshot file is left under HOME after all captures" test -z "$(home_images)"

app_stop
finish
