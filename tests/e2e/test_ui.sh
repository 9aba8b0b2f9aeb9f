#!/bin/bash
# The tray menu and the two windows as a person uses them: click the tray icon, read the menu,
# choose items and press its key equivalents, capture lines of a terminal, copy, delete and clear
# entries, edit and copy in the result window, load from its history, bring it back when it is
# minimised, open and close the settings window, and the privacy items on a desktop that has them.
# With INKLIFT_SCREENSHOT_DIR set, screenshots of the menu and the windows are saved there.
source "$(dirname "$0")/lib.sh"

skip_update_check
# The browser of this desktop records the addresses it is asked to open.
OPENED="$E2E_DIR/opened-urls"
mkdir -p "$XDG_DATA_HOME/applications"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$OPENED" >"$E2E_DIR/browser"
chmod +x "$E2E_DIR/browser"
printf '[Desktop Entry]\nType=Application\nName=Recording browser\nExec=%s %%u\nMimeType=x-scheme-handler/https;\n' \
  "$E2E_DIR/browser" >"$XDG_DATA_HOME/applications/recording-browser.desktop"
printf '[Default Applications]\nx-scheme-handler/https=recording-browser.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
last_search_is() { [ "$(tail -1 "$OPENED" 2>/dev/null | sed 's/.*[?&]q=//')" = "$1" ]; }

menu_has() { menu_lines | grep -qF -- "$1"; }
# menu_lacks PATTERN [SHOWN] : one OCR read of the open menu holds SHOWN (by default "Quit Inklift",
# which every menu has) but no line matching PATTERN (a read of nothing at all lacks every line)
menu_lacks() {
  local lines; lines=$(menu_lines)
  grep -qF -- "${2:-Quit Inklift}" <<<"$lines" ||
    { echo "the read lacks '${2:-Quit Inklift}' too: $(tr '\n' '|' <<<"$lines")"; return 1; }
  ! grep -qE -- "$1" <<<"$lines"
}
# right_click "TEXT" : the right button on the menu line holding TEXT opens its context menu
right_click() {
  local pos; pos=$(position_of "$(popup_window)" "$1")
  [ -n "$pos" ] || return 1
  read -r x y <<<"$pos"
  xdotool mousemove "$x" "$y" sleep 0.1 click 3
  wait_until 5 submenu_open
}
# line_below "TEXT" : the menu's line right under the one holding TEXT
line_below() { lines_of "$(popup_window)" | cut -d' ' -f3- | grep -A1 -F -- "$1" | sed -n 2p; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
choose_in_submenu() {
  local pos; pos=$(position_of "$(popup_window 2)" "$1")
  [ -n "$pos" ] || { echo "no '$1' in the submenu"; return 1; }
  read -r sx sy <<<"$pos"
  xdotool mousemove "$sx" "$sy" sleep 0.2 click 1
}
menu_closed() { ! menu_open; }
shot_menu() {  # the open menu with the tray above it
  [ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] || return 0
  read -r x y w h <<<"$(win_geom "$(popup_window)")"
  import -window root -crop "$((w + 40))x$((h + y + 4))+$((x - 20))+0" +repage "$INKLIFT_SCREENSHOT_DIR/$1.png"
}

LINES=("Invoice 4711 total 99.50" "Order 8812 shipped today" "Meeting at 10:30 in room B"
       "Password hint is blue" "Call Anna about the lease" "Parcel 55 arrives Friday")

check "the app starts" app_start
TRAY=$(tray_icon)  # found before any menu of the app is shown
show_text capture-lines 34x6+300+300 "${LINES[@]}"
read -r TX TY TW TH <<<"$(win_geom "$(window_named capture-lines)")"
LINE_H=$((TH / 6))

# capture_line N : "Capture Text" from the menu and a drag over line N (0-based) of the terminal
try_capture_line() {
  log_mark
  open_menu || { echo "capture of line $1: the menu did not open"; return 1; }
  choose "Capture Text" || { echo "capture of line $1: Capture Text was not chosen"; return 1; }
  wait_until 5 overlay_shown || { echo "capture of line $1: no overlay"; return 1; }
  drag $((TX + 2)) $((TY + LINE_H * $1 + 1)) $((TX + TW - 2)) $((TY + LINE_H * ($1 + 1) - 1))
  wait_log "✅ Text recognition successful" 30 || { echo "capture of line $1: no text recognised"; return 1; }
  wait_until 5 overlay_closed
}
# The menu is found and read with OCR, which misses now and then on a busy machine: a capture whose
# menu step failed is tried once more, from a closed menu.
capture_line() {
  try_capture_line "$1" && return 0
  [ "$(count_log '🎯 Starting capture')" = 0 ] || return 1
  xdotool key Escape
  wait_until 5 menu_closed
  try_capture_line "$1"
}

check "a click on the tray icon opens the menu" open_menu
empty_menu_in_order() {
  menu_lines | tr '\n' '|' | grep -q 'Capture Text.*Extract from Image.*Extract from Clipboard.*Settings.*Quit Inklift'
}
check "the empty menu has its items in order" empty_menu_in_order
check "no recent captures in the empty menu" menu_lacks 'Recent Captures|Clear History'
check "Capture Text shows the shortcut the Linux way" menu_reads "Capture Text Super+Shift+C"
check "Quit Inklift shows Ctrl+Q" menu_reads "Quit Inklift Ctrl+Q"
check "no privacy items where no settings page would open" menu_lacks 'Permissions'
shot_menu menu-empty
log_mark
xdotool key super+shift+c
check "Super+Shift+C in the open menu starts a capture" wait_until 5 overlay_shown
check "one capture started" [ "$(count_log '🎯 Starting capture')" = 1 ]
xdotool key Escape
wait_until 5 overlay_closed
check "the menu closed for the capture" menu_closed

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
check "the oldest of six is not listed, the newest is" menu_lacks "${LINES[0]}" "${LINES[5]}"
time_without_seconds() { line_below "${LINES[5]}" | grep -qE '(^|[^0-9:])[0-9]{1,2}[:.][0-9]{2}([^0-9:.]|$)'; }
check "under the newest row is its time, without seconds" time_without_seconds
shot_menu menu-six-entries
check "View All is chosen" choose "View All (6)"
check "View All opens the result window" wait_until 5 window_shown "Inklift - Captured Text"
check "View All shows the history" wait_until 5 window_has "$(window_named "Inklift - Captured Text")" "Capture History"
xdotool key Escape
check "Escape closes the result window" window_gone "Inklift - Captured Text"
check "the menu opens after View All" open_menu

check "the right button on a row opens its commands" right_click "${LINES[4]}"
check "Delete is chosen in the row's commands" choose_in_submenu "Delete"
wait_until 5 menu_closed
check "the menu opens after Delete" open_menu
check "the deleted entry is gone, the next older one listed" menu_lacks "${LINES[4]}" "${LINES[0]}"
check "the next older entry moved up" menu_has "${LINES[0]}"
check "View All is gone with five entries left, Clear History there" menu_lacks "View All" "Clear History"

# The result window: edit and copy, history, load.
check "Show Captured Text is chosen" choose "Show Captured Text"
check "the result window opens" wait_until 5 window_shown "Inklift - Captured Text"
RESULT=$(window_named "Inklift - Captured Text")
check "the window shows the last capture" window_has "$RESULT" "${LINES[5]}"
shot_window "$RESULT" result-window-text
xdotool windowminimize "$RESULT"
wait_until 5 sh -c "! xwininfo -id $RESULT | grep -q IsViewable"
check "the menu opens with the result window minimised" open_menu
check "Show Captured Text is chosen for the minimised window" choose "Show Captured Text"
check "the minimised window is shown again" wait_until 5 viewable "$RESULT"
check "and it is the active window" wait_until 5 is_active "$RESULT"
check "the restored window shows its text" wait_until 5 window_has "$RESULT" "${LINES[5]}"
read -r RX RY RW RH <<<"$(win_geom "$RESULT")"
# The window opens with the focus in the editor: keys typed at once edit the text.
xdotool key ctrl+End
xdotool type --delay 20 " edited"
xdotool key ctrl+shift+c
check "typing right after opening edits the text" wait_until 5 clipboard_is "${LINES[5]} edited"
# The blue button's white title, in the row of "Captured Text": the button is found by its colour
# and read with its colours turned round.
read -r _ TITLE_Y <<<"$(position_of "$RESULT" "Captured Text")"
button_reads() {
  local box
  read -r wx wy ww wh <<<"$(win_geom "$RESULT")"
  import -window root -crop "${ww}x40+${wx}+$((TITLE_Y - 20))" +repage "$E2E_DIR/row.png" 2>/dev/null || return 1
  box=$(convert "$E2E_DIR/row.png" -fill black -opaque white -fuzz 25% -fill white -opaque '#0060DF' \
          -fuzz 0 -fill black +opaque white -trim -format '%wx%h%O' info:) || return 1
  convert "$E2E_DIR/row.png" -crop "$box" +repage -colorspace Gray -negate -resize 400% "$E2E_DIR/button.png" &&
    tesseract "$E2E_DIR/button.png" - --psm 7 2>/dev/null | grep -qF -- "$1"
}
# "Copy All", of which OCR may misread the two small l
title_back() { button_reads "Copy A"; }
xdotool key ctrl+shift+c
check "Copy All says it copied" wait_until 3 button_reads "Copied"
shot_window "$RESULT" result-window-copied
check "then its title is back" wait_until 5 title_back
# "Search" looks up the selection, else the whole text with its line breaks as spaces.
xdotool key ctrl+shift+Left
check "Search is clicked with a word selected" click_text "$RESULT" "Search"
check "the selected word is searched" wait_until 10 last_search_is "edited"
check "a click in the text ends the selection" click_text "$RESULT" "Parcel 55"
xdotool key ctrl+End Return type --delay 20 "room B"
check "Search is clicked without a selection" click_text "$RESULT" "Search"
check "the whole text is searched, the line break as a space" \
  wait_until 10 last_search_is "Parcel%2055%20arrives%20Friday%20edited%20room%20B"
check "the History toggle is clicked" click_text "$RESULT" "History"
check "the history panel lists the entries" wait_until 5 window_has "$RESULT" "Capture History"
shot_window "$RESULT" result-window-history
load_oldest() {  # the first "Load" button of the list is the newest entry's; OCR may read "L" as "t"
  local pos; pos=$(lines_of "$RESULT" | grep -E ' [Lt]oad$| [Lt]oad ' | head -1 | cut -d' ' -f1,2)
  [ -n "$pos" ] && click_at $pos
}
check "Load is clicked" load_oldest
check "Load brings the current panel back" wait_until 5 window_has "$RESULT" "Captured Text"
xdotool key ctrl+shift+c
check "the loaded text is the newest entry's" wait_until 5 clipboard_is "${LINES[5]}"
check "the History toggle is clicked again" click_text "$RESULT" "History"
check "the history panel is back" wait_until 5 window_has "$RESULT" "Capture History"
check "Delete on the newest entry is clicked" click_text "$RESULT" "Delete"
check "the window's Delete removes the entry" wait_until 5 window_lacks "$RESULT" "${LINES[5]}" "Capture History"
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
sections_in_order() { lines_of "$SETTINGS" | tr '\n' '|' | grep -q 'Keyboard Shortcuts.*Capture Settings.*Sound Settings.*Check for Updates'; }
check "the settings window shows its sections" sections_in_order
# The blue "Done" at the bottom is in sight without scrolling: its fill covers a button's area.
done_blue_pixels() {
  read -r x y w h <<<"$(win_geom "$SETTINGS")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$E2E_DIR/settings.png" 2>/dev/null &&
    convert "$E2E_DIR/settings.png" -fill white -fuzz 6% -opaque '#0060DF' -fill black +opaque white -negate \
            -format '%[fx:mean*w*h]' info: | cut -d. -f1
}
check "the settings window shows Done without scrolling" [ "$(done_blue_pixels)" -gt 600 ]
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
xdotool key Escape
check "Escape closes the settings window" window_gone "Inklift - Settings"
check "the app is still running" app_alive
check "the menu opens for Ctrl+Q" open_menu
xdotool key ctrl+q
check "Ctrl+Q in the open menu quits" wait_until 5 sh -c "! kill -0 $APP_PID 2>/dev/null"
APP_PID=""

# A desktop with a known settings program that is installed shows the privacy items.
mkdir -p "$E2E_DIR/bin"
printf '#!/bin/sh\necho "$@" >>"%s"\n' "$E2E_DIR/settings-opened" >"$E2E_DIR/bin/gnome-control-center"
chmod +x "$E2E_DIR/bin/gnome-control-center"
PATH="$E2E_DIR/bin:$PATH" XDG_CURRENT_DESKTOP=GNOME check "the app starts on GNOME" app_start
TRAY=$(tray_icon)
check "the menu opens on GNOME" open_menu
check "the privacy items are there" menu_has "Screen Recording Permissions"
check "Screen Recording Permissions is chosen" choose "Screen Recording Permissions"
check "it opens GNOME's sharing page" wait_until 5 grep -qx sharing "$E2E_DIR/settings-opened"

if [ -n "${INKLIFT_SCREENSHOT_DIR:-}" ]; then  # the update box, with a release from a local feed
  "$INKLIFT_BIN/settings-window-with-update" >"$E2E_DIR/update-window.log" 2>&1 &
  E2E_PIDS+=("$!")
  wait_until 10 grep -q shown "$E2E_DIR/update-window.log" && shot_window "$(window_named "Inklift - Settings")" settings-window-update
fi

finish
