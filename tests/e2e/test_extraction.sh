#!/bin/bash
# The two extraction commands as a person uses them: "Extract from Image..." with a path typed
# into the real file dialog, "Extract from Clipboard" with an image that another program (xclip)
# offers; then the bad inputs, which end without a crash and print nothing but the designed line;
# and both again through the desktop entry's actions.
source "$(dirname "$0")/lib.sh"

# No update check at start: the last one is recorded as just made.
mkdir -p "$XDG_CONFIG_HOME/inklift"
printf '[General]\nlastUpdateCheck=%s\n' "$(date -u +%Y-%m-%dT%H:%M:%S.000+00:00)" >"$XDG_CONFIG_HOME/inklift/inklift.conf"

app_as_user

IMAGES="$E2E_DIR/images"
mkdir -p "$IMAGES/folder"
convert -size 520x90 xc:white -font DejaVu-Sans -pointsize 34 -fill black -gravity center \
        -annotate +0+0 'Invoice 4711 paid' "$IMAGES/invoice.png"
convert -size 520x90 xc:white -font DejaVu-Sans -pointsize 34 -fill black -gravity center \
        -annotate +0+0 'Clipboard 2026 ok' "$IMAGES/clipboard.png"
convert -size 400x200 xc:'#f0f0f0' "$IMAGES/blank.png"
: >"$IMAGES/empty.png"
# What the chooser lists once the typed folder is open: folders, never an image that a Return more
# than the chooser needed would choose and read. Two of them: GTK's location field would complete a
# folder of one entry to that entry. "Quarterly" holds another, five deep, so that such a Return
# opens a folder that lists the same.
mkdir -p "$IMAGES/folder/Quarterly/Quarterly/Quarterly/Quarterly/Quarterly/Quarterly" "$IMAGES/folder/Yearly"
head -c 2000 "$IMAGES/invoice.png" >"$IMAGES/truncated.png"
cp "$IMAGES/invoice.png" "$IMAGES/locked.png" && chmod 000 "$IMAGES/locked.png"
# 50000 x 50000 grey pixels in a few kilobytes of valid PNG
python3 - "$IMAGES/bomb.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = zlib.compress(b"\0" * (50001 * 40), 9)
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 50000, 50000, 8, 0, 0, 0, 0))
              + chunk(b"IDAT", rows) + chunk(b"IEND", b""))
PY

mkfifo "$IMAGES/pipe.png"
truncate -s 1G "$IMAGES/sparse.png"
# a 5 KB start of a JPEG declaring 8000 x 8000, and a GIF of one pixel on an 8000 x 8000 screen
convert -size 8000x8000 xc:white -pointsize 200 -annotate +100+400 'Invoice 4711' -quality 50 "$E2E_DIR/full.jpg"
head -c 5000 "$E2E_DIR/full.jpg" >"$IMAGES/cut-8000.jpg" && rm "$E2E_DIR/full.jpg"
convert -size 10x10 xc:white -page 8000x8000+0+0 "$IMAGES/screen-8000.gif"
# slow to recognise: an 8K screenshot
convert -size 7680x4320 xc:white -font DejaVu-Sans -pointsize 60 -fill black \
        -annotate +200+400 'Slow 8K screenshot' "$IMAGES/slow-8k.png"

menu_shown() { [ "$(xdotool search --onlyvisible --classname inklift 2>/dev/null | wc -l)" -gt 1 ]; }
# choose_item UPS : opens the tray menu and picks the item UPS places above its end
choose_item() {
  local icon; icon=$(tray_icon)
  read -r ix iy iw ih <<<"$(win_geom "$icon")"
  xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
  wait_until 5 menu_shown || return 1
  xdotool mousemove 1900 1060   # away from the items, so only the keys select
  for _ in $(seq "$1"); do xdotool key Up; done
  xdotool key Return
}
# From the end of the menu: Quit, Settings (the test desktop has no privacy pages), then "Clear
# History" once there is history, then "Extract from Clipboard" and "Extract from Image...".
history_rows=0
clipboard_item() { echo $((history_rows > 0 ? 4 : 3)); }
image_item() { echo $((history_rows > 0 ? 5 : 4)); }

dialog_window() { xdotool search --onlyvisible --classname inklift 2>/dev/null | while read -r w; do
    xwininfo -id "$w" | grep -q 'Map State: IsViewable' && xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null |
      grep -q DIALOG && echo "$w"; done | head -1; }
dialog_shown() { [ -n "$(dialog_window)" ]; }
dialog_gone() { ! dialog_shown; }
extract_file() {  # extract_file PATH : the whole "Extract from Image..." road for one file
  log_mark
  choose_item "$(image_item)" && wait_until 10 dialog_shown && type_into_file_chooser "$(dialog_window)" "$1" &&
    wait_until 5 dialog_gone
}
nothing_printed() { [ -z "$(log_since_mark)" ] || { echo "printed: $(log_since_mark)"; return 1; }; }
clipboard_is() { [ "$(clipboard_text)" = "$1" ]; }

# The tile colour at the tray icon's left edge: grey while an extraction reads, blue otherwise.
tray_colour() {
  read -r ix iy iw ih <<<"$(win_geom "$(tray_icon)")"
  import -window root -crop "1x1+$((ix + iw / 8))+$((iy + ih / 2))" +repage -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}'
}
tray_is() { [ "$(tray_colour)" = "$1" ]; }
BUSY_GREY="#6B7280" IDLE_BLUE="#1F6FEB"

check "the notification service is on the bus" notifications_start
check "the app starts" app_start
check "the tray icon shows no work at start" tray_is "$IDLE_BLUE"

# --- a good file
check "the file dialog opens and takes a typed path" extract_file "$IMAGES/invoice.png"
check "the tray icon shows the work while the models load and read" wait_until 120 tray_is "$BUSY_GREY"
# the first extraction loads the language models, which takes long on a busy machine
check "the file's text reaches the clipboard" wait_until 120 clipboard_is "Invoice 4711 paid"
check "the tray icon is back once the text is there" wait_until 5 tray_is "$IDLE_BLUE"
history_rows=1
check "a successful extraction prints nothing" nothing_printed
check "a notification shows the text" wait_until 10 notifications_are 1
check "with the file's line" notification_field_is 0 body "Invoice 4711 paid"

# --- a directory typed into the dialog opens it instead of choosing it
log_mark
choose_item "$(image_item)" && wait_until 10 dialog_shown
check "a typed directory is opened: the dialog lists its file" \
  type_into_file_chooser "$(dialog_window)" "$IMAGES/folder" "Quarterly"
check "a typed directory leaves the dialog open" dialog_shown
# The first Escape may only close the file name completer's popup.
close_dialog() {
  local try
  for try in 1 2 3; do
    xdotool key Escape
    wait_until 1 dialog_gone && return 0
  done
  return 1
}
check "Escape closes the dialog" close_dialog
check "the directory and the cancel print nothing" nothing_printed

# --- a file without read permission
check "the locked file can be chosen" extract_file "$IMAGES/locked.png"
check "the unreadable file is reported" wait_log "Failed to process image: "
check "with one line and nothing else" sh -c '[ "$(tail -n +'"$((LOG_MARK + 1))"' "'"$APP_LOG"'")" = "Failed to process image: Permission denied" ]'
# notified N BODY : the Nth notification (from 1) has come, saying BODY
notified() { wait_until 10 notifications_are "$1" && notification_field_is "$(($1 - 1))" body "$2"; }
check "a notification says why" notified 2 "The file could not be read as an image."
NOTES_SEEN=2

# --- files that are not regular files of a sane size: one line at once, and the app answers
only_line_is() { [ "$(log_since_mark)" = "$1" ] || { echo "printed: $(log_since_mark)"; return 1; }; }
check "a named pipe can be chosen" extract_file "$IMAGES/pipe.png"
check "the pipe is reported, not waited on" wait_log "Failed to process image: "
check "with the one line saying what it is" only_line_is "Failed to process image: Not a regular file"
check "and a notification of why" notified 3 "The file could not be read as an image."
check "the app answers on the session bus after the pipe" bus_answers
check "a 1 GB file can be chosen" extract_file "$IMAGES/sparse.png"
check "the 1 GB file is refused before it is read" wait_log "Failed to process image: "
check "with the one line saying why" only_line_is "Failed to process image: The file is larger than 268435456 bytes."
check "and a notification of why" notified 4 "The file could not be read as an image."
NOTES_SEEN=4

# --- files that are no (usable) image: silent, no change
for bad in empty.png truncated.png bomb.png blank.png cut-8000.jpg screen-8000.gif; do
  check "$bad can be chosen" extract_file "$IMAGES/$bad"
  # The notification ends the extraction: whatever it delivers has been delivered by then.
  NOTES_SEEN=$((NOTES_SEEN + 1))
  if [ "$bad" = blank.png ]; then why="No text was found in the image."; else why="The file could not be read as an image."; fi
  check "$bad is followed by a notification of why" notified "$NOTES_SEEN" "$why"
  check "$bad prints nothing" nothing_printed
  check "$bad leaves the clipboard alone" clipboard_is "Invoice 4711 paid"
  check "the app survives $bad" app_alive
done
echo "peak resident memory after the bad files: $(awk '/VmHWM/ {print $2, $3}' /proc/"$APP_PID"/status)"

# --- a slow extraction runs beside the main loop: the app answers while it recognises
check "the 8K screenshot can be chosen" extract_file "$IMAGES/slow-8k.png"
check "the app answers on the session bus during the extraction" bus_answers
check "and answered before the extraction delivered" sh -c '[ "$(xclip -o -selection clipboard 2>/dev/null)" = "Invoice 4711 paid" ]'
check "the 8K screenshot's text arrives afterwards" wait_until 120 clipboard_is "Slow 8K screenshot"
NOTES_SEEN=$((NOTES_SEEN + 1))
check "a notification shows its line" notified "$NOTES_SEEN" "Slow 8K screenshot"
history_rows=2

# --- text another program copies while an extraction reads stays on the clipboard; the text read
# opens in the result window, and the notification says it was not copied
check "the 8K screenshot can be chosen again" extract_file "$IMAGES/slow-8k.png"
printf 'copied meanwhile' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
E2E_PIDS+=("$!")
check "the result window opens with the text" wait_until 120 window_shown "Inklift - Captured Text"
check "the clipboard keeps what was copied meanwhile" clipboard_is "copied meanwhile"
NOTES_SEEN=$((NOTES_SEEN + 1))
check "the newest notification says the text was not copied" \
  wait_until 10 notification_field_is -1 summary "Text not copied: the clipboard changed meanwhile"
history_rows=3
xdotool key Escape
check "Escape closes the result window" window_gone "Inklift - Captured Text"

# --- the clipboard: an image offered by xclip, then only text
xclip -quiet -selection clipboard -t image/png -i "$IMAGES/clipboard.png" >/dev/null 2>&1 &
E2E_PIDS+=("$!")
wait_until 3 sh -c 'xclip -o -selection clipboard -t TARGETS | grep -qx image/png'
log_mark
choose_item "$(clipboard_item)"
check "the clipboard image's text replaces the image" wait_until 30 clipboard_is "Clipboard 2026 ok"
check "the clipboard extraction prints nothing" nothing_printed
NOTES_SEEN=$((NOTES_SEEN + 1))
check "a notification shows the clipboard image's line" notified "$NOTES_SEEN" "Clipboard 2026 ok"

printf 'just some text' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
E2E_PIDS+=("$!")
wait_until 3 clipboard_is "just some text"
log_mark
choose_item "$(clipboard_item)"
NOTES_SEEN=$((NOTES_SEEN + 1))
check "a notification says the clipboard holds no image" notified "$NOTES_SEEN" "The clipboard holds no image."
check "a clipboard of text stays as it was" clipboard_is "just some text"
check "a clipboard of text prints nothing" nothing_printed
check "the app is still running" app_alive

# --- the desktop entry's actions, over the session bus, for trays that draw no menu
log_mark
check "the entry's Extract from Image action is run" run_action extract-image
check "  and the file dialog opens" wait_until 10 dialog_shown
type_into_file_chooser "$(dialog_window)" "$IMAGES/invoice.png"
check "  whose file's text reaches the clipboard" wait_until 30 clipboard_is "Invoice 4711 paid"
xclip -quiet -selection clipboard -t image/png -i "$IMAGES/clipboard.png" >/dev/null 2>&1 &
E2E_PIDS+=("$!")
wait_until 3 sh -c 'xclip -o -selection clipboard -t TARGETS | grep -qx image/png'
check "the entry's Extract from Clipboard action is run" run_action extract-clipboard
check "  and reads the clipboard's image" wait_until 30 clipboard_is "Clipboard 2026 ok"

finish
