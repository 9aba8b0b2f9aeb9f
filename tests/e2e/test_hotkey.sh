#!/bin/bash
# The global capture shortcut in the real app: the hot key in every lock state, a burst of presses,
# a keyboard layout change, recording a new shortcut in the settings window, a combination that
# another client holds, keys beyond letters and digits (Super+minus, Ctrl+Alt+Ö on a German layout,
# alone and beside a US one) and a key that cannot be a hot key, which is refused without being
# stored.
source "$(dirname "$0")/lib.sh"

GRABKEY="$INKLIFT_BIN/grabkey"
CONFIG="$XDG_CONFIG_HOME/inklift/inklift.conf"
# X modifier masks; the test desktop's map puts Num Lock on Mod2 and Super on Mod4.
SHIFT=0x01 CONTROL=0x04 ALT=0x08 SUPER=0x40
lock_variants() { local m=$(($1)); echo $m $((m | 0x02)) $((m | 0x10)) $((m | 0x12)); }
# held KEYSYM MODMASK : how many lock variants of the combination some client holds
held() { "$GRABKEY" probe "$1" $(lock_variants "$2"); }
held_by_app() { [ "$(held "$1" "$2")" = 4 ]; }
held_by_nobody() { [ "$(held "$1" "$2")" = 0 ]; }

overlay_gone() { ! overlay_shown; }
overlay_count() { xdotool search --onlyvisible --name '^Inklift Capture$' 2>/dev/null | wc -l; }
# capture_by KEYS : the combination opens the overlay and logs the start of a capture
capture_by() { log_mark; xdotool key "$1"; wait_log "🎯 Starting capture" && wait_until 5 overlay_shown; }
refused_by() { log_mark; xdotool key "$1"; wait_log "⚠️ Capture already in progress"; }
cancel_capture() { xdotool key Escape; wait_until 5 overlay_gone; }
lock_is() { xset q | grep -q "$1: *$2"; }
# with_lock NAME KEYSYM : runs the capture checks with that lock on, and turns it off again
with_lock() {
  xdotool key "$2"; wait_until 5 lock_is "$1" on
  check "$1 on: the hot key starts a capture" capture_by super+shift+c
  check "$1 on: a second press is refused" refused_by super+shift+c
  cancel_capture
  xdotool key "$2"; wait_until 5 lock_is "$1" off
}
registered() { wait_log "✅ Global shortcut registered successfully"; }
# stored KEY MODIFIERS : the settings file holds the shortcut (the key plain, or quoted where it must be)
stored() {
  grep -qxF -e "captureShortcutKey=$1" -e "captureShortcutKey=\"$1\"" "$CONFIG" &&
    grep -qx "captureShortcutModifiers=$2" "$CONFIG"
}

# The settings window, opened from the tray menu: its last two items are Settings and Quit (the
# test desktop has no privacy pages); Up from no selection selects the last.
settings_window() { xdotool search --onlyvisible --name '^Inklift - Settings$' 2>/dev/null | head -1; }
menu_open() { [ "$(xdotool search --onlyvisible --classname inklift 2>/dev/null | wc -l)" -ge 2 ]; }
open_settings() {
  local x y w h
  read -r x y w h <<<"$(win_geom "$(tray_icon)")"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  wait_until 5 menu_open || return 1
  xdotool key Up Up Return
  wait_until 5 sh -c '[ -n "$(xdotool search --onlyvisible --name "^Inklift - Settings\$" 2>/dev/null)" ]'
}
# locate_row : finds the "Capture Text:" row in the settings window by its text and sets FIELD_X,
# FIELD_Y (the shortcut field, to the right of the 120-pixel label) and BUTTON_X (its companion)
locate_row() {
  local win x y w h words
  win=$(settings_window); [ -n "$win" ] || return 1
  read -r x y w h <<<"$(win_geom "$win")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$E2E_DIR/settings.png"
  words=$(tesseract "$E2E_DIR/settings.png" - tsv 2>/dev/null |
          awk -F'\t' '$12 != "" {print $7, $8, $9, $10, $12}')
  read -r lx ly lh <<<"$(awk '$5 == "Capture" {cx = $1; cy = $2; ch = $4}
                              $5 == "Text:" && cy != "" && ($2 - cy) ^ 2 < 25 {print cx, cy, ch; exit}' <<<"$words")"
  [ -n "$lx" ] || return 1
  FIELD_X=$((x + lx + 120 + 30)); FIELD_Y=$((y + ly + lh / 2))
  BUTTON_X=$(awk -v y0="$ly" '($5 == "Reset" || $5 == "Cancel") && ($2 - y0) ^ 2 < 25 {print int($1 + $3 / 2); exit}' <<<"$words")
  [ -n "$BUTTON_X" ] && BUTTON_X=$((x + BUTTON_X))
}
# record KEYS : clicks the shortcut field and presses the combination
record() {
  open_settings && locate_row || return 1
  xdotool mousemove "$FIELD_X" "$FIELD_Y" click 1
  log_mark
  xdotool key "$1"
}

# --- the default shortcut
app_start
check "the default shortcut is registered" registered
check "Inklift holds Super+Shift+C in all four lock states" held_by_app c $((SUPER | SHIFT))
check "Super+Shift+C starts a capture" capture_by super+shift+c
check "a second press while the overlay is shown is refused" refused_by super+shift+c
check "Escape closes the overlay" cancel_capture
with_lock "Num Lock" Num_Lock
with_lock "Caps Lock" Caps_Lock

# --- fifty presses within one second
log_mark
started=$(e2e_now_ms)
xdotool key --delay 4 $(for _ in $(seq 50); do printf 'super+shift+c '; done)
burst_ms=$(( $(e2e_now_ms) - started ))
echo "fifty presses sent in $burst_ms ms"
check "fifty presses give 49 refusals" wait_until 15 sh -c '[ "$(tail -n +"$1" "$2" | grep -c "already in progress")" -ge 49 ]' \
  _ "$((LOG_MARK + 1))" "$APP_LOG"
check "fifty presses within $burst_ms ms start exactly one capture" [ "$(count_log '🎯 Starting capture')" = 1 ]
check "fifty presses open exactly one overlay" [ "$(overlay_count)" = 1 ]
check "the app is still running after the burst" app_alive
cancel_capture

# --- holding the keys: the server repeats C, and one physical press is one trigger
xset r on
log_mark
xdotool keydown super+shift+c
sleep 1.5
check "the server repeats held keys" sh -c 'xset q | grep -q "auto repeat: *on"'
check "holding the keys starts one capture" [ "$(count_log '🎯 Starting capture')" = 1 ]
check "holding the keys gives no refusals" [ "$(count_log 'already in progress')" = 0 ]
# The run ends while the keys are still held: the repeats that follow start nothing.
xdotool mousemove 900 700 click 1
check "a click ends the run while the keys are held" wait_until 5 overlay_gone
sleep 1
check "after the run the held keys start no other capture" [ "$(count_log '🎯 Starting capture')" = 1 ]
xdotool keyup super+shift+c
check "once released, the next press starts a capture" capture_by super+shift+c
cancel_capture

# --- another keyboard layout moves C to another key; the grab follows it
setxkbmap -layout us -variant dvorak
check "after a layout change the grab moves to the key that now types C" wait_until 5 held_by_app c $((SUPER | SHIFT))
check "after a layout change Super+Shift+C starts a capture" capture_by super+shift+c
cancel_capture
check "the key that typed C before is released" held_by_nobody j $((SUPER | SHIFT))
setxkbmap -layout us
wait_until 5 held_by_app c $((SUPER | SHIFT))

# --- recording Ctrl+Shift+K in the settings window
record ctrl+shift+k
check "a recorded Ctrl+Shift+K is stored as k with control and shift" wait_until 5 stored k 6
check "the recorded shortcut is registered at once" registered
check "Ctrl+Shift+K starts a capture" capture_by ctrl+shift+k
cancel_capture
check "Super+Shift+C is released" held_by_nobody c $((SUPER | SHIFT))

app_stop
app_start
check "after a restart the recorded shortcut is registered" registered
check "after a restart Ctrl+Shift+K starts a capture" capture_by ctrl+shift+k
cancel_capture

# --- a key beyond letters and digits is grabbed by its keysym; the previous hot key goes
record super+minus
check "Super+minus is stored" wait_until 5 stored - 1
check "Super+minus is registered" registered
check "Inklift holds Super+minus" held_by_app minus $SUPER
check "the previous hot key is released" held_by_nobody k $((CONTROL | SHIFT))
check "Super+minus starts a capture" capture_by super+minus
cancel_capture

# --- on a German layout, Ctrl+Alt+Ö
setxkbmap -layout de
record ctrl+alt+odiaeresis
check "Ctrl+Alt+Ö is stored as ö" wait_until 5 stored ö 12
check "Ctrl+Alt+Ö is registered" registered
check "Inklift holds Ctrl+Alt+Ö" held_by_app odiaeresis $((CONTROL | ALT))
check "Ctrl+Alt+Ö starts a capture" capture_by ctrl+alt+odiaeresis
cancel_capture
settings_read() {
  local win x y w h
  win=$(settings_window); [ -n "$win" ] || return 1
  read -r x y w h <<<"$(win_geom "$win")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$E2E_DIR/settings-read.png" 2>/dev/null &&
    convert "$E2E_DIR/settings-read.png" -resize 300% "$E2E_DIR/settings-read-ocr.png" &&
    tesseract "$E2E_DIR/settings-read-ocr.png" - 2>/dev/null | tr -s ' \n' ' ' | grep -qF -- "$1"
}
# (OCR reads the monospaced Ö as a 6: the field's text is the unit tests' to check.)
[ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] && import -window "$(settings_window)" "$INKLIFT_SCREENSHOT_DIR/settings-window-german-key.png"
# "Done" is white on blue, which OCR does not read: its blue fill is there near the window's bottom
# and ends above it, so the button is whole.
done_in_sight() {
  local win x y w h
  win=$(settings_window); [ -n "$win" ] || return 1
  read -r x y w h <<<"$(win_geom "$win")"
  blue_rows() {
    import -window root -crop "${w}x$1+${x}+$((y + h - $1))" +repage png:- 2>/dev/null |
      convert png:- -fuzz 8% -fill black +opaque '#0060DF' -fill white -opaque '#0060DF' -format '%[fx:maxima.r]' info:
  }
  [ "$(blue_rows 60)" = 1 ] && [ "$(blue_rows 3)" = 0 ]
}
no_problem_shown() { ! settings_read "press another"; }
check "  with no warning" no_problem_shown

# --- Ö of a German layout beside a US one (xdotool selects the layout that has the key for the
# press): recorded in the German layout, it is grabbed on its key, which the US layout uses too
setxkbmap -layout us,de
record ctrl+alt+shift+k
wait_until 5 stored k 14
record ctrl+alt+odiaeresis
check "Ctrl+Alt+Ö of the second layout is stored" wait_until 5 stored ö 12
check "  and registered" registered
check "  on the key that has Ö in the second layout" held_by_app semicolon $((CONTROL | ALT))
setxkbmap -layout us

# --- a key that types a control character cannot be a hot key: refused without being stored,
# and recording goes on; the message under the field leaves "Done" in sight
record super+Escape
check "Super+Esc is refused under the field" wait_until 5 settings_read "Super+Esc cannot be a shortcut on this keyboard"
check "  with Done still in sight" done_in_sight
[ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] && import -window "$(settings_window)" "$INKLIFT_SCREENSHOT_DIR/settings-window-key-refused.png"
check "  nothing is stored" stored ö 12
check "  nothing is logged" [ "$(count_log "Global shortcut")$(count_log "❌")" = 00 ]
check "  recording goes on" settings_read "Press new shortcut..."
xdotool key Escape

# --- Reset
locate_row
log_mark
xdotool mousemove "$BUTTON_X" "$FIELD_Y" click 1
check "Reset stores the default shortcut" wait_until 5 stored c 3
check "Reset registers the default shortcut" registered
check "after Reset Super+Shift+C starts a capture" capture_by super+shift+c
cancel_capture

# --- a combination another client holds (only its Num Lock state, so Inklift's grabs of the other
# states succeed first and must be released)
app_stop
"$GRABKEY" hold c $((SUPER | SHIFT | 0x10)) >"$E2E_DIR/grabkey.out" 2>&1 &
HOLDER=$!; E2E_PIDS+=("$HOLDER")
wait_until 5 grep -qx held "$E2E_DIR/grabkey.out"
app_start
check "a combination held by another client is reported as taken" \
  wait_log " is already taken by another program"
check "the line says which combination is taken" \
  sh -c 'grep -qE "^❌ Failed to register hot key: .*C is already taken by another program$" "$1"' _ "$APP_LOG"
check "no success is reported" [ "$(count_log 'Global shortcut registered successfully')" = 0 ]
kill "$HOLDER"; wait "$HOLDER" 2>/dev/null
check "the failed registration leaves no grab of Inklift's" held_by_nobody c $((SUPER | SHIFT))
check "the app is still running" app_alive
app_stop

# --- a stored shortcut whose modifier bits name no modifier key: never the bare key
sed -i -e '/^captureShortcut/d' "$CONFIG"
printf 'captureShortcutKey=c\ncaptureShortcutModifiers=16\n' >>"$CONFIG"
app_start
check "a stored shortcut without a modifier key is reported" \
  wait_log "⚠️ Stored shortcut modifiers 16 name no modifier key; using "
check "the shortcut with the default modifiers is registered" registered
check "Inklift holds Super+Shift+C instead" held_by_app c $((SUPER | SHIFT))
check "the bare C key stays free for other programs" held_by_nobody c 0
# The X server hands the app C (were it grabbed), the shortcut and the Escape to the overlay in
# the order they were typed: once the overlay is gone, all three have been handled. Had C started
# a capture, the shortcut would have been refused.
log_mark
xdotool key c super+shift+c
check "the shortcut typed after C shows the overlay" wait_until 5 overlay_shown
cancel_capture
check "typing C alone starts no capture" [ "$(count_log '🎯 Starting capture')" = 1 ]
check "  so the shortcut after it is not refused" [ "$(count_log 'already in progress')" = 0 ]

finish
