#!/bin/bash
# Inklift on a Wayland desktop: a headless sway, the desktop portal with its wlroots back end and a
# session bus of its own. The capture is started the way a desktop's custom shortcut starts it,
# with the command of the desktop entry's capture action; the drag is made with a virtual pointer; the clipboard is read with
# wl-paste after the overlay is gone. Also: what the log and Settings say about binding the key in
# sway, the entry's other actions, the result window's menu button (swaybar draws no tray menu),
# the second start of the program, and the scale of a screen with fractional scaling.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland-lib.sh"
portal_backends wlr gtk

WIDTH=1280 HEIGHT=720
# sway refuses to run as root, so the compositor runs as nobody in a folder of its own; the other
# programs keep a private runtime folder and reach its socket by path.
chmod 711 "$E2E_DIR"
SWAY_DIR="$E2E_DIR/sway"
mkdir -p "$SWAY_DIR" && chown nobody:nogroup "$SWAY_DIR" && chmod 700 "$SWAY_DIR"
cat >"$SWAY_DIR/config" <<EOF
output HEADLESS-1 resolution ${WIDTH}x${HEIGHT} position 0 0
default_border none
EOF
export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY
export XDG_CURRENT_DESKTOP=sway QT_QPA_PLATFORM=wayland
session_bus_start || { echo "FAIL: no session bus"; exit 1; }

sway_started() {
  env -i PATH="$PATH" HOME="$SWAY_DIR" XDG_RUNTIME_DIR="$SWAY_DIR" WLR_BACKENDS=headless \
      WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
      setpriv --reuid=nobody --regid=nogroup --clear-groups sway -c "$SWAY_DIR/config" \
      >"$E2E_DIR/sway.log" 2>&1 </dev/null &
  E2E_PIDS+=("$!")
  wait_until 10 sh -c 'ls "$1"/wayland-? && ls "$1"/sway-ipc.*' _ "$SWAY_DIR" || return 1
  export WAYLAND_DISPLAY SWAYSOCK
  WAYLAND_DISPLAY=$(ls "$SWAY_DIR"/wayland-? | head -1)
  SWAYSOCK=$(ls "$SWAY_DIR"/sway-ipc.* | head -1)
  wait_until 10 swaymsg -t get_outputs
}

# The seat of a headless compositor has no pointer until a virtual one joins it.
pointer_started() {
  coproc POINTER { "$INKLIFT_BIN/wl-pointer" "$WIDTH" "$HEIGHT" 2>"$E2E_DIR/pointer.log"; }
  E2E_PIDS+=("$POINTER_PID")
  local reply
  read -r -t 10 reply <&"${POINTER[0]}" && [ "$reply" = ready ]
}
pointer() {
  local reply
  echo "$*" >&"${POINTER[1]}" && read -r -t 10 reply <&"${POINTER[0]}" && [ "$reply" = ok ]
}
# wl_drag X1 Y1 X2 Y2 : a left-button drag in layout coordinates
wl_drag() {
  pointer move "$1" "$2" && pointer down && pointer move $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) &&
    pointer move "$3" "$4" && pointer up
}

# xdg-desktop-portal-wlr needs PipeWire for its screen casts; the front end offers screenshots only
# with a permission dialog service beside it (xdg-desktop-portal-gtk). All are started by the bus.
portal_started() {
  pipewire >"$E2E_DIR/pipewire.log" 2>&1 </dev/null &
  E2E_PIDS+=("$!")
  wait_until 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || return 1
  dbus-update-activation-environment WAYLAND_DISPLAY XDG_RUNTIME_DIR XDG_CURRENT_DESKTOP || return 1
  wait_until 60 portal_offers Screenshot  # the bus starts the portal; slow on a busy machine
}

text_window_shown() {
  foot -o colors.background=ffffff -o colors.foreground=000000 -f 'DejaVu Sans Mono:size=24' \
       sh -c 'printf "Inklift reads Wayland\n"; exec sleep 600' >"$E2E_DIR/foot.log" 2>&1 </dev/null &
  E2E_PIDS+=("$!")
  wait_until 10 sh -c 'swaymsg -t get_tree | grep -q "\"app_id\": \"foot\""'
}

sway_window_named() { swaymsg -t get_tree | grep -qF "\"name\": \"$1\""; }
overlay_shown() { sway_window_named "Inklift Capture"; }
overlay_gone() { wait_until 5 sh -c '! swaymsg -t get_tree | grep -qF "\"name\": \"Inklift Capture\""'; }

start_capture() {
  log_mark
  bus_capture && wait_log "🎯 Starting capture" && wait_until 15 overlay_shown
}
no_inklift_window() { ! swaymsg -t get_tree | grep -qF '"app_id": "inklift"'; }

require "the desktop entry has a capture action" test -n "$CAPTURE_COMMAND"
require "sway runs headless" sway_started
require "a virtual pointer joins the seat" pointer_started
require "the portal offers screenshots" portal_started
require "a window shows known text" text_window_shown
require "the test tray host owns the watcher" sni_host_start
desktop_app_started
check "the tray icon registers with the host" sni_reply registered
# sway has no global-shortcut service: the hot key reports the permission line, once.
check "the hot key reports the permission line once" \
  test "$(count_log "❌ Accessibility permission required for global shortcuts")" -eq 1
check "no hot key is claimed" test "$(count_log "✅ Global shortcut registered successfully")" -eq 0
# It says how to bind the key in sway instead, with a line sway takes.
ADVICE="💡 This desktop has no global-shortcut service: to capture with a key, add this line to ~/.config/sway/config and reload sway: "
check "the log says how to bind the key in sway" wait_log "$ADVICE"
BINDSYM=$(grep -F "$ADVICE" "$APP_LOG" | head -1 | sed 's|^.*and reload sway: ||')
check "  with a bindsym line for the stored shortcut and the capture command" \
  test "$BINDSYM" = "bindsym Mod4+Shift+c exec $CAPTURE_COMMAND"
check "  which sway accepts" swaymsg "$BINDSYM"

# xdg-desktop-portal-wlr writes each screenshot to this file.
require "the screenshot file is watched" screenshot_files_watch '/tmp/out\.png$' /tmp
screenshot_files_mark
check "the session-bus trigger shows the overlay" start_capture
check "the overlay covers the screen" sh -c 'swaymsg -t get_tree | grep -A40 "\"name\": \"Inklift Capture\"" |
  grep -q "\"fullscreen_mode\": 1"'
text_captured "Inklift reads Wayland" wl_drag 2 2 460 40
check "the overlay is gone" overlay_gone
screenshot_written_and_removed
check "Inklift has no window left" no_inklift_window
check "the text is pasteable with no Inklift window" clipboard_holds "Inklift reads Wayland"

# The tray as swaybar uses it: a click calls the item's Activate, a right click its ContextMenu.
# No menu of the app's own opens as a window (sway would tile it); the click opens the result
# window, and the menu is the host's, read from the exported menu.
tray_item() {
  gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher -m org.freedesktop.DBus.Properties.Get \
    org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems | grep -oE "'[^'/]+" | head -1 | tr -d "'"
}
tray_call() { gdbus call --session -d "$(tray_item)" -o /StatusNotifierItem -m "org.kde.StatusNotifierItem.$1" 10 10 >/dev/null; }
no_menu_window() { ! sway_window_named "Inklift"; }
check "a tray click opens no menu window" sh -c "$(declare -f tray_item tray_call); tray_call Activate"
check "  but the result window" wait_until 10 sway_window_named "Inklift - Captured Text"
check "  and no window titled as the menu" no_menu_window
check "a right click opens no menu window either" tray_call ContextMenu
check "the host reads the tray menu and chooses Capture Text" tray_click "Capture Text"
check "  which shows the overlay" wait_until 15 overlay_shown
# A menu window the right click opened would have been mapped before the overlay.
check "  and the right click opened no menu window" no_menu_window
pointer move 1100 650 && pointer down && pointer up
check "  which a click cancels" overlay_gone

# What a person sees of a window: its rectangle in the layout ("X,Y WxH"), a screenshot of it, and
# the words OCR reads there.
sway_rect() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == sys.argv[1]:
        r = node["rect"]; print("%d,%d %dx%d" % (r["x"], r["y"], r["width"], r["height"])); sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin)); sys.exit(1)' "$1"
}
# sway_words TITLE : "X Y WIDTH HEIGHT WORD" for each word OCR reads in the window (layout pixels)
sway_words() {
  local rect; rect=$(sway_rect "$1") || return 1
  grim -g "$rect" "$E2E_DIR/sway-window.png" 2>/dev/null &&
    convert "$E2E_DIR/sway-window.png" -scale 200% "$E2E_DIR/sway-ocr.png" || return 1
  tesseract "$E2E_DIR/sway-ocr.png" - --psm 11 tsv 2>/dev/null | awk -F'\t' -v X="${rect%%,*}" -v Y="$(echo "$rect" | cut -d, -f2 | cut -d' ' -f1)" \
    '$1 == 5 && $12 != "" { printf "%d %d %d %d %s\n", X + $7 / 2, Y + $8 / 2, $9 / 2, $10 / 2, $12 }'
}
sway_says() { sway_words "$1" | awk '{printf "%s ", $5}' | grep -qF -- "$2"; }
# sway_click TITLE WORD [DX] : a click DX pixels right of the word's end (on the word itself without DX)
sway_click() {
  local x y w h
  read -r x y w h _ <<<"$(sway_words "$1" | awk -v W="$2" '$5 == W {print; exit}')"
  [ -n "$x" ] || return 1
  if [ -n "${3:-}" ]; then x=$((x + w + $3)); else x=$((x + w / 2)); fi
  pointer move "$x" $((y + h / 2)) && pointer down && pointer up
}

# The result window's menu button, right of the "History" toggle (its 8-pixel padding, then 12 of
# spacing): the menu is a popup over the window, read from the screen as a person reads it.
check "the result window's menu button is clicked" sway_click "Inklift - Captured Text" History 32
menu_over_window() { sway_says "Inklift - Captured Text" "Extract from Clipboard"; }
check "  and its menu holds Extract from Clipboard" wait_until 10 menu_over_window
check "  and Settings" sway_says "Inklift - Captured Text" "Settings"
[ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] && cp "$E2E_DIR/sway-window.png" "$INKLIFT_SCREENSHOT_DIR/sway-result-window-menu.png"
check "Settings is chosen there" sway_click "Inklift - Captured Text" Settings
check "  which opens the settings window" wait_until 10 sway_window_named "Inklift - Settings"
settings_say() { sway_says "Inklift - Settings" "$1"; }
check "Settings says how to bind the key in sway" wait_until 10 settings_say "~/.config/sway/config"
check "  with the bindsym line" settings_say "bindsym Mod4+Shift+c exec dbus-send"
[ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] && cp "$E2E_DIR/sway-window.png" "$INKLIFT_SCREENSHOT_DIR/sway-settings-window.png"
swaymsg '[title="Inklift - Settings"] kill' >/dev/null
swaymsg '[title="Inklift - Captured Text"] kill' >/dev/null
wait_until 5 sh -c '! swaymsg -t get_tree | grep -qF "\"name\": \"Inklift - Settings\""'

# The desktop entry's other actions, as a launcher runs them.
check "the entry's Settings action" run_action settings
check "  opens the settings window" wait_until 10 sway_window_named "Inklift - Settings"
swaymsg '[title="Inklift - Settings"] kill' >/dev/null
convert -size 520x90 xc:white -font DejaVu-Sans -pointsize 34 -fill black -gravity center \
        -annotate +0+0 'Clipboard 2026 ok' "$E2E_DIR/clipboard.png"
wl-copy --type image/png <"$E2E_DIR/clipboard.png" 2>"$E2E_DIR/wl-copy.log"
check "the entry's Extract from Clipboard action" run_action extract-clipboard
# the first extraction loads the language models, which takes long on a busy machine
check "  reads the clipboard's image onto the clipboard" wait_until 120 clipboard_holds "Clipboard 2026 ok"
check "the entry's Extract from Image action is there" test -n "$(entry_action extract-image)"

check "a capture starts for the refused trigger" start_capture
second_trigger_refused
pointer move 1100 650 && pointer down && pointer up
check "a click cancels" overlay_gone

log_mark
SECOND_LOG="$E2E_DIR/second.log"
second_start() { timeout 10 "$APP" >"$SECOND_LOG" 2>&1 </dev/null; }
check "a second start exits at once" second_start
check "a second start hands over to the running one" grep -qF "Inklift is already running; brought it forward" "$SECOND_LOG"
check "a second start builds no capture back end" sh -c "! grep -qF 'Screen capture back end' '$SECOND_LOG'"
check "the running one brings its result window forward" wait_until 10 sway_window_named "Inklift - Captured Text"
check "the first one still answers the trigger" bus_capture_answered
check "and captures" wait_log "🎯 Starting capture"
wait_until 15 overlay_shown && pointer move 1100 650 && pointer down && pointer up
check "which a click cancels" overlay_gone

# Fractional scaling: the portal's image has 1.5 pixels per point, and so has the crop. The
# pointer's coordinates stay in pixels of the output.
swaymsg output HEADLESS-1 scale 1.5 >/dev/null
check "a capture starts at scale 1.5" start_capture
wl_drag 2 2 700 64
check "the text is recognised at scale 1.5" wait_log "✅ Text recognition successful" 30
check "the crop uses the portal image's scale" sh -c "tail -n +$((LOG_MARK + 1)) '$APP_LOG' | grep -qE '📸 Capture config: .*, scale: 1\.5'"
check "the first capture after the change logs the scale it uses" \
  sh -c "tail -n +$((LOG_MARK + 1)) '$APP_LOG' | grep -qE '^📱 Main screen backing scale factor: 1\.5'"
check "the clipboard holds the text read at scale 1.5" wait_until 20 clipboard_holds "Inklift reads Wayland"

# Two outputs side by side, a window focused on the second: the overlay opens there and the
# capture reads that output. The virtual pointer's absolute motion is mapped onto the whole
# layout, twice as wide now, so its x is half the layout's.
swaymsg output HEADLESS-1 scale 1 >/dev/null
second_output_focused() {
  swaymsg create_output >/dev/null && swaymsg output HEADLESS-2 resolution ${WIDTH}x${HEIGHT} position $WIDTH 0 >/dev/null &&
    swaymsg focus output HEADLESS-2 >/dev/null &&
    swaymsg input type:pointer map_to_region 0 0 $((2 * WIDTH)) $HEIGHT >/dev/null || return 1
  foot -o colors.background=ffffff -o colors.foreground=000000 -f 'DejaVu Sans Mono:size=24' \
       sh -c 'printf "Second output reads\n"; exec sleep 600' >"$E2E_DIR/foot2.log" 2>&1 </dev/null &
  E2E_PIDS+=("$!")
  wait_until 10 sh -c '[ "$(swaymsg -t get_tree | grep -c "\"app_id\": \"foot\"")" -eq 2 ]' || return 1
  wait_until 10 second_output_drawn
}
# The second output shows the window's first frame: black text on white.
second_output_drawn() {
  grim -o HEADLESS-2 "$E2E_DIR/second-output.png" 2>/dev/null &&
    [ "$(convert "$E2E_DIR/second-output.png" -format '%[fx:maxima.intensity > 0.9 && minima.intensity < 0.1 ? 1 : 0]' info:)" = 1 ]
}
# The x of the overlay window's rectangle in the layout.
overlay_x() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == "Inklift Capture":
        print(node["rect"]["x"]); sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
check "a second output has the focused window" second_output_focused
check "a capture starts with two outputs" start_capture
check "the overlay covers the second output" test "$(overlay_x)" = "$WIDTH"
check "  full-screen" sh -c 'swaymsg -t get_tree | grep -A40 "\"name\": \"Inklift Capture\"" | grep -q "\"fullscreen_mode\": 1"'
wl_drag $(( (WIDTH + 2) / 2 )) 2 $(( (WIDTH + 460) / 2 )) 40
check "the second output's text is read" wait_log "🔍 Final recognized text: 'Second output reads'" 30
check "its text is on the clipboard" wait_until 20 clipboard_holds "Second output reads"
check "the capture used the second output" sh -c "tail -n +$((LOG_MARK + 1)) '$APP_LOG' | grep -qF '📱 Using display: ${WIDTH}x${HEIGHT} at frame: (${WIDTH}.0, 0.0'"

app_stop
finish
