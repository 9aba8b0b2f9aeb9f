#!/bin/bash
# Prose as a person captures it to paste into a document: by default the screen's line breaks;
# "Join lines" in the result window joins the lines of each paragraph without reading again; with
# "Line breaks" set to "Join the lines of a paragraph" the capture delivers them joined.
source "$(dirname "$0")/lib.sh"

FIRST="Slides and videos change under a fixed rectangle, so the same area can be read again at once without the overlay."
SECOND="A second paragraph keeps its own break."
convert -size 560x -font DejaVu-Sans -pointsize 20 -interline-spacing 6 caption:"$FIRST" \
        -bordercolor white -border 24 "$E2E_DIR/first.png"
convert -size 560x -font DejaVu-Sans -pointsize 20 caption:"$SECOND" -bordercolor white -border 24 "$E2E_DIR/second.png"
convert "$E2E_DIR/first.png" "$E2E_DIR/second.png" -append "$E2E_DIR/prose.png"
display -title prose -geometry +200+150 "$E2E_DIR/prose.png" &
E2E_PIDS+=("$!")
wait_until 10 window_shown prose
read -r WX WY WW WH <<<"$(win_geom "$(window_named prose)")"

capture_prose() {
  log_mark
  xdotool key super+shift+c
  wait_until 5 overlay_shown || return 1
  drag $((WX + 4)) $((WY + 4)) $((WX + WW - 4)) $((WY + WH - 4))
  wait_log "✅ Text recognition successful" 30
}
clipboard_reads() { [ "$(clipboard_text)" = "$1" ]; }
clipboard_lines() { clipboard_text | wc -l; }  # line feeds: one fewer than the lines

check "the app starts" app_start
TRAY=$(tray_icon)
check "the prose is captured" capture_prose
check "the screen's line breaks are kept by default" [ "$(clipboard_lines)" -ge 3 ]
check "the tray menu opens" open_menu
check "Show Captured Text is chosen" choose "Show Captured Text"
check "the result window opens" wait_until 5 window_shown "Inklift - Captured Text"
RESULT=$(window_named "Inklift - Captured Text")
check "the window offers to join the lines" wait_until 5 window_has "$RESULT" "Join lines"
log_mark
check "Join lines is clicked" click_text "$RESULT" "Join lines"
check "the clipboard holds each paragraph on one line" wait_until 5 clipboard_reads "$FIRST"$'\n'"$SECOND"
check "nothing was read again" [ "$(count_log '🔍 Starting text recognition')" = 0 ]
check "the window offers the line breaks back" wait_until 5 window_has "$RESULT" "Keep line breaks"
check "Keep line breaks is clicked" click_text "$RESULT" "Keep line breaks"
check "the screen's line breaks are back" wait_until 5 sh -c '[ "$(xclip -o -selection clipboard | wc -l)" -ge 3 ]'
app_stop

printf 'lineBreaks=joinParagraphLines\n' >>"$XDG_CONFIG_HOME/inklift/inklift.conf"
check "the app starts with the lines of a paragraph joined" app_start
check "the prose is captured again" capture_prose
check "the capture delivers each paragraph on one line" clipboard_reads "$FIRST"$'\n'"$SECOND"

finish
