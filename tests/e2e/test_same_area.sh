#!/bin/bash
# The same area again, as a person uses it on slides that change under a fixed rectangle: one
# capture selects the area, then the bus method and the tray menu read what shows there now,
# without the overlay.
source "$(dirname "$0")/lib.sh"

capture_same_area() {
  dbus-send --session --type=method_call --dest=app.inklift.Inklift /app/inklift/Inklift \
            app.inklift.Inklift.CaptureSameArea
}
clipboard_holds() { clipboard_text | grep -qF -- "$1"; }
# show_slide TEXT : the slide window, replaced by one showing TEXT at the same place
SLIDE_PID=""
show_slide() {
  [ -n "$SLIDE_PID" ] && kill "$SLIDE_PID" 2>/dev/null && window_gone slide
  show_text slide 34x3+300+300 "$1"
  SLIDE_PID=${E2E_PIDS[-1]}
}

check "the app starts" app_start
TRAY=$(tray_icon)
show_slide "Quarterly revenue 4711"
read -r WX WY WW WH <<<"$(win_geom "$(window_named slide)")"

log_mark
capture_same_area
check "before a first capture there is no area to read again" wait_log "⚠️ No area captured yet to capture again"
check "and nothing is grabbed" sh -c "! tail -n +$((LOG_MARK + 1)) '$APP_LOG' | grep -q '📸'"

log_mark
xdotool key super+shift+c
check "the first capture shows the overlay" wait_until 5 overlay_shown
drag $((WX + 2)) $((WY + 2)) $((WX + WW - 2)) $((WY + 34))
check "the first slide is read" wait_log "✅ Text recognition successful" 30
check "its text is on the clipboard" clipboard_holds "Quarterly revenue 4711"
check "the overlay is gone" wait_until 5 overlay_closed

show_slide "Net margin 12 percent"
log_mark
capture_same_area
check "the bus method reads the area again" wait_log "🎯 Capturing the same area again: " 10
check "the new slide is read" wait_log "✅ Text recognition successful" 30
check "the clipboard holds the new slide's text" clipboard_holds "Net margin 12 percent"
check "no overlay was shown" [ "$(count_log '📱 Main screen frame')" = 0 ]

show_slide "Outlook raised to 5 percent"
log_mark
check "the tray menu opens" open_menu
check "the menu offers Capture Same Area" choose "Capture Same Area"
check "the menu item reads the area again" wait_log "✅ Text recognition successful" 30
check "the clipboard holds the third slide's text" clipboard_holds "Outlook raised to 5 percent"
check "again without the overlay" [ "$(count_log '📱 Main screen frame')" = 0 ]

# The area lives in memory only: a new start has none, and nothing of it is in the settings file.
app_stop
check "the settings file holds no area" sh -c "! grep -qiE 'area|rect' '$XDG_CONFIG_HOME/inklift/inklift.conf'"
check "the app starts again" app_start
capture_same_area
check "after a restart there is no area to read again" wait_log "⚠️ No area captured yet to capture again"

finish
