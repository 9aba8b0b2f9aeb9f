#!/bin/bash
# A desktop without a tray when Inklift starts: the result window opens once and says how to
# capture, and its menu button holds everything the tray menu does (Settings, the extractions,
# Quit); the icon appears as soon as a tray starts, an XEmbed tray (trayer) on a display of this
# test's own, or a StatusNotifierItem host on the session bus.
source "$(dirname "$0")/lib.sh"
RIG_DIR="$E2E_DIR/rig"; mkdir -p "$RIG_DIR"
source "$INKLIFT_SOURCE/scripts/lib/rig.sh"
stop_own_desktop() { e2e_cleanup; rig_stop; }
trap stop_own_desktop EXIT

skip_update_check
rig_start_x 1280x800x24 && rig_start_wm || { echo "the test's own desktop did not start"; exit 1; }

result_window() { window_named "Inklift - Captured Text"; }
# The notice is read with OCR, as a person reads it.
window_text() {
  local x y w h
  read -r x y w h <<<"$(win_geom "$(result_window)")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$E2E_DIR/result.png" 2>/dev/null &&
    convert "$E2E_DIR/result.png" -resize 300% "$E2E_DIR/result-ocr.png" &&
    tesseract "$E2E_DIR/result-ocr.png" - 2>/dev/null | tr -s ' \n' ' '
}
window_says() { window_text | grep -qF -- "$1"; }
window_lacks() { ! window_says "$1"; }
# The tray icon: the small window of Inklift's that the tray holds.
docked_icon() {
  local w
  for w in $(xdotool search --onlyvisible --classname inklift 2>/dev/null); do
    read -r _ _ ww wh <<<"$(win_geom "$w")"
    [ "$ww" -le 64 ] && [ "$wh" -le 64 ] && { echo "$w"; return 0; }
  done
  return 1
}
start_app() {
  : >"$APP_LOG"; LOG_MARK=0
  "$APP" >"$APP_LOG" 2>&1 </dev/null &
  APP_PID=$!
}

start_app
check "without a tray the result window opens" wait_until 15 sh -c '[ -n "$(xdotool search --onlyvisible --name "^Inklift - Captured Text$")" ]'
check "it says there is no tray" wait_until 5 window_says "No system tray is running"
check "it names the shortcut" window_says "Press Super+Shift+C to capture text"
check "it points to no tray icon" window_lacks "Use the tray icon"
check "the log says so once" [ "$(count_log 'No system tray is available')" = 1 ]
[ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] && import -window "$(result_window)" "$INKLIFT_SCREENSHOT_DIR/result-window-no-tray.png"
# The menu button sits right of the "History" toggle (8 pixels of the toggle's padding, then 12 of
# spacing), as a person finds it.
TRAY=""
click_menu_button() {
  local l t w h
  read -r l t w h <<<"$(word_box "$(result_window)" History)" || return 1
  xdotool mousemove $((l + w + 8 + 12 + 12)) $((t + h / 2)) sleep 0.1 click 1
  wait_until 5 menu_open
}
menu_has() { menu_lines | grep -qF -- "$1"; }
check "the result window's menu button opens the menu" click_menu_button
[ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] && import -window root "$INKLIFT_SCREENSHOT_DIR/result-window-menu.png"
for item in "Capture Text" "Extract from Image..." "Extract from Clipboard" "Settings" "Quit Inklift"; do
  check "  it holds $item" menu_has "$item"
done
check "  its Quit shows its key" menu_reads "Quit Inklift Ctrl+Q"
check "Settings is chosen there" choose "Settings"
check "  and opens the settings window" wait_until 5 window_shown "Inklift - Settings"
xdotool key Escape
check "  which Escape closes" window_gone "Inklift - Settings"
xdotool windowactivate --sync "$(result_window)" key F10
check "F10 opens the menu too" wait_until 5 menu_open
convert -size 520x90 xc:white -font DejaVu-Sans -pointsize 34 -fill black -gravity center \
        -annotate +0+0 'Clipboard 2026 ok' "$E2E_DIR/clipboard.png"
xclip -selection clipboard -t image/png -i "$E2E_DIR/clipboard.png" &
E2E_PIDS+=("$!")
wait_until 5 sh -c 'xclip -selection clipboard -o -t TARGETS | grep -qx image/png'
check "Extract from Clipboard is chosen there" choose "Extract from Clipboard"
# the first extraction loads the language models, which takes long on a busy machine
check "  and reads the clipboard's image" wait_until 120 clipboard_is "Clipboard 2026 ok"

capture_by_key() { xdotool key super+shift+c; wait_until 5 overlay_shown; }
check "Super+Shift+C captures without a tray" capture_by_key
xdotool key Escape
wait_until 5 overlay_closed
no_icon() { ! docked_icon; }
check "no icon while there is no tray" no_icon

rig_start_tray 32
check "the icon appears when the tray starts" wait_until 10 docked_icon
check "the log says the icon is shown" wait_log "✅ System tray available; the icon is shown"
check "the notice is gone" wait_until 5 window_lacks "No system tray is running"
check "Clear empties the window" click_text "$(result_window)" "Clear"
check "the hint points to the icon now" wait_until 5 window_says "Use the tray icon or press Super+Shift+C to capture text"
read -r ix iy iw ih <<<"$(win_geom "$(docked_icon)")"
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
menu_shown() { [ "$(xdotool search --onlyvisible --classname inklift 2>/dev/null | wc -l)" -ge 3 ]; }
check "a click on the icon opens the menu" wait_until 5 menu_shown
xdotool key Escape
app_stop

# A StatusNotifierItem host that starts after the app.
kill "${RIG_PIDS[-1]}"; wait "${RIG_PIDS[-1]}" 2>/dev/null; unset 'RIG_PIDS[-1]'
wait_until 5 sh -c '! "$SELOWNER" _NET_SYSTEM_TRAY_S0'
start_app
check "without any tray the window opens again" wait_until 15 sh -c '[ -n "$(xdotool search --onlyvisible --name "^Inklift - Captured Text$")" ]'
HOST_OUT="$E2E_DIR/host.out"
mkfifo "$E2E_DIR/host.in"
"$INKLIFT_BIN/sni-host" <"$E2E_DIR/host.in" >"$HOST_OUT" 2>&1 &
E2E_PIDS+=("$!")
exec 9>"$E2E_DIR/host.in"  # the host ends when its input does
check "the icon registers with a host that starts later" wait_until 15 grep -q '^registered' "$HOST_OUT"
check "the app is still running" app_alive
check "the menu button opens the menu beside a tray that draws none" click_menu_button
check "Quit Inklift is chosen there" choose "Quit Inklift"
check "  and the app ends" wait_until 10 sh -c '! kill -0 "$1"' _ "$APP_PID"
APP_PID=""

finish
