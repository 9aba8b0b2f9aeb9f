#!/bin/bash
# The tray menu and the two windows as a person uses them: click the tray icon, read the menu,
# choose items, capture lines of a terminal, copy, delete and clear entries, edit and copy in the
# result window, load from its history, and open and close the settings window.
# With INKLIFT_SCREENSHOT_DIR set, screenshots of the menu and the windows are saved there.
source "$(dirname "$0")/lib.sh"

skip_update_check

# --- reading the screen: menus are popups of the app; their lines are read with OCR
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
menu_lines() { lines_of "$(popup_window)" | cut -d' ' -f3-; }
menu_has() { menu_lines | grep -qF -- "$1"; }
menu_lacks() { ! menu_lines | grep -qE -- "$1"; }
window_has() { lines_of "$1" | grep -qF -- "$2"; }
# position_of WINDOW TEXT : the centre of the first line holding TEXT
position_of() { lines_of "$1" | grep -F -- "$2" | head -1 | cut -d' ' -f1,2; }
click_at() { xdotool mousemove "$1" "$2" sleep 0.1 click 1; }
choose() {  # choose "ITEM" from the open menu
  local pos; pos=$(position_of "$(popup_window)" "$1")
  [ -n "$pos" ] || { echo "no menu item '$1' in: $(menu_lines | tr '\n' '|')"; return 1; }
  click_at $pos
}
# hover_below "TEXT" : points at the item under the line holding TEXT (a recent row's time)
hover_below() {
  local x y; read -r x y <<<"$(position_of "$(popup_window)" "$1")"
  [ -n "$y" ] || return 1
  local next; next=$(position_of "$(popup_window)" "Extract from Clipboard" | cut -d' ' -f2)
  local prev; prev=$(position_of "$(popup_window)" "Extract from Image" | cut -d' ' -f2)
  xdotool mousemove "$x" $((y + next - prev))
  wait_until 5 submenu_open
}
choose_in_submenu() {
  local pos; pos=$(position_of "$(popup_window 2)" "$1")
  [ -n "$pos" ] || { echo "no '$1' in the submenu"; return 1; }
  read -r sx sy <<<"$pos"
  xdotool mousemove "$sx" "$sy" sleep 0.2 click 1
}
menu_closed() { ! menu_open; }
shot_window() {  # shot_window WINDOW NAME : saved when screenshots are asked for
  [ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] || return 0
  read -r x y w h <<<"$(win_geom "$1")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$INKLIFT_SCREENSHOT_DIR/$2.png"
}
shot_menu() {  # the open menu with the tray above it
  [ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] || return 0
  read -r x y w h <<<"$(win_geom "$(popup_window)")"
  import -window root -crop "$((w + 40))x$((h + y + 4))+$((x - 20))+0" +repage "$INKLIFT_SCREENSHOT_DIR/$1.png"
}
click_text() { local pos; pos=$(position_of "$1" "$2"); [ -n "$pos" ] && click_at $pos; }
window_lacks() { ! lines_of "$1" | grep -qF -- "$2"; }
window_shown() { [ -n "$(window_named "$1")" ]; }
window_gone() { wait_until 5 sh -c '[ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]' _ "$1"; }

LINES=("Invoice 4711 total 99.50" "Order 8812 shipped today" "Meeting at 10:30 in room B"
       "Password hint is blue" "Call Anna about the lease" "Parcel 55 arrives Friday")

check "the app starts" app_start
TRAY=$(tray_icon)  # found before any menu of the app is shown
show_text capture-lines 34x6+300+300 "${LINES[@]}"
read -r TX TY TW TH <<<"$(win_geom "$(window_named capture-lines)")"
LINE_H=$((TH / 6))

# capture_line N : "Capture Text" from the menu and a drag over line N (0-based) of the terminal
capture_line() {
  open_menu || return 1
  log_mark
  choose "Capture Text" || return 1
  wait_until 5 overlay_shown || return 1
  drag $((TX + 2)) $((TY + LINE_H * $1 + 1)) $((TX + TW - 2)) $((TY + LINE_H * ($1 + 1) - 1))
  wait_log "✅ Text recognition successful" 30 && wait_until 5 overlay_closed
}

check "a click on the tray icon opens the menu" open_menu
empty_menu_in_order() {
  menu_lines | tr '\n' '|' |
    grep -q 'Capture Text.*Extract from Image.*Extract from Clipboard.*Settings.*Screen Recording Permissions.*Accessibility Permissions.*Quit Inklift'
}
check "the empty menu has its items in order" empty_menu_in_order
check "no recent captures in the empty menu" menu_lacks 'Recent Captures|Clear History'
shot_menu menu-empty
xdotool key Escape
wait_until 5 menu_closed

check "Capture Text captures the first line" capture_line 0
check "the capture reached the clipboard" clipboard_is "${LINES[0]}"
put_on_clipboard "something else"
check "the menu opens again" open_menu
check "the row shows the captured text" menu_has "${LINES[0]}"
check "choosing the row works" choose "${LINES[0]}"
check "the row copies the text" wait_until 3 clipboard_is "${LINES[0]}"

for n in 1 2 3 4 5; do check "capture of line $((n + 1))" capture_line $n; done
check "the menu with six entries opens" open_menu
check "View All shows the total" menu_has "View All (6)"
check "the newest is listed" menu_has "${LINES[5]}"
check "the oldest of six is not listed" menu_lacks "${LINES[0]}"
shot_menu menu-six-entries

check "a row's time opens its submenu" hover_below "${LINES[4]}"
check "Delete is chosen in the submenu" choose_in_submenu "Delete"
wait_until 5 menu_closed
check "the menu opens after Delete" open_menu
check "the deleted entry is gone" menu_lacks "${LINES[4]}"
check "the next older entry moved up" menu_has "${LINES[0]}"
check "View All is gone with five entries left" menu_lacks "View All"

# The result window: edit and copy, history, load.
check "Show Captured Text is chosen" choose "Show Captured Text"
check "the result window opens" wait_until 5 window_shown "Inklift - Captured Text"
RESULT=$(window_named "Inklift - Captured Text")
check "the window shows the last capture" window_has "$RESULT" "${LINES[5]}"
shot_window "$RESULT" result-window-text
read -r RX RY RW RH <<<"$(win_geom "$RESULT")"
click_at $((RX + RW / 2)) $((RY + RH / 2))
xdotool key ctrl+End
xdotool type --delay 20 " edited"
xdotool key ctrl+shift+c
check "Ctrl+Shift+C copies the edited text" wait_until 5 clipboard_is "${LINES[5]} edited"
check "the History toggle is clicked" click_text "$RESULT" "History"
check "the history panel lists the entries" wait_until 5 window_has "$RESULT" "Capture History"
shot_window "$RESULT" result-window-history
load_oldest() {  # the last "Load" button of the list is the oldest visible entry's
  local pos; pos=$(lines_of "$RESULT" | grep -F 'Load' | head -1 | cut -d' ' -f1,2)
  [ -n "$pos" ] && click_at $pos
}
check "Load is clicked" load_oldest
check "Load brings the current panel back" wait_until 5 window_has "$RESULT" "Captured Text"
xdotool key ctrl+shift+c
check "the loaded text is the newest entry's" wait_until 5 clipboard_is "${LINES[5]}"
check "the History toggle is clicked again" click_text "$RESULT" "History"
check "the history panel is back" wait_until 5 window_has "$RESULT" "Capture History"
check "Delete on the newest entry is clicked" click_text "$RESULT" "Delete"
check "the window's Delete removes the entry" wait_until 5 window_lacks "$RESULT" "${LINES[5]}"
check "the Current toggle is clicked" click_text "$RESULT" "Current"
check "Clear is clicked" wait_until 5 click_text "$RESULT" "Clear"
check "Clear shows the empty message" wait_until 5 window_has "$RESULT" "No text captured yet"
shot_window "$RESULT" result-window-empty
xdotool key ctrl+Escape
check "Ctrl+Escape closes the result window" window_gone "Inklift - Captured Text"

check "the menu opens for Clear History" open_menu
check "Clear History is chosen" choose "Clear History"
wait_until 5 menu_closed
check "the menu opens after Clear History" open_menu
check "Clear History removed the recent captures" menu_lacks 'Clear History|View All|Meeting|Order|Invoice|Password'
xdotool key Escape
wait_until 5 menu_closed

check "a capture after clearing" capture_line 0
check "the menu opens for the result window" open_menu
check "Show Captured Text is chosen again" choose "Show Captured Text"
check "the result window opens again" wait_until 5 window_shown "Inklift - Captured Text"
RESULT=$(window_named "Inklift - Captured Text")
check "the History toggle is clicked for Clear All" wait_until 5 click_text "$RESULT" "History"
check "Clear All is clicked" wait_until 5 click_text "$RESULT" "Clear All"
check "Clear All empties the history" wait_until 5 window_has "$RESULT" "No capture history"
shot_window "$RESULT" result-window-history-empty
xdotool key ctrl+Escape
check "the result window closes" window_gone "Inklift - Captured Text"

check "the menu opens for Settings" open_menu
check "Settings is chosen" choose "Settings"
check "the settings window opens" wait_until 5 window_shown "Inklift - Settings"
SETTINGS=$(window_named "Inklift - Settings")
check "the settings window is 450 x 400" [ "$(win_geom "$SETTINGS" | cut -d' ' -f3,4)" = "450 400" ]
sections_in_order() { lines_of "$SETTINGS" | tr '\n' '|' | grep -q 'Keyboard Shortcuts.*Capture Settings.*Sound Settings'; }
check "the settings window shows its sections" sections_in_order
shot_window "$SETTINGS" settings-window

# "Start Inklift at login", further down the page: the entry appears and goes with the toggle.
AUTOSTART_ENTRY="$XDG_CONFIG_HOME/autostart/inklift.desktop"
scroll_settings_to_bottom() {  # the wheel over the scroll bar, which no picker is under
  read -r sx sy sw sh <<<"$(win_geom "$SETTINGS")"
  xdotool mousemove $((sx + sw - 5)) $((sy + sh / 2)) click --repeat 15 --delay 30 5
}
scroll_settings_to_bottom
shot_window "$SETTINGS" settings-window-bottom
check "the toggle is clicked on" wait_until 5 click_text "$SETTINGS" "Start Inklift at login"
check "the autostart entry is written" wait_until 5 test -f "$AUTOSTART_ENTRY"
check "it starts this program" grep -qxF "Exec=$APP" "$AUTOSTART_ENTRY"
check "the toggle is clicked off" click_text "$SETTINGS" "Start Inklift at login"
check "the autostart entry is removed" wait_until 5 test ! -e "$AUTOSTART_ENTRY"
xdotool key ctrl+Escape
check "Ctrl+Escape closes the settings window" window_gone "Inklift - Settings"
check "the app is still running" app_alive

if [ -n "${INKLIFT_SCREENSHOT_DIR:-}" ]; then  # the update box, with a release from a local feed
  "$INKLIFT_BIN/settings-window-with-update" >"$E2E_DIR/update-window.log" 2>&1 &
  E2E_PIDS+=("$!")
  wait_until 10 grep -q shown "$E2E_DIR/update-window.log" && shot_window "$(window_named "Inklift - Settings")" settings-window-update
fi

finish
