#!/bin/bash
# The desktop notification after a capture, as a notification service on the session bus
# receives it: the first line of the text, or why nothing was read; never the rest of the text.
source "$(dirname "$0")/lib.sh"

check "the notification service is on the bus" notifications_start

check "the app starts" app_start
show_text notify-source 34x2+300+300 "Invoice 4711 total 99.50" "Password hunter2"
read -r WX WY WW WH <<<"$(win_geom "$(window_named notify-source)")"
capture() {  # capture X1 Y1 X2 Y2 : the shortcut, then a drag
  log_mark
  xdotool key super+shift+c
  wait_log "🎯 Starting capture" && wait_until 5 overlay_shown || return 1
  drag "$@"
}

capture $((WX + 2)) $((WY + 2)) $((WX + WW - 2)) $((WY + WH - 2))
check "both lines are read" wait_log "✅ Text recognition successful" 30
check "the clipboard holds both lines" sh -c "xclip -o -selection clipboard | grep -q hunter2"
check "a notification follows the capture" wait_until 10 notifications_are 1
check "it says the text was copied" notification_field_is 0 summary "Text copied to the clipboard"
check "it shows the first line" notification_field_is 0 body "Invoice 4711 total 99.50"
check "it comes from Inklift" notification_field_is 0 app_name "Inklift"
# Run from the build folder, its icon is not in the icon theme: the notification carries it.
icon_sent() {
  [ "$(notification_field 0 app_icon)" = "" ] &&
    python3 -c 'import json, sys
note = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")][0]
image = note["hints"]["image-data"]
sys.exit(0 if image["width"] == 64 and image["opaque_pixels"] > 64 * 64 // 2 else 1)' "$NOTES"
}
check "it carries the icon, which the theme lacks" icon_sent
check "the second line is not in the notification" sh -c "! grep -q hunter2 '$NOTES'"
check "no captured text is in the log" sh -c "! grep -qE 'hunter2|Invoice' '$APP_LOG'"

capture 1000 600 1300 700
check "an empty area reads nothing" wait_log "❌ No text recognized with sufficient confidence" 30
check "a notification says so" wait_until 10 notifications_are 2
check "its summary" notification_field_is 1 summary "No text read"
check "its reason" notification_field_is 1 body "No text was found in the selected area."
check "it replaces the one before" notification_field_is 1 replaces_id 1

finish
