# Helpers for the end-to-end tests on Wayland desktops (sway, GNOME Shell, KWin); sourced after
# lib.sh. Each test runs its compositor headless on a session bus of its own, with only its own
# desktop's portal back ends.

# The desktop entry's "Capture Text" action: the command a user binds to a key.
CAPTURE_COMMAND=$(entry_action capture)
bus_capture() { sh -c "$CAPTURE_COMMAND"; }

wayland_app_start() {
  : >"$APP_LOG"
  LOG_MARK=0
  # --verbose: the checks read the captured text in the log.
  "$APP" --verbose >"$APP_LOG" 2>&1 </dev/null &
  APP_PID=$!
  wait_log "Screen recording permission" 15
}
clipboard_holds() { timeout 5 wl-paste -n 2>/dev/null | grep -qF -- "$1"; }

portal_offers() {
  gdbus introspect --session -d org.freedesktop.portal.Desktop -o /org/freedesktop/portal/desktop |
    grep -q "interface org.freedesktop.portal.$1 "
}

# A home folder outside the temporary folders, as a user's is: the portals of GNOME and KDE save
# their screenshots there. Removed by the cleanup.
desktop_home() {
  HOME=$(mktemp -d "$INKLIFT_BIN/../e2e-home.XXXXXX")
  export HOME
  E2E_FOLDERS+=("$HOME")
}
# The image files under HOME, one a line.
home_images() { find "$HOME" -name '*.png' -o -name '*.jpg' 2>/dev/null; }

# An empty system bus of the test's own: the compositors look for logind there.
system_bus_start() {
  cat >"$E2E_DIR/system-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$E2E_DIR/system-bus.conf" --nofork --print-address=3 3>"$E2E_DIR/system-bus.address" \
              >"$E2E_DIR/system-bus.log" 2>&1 </dev/null &
  E2E_PIDS+=("$!")
  wait_until 5 test -s "$E2E_DIR/system-bus.address" || return 1
  DBUS_SYSTEM_BUS_ADDRESS=$(head -1 "$E2E_DIR/system-bus.address")
  export DBUS_SYSTEM_BUS_ADDRESS
}

# PipeWire for the portals' screen casts.
pipewire_start() {
  pipewire >"$E2E_DIR/pipewire.log" 2>&1 </dev/null &
  E2E_PIDS+=("$!")
  wait_until 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || return 1
  wireplumber >"$E2E_DIR/wireplumber.log" 2>&1 </dev/null &
  E2E_PIDS+=("$!")
}

# The test's StatusNotifierItem host (tests/tools/sni-host.cpp) as the desktop's tray.
sni_host_start() {
  coproc SNI { exec "$INKLIFT_BIN/sni-host" 2>"$E2E_DIR/sni-host.log"; }
  E2E_PIDS+=("$SNI_PID")
  sni_reply "watcher ready"
}
# sni_reply PREFIX : the host's next line starts with PREFIX
sni_reply() { local reply; read -r -t 10 reply <&"${SNI[0]}" && [[ "$reply" == "$1"* ]]; }
# tray_click LABEL : chooses the tray menu's item as a panel does
tray_click() { echo "click $1" >&"${SNI[1]}" && sni_reply clicked; }

# input_drag X1 Y1 X2 Y2 : a left-button drag with the test's input device (input CMD... sends one command)
input_drag() {
  input move "$1" "$2" && input down && input move $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) &&
    input move "$3" "$4" && input up
}
# input_chord CODE... : presses the keys in order and releases them in reverse
input_chord() {
  local code
  for code in "$@"; do input keydown "$code" || return 1; done
  for code in $(printf '%s\n' "$@" | tac); do input keyup "$code" || return 1; done
}
