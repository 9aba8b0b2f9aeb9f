# Helpers for the end-to-end tests on Wayland desktops (sway, GNOME Shell, KWin); sourced after
# lib.sh. Each test runs its compositor headless on a session bus of its own, with only its own
# desktop's portal back ends.

# The desktop entry's "Capture Text" action: the command a user binds to a key.
CAPTURE_COMMAND=$(entry_action capture)
bus_capture() { sh -c "$CAPTURE_COMMAND"; }
# The same call waiting for the app's answer: dbus-send without a reply exits 0 when nobody owns
# the name.
bus_capture_answered() { sh -c "${CAPTURE_COMMAND/--type=method_call/--print-reply} >/dev/null"; }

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

# screenshot_files_watch PATH_PATTERN FOLDER... : records the files whose path matches the pattern
# written and deleted in the folders (inotifywait's arguments: -r FOLDER watches below it too),
# where a portal saves its screenshots
SCREENSHOT_FILES="$E2E_DIR/screenshot-files.log"
screenshot_files_watch() {
  SCREENSHOT_NAMES=$1; shift
  inotifywait -m -e close_write,moved_to,delete --format '%e %w%f' -o "$SCREENSHOT_FILES" "$@" \
              2>"$E2E_DIR/inotifywait.err" </dev/null &
  E2E_PIDS+=("$!")
  wait_until 5 grep -q "Watches established" "$E2E_DIR/inotifywait.err"
}
SCREENSHOT_MARK=0
screenshot_files_mark() { SCREENSHOT_MARK=$(wc -l <"$SCREENSHOT_FILES"); }
screenshot_files_since_mark() { tail -n +"$((SCREENSHOT_MARK + 1))" "$SCREENSHOT_FILES" | grep -E "^[A-Z_,]+ ($SCREENSHOT_NAMES)"; }
# Since the mark the portal wrote a screenshot file ...
screenshot_written() { screenshot_files_since_mark | grep -E '^(CLOSE_WRITE|MOVED_TO)' | cut -d' ' -f2- | sort -u; }
screenshot_file_written() { [ -n "$(screenshot_written)" ]; }
# ... and every file it wrote was deleted after it was written.
screenshot_files_removed() {
  local path
  screenshot_file_written || return 1
  while read -r path; do
    [ "$(screenshot_files_since_mark | awk -v p="$path" 'substr($0, index($0, " ") + 1) == p {e = $1} END {print e}')" = DELETE ] ||
      return 1
  done < <(screenshot_written)
}
# screenshot_written_and_removed : the checks of a capture that succeeded since the mark
screenshot_written_and_removed() {
  check "the portal wrote a screenshot file for the capture" wait_until 5 screenshot_file_written
  check "  and the app removed it" wait_until 5 screenshot_files_removed
}

# desktop_app_started : starts the app and checks what it finds of the desktop; a test whose app
# does not start ends there
desktop_app_started() {
  require "the app starts" wayland_app_start
  check "the portal back end is chosen, once" test "$(count_log "📱 Screen capture back end: portal")" -eq 1
  check "the portal answers the permission probe" wait_log "Screen recording permission granted"
  check "the capture trigger is on the session bus" wait_log "✅ Capture trigger on the session bus: app.inklift.Inklift"
}
# text_captured TEXT DRAG_COMMAND... : the drag over TEXT shown on the screen, during a capture;
# the text is read as shown and reaches the clipboard
text_captured() {
  local text=$1; shift
  "$@"
  check "the text is recognised" wait_log "✅ Text recognition successful" 30
  check "the text reads as shown" wait_log "🔍 Final recognized text: '$text'"
  check "the clipboard holds the text" wait_until 20 clipboard_holds "$text"
}
# second_trigger_refused : with the overlay up, the app answers another trigger and refuses it
second_trigger_refused() {
  check "a trigger while the overlay is up is answered" bus_capture_answered
  check "  and refused" wait_log "⚠️ Capture already in progress"
  check "  so one capture runs" test "$(count_log "🎯 Starting capture")" -eq 1
}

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
