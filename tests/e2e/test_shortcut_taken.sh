#!/bin/bash
# A stored shortcut that another program holds: the menu shows no key equivalent for it, Settings
# says why it does nothing under the field, a notification at start says so once, and a combination
# that is free mends both.
source "$(dirname "$0")/lib.sh"

skip_update_check
GRABKEY="$INKLIFT_BIN/grabkey"
"$GRABKEY" hold c $((0x40 | 0x01)) >"$E2E_DIR/grabkey.out" 2>&1 &  # Super+Shift+C
E2E_PIDS+=("$!")
wait_until 5 grep -qx held "$E2E_DIR/grabkey.out"

check "the notification service is on the bus" notifications_start
log_mark
check "the app starts" app_start
check "the shortcut is refused as taken" wait_log "❌ Failed to register hot key: Super+Shift+C is already taken by another program"
check "a notification says the shortcut does not work" wait_until 10 notifications_are 1
check "it names the combination and why" notification_field_is 0 body \
  "Super+Shift+C is already taken by another program. Choose another one in Inklift's Settings."
TRAY=$(tray_icon)
check "the menu opens" open_menu
# One read of the menu shows Capture Text without the shortcut (a read of nothing lacks it too).
capture_text_without_shortcut() {
  local text; text=$(menu_fine_text)
  grep -qF "Capture Text" <<<"$text" && ! grep -qF "Super+Shift+C" <<<"$text"
}
check "Capture Text is there without the shortcut that does nothing" capture_text_without_shortcut
check "Quit keeps its key equivalent" menu_reads "Quit Inklift Ctrl+Q"
xdotool key Up Up Return
check "Settings opens" wait_until 5 sh -c '[ -n "$(xdotool search --onlyvisible --name "^Inklift - Settings$")" ]'
SETTINGS=$(window_named "Inklift - Settings")
settings_read() {
  read -r x y w h <<<"$(win_geom "$SETTINGS")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$E2E_DIR/settings.png" 2>/dev/null &&
    convert "$E2E_DIR/settings.png" -resize 300% "$E2E_DIR/settings-ocr.png" &&
    tesseract "$E2E_DIR/settings-ocr.png" - 2>/dev/null | tr -s ' \n' ' ' | grep -qF -- "$1"
}
check "Settings shows the shortcut" settings_read "Super+Shift+C"
check "and says it is taken" settings_read "Taken by another program"
[ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] && import -window "$SETTINGS" "$INKLIFT_SCREENSHOT_DIR/settings-window-shortcut-taken.png"

# Record Ctrl+Alt+K: the field sits right of the 120-pixel label "Capture Text:".
read -r lx ly <<<"$(lines_of "$SETTINGS" | grep -F 'Capture Text:' | head -1 | cut -d' ' -f1,2)"
check "the shortcut row is found" [ -n "$ly" ]
xdotool mousemove $((lx + 120)) "$ly" click 1
log_mark
xdotool key ctrl+alt+k
check "Ctrl+Alt+K is registered" wait_log "✅ Global shortcut registered successfully"
check "Settings shows Ctrl+Alt+K" wait_until 5 settings_read "Ctrl+Alt+K"
no_warning() { ! settings_read "Taken by another program"; }
check "the warning is gone" no_warning
xdotool key ctrl+Escape
check "the menu opens again" open_menu
check "the menu shows the new shortcut" menu_reads "Capture Text Ctrl+Alt+K"
xdotool key Escape

finish
