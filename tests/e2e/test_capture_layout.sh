#!/bin/bash
# Prose as a person captures it to paste into a document: by default the screen's line breaks;
# "Join lines" in the result window joins the lines of each paragraph without reading again; with
# "Line breaks" set to "Join the lines of a paragraph" the capture delivers them joined. A table
# comes row by row, its cells a tab apart, to paste into a spreadsheet.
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
clipboard_reads() { [ "$(clipboard_text)" = "$1" ]; }
clipboard_lines() { clipboard_text | wc -l; }  # line feeds: one fewer than the lines

check "the app starts" app_start
TRAY=$(tray_icon)
check "the prose is captured" capture_window prose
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
check "the prose is captured again" capture_window prose
check "the capture delivers each paragraph on one line" clipboard_reads "$FIRST"$'\n'"$SECOND"

convert -size 640x200 xc:white -font DejaVu-Sans -pointsize 18 -fill black \
        -annotate +20+40 "Region" -annotate +230+40 "Orders" -annotate +390+40 "Revenue" -annotate +530+40 "Growth" \
        -annotate +20+80 "Nordics" -annotate +230+80 "1,870" -annotate +390+80 "64,112" -annotate +530+80 "2.9%" \
        -annotate +20+120 "Iberia" -annotate +230+120 "655" -annotate +390+120 "23,408" -annotate +530+120 "5.4%" \
        -annotate +20+160 "Baltics" -annotate +230+160 "412" -annotate +390+160 "15,730" -annotate +530+160 "7.1%" \
        "$E2E_DIR/table.png"
display -title table -geometry +200+500 "$E2E_DIR/table.png" &
E2E_PIDS+=("$!")
wait_until 10 window_shown table
check "the table is captured" capture_window table
check "the table comes row by row, its cells a tab apart" clipboard_reads \
  "Region"$'\t'"Orders"$'\t'"Revenue"$'\t'"Growth"$'\n'"Nordics"$'\t'"1,870"$'\t'"64,112"$'\t'"2.9%"$'\n'"Iberia"$'\t'"655"$'\t'"23,408"$'\t'"5.4%"$'\n'"Baltics"$'\t'"412"$'\t'"15,730"$'\t'"7.1%"

finish
