# Helpers for end-to-end tests that drive the real Inklift in the private test desktop.
# Source it at the top of a test script; it sets up a private config folder and a cleanup trap.
set -u

E2E_DIR=$(mktemp -d /tmp/inklift-e2e.XXXXXX)
E2E_FOLDERS=("$E2E_DIR")  # removed by the cleanup
# The GTK file chooser keeps the files chosen in XDG_DATA_HOME; the second line keeps it from
# starting the desktop's file system, volume, settings and accessibility services on the bus.
export XDG_CONFIG_HOME="$E2E_DIR/config" XDG_CACHE_HOME="$E2E_DIR/cache" XDG_DATA_HOME="$E2E_DIR/data"
export GIO_USE_VFS=local GIO_USE_VOLUME_MONITOR=unix GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
mkdir -p "$XDG_CONFIG_HOME/inklift" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
# A check was just made, so the app's launch-time update check stays off the network. A test of
# the update check itself removes this line or points the build at a local feed.
printf '[General]\nlastUpdateCheck=%s\n' "$(date -Iseconds)" >"$XDG_CONFIG_HOME/inklift/inklift.conf"
APP="$INKLIFT_BIN/inklift"
APP_LOG="$E2E_DIR/app.log"
APP_PID=""
E2E_PIDS=()
E2E_PASSED=0
E2E_FAILED=0
LOG_MARK=0

e2e_now_ms() { date +%s%3N; }

# wait_until SECONDS CMD... : polls CMD every 20 ms until it succeeds
wait_until() {
  local deadline=$(( $(e2e_now_ms) + $1 * 1000 )); shift
  until "$@" >/dev/null 2>&1; do
    [ "$(e2e_now_ms)" -gt "$deadline" ] && return 1
    sleep 0.02
  done
}

# keep_logs : after a failure, what the test's programs logged (and its last screenshots) are kept
# in a folder of their own under INKLIFT_TEST_LOGS, which scripts/test sets
keep_logs() {
  [ "$E2E_FAILED" -gt 0 ] && [ -n "${INKLIFT_TEST_LOGS:-}" ] || return 0
  local kept="$INKLIFT_TEST_LOGS/$(basename "$0" .sh)"
  mkdir -p "$kept"
  find "$E2E_DIR" -maxdepth 1 -type f \( -name '*.log' -o -name '*.out' -o -name '*.err' -o -name '*.png' \) \
       -exec cp {} "$kept/" \;
  echo "Logs of this test: $kept"
}

e2e_cleanup() {
  local pid
  keep_logs
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
  # The bus's services before the compositor they are clients of.
  session_bus_stop
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "${E2E_FOLDERS[@]}"
}

# A session bus of the test's own, for a desktop session (Wayland compositor, portals). The
# services it starts on demand write into its log, never into the test's output, so one left
# running cannot hold the test runner's pipe open; session_bus_stop (run by the cleanup) ends
# every program still connected to it, then the bus.
SESSION_BUS_PID=""
session_bus_start() {
  dbus-daemon --session --nofork --print-address=3 3>"$E2E_DIR/session-bus.address" \
              >"$E2E_DIR/session-bus.log" 2>&1 </dev/null &
  SESSION_BUS_PID=$!
  wait_until 5 test -s "$E2E_DIR/session-bus.address" || return 1
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$E2E_DIR/session-bus.address")
  export DBUS_SESSION_BUS_ADDRESS
}
session_bus_peer_pids() {
  local name
  for name in $(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
                  -m org.freedesktop.DBus.ListNames 2>/dev/null | grep -oE "':[0-9.]+'" | tr -d "'"); do
    gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
      -m org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null | grep -oE '[0-9]+' | head -1
  done | sort -u
}
session_bus_stop() {
  [ -n "$SESSION_BUS_PID" ] || return 0
  local pid pids
  pids=$(session_bus_peer_pids)
  for pid in $pids; do [ "$pid" != $$ ] && kill "$pid" 2>/dev/null; done
  # The document portal mounts itself in the runtime folder.
  [ -n "${XDG_RUNTIME_DIR:-}" ] && fusermount -u -z "$XDG_RUNTIME_DIR/doc" 2>/dev/null
  for pid in $pids; do
    wait "$pid" 2>/dev/null  # reaps the test's own children; the bus's return at once
    wait_until 5 sh -c '! kill -0 "$1"' _ "$pid" || kill -KILL "$pid" 2>/dev/null
  done
  kill "$SESSION_BUS_PID" 2>/dev/null; wait "$SESSION_BUS_PID" 2>/dev/null
  SESSION_BUS_PID=""
}

# portal_backends NAME... : the desktop portal uses these back ends only (gtk, wlr, gnome, kde, ...),
# not every one installed: it would otherwise fall back to another desktop's back end for a
# service the chosen ones lack. Call it before session_bus_start.
portal_backends() {
  local name
  export XDG_DESKTOP_PORTAL_DIR="$E2E_DIR/portals"
  mkdir -p "$XDG_DESKTOP_PORTAL_DIR"
  for name in "$@"; do
    ln -sf "/usr/share/xdg-desktop-portal/portals/$name.portal" "$XDG_DESKTOP_PORTAL_DIR/"
  done
}
trap e2e_cleanup EXIT

# check "DESCRIPTION" CMD... : one named check; its outcome is counted, printed and returned
check() {
  local what=$1; shift
  if "$@"; then
    E2E_PASSED=$((E2E_PASSED + 1)); echo "PASS: $what"
  else
    E2E_FAILED=$((E2E_FAILED + 1)); echo "FAIL: $what"; return 1
  fi
}
# require "DESCRIPTION" CMD... : a check without which the later ones mean nothing: its failure
# ends the test at once instead of letting every later check wait out its time
require() { check "$@" || { finish; exit 1; }; }

# skip_test "WHY" : this machine cannot run the test; ctest reports it as skipped (SKIP_RETURN_CODE)
E2E_SKIP_CODE=77
skip_test() { echo "SKIP: $1"; exit "$E2E_SKIP_CODE"; }

# finish : prints the totals and exits with the outcome; a test that made no check has failed
finish() {
  if [ "$E2E_FAILED" -gt 0 ] && [ -f "$APP_LOG" ]; then
    echo "--- app log ---"; cat "$APP_LOG"; echo "---------------"
  fi
  echo "$E2E_PASSED passed, $E2E_FAILED failed"
  [ $((E2E_PASSED + E2E_FAILED)) -gt 0 ] || { echo "FAIL: no check ran"; return 1; }
  [ "$E2E_FAILED" -eq 0 ]
}

# entry_action ACTION : the command of the desktop entry's action, as a launcher runs it
entry_action() {
  awk -v a="[Desktop Action $1]" '/^\[/ {on = ($0 == a)} on && /^Exec=/ {sub(/^Exec=/, ""); print}' \
      "$INKLIFT_SOURCE/packaging/inklift.desktop"
}
run_action() { local command; command=$(entry_action "$1") && [ -n "$command" ] && sh -c "$command"; }

tray_icon() { xdotool search --onlyvisible --classname inklift 2>/dev/null | head -1; }

# app_start [ARG...] : starts the built inklift (with the arguments, for example --verbose to log
# captured text as it stands) with a fresh log and waits for its tray icon
app_start() {
  : >"$APP_LOG"
  LOG_MARK=0
  "$APP" "$@" >"$APP_LOG" 2>&1 </dev/null &
  APP_PID=$!
  wait_until 15 sh -c '[ -n "$(xdotool search --onlyvisible --classname inklift 2>/dev/null)" ]'
}

# app_as_user : the app started from now on runs without the two capabilities by which root reads
# and writes any file, so it obeys the permission bits like a user
app_as_user() {
  cat >"$E2E_DIR/inklift-as-user" <<SCRIPT
#!/bin/sh
exec setpriv --bounding-set=-dac_override,-dac_read_search "$APP" "\$@"
SCRIPT
  chmod +x "$E2E_DIR/inklift-as-user"
  APP="$E2E_DIR/inklift-as-user"
}

# app_stop : ends the app and waits for it
app_stop() {
  [ -n "$APP_PID" ] || return 0
  kill "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null
  APP_PID=""
}

app_alive() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }
# bus_answers : the running app answers a call on the session bus
bus_answers() { dbus-send --session --print-reply --dest=app.inklift.Inklift / org.freedesktop.DBus.Peer.Ping >/dev/null; }

# log_mark : later waits only look at lines written after this point
log_mark() { LOG_MARK=$(wc -l <"$APP_LOG"); }
log_since_mark() { tail -n +"$((LOG_MARK + 1))" "$APP_LOG"; }
# wait_log TEXT [SECONDS] : waits for a line containing TEXT after the mark; once the app started
# by app_start has ended, no line can come, and the wait ends at once
wait_log() {
  local deadline=$(( $(e2e_now_ms) + ${2:-10} * 1000 ))
  until log_since_mark | grep -qF -- "$1"; do
    if ! app_alive && [ -n "$APP_PID" ]; then log_since_mark | grep -qF -- "$1"; return; fi
    [ "$(e2e_now_ms)" -gt "$deadline" ] && return 1
    sleep 0.02
  done
}
# count_log TEXT : how many lines after the mark contain TEXT
count_log() { log_since_mark | grep -cF -- "$1"; }

# client area of a window in root coordinates (xdotool's geometry is off by the frame)
win_geom() {
  [ -n "$1" ] || return 1
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print x, y, w, h}'
}

# show_text NAME GEOMETRY LINE... : an xterm titled NAME showing the lines, black on white
show_text() {
  local name=$1 geometry=$2; shift 2
  local script="$E2E_DIR/$name.sh"
  # The cursor is hidden and no line break follows the last line, so every row shows text.
  printf 'printf "\\033[?25l"\n' >"$script"
  if [ $# -gt 1 ]; then printf 'printf "%%s\\n"' >>"$script"; printf ' %q' "${@:1:$#-1}" >>"$script"; fi
  printf '\nprintf "%%s" %q\nexec sleep 600\n' "${@: -1}" >>"$script"
  xterm -geometry "$geometry" -fa 'DejaVu Sans Mono' -fs 16 -bg white -fg black -T "$name" \
        +sb -b 0 -bw 0 -e sh "$script" >/dev/null 2>&1 &
  E2E_PIDS+=("$!")
  wait_until 10 sh -c '[ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]' _ "$name"
}
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }

# drag X1 Y1 X2 Y2 : a left-button drag in device pixels
drag() {
  xdotool mousemove "$1" "$2" mousedown 1 sleep 0.05 mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) \
          sleep 0.05 mousemove "$3" "$4" sleep 0.05 mouseup 1
}

clipboard_text() { xclip -o -selection clipboard 2>/dev/null; }

# type_into_file_chooser WINDOW PATH [FILE] : types the path into the file chooser's location
# field and presses Return until the chooser closes, or for the path of a folder until it lists
# FILE of that folder (the field completes the path as it is typed, and takes Return once it has
# caught up)
type_into_file_chooser() {
  xdotool windowactivate --sync "$1" 2>/dev/null
  xdotool key ctrl+l sleep 0.3 key ctrl+a type --delay 5 "$2"
  local try
  for try in 1 2 3 4 5; do
    xdotool key Return
    if [ $# -gt 2 ]; then
      wait_until 10 window_has "$1" "$3" && return 0
    else
      wait_until 1 sh -c '! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable' _ "$1" && return 0
    fi
  done
  return 1
}

# capture_window NAME : the capture shortcut and a drag over the whole of window NAME, then waits
# for the capture's text
capture_window() {
  local cx cy cw ch
  read -r cx cy cw ch <<<"$(win_geom "$(window_named "$1")")"
  log_mark
  xdotool key super+shift+c
  wait_until 5 overlay_shown || return 1
  drag $((cx + 4)) $((cy + 4)) $((cx + cw - 4)) $((cy + ch - 4))
  wait_log "✅ Text recognition successful" 30
}

overlay_shown() { [ -n "$(xdotool search --onlyvisible --name '^Inklift Capture$' 2>/dev/null)" ]; }

# skip_update_check : records an update check as just made, so the app starts without one
skip_update_check() {
  mkdir -p "$XDG_CONFIG_HOME/inklift"
  printf '[General]\nlastUpdateCheck=%s\n' "$(date -u +%Y-%m-%dT%H:%M:%S.000+00:00)" >>"$XDG_CONFIG_HOME/inklift/inklift.conf"
}
clipboard_is() { [ "$(clipboard_text)" = "$1" ]; }
# put_on_clipboard TEXT : another program takes the clipboard with TEXT
put_on_clipboard() {
  printf '%s' "$1" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  E2E_PIDS+=("$!")
  wait_until 3 clipboard_is "$1"
}
overlay_closed() { ! overlay_shown; }

# --- reading the screen: menus are popups of the app (TRAY is its tray icon); their lines are read
# with OCR
popup_window() {
  local w
  for w in $(xdotool search --onlyvisible --classname inklift 2>/dev/null); do
    [ "$w" = "$TRAY" ] && continue
    xwininfo -id "$w" -all 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
    read -r _ _ ww wh <<<"$(win_geom "$w")"
    echo "$((ww * wh)) $w"
  done | sort -n | tail -"${1:-1}" | head -1 | cut -d' ' -f2
}
menu_open() { [ -n "$(popup_window)" ]; }
submenu_open() { [ "$(popup_window 2)" != "$(popup_window)" ]; }
open_menu() {
  read -r ix iy iw ih <<<"$(win_geom "$TRAY")"
  xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
  wait_until 5 menu_open
}
# lines_of WINDOW : "CENTRE_X CENTRE_Y TEXT" for each run of text that OCR reads in the window;
# words far apart on one line (a title and its shortcut, a header's title and its buttons) are
# separate runs. Dimmed (disabled) text is not read reliably, so no check relies on it.
lines_of() {
  [ -n "$1" ] || return 1
  read -r wx wy ww wh <<<"$(win_geom "$1")"
  import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$E2E_DIR/shot.png" 2>/dev/null &&
    convert "$E2E_DIR/shot.png" -scale 200% "$E2E_DIR/ocr.png" || return 1
  tesseract "$E2E_DIR/ocr.png" - --psm 6 tsv 2>/dev/null | awk -F'\t' -v X="$wx" -v Y="$wy" '
    function flush() { if (n) printf "%d %d %s\n", X + (l + r) / 4, Y + (t + b) / 4, run; n = 0 }
    NR > 1 && $1 == 5 && $12 != "" && $12 !~ /^[^A-Za-z0-9]+$/ {
      key = $3 "." $4 "." $5
      if (key != last || $7 - r > 2 * $10) flush()
      if (!n) { run = $12; l = $7; t = $8; r = $7 + $9; b = $8 + $10 }
      else { run = run " " $12; if ($8 < t) t = $8; r = $7 + $9; if ($8 + $10 > b) b = $8 + $10 }
      n++; last = key
    }
    END { flush() }'
}
# menu_reads "TEXT" : a line of the open menu reads TEXT, key equivalent included (read finer than
# lines_of reads, which tells the small "+" apart from a "t"; the menu is read enlarged smoothly and
# by whole pixels, since either may take the "l" of "Ctrl" for an "i")
menu_reads() { menu_fine_text | grep -qF -- "$1"; }
menu_fine_text() {
  read -r x y w h <<<"$(win_geom "$(popup_window)")"
  [ -n "$w" ] || return 1
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$E2E_DIR/fine.png" 2>/dev/null || return 1
  local enlarge
  for enlarge in -resize -scale; do
    convert "$E2E_DIR/fine.png" "$enlarge" 300% "$E2E_DIR/fine-ocr.png" &&
      tesseract "$E2E_DIR/fine-ocr.png" - --psm 6 2>/dev/null | tr -s ' '
  done
}
window_has() { lines_of "$1" | grep -qF -- "$2"; }
# word_box WINDOW WORD : "LEFT TOP WIDTH HEIGHT" of the first word WORD that OCR reads in the
# window, in root coordinates
word_box() {
  [ -n "$1" ] || return 1
  read -r wx wy ww wh <<<"$(win_geom "$1")"
  import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$E2E_DIR/word.png" 2>/dev/null &&
    convert "$E2E_DIR/word.png" -scale 200% "$E2E_DIR/word-ocr.png" || return 1
  tesseract "$E2E_DIR/word-ocr.png" - --psm 11 tsv 2>/dev/null | awk -F'\t' -v X="$wx" -v Y="$wy" -v W="$2" '
    $1 == 5 && $12 == W { printf "%d %d %d %d\n", X + $7 / 2, Y + $8 / 2, $9 / 2, $10 / 2; found = 1; exit }
    END { exit !found }'
}
# position_of WINDOW TEXT : the centre of the first line holding TEXT
position_of() { lines_of "$1" | grep -F -- "$2" | head -1 | cut -d' ' -f1,2; }
click_at() { xdotool mousemove "$1" "$2" sleep 0.1 click 1; }
menu_lines() { lines_of "$(popup_window)" | cut -d' ' -f3-; }
choose() {  # choose "ITEM" from the open menu
  local pos; pos=$(position_of "$(popup_window)" "$1")
  [ -n "$pos" ] || { echo "no menu item '$1' in: $(menu_lines | tr '\n' '|')"; return 1; }
  click_at $pos
}
shot_window() {  # shot_window WINDOW NAME : saved when screenshots are asked for
  [ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] || return 0
  read -r x y w h <<<"$(win_geom "$1")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$INKLIFT_SCREENSHOT_DIR/$2.png"
}
click_text() { local pos; pos=$(position_of "$1" "$2"); [ -n "$pos" ] && click_at $pos; }
# window_lacks WINDOW TEXT SHOWN : one OCR read of the window holds SHOWN but not TEXT (a read of
# nothing at all lacks every text)
window_lacks() {
  local lines; lines=$(lines_of "$1")
  grep -qF -- "$3" <<<"$lines" || { echo "the read lacks '$3' too: $(tr '\n' '|' <<<"$lines")"; return 1; }
  ! grep -qF -- "$2" <<<"$lines"
}
window_shown() { [ -n "$(window_named "$1")" ]; }
window_gone() { wait_until 5 sh -c '[ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]' _ "$1"; }
# --- desktop notifications, received by the recording notification service of tests/tools
NOTES="$E2E_DIR/notifications.jsonl"
# notifications_start : owns org.freedesktop.Notifications on the session bus until the test ends
notifications_start() {
  "$INKLIFT_BIN/notification-recorder" >"$NOTES" 2>"$E2E_DIR/recorder.err" </dev/null &
  E2E_PIDS+=("$!")
  wait_until 10 grep -qx ready "$NOTES"
}
notification_count() { grep -c '^{' "$NOTES"; }
notifications_are() { [ "$(notification_count)" -eq "$1" ]; }
# notification_field N NAME : the value NAME of the Nth notification received (from 0)
notification_field() {
  python3 -c 'import json, sys
notes = [json.loads(line) for line in open(sys.argv[1]) if line.startswith("{")]
print(notes[int(sys.argv[2])][sys.argv[3]])' "$NOTES" "$1" "$2"
}
notification_field_is() { [ "$(notification_field "$1" "$2")" = "$3" ]; }
