#!/bin/bash
# The real app in the private desktop: its icon docks in the tray host, it stays up with no window,
# and it reports the screen-capture permission at start.
source "$(dirname "$0")/lib.sh"

started=$(e2e_now_ms)
check "the tray icon appears" app_start
echo "start-up to tray icon: $(( $(e2e_now_ms) - started )) ms"

icon=$(tray_icon)
# The icon is an XEmbed child of the tray host: one of its ancestors is trayer's window.
embedded_in_tray_host() {
  local window=$icon
  while window=$(xwininfo -id "$window" -tree | awk '/Parent window id/ {print $4}') &&
        [ "$window" != "$(xwininfo -root | awk '/Window id/ {print $4}')" ]; do
    xprop -id "$window" WM_CLASS 2>/dev/null | grep -q '"trayer"' && return 0
  done
  return 1
}
check "the icon is embedded in the tray host" embedded_in_tray_host

icon_is_drawn() {
  read -r x y w h <<<"$(win_geom "$icon")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$E2E_DIR/icon.png" &&
    [ "$(convert "$E2E_DIR/icon.png" -format '%[fx:mean.b > mean.r + 0.1 ? 1 : 0]' info:)" = 1 ]
}
check "the icon is drawn in its blue" icon_is_drawn
check "the permission probe reports access" wait_log "Screen recording permission granted"

# With no window open the app stays up: its start has run through the event loop (the permission
# probe above), and afterwards it still answers a call on the session bus.
check "the app stays up with no window open: it answers on the session bus" bus_answers
check "  and still runs" app_alive
echo "idle resident memory: $(awk '/VmRSS/ {print $2, $3}' /proc/"$APP_PID"/status)"

finish
