#!/bin/bash
# A capture as a person makes it: the shortcut, a drag over a window with known text, and the
# text on the clipboard; then the ways a capture is cancelled or finds nothing.
source "$(dirname "$0")/lib.sh"

check "the app starts" app_start --verbose
show_text capture-source 34x3+300+300 "Invoice 4711 total 99.50"
read -r WX WY WW WH <<<"$(win_geom "$(window_named capture-source)")"

start_capture() {
  log_mark
  xdotool key super+shift+c
  wait_log "🎯 Starting capture" && wait_until 5 overlay_shown
}
overlay_gone() { wait_until 5 sh -c '! [ -n "$(xdotool search --onlyvisible --name "^Inklift Capture$" 2>/dev/null)" ]'; }
in_order() {  # the given lines appear after the mark in this order
  local log; log=$(log_since_mark)
  local line rest="$log"
  for line in "$@"; do
    case "$rest" in *"$line"*) rest=${rest#*"$line"} ;; *) echo "missing or out of order: $line"; return 1 ;; esac
  done
}

check "the shortcut shows the overlay" start_capture
drag $((WX + 2)) $((WY + 2)) $((WX + WW - 2)) $((WY + 34))
check "the text is recognised" wait_log "✅ Text recognition successful" 30
check "the clipboard holds the text" sh -c "xclip -o -selection clipboard | grep -q 'Invoice 4711 total 99.50'"
check "the overlay is gone" overlay_gone
check "the lines come in the designed order" in_order "🎯 Starting capture" "📱 Main screen frame: " \
  "🎯 Selection made: " "📸 Capturing screen area: " "📱 Available displays: 1" "📱 Using display: " \
  "📸 Capture config: " "📸 Captured image: " "🔍 Starting text recognition on image of size: " \
  "🔍 Found " "🔍 Final recognized text: 'Invoice 4711 total 99.50'" "✅ Text recognition successful"

# A click made while the text is recognised is not a second selection from the drag's start point.
check "a capture starts for the drag and click" start_capture
drag $((WX + 2)) $((WY + 2)) $((WX + WW - 2)) $((WY + 34))
xdotool mousemove 1500 900 click 1
check "the drag's text is recognised" wait_log "✅ Text recognition successful" 30
check "the overlay is gone after the drag and click" overlay_gone
check "the clipboard holds the dragged text" sh -c "xclip -o -selection clipboard | grep -q 'Invoice 4711 total 99.50'"
# The X server hands the app the next shortcut press after the click: once that capture has
# started, the click has been handled.
DRAG_AND_CLICK_MARK=$LOG_MARK
check "a new capture starts once the last one ended" start_capture
log_between() { sed -n "$(($1 + 1)),$2p" "$APP_LOG" | grep -cF -- "$3"; }
check "the click made no second selection" [ "$(log_between "$DRAG_AND_CLICK_MARK" "$LOG_MARK" '🎯 Selection made')" = 1 ]
check "only the dragged area is captured" [ "$(log_between "$DRAG_AND_CLICK_MARK" "$LOG_MARK" '📸 Capturing screen area')" = 1 ]
xdotool key Escape
check "Escape cancels" overlay_gone
check "cancelling recognises nothing" sh -c "! tail -n +$((LOG_MARK + 1)) '$APP_LOG' | grep -q '🔍'"

check "a capture starts for the click" start_capture
xdotool mousemove 900 700 click 1
check "a click cancels" overlay_gone

check "a capture starts for the right click" start_capture
xdotool mousemove 900 700 click 3
check "a right click cancels" overlay_gone
check "a capture starts for a right click in a drag" start_capture
xdotool mousemove 900 700 mousedown 1 sleep 0.05 mousemove 1000 760 sleep 0.05 click 3
check "a right click in a drag cancels" overlay_gone
xdotool mouseup 1
check "the right clicks select nothing" sh -c "! tail -n +$((LOG_MARK + 1)) '$APP_LOG' | grep -q 'Selection made'"

check "a capture starts for the small drag" start_capture
drag 900 700 910 760
check "a drag of 10 points cancels" overlay_gone
check "the small drag selects nothing" sh -c "! tail -n +$((LOG_MARK + 1)) '$APP_LOG' | grep -q 'Selection made'"

check "a capture starts over empty screen" start_capture
drag 1000 600 1300 700
check "empty screen finds no text" wait_log "❌ No text recognized with sufficient confidence" 30
check "the overlay is gone after finding nothing" overlay_gone
check "the clipboard keeps the earlier text" sh -c "xclip -o -selection clipboard | grep -q 'Invoice 4711'"

# The overlay as a person sees it: the crosshair is at the pointer from the start, one sharp white
# pixel row thick; the label of a selection at the top of the screen is below it, whole.
shot_root() { import -window root "$E2E_DIR/$1.png" 2>/dev/null; }
pixel_at() { convert "$E2E_DIR/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
xdotool mousemove $((WX + 120)) $((WY + 20))
check "a capture starts with the pointer over the text" start_capture
# read_in SHOT GEOMETRY : the text OCR reads in that part of a screenshot, enlarged
read_in() {
  convert "$E2E_DIR/$1.png" -crop "$2" +repage -negate -resize 400% "$E2E_DIR/read.png" &&
    tesseract "$E2E_DIR/read.png" - --psm 6 2>/dev/null | tr -s ' \n' ' '
}
# shot_reads SHOT GEOMETRY TEXT : OCR reads TEXT there, spaces aside (it may read "In klift")
shot_reads() { read_in "$1" "$2" | tr -d ' ' | grep -qF -- "${3// /}"; }
# instructions_say TEXT : the instructions as last read hold TEXT (OCR's spaces left out: it reads
# the title's letters apart now and then, "In klift")
instructions_say() { tr -d ' ' <"$E2E_DIR/instructions.txt" | grep -qF -- "${1// /}"; }
# The overlay is drawn and its instructions have faded in: a screenshot shows the crosshair white at
# the pointer and the instructions read whole.
overlay_drawn() {
  shot_root overlay && [ "$(pixel_at overlay $((WX + 126)) $((WY + 20)))" = "#FFFFFF" ] &&
    read_in overlay 600x200+660+0 >"$E2E_DIR/instructions.txt" &&
    instructions_say "Inklift" && instructions_say "Press Esc or right-click to cancel"
}
check "the crosshair is at the pointer from the start, the instructions shown" wait_until 10 overlay_drawn
check "its bar is one pixel thick: the row above is not white" [ "$(pixel_at overlay $((WX + 126)) $((WY + 19)))" != "#FFFFFF" ]
check "  nor the row below" [ "$(pixel_at overlay $((WX + 126)) $((WY + 21)))" != "#FFFFFF" ]
check "the instructions name Inklift" instructions_say "Inklift"
check "the instructions say how to cancel" instructions_say "Press Esc or right-click to cancel"
[ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] && cp "$E2E_DIR/overlay.png" "$INKLIFT_SCREENSHOT_DIR/overlay-instructions.png"
xdotool mousemove 500 2 mousedown 1 sleep 0.05 mousemove 700 30 sleep 0.05 mousemove 900 60
# The label's yellow position line: under the selection (which ends at y 60), none above it.
yellow_pixels() {
  convert "$E2E_DIR/dragging.png" -crop "$1" +repage -fx '(r>0.7 && g>0.7 && b<0.35) ? 1 : 0' -format '%[fx:mean*w*h]' info: | cut -d. -f1
}
label_below_selection() { shot_root dragging && [ "$(yellow_pixels 300x90+550+62)" -gt 10 ]; }
check "the label is below a selection at the top" wait_until 5 label_below_selection
check "nothing of the label is cut off at the top" [ "$(yellow_pixels 1920x60+0+0)" -eq 0 ]
check "the label names Inklift" shot_reads dragging 300x90+550+62 "Inklift"
[ -n "${INKLIFT_SCREENSHOT_DIR:-}" ] && cp "$E2E_DIR/dragging.png" "$INKLIFT_SCREENSHOT_DIR/overlay-dragging.png"
xdotool key Escape
check "Escape cancels during a drag" overlay_gone
xdotool mouseup 1
app_stop

# Without --verbose the log gives the length of what was read, never the text itself.
check "the app starts without --verbose" app_start
check "a capture starts without --verbose" start_capture
drag $((WX + 2)) $((WY + 2)) $((WX + WW - 2)) $((WY + 34))
check "the text is recognised without --verbose" wait_log "✅ Text recognition successful" 30
check "the clipboard still gets the text" sh -c "xclip -o -selection clipboard | grep -q 'Invoice 4711 total 99.50'"
check "the log gives the text's length" wait_log "🔍 Final recognized text: '<24 characters>'"
check "and each line's length" wait_log "🔍 Observation 0: '<24 characters>' (confidence: "
check "no captured word is in the log" sh -c "! grep -qE 'Invoice|4711|99\.50' '$APP_LOG'"
app_stop

# Without its language data the recognizer reports the missing file and the run still ends.
mkdir -p "$E2E_DIR/no-tessdata"
TESSDATA_PREFIX="$E2E_DIR/no-tessdata" check "the app starts without language data" app_start
check "a capture starts without language data" start_capture
drag $((WX + 2)) $((WY + 2)) $((WX + WW - 2)) $((WY + 34))
check "the missing language file is named" wait_log "❌ Failed to recognize text: " 30
check "the failure names eng.traineddata" sh -c "grep '❌ Failed to recognize text: ' '$APP_LOG' | grep -q 'eng.traineddata'"
check "the run ends as failed" wait_log "❌ Text recognition failed"
check "the overlay is gone after the failure" overlay_gone

finish
