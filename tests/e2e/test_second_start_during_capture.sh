#!/bin/bash
# Starting Inklift again while its overlay is up: the overlay keeps the focus and stays on top,
# so Escape still cancels the capture, and the result window the second start asked for opens
# once the capture has ended.
source "$(dirname "$0")/lib.sh"

check "the app starts" app_start
log_mark
xdotool key super+shift+c
check "the overlay is shown" wait_until 5 overlay_shown
OVERLAY=$(xdotool search --onlyvisible --name '^Inklift Capture$' | head -1)
check "the overlay has the focus" wait_until 5 sh -c '[ "$(xdotool getwindowfocus)" = "$1" ]' _ "$OVERLAY"

"$APP" >"$E2E_DIR/second.log" 2>&1
check "a second start hands over to the running one" grep -q "Inklift is already running; brought it forward" "$E2E_DIR/second.log"
# The running one answered only after it handled the request; a window it opened would map now.
no_result_window() { ! wait_until 2 window_shown "Inklift - Captured Text"; }
check "no result window opens over the overlay" no_result_window
check "the overlay still has the focus" [ "$(xdotool getwindowfocus)" = "$OVERLAY" ]

xdotool key Escape
check "Escape cancels the capture" wait_until 5 overlay_closed
check "the result window opens after the capture" wait_until 10 window_shown "Inklift - Captured Text"

finish
