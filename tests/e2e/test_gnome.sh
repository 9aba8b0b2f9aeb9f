#!/bin/bash
# Inklift on GNOME: a headless GNOME Shell with xdg-desktop-portal-gnome, the test's
# StatusNotifierItem host as the tray (GNOME shows one only through an extension), input through
# mutter's remote-desktop service. Captures through the desktop entry's action and the tray menu;
# the portal's screenshot files never stay in the home folder. GNOME has no GlobalShortcuts portal.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland-lib.sh"

portal_backends gnome gtk
desktop_home
export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland
session_bus_start || { echo "FAIL: no session bus"; exit 1; }

shell_property() {
  gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties.Get org.gnome.Shell "$1"
}
overview_closed() {
  gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties.Set \
    org.gnome.Shell OverviewActive '<false>' >/dev/null && wait_until 1 overview_inactive
}
overview_inactive() { shell_property OverviewActive | grep -q false; }
shell_started() {
  # GNOME Shell asks logind on the system bus for the seat.
  system_bus_start || return 1
  dbus-update-activation-environment XDG_RUNTIME_DIR HOME XDG_CURRENT_DESKTOP XDG_SESSION_TYPE \
    DBUS_SYSTEM_BUS_ADDRESS XDG_DESKTOP_PORTAL_DIR || return 1
  # No lock screen (it needs a display manager) and no notification banners over the screen.
  gsettings set org.gnome.desktop.screensaver lock-enabled false
  gsettings set org.gnome.desktop.notifications show-banners false
  gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x720 >"$E2E_DIR/shell.log" 2>&1 </dev/null &
  E2E_PIDS+=("$!")
  wait_until 20 test -S "$XDG_RUNTIME_DIR/wayland-0" || return 1
  export WAYLAND_DISPLAY=wayland-0
  wait_until 20 shell_property ShellVersion || return 1
  # The shell opens its overview once it has started; the test closes it.
  wait_until 15 sh -c "$(declare -f shell_property); shell_property OverviewActive | grep -q true" &&
    wait_until 10 overview_closed
}
# Screenshots by programs outside a sandbox are granted ahead: GNOME would ask on first use.
portal_started() {
  pipewire_start || return 1
  dbus-update-activation-environment WAYLAND_DISPLAY || return 1
  gdbus call --session -d org.freedesktop.impl.portal.PermissionStore -o /org/freedesktop/impl/portal/PermissionStore \
    -m org.freedesktop.impl.portal.PermissionStore.SetPermission screenshot true screenshot '' "['yes']" >/dev/null &&
    wait_until 60 portal_offers Screenshot  # the bus starts the portal; slow on a busy machine
}
input_started() {
  coproc INPUT { exec "$INKLIFT_SOURCE/tests/support/mutter-input.py" Meta-0 2>"$E2E_DIR/input.log"; }
  E2E_PIDS+=("$INPUT_PID")
  local reply
  read -r -t 10 reply <&"${INPUT[0]}" && [ "$reply" = ready ] || return 1
  # The virtual devices join the seat with their first event, which is lost; without a keyboard
  # on the seat, clipboard writes are dropped.
  input move 1270 710 && input key 42
}
input() { local reply; echo "$*" >&"${INPUT[1]}" && read -r -t 10 reply <&"${INPUT[0]}" && [ "$reply" = ok ]; }
shell_screenshot() { "$INKLIFT_SOURCE/tests/support/shell-screenshot.py" "$@" 2>>"$E2E_DIR/screenshot.log"; }
# GNOME lists windows only in its unsafe mode: the window is seen on the screen. foot maps centred,
# at (289, 94); its text is black on white.
text_window_shown() {
  foot -o colors.background=ffffff -o colors.foreground=000000 -f 'DejaVu Sans Mono:size=24' \
       sh -c 'printf "Inklift reads GNOME\n"; exec sleep 600' >"$E2E_DIR/foot.log" 2>&1 </dev/null &
  E2E_PIDS+=("$!")
  wait_until 15 text_window_drawn
}
text_window_drawn() {
  shell_screenshot shot "$E2E_DIR/window.png" &&
    [ "$(convert "$E2E_DIR/window.png" -crop 360x40+291+122 -format '%[fx:maxima.intensity > 0.9 && minima.intensity < 0.1 ? 1 : 0]' info:)" = 1 ]
}
# The overlay covers the top bar: the bar's text shows dimmed, as the rest of the screen, and is
# not the shell's own bar drawn over the overlay. GNOME's bar is 32 pixels high.
top_bar_dimmed() { shell_screenshot shot "$E2E_DIR/overlay.png" && shell_screenshot dimmed "$E2E_DIR/desktop.png" "$E2E_DIR/overlay.png" 0 0 1280 32; }
start_capture() { log_mark; "$@" && wait_log "🎯 Starting capture"; }
# The overlay shows once the grab is in (the app logs the grab's scale just before) and then dims
# the whole screen, the top bar included, against the screenshot desktop.png.
overlay_drawn() { wait_log "📱 Main screen backing scale factor" 15 && wait_until 10 top_bar_dimmed; }
# With no window list, a closed overlay shows in that a trigger starts a capture instead of being
# refused; that capture's overlay is then drawn.
trigger_starts_capture() {
  log_mark
  bus_capture_answered &&
    wait_until 5 sh -c 'tail -n +"$1" "$2" | grep -qE "🎯 Starting capture|⚠️ Capture already in progress"' \
               _ "$((LOG_MARK + 1))" "$APP_LOG" &&
    [ "$(count_log "🎯 Starting capture")" -eq 1 ]
}
overlay_closed() { wait_until 5 trigger_starts_capture && overlay_drawn; }

require "GNOME Shell runs headless" shell_started
require "the portal offers screenshots" portal_started
check "the portal offers no global shortcuts" eval '! portal_offers GlobalShortcuts'
require "a virtual pointer and keyboard join the seat" input_started
require "the test tray host owns the watcher" sni_host_start
require "a window shows known text" text_window_shown
# The portal saves its screenshots under HOME, in folders it makes when they are missing.
require "the home folder's image files are watched" screenshot_files_watch '.*\.(png|jpg)$' -r "$HOME"
desktop_app_started
check "no hot key: the permission line" wait_log "❌ Accessibility permission required for global shortcuts"
check "  then where GNOME binds the key instead" wait_log "💡 This desktop has no global-shortcut service: to capture with a key, add a custom shortcut in Settings → Keyboard → View and Customize Shortcuts → Custom Shortcuts with this command: $CAPTURE_COMMAND"
check "the tray icon registers with the host" sni_reply registered

check "the shell takes a screenshot" shell_screenshot shot "$E2E_DIR/desktop.png"
screenshot_files_mark
check "the desktop entry's action starts a capture" start_capture bus_capture
check "the overlay covers the top bar" overlay_drawn
text_captured "Inklift reads GNOME" input_drag 291 122 660 160
screenshot_written_and_removed
check "no screenshot file is left under HOME" test -z "$(home_images)"

shell_screenshot shot "$E2E_DIR/desktop.png"
check "the tray menu's Capture Text starts a capture" start_capture tray_click "Capture Text"
check "  and the overlay covers the top bar" overlay_drawn
second_trigger_refused
input key 1
check "Escape closes the overlay" overlay_closed
input move 1200 700 && input down && input up
check "a click cancels" overlay_closed
input key 1
check "no screenshot file is left under HOME after all captures" test -z "$(home_images)"

app_stop
finish
