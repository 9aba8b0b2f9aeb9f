#!/bin/bash
# A stored shortcut that another program holds: the menu shows no key equivalent for it, Settings
# says why it does nothing under the field, a notification at start says so once, and a combination
# that is free mends both. While recording, Inklift takes the keyboard, so a combination another
# program holds reaches the recorder and is reported as taken; a taken shortcut is tried again when
# it is recorded again, on Reset, when Settings opens and once a minute, and the log says only what
# changed.
source "$(dirname "$0")/lib.sh"

skip_update_check
GRABKEY="$INKLIFT_BIN/grabkey"
# hold NAME KEYSYM MODMASK : another program takes the combination (in its plain lock state) until
# `release NAME`
declare -A HOLDERS
hold() {
  "$GRABKEY" hold "$2" "$3" >"$E2E_DIR/$1.out" 2>&1 &
  HOLDERS[$1]=$!; E2E_PIDS+=("$!")
  wait_until 5 grep -qx held "$E2E_DIR/$1.out"
}
release() { kill "${HOLDERS[$1]}"; wait "${HOLDERS[$1]}" 2>/dev/null; }
hold super-shift-c c $((0x40 | 0x01))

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
    tesseract "$E2E_DIR/settings-ocr.png" - --psm 6 2>/dev/null | tr -s ' \n' ' ' | grep -qF -- "$1"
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
# OCR reads the monospaced field's letters in either case now and then, and its l as an i or a 1
# (or both).
settings_shows_ctrl_alt_k() {
  settings_read "" && tesseract "$E2E_DIR/settings-ocr.png" - 2>/dev/null | grep -qiE 'Ctr[li1]{1,2}\+Alt\+K'
}
check "Settings shows Ctrl+Alt+K" wait_until 5 settings_shows_ctrl_alt_k
no_warning() { ! settings_read "Taken by another program"; }
check "the warning is gone" no_warning
xdotool key ctrl+Escape
check "the menu opens again" open_menu
# The l of "Ctrl" beside the dimmed line under it is read as an i or a 1 now and then.
menu_shows_the_new_shortcut() { menu_fine_text | grep -qE 'Capture Text Ctr[li1]{1,2}\+Alt\+K'; }
check "the menu shows the new shortcut" menu_shows_the_new_shortcut
xdotool key Escape

TAKEN="Taken by another program"
taken_line() { echo "❌ Failed to register hot key: $1 is already taken by another program"; }
SUCCESS="✅ Global shortcut registered successfully"
open_settings() {
  open_menu || return 1
  xdotool key Up Up Return
  wait_until 5 window_shown "Inklift - Settings" || return 1
  SETTINGS=$(window_named "Inklift - Settings")
}
click_field() {
  read -r lx ly <<<"$(lines_of "$SETTINGS" | grep -F 'Capture Text:' | head -1 | cut -d' ' -f1,2)"
  [ -n "$ly" ] && xdotool mousemove $((lx + 120)) "$ly" click 1
}
click_reset() { local pos; pos=$(position_of "$SETTINGS" "Reset") && [ -n "$pos" ] && click_at $pos; }

# --- a combination another program holds reaches the recorder, which says it is taken
hold ctrl-alt-j j $((0x04 | 0x08))
check "Settings opens again" open_settings
check "the field is clicked" click_field
log_mark
xdotool key ctrl+alt+j
check "Ctrl+Alt+J, held by another program, is recorded" wait_until 5 settings_read "Ctrl+Alt+J"
check "  and reported as taken in the log" wait_log "$(taken_line Ctrl+Alt+J)"
check "  and under the field" wait_until 5 settings_read "$TAKEN"
[ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] && import -window "$SETTINGS" "$INKLIFT_SCREENSHOT_DIR/settings-window-recorded-taken.png"
check "the other program kept its combination" [ "$("$GRABKEY" probe j $((0x04 | 0x08)))" = 1 ]

# --- recording the same combination again, once the other program has let it go
release ctrl-alt-j
check "the field is clicked again" click_field
log_mark
xdotool key ctrl+alt+j
check "the same combination recorded again is registered" wait_log "$SUCCESS"
check "  and the warning is gone" wait_until 5 no_warning

# --- Reset to a taken default, then again once it is free
log_mark
check "Reset is clicked while Super+Shift+C is held" click_reset
check "  which reports it taken" wait_log "$(taken_line Super+Shift+C)"
check "  under the field too" wait_until 5 settings_read "$TAKEN"
release super-shift-c
log_mark
check "Reset is clicked once it is free" click_reset
check "  which registers it" wait_log "$SUCCESS"
check "  and the warning is gone" wait_until 5 no_warning

# record_free : records Ctrl+Alt+K, so that Inklift lets Super+Shift+C go
record_free() { click_field && log_mark && xdotool key ctrl+alt+k && wait_log "$SUCCESS"; }

# --- opening Settings tries again
check "a free combination is recorded" record_free
check "another program takes Super+Shift+C" hold super-shift-c c $((0x40 | 0x01))
log_mark
check "Reset while held again" click_reset
check "  is refused" wait_log "$(taken_line Super+Shift+C)"
xdotool key Escape
check "Settings closes" window_gone "Inklift - Settings"
release super-shift-c
log_mark
check "Settings opens once it is free" open_settings
check "  and registers the shortcut" wait_log "$SUCCESS"
check "  with no warning" wait_until 5 no_warning

# --- once a minute while taken, logging only what changed
check "a free combination is recorded once more" record_free
check "another program takes Super+Shift+C again" hold super-shift-c c $((0x40 | 0x01))
log_mark
click_reset
check "taken once more" wait_log "$(taken_line Super+Shift+C)"
xdotool key Escape
window_gone "Inklift - Settings"
release super-shift-c
check "within a minute and a bit, the shortcut is registered without any request" wait_log "$SUCCESS" 75
logged_once_each() { [ "$(count_log "already taken")" = 1 ] && [ "$(count_log "$SUCCESS")" = 1 ]; }
check "  and the refusal was logged once, the change once" logged_once_each
check "the menu shows the shortcut again" open_menu
check "  beside Capture Text" menu_reads "Capture Text Super+Shift+C"
xdotool key Escape

finish
