#!/bin/bash
# The real app in the private desktop: its icon docks in the tray host, it stays up while idle,
# and it reports the screen-capture permission at start.
source "$(dirname "$0")/lib.sh"

started=$(e2e_now_ms)
check "the tray icon appears" app_start
echo "start-up to tray icon: $(( $(e2e_now_ms) - started )) ms"

icon=$(tray_icon)
tray_parent_is_host() {
  local parent
  parent=$(xwininfo -id "$icon" -tree | awk '/Parent window id/ {print $4}')
  xwininfo -id "$parent" -tree | grep -q -e 'trayer' -e 'panel' || xprop -id "$parent" WM_CLASS | grep -qi trayer ||
    xwininfo -root -tree | grep -B2 -A2 "$icon" | grep -qi -e trayer -e panel
}
check "the icon is embedded in the tray host" tray_parent_is_host

icon_is_drawn() {
  read -r x y w h <<<"$(win_geom "$icon")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$E2E_DIR/icon.png" &&
    [ "$(convert "$E2E_DIR/icon.png" -format '%[fx:mean.b > mean.r + 0.1 ? 1 : 0]' info:)" = 1 ]
}
check "the icon is drawn in its blue" icon_is_drawn
check "the permission probe reports access" wait_log "Screen recording permission granted"

sleep 10   # idle on purpose: the app must still be running afterwards
check "the app survives 10 s idle" app_alive
echo "idle resident memory: $(awk '/VmRSS/ {print $2, $3}' /proc/"$APP_PID"/status)"

finish
