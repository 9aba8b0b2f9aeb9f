#!/bin/bash
# The tray menu through a StatusNotifierItem host, which receives it over D-Bus: the host reads
# the menu as a panel shows it and sends the clicks a person makes in that panel.
source "$(dirname "$0")/lib.sh"

skip_update_check

HOST_OUT="$E2E_DIR/host.out"
mkfifo "$E2E_DIR/host.in"
"$INKLIFT_BIN/sni-host" <"$E2E_DIR/host.in" >"$HOST_OUT" 2>&1 &
E2E_PIDS+=("$!")
exec 9>"$E2E_DIR/host.in"
# host_say COMMAND LAST_LINE : sends a command to the host and prints its answer up to the line
# LAST_LINE (a regular expression), that line left out
host_say() {
  local from; from=$(( $(wc -l <"$HOST_OUT") + 1 ))
  echo "$1" >&9
  wait_until 5 sh -c 'tail -n +"$1" "$2" | grep -qxE "$3"' _ "$from" "$HOST_OUT" "$2" || return 1
  tail -n +"$from" "$HOST_OUT" | sed -En "/^($2)\$/q; p"
}
# the menu as the host shows it, with each capture time written as <time>
menu_layout() { host_say layout end | sed -E 's/^[^ ].* \[submenu\]$/<time> [submenu]/'; }
# click LABEL : the host clicks the item, and the app's menu accepted the click
click() {
  local from; from=$(( $(wc -l <"$HOST_OUT") + 1 ))
  host_say "click $1" 'clicked|not clicked: .*' >/dev/null &&
    tail -n +"$from" "$HOST_OUT" | grep -qx clicked || { tail -n +"$from" "$HOST_OUT" | grep -x 'not clicked: .*'; return 1; }
}
layout_is() { diff <(menu_layout) <(printf '%s\n' "$@"); }

check "the host owns the watcher service" wait_until 5 grep -q "watcher ready" "$HOST_OUT"
"$APP" >"$APP_LOG" 2>&1 </dev/null &
APP_PID=$!
check "the tray icon registers with the host" wait_until 15 grep -q '^registered' "$HOST_OUT"
check "the host receives the icon's pixmaps" grep -qE '^registered .*pixmaps=[1-9]' "$HOST_OUT"

# "Capture Same Area" waits for a first captured rectangle.
TOP=("Capture Text [shortcut Super+Shift+C]" "Capture Same Area [disabled]" "---")
COMMANDS=("Extract from Image..." "Extract from Clipboard" "---")
BOTTOM=("Settings" "Quit Inklift [shortcut Control+Q]")
check "the empty menu reaches the host" layout_is "${TOP[@]}" "Show Captured Text [disabled]" "${COMMANDS[@]}" "${BOTTOM[@]}"

show_text sni-source 34x2+300+300 "Invoice 4711 total 99.50" "Order 8812 shipped today"
read -r TX TY TW TH <<<"$(win_geom "$(window_named sni-source)")"
capture_line() {
  log_mark
  click "Capture Text" && wait_until 5 overlay_shown || return 1
  layout_is "Capture Text [disabled] [shortcut Super+Shift+C]" "Capture Same Area [disabled]" "${@:2}" >/dev/null ||
    { echo "Capture Text and Capture Same Area are not disabled while capturing"; return 1; }
  drag $((TX + 2)) $((TY + TH / 2 * $1 + 1)) $((TX + TW - 2)) $((TY + TH / 2 * ($1 + 1) - 1))
  wait_log "✅ Text recognition successful" 30 && wait_until 5 overlay_closed
}
check "Capture Text from the host captures a line" capture_line 0 "---" "Show Captured Text [disabled]" "${COMMANDS[@]}" "${BOTTOM[@]}"
TOP=("Capture Text [shortcut Super+Shift+C]" "Capture Same Area" "---")
ROW=("Invoice 4711 total 99.50" "<time> [submenu]" "  Copy" "  Delete")
check "the capture is a row with its submenu" layout_is "${TOP[@]}" "Recent Captures [disabled]" "${ROW[@]}" "---" \
  "Show Captured Text" "${COMMANDS[@]}" "Clear History" "---" "${BOTTOM[@]}"

put_on_clipboard "something else"
check "the row is clicked" click "Invoice 4711 total 99.50"
check "the row copies its text" wait_until 3 clipboard_is "Invoice 4711 total 99.50"
put_on_clipboard "something else"
check "Copy in the submenu is clicked" click "Copy"
check "Copy copies the text" wait_until 3 clipboard_is "Invoice 4711 total 99.50"

check "Delete in the submenu is clicked" click "Delete"
check "Delete removes the row" wait_until 5 layout_is "${TOP[@]}" "Show Captured Text" "${COMMANDS[@]}" "${BOTTOM[@]}"

check "a second capture" capture_line 1 "---" "Show Captured Text" "${COMMANDS[@]}" "${BOTTOM[@]}"
check "Clear History is clicked" click "Clear History"
check "Clear History leaves the current text" wait_until 5 layout_is "${TOP[@]}" "Show Captured Text" "${COMMANDS[@]}" "${BOTTOM[@]}"
check "Show Captured Text is clicked" click "Show Captured Text"
check "the result window opens" wait_until 5 sh -c '[ -n "$(xdotool search --onlyvisible --name "^Inklift - Captured Text$")" ]'
check "Quit Inklift is clicked" click "Quit Inklift"
check "the app quits" wait_until 5 sh -c "! kill -0 $APP_PID 2>/dev/null"
APP_PID=""

finish
