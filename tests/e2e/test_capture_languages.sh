#!/bin/bash
# Captures of a terminal that shows German, Russian and Simplified Chinese lines from Debian's
# translation catalogs: the shortcut, a drag over all of them and over each one, and the
# clipboard holds each line as shown, letters with diacritics and other scripts included.
source "$(dirname "$0")/lib.sh"

translated() {  # translated LANGUAGE MESSAGE : GTK's translation of the message
  LANGUAGE=$1 LC_ALL=C.UTF-8 TEXTDOMAINDIR=/usr/share/locale gettext -d gtk30 "$2"
}
GERMAN=$(translated de "Could not select file")
RUSSIAN=$(translated ru "The folder contents could not be displayed")
CHINESE=$(translated zh_CN "The folder contents could not be displayed")
check "the catalogs hold the three translations" \
  sh -c '[ "$1" = "Datei konnte nicht ausgewählt werden" ] && [ "$2" != "$3" ] && [ -n "$2" ] && [ -n "$3" ]' \
  _ "$GERMAN" "$RUSSIAN" "$CHINESE"

script="$E2E_DIR/languages.sh"
printf 'printf "\\033[?25l"\nprintf "%%s\\n%%s\\n%%s" %q %q %q\nexec sleep 600\n' \
  "$GERMAN" "$RUSSIAN" "$CHINESE" >"$script"
LC_ALL=C.UTF-8 xterm -u8 -geometry 46x3+200+300 -fa 'DejaVu Sans Mono' -fd 'Noto Sans Mono CJK SC' -fs 16 \
  -bg white -fg black -T languages +sb -b 0 -bw 0 -e sh "$script" >/dev/null 2>&1 &
E2E_PIDS+=("$!")
check "the terminal shows the lines" wait_until 10 sh -c '[ -n "$(xdotool search --onlyvisible --name "^languages$")" ]'
check "the app starts" app_start
read -r WX WY WW WH <<<"$(win_geom "$(window_named languages)")"
ROW=$((WH / 3))

# capture TOP BOTTOM [SECONDS] : the shortcut, then a drag over the terminal's rows from TOP to
# BOTTOM, and the recognition's end within SECONDS
capture() {
  log_mark
  xdotool key super+shift+c
  wait_log "🎯 Starting capture" && wait_until 5 overlay_shown || return 1
  drag $((WX + 2)) $((WY + $1)) $((WX + WW - 2)) $((WY + $2))
  wait_log "✅ Text recognition successful" "${3:-60}"
}
same_text() { [ "$(clipboard_text | tr -d ' ')" = "$(printf '%s' "$1" | tr -d ' ')" ]; }

# The first capture loads the script finder and the models of three scripts; on a busy machine
# that takes a while.
check "a capture of the three lines succeeds" capture 1 $((WH - 1)) 180
check "it reads each line in its language" same_text "$GERMAN"$'\n'"$RUSSIAN"$'\n'"$CHINESE"
for line in 0 1 2; do
  expected=$([ $line = 0 ] && echo "$GERMAN" || { [ $line = 1 ] && echo "$RUSSIAN" || echo "$CHINESE"; })
  check "a capture of line $((line + 1)) succeeds" capture $((line * ROW + 1)) $(((line + 1) * ROW - 1))
  check "line $((line + 1)) reads as shown" same_text "$expected"
done
app_stop
finish
