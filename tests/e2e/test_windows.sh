#!/bin/bash
# The settings window and the result window by hand: the wheel over a picker, recording a shortcut
# while clicks move the focus, the outcome of an update check, and the windows' smallest sizes on
# a scaled desktop. With INKLIFT_SCREENSHOT_DIR set, the settings window is saved there.
source "$(dirname "$0")/lib.sh"

skip_update_check

check "the app starts" app_start
TRAY=$(tray_icon)
check "the menu opens for Settings" open_menu
check "Settings is chosen" choose "Settings"
check "the settings window opens" wait_until 5 window_shown "Inklift - Settings"
SETTINGS=$(window_named "Inklift - Settings")
conf_value() { sed -n "s/^$1=//p" "$XDG_CONFIG_HOME/inklift/inklift.conf"; }

# Escape with the drop-down list open closes the list only; the next Escape closes the window.
list_closed() { ! menu_open; }
read -r lx ly <<<"$(position_of "$SETTINGS" "History limit")"
click_at $((lx + 80)) "$ly"
check "the History limit list opens" wait_until 5 menu_open
xdotool key Escape
check "Escape closes the list" wait_until 5 list_closed
check "and leaves the settings window open" window_shown "Inklift - Settings"

# The window manager's title bar is the only title: the window's first line is its first section.
check "the settings window draws no title of its own" sh -c '[ "$1" = "Keyboard Shortcuts" ]' _ \
  "$(lines_of "$SETTINGS" | sort -k2 -n | head -1 | cut -d' ' -f3-)"
check "the settings window has the app's icon" sh -c "xprop -id $SETTINGS _NET_WM_ICON | grep -qE 'Icon \((16|22|24|32|48|64|128) x '"
shot_window "$SETTINGS" settings-window

# Recording a shortcut survives a click on a check box, and records the next combination.
read -r cx cy <<<"$(position_of "$SETTINGS" "Reset")"
check "the Reset button is found" [ -n "$cy" ]
click_at $((cx - 110)) "$cy"
check "a click on the field starts recording" wait_until 5 window_has "$SETTINGS" "Press new shortcut"
check "a click on a check box" click_text "$SETTINGS" "Play sound effects"
check "the check box changed its setting" wait_until 5 sh -c '[ "$(sed -n "s/^playSoundEffects=//p" "$XDG_CONFIG_HOME/inklift/inklift.conf")" = false ]'
check "the field still records after the click" window_has "$SETTINGS" "Press new shortcut"
xdotool key ctrl+alt+o
check "the next combination is recorded" wait_until 5 sh -c '[ "$(sed -n "s/^captureShortcutKey=//p" "$XDG_CONFIG_HOME/inklift/inklift.conf")" = o ]'
click_at $((cx - 110)) "$cy"
check "recording starts again" wait_until 5 window_has "$SETTINGS" "Press new shortcut"
xdotool key Escape
check "Escape ends recording" wait_until 5 window_lacks "$SETTINGS" "Press new shortcut" "Keyboard Shortcuts"
check "Escape ended only the recording" window_shown "Inklift - Settings"
check "Reset is clicked" click_text "$SETTINGS" "Reset"
check "a click on the check box again" click_text "$SETTINGS" "Play sound effects"

# A check for updates from the window says how it went (the test feed on 127.0.0.1 does not answer).
check "Check for Updates is clicked" click_text "$SETTINGS" "Check for Updates"
check "the failed check is shown" wait_until 20 window_has "$SETTINGS" "Could not check for updates"
shot_window "$SETTINGS" settings-window-check-outcome

# The wheel over the "History limit" picker scrolls the page, nothing into the picker: the limit
# stays 50 and unstored. The window is made lower than its page, so the page can scroll.
# word_on_row WORD Y : the centre of WORD as OCR reads it in the settings window, on the row at Y
word_on_row() {
  read -r wx wy ww wh <<<"$(win_geom "$SETTINGS")"
  import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$E2E_DIR/words.png" 2>/dev/null &&
    convert "$E2E_DIR/words.png" -scale 200% "$E2E_DIR/words-ocr.png" || return 1
  tesseract "$E2E_DIR/words-ocr.png" - --psm 6 tsv 2>/dev/null | awk -F'\t' -v X="$wx" -v Y="$wy" -v word="$1" -v row="$2" '
    NR > 1 && $1 == 5 && $12 == word {
      x = X + ($7 + $9 / 2) / 2; y = Y + ($8 + $10 / 2) / 2
      if (y - row < 12 && row - y < 12) { printf "%d %d\n", x, y; exit }
    }'
}
label_y() { position_of "$SETTINGS" "History limit" | cut -d' ' -f2; }
read -r _ _ settings_width settings_height <<<"$(win_geom "$SETTINGS")"
xdotool windowsize "$SETTINGS" "$settings_width" 420
check "the settings window is made lower than its page" wait_until 5 sh -c "[ \"\$(xwininfo -id $SETTINGS | awk '/^  Height:/ {print \$2}')\" -eq 420 ]"
label_before=$(label_y)
check "the History limit label is found" [ -n "$label_before" ]
read -r px py <<<"$(word_on_row 50 "$label_before")"
check "the picker beside it shows 50" [ -n "$py" ]
xdotool mousemove "$px" "$py" sleep 0.2 click 5 click 5
page_scrolled() { local y; y=$(label_y); [ -n "$y" ] && [ "$y" -lt $((label_before - 10)) ]; }
check "the wheel over the picker scrolls the page" wait_until 5 page_scrolled
check "the wheel leaves the history limit unstored" [ -z "$(conf_value historyLimit)" ]
check "the picker still shows 50" [ -n "$(word_on_row 50 "$(label_y)")" ]
xdotool key Escape
check "Escape closes the settings window" window_gone "Inklift - Settings"

# No window demands more than the screen: at scale 1.5 the result window's minimum fits half of a
# 1280-pixel-wide screen, as a tiling desktop gives it.
app_stop
QT_SCALE_FACTOR=1.5 check "the app starts at scale 1.5" app_start
"$APP" >/dev/null 2>&1  # a second start opens the running one's result window
check "the result window opens at scale 1.5" wait_until 10 window_shown "Inklift - Captured Text"
minimum_width() {
  xprop -id "$(window_named "Inklift - Captured Text")" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]*\) by.*/\1/p'
}
check "its minimum width fits half of a 1280-pixel screen" [ "$(minimum_width)" -le 640 ]
RESULT=$(window_named "Inklift - Captured Text")
check "the result window's header holds the History toggle" window_has "$RESULT" "History"
check "and no title of its own" window_lacks "$RESULT" "Inklift" "History"
shot_window "$RESULT" result-window-scaled

finish
