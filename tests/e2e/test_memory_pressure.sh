#!/bin/bash
# Recognition under memory and thread pressure ends with the text or with an error that says so,
# never by a signal or an uncaught exception: inklift-recognize runs the extraction code of the app
# under address-space limits (ulimit -v), and with thread stacks so large that only a few threads
# fit (ulimit -s), where no thread can be started for most of the engines and Qt's pool cannot
# start the threads it converts images on. Then the app itself under an address-space limit: an
# extraction that fails for memory leaves it running.
source "$(dirname "$0")/lib.sh"

# A dense 8K page (110 lines), and a label: its conversion to grey runs on the threads of Qt's
# pool, which waited forever for a part that a thread it could not start never converted.
python3 - "$E2E_DIR/dense.txt" <<'PY'
import random, sys
random.seed(4)
words = "the quick brown fox jumps over lazy dog invoice total amount paid settings window capture".split()
open(sys.argv[1], "w").write("\n".join(" ".join(random.choice(words) for _ in range(24)) for _ in range(110)))
PY
convert -size 7680x4320 xc:white -font DejaVu-Sans -pointsize 30 -interline-spacing 3 \
        -annotate +40+40 "$(cat "$E2E_DIR/dense.txt")" "$E2E_DIR/dense-8k.png"
convert -size 520x90 xc:white -font DejaVu-Sans -pointsize 34 -annotate +20+55 'Invoice 4711 paid' "$E2E_DIR/label.png"
# A dense 4K page in colour: several engines read it side by side, and held well over a gigabyte
# of address space doing so (the program aborted in free() under 1.5 GiB).
convert -size 3840x2160 xc:'#fbfaf7' -fill '#1a1d24' -font DejaVu-Sans -pointsize 22 -interline-spacing 5 \
        -annotate +30+40 "$(cat "$E2E_DIR/dense.txt")" -depth 8 -define png:color-type=2 "$E2E_DIR/dense-4k.png"

# extract_under ADDRESS_SPACE_KB STACK_KB IMAGE : prints the exit status of the extraction
extract_under() {
  (ulimit -c 0 && ulimit -v "$1" && ulimit -s "$2" &&
   exec env -u DISPLAY -u WAYLAND_DISPLAY timeout 300 "$INKLIFT_BIN/inklift-recognize" --extract "$3") \
    >"$E2E_DIR/out" 2>"$E2E_DIR/err" </dev/null
  echo $?
}
ended_well() { [ "$1" -eq 0 ] || { [ "$1" -eq 1 ] && grep -q "not enough memory" "$E2E_DIR/err"; }; }

for limit in 1536 2048 2560; do
  status=$(extract_under $((limit * 1024)) 8192 "$E2E_DIR/dense-8k.png")
  check "the dense 8K page under $limit MiB of address space ends with its text or 'not enough memory' (status $status)" \
    ended_well "$status"
done
status=$(extract_under $((1536 * 1024)) 8192 "$E2E_DIR/dense-4k.png")
check "the dense 4K page is read whole under 1536 MiB of address space (status $status)" \
  sh -c '[ "$1" -eq 0 ] && [ "$(wc -l <"$2")" -ge 60 ] &&
         [ "$(grep -o -w -E "quick|brown|invoice|settings" "$2" | wc -l)" -ge 300 ]' _ "$status" "$E2E_DIR/out"
# With 200 MiB thread stacks in 3 GiB, Qt's pool could start a few of the threads it converts the
# page on: it waited for the other parts forever.
status=$(extract_under $((3072 * 1024)) $((200 * 1024)) "$E2E_DIR/dense-8k.png")
check "the dense 8K page with 200 MiB thread stacks in 3072 MiB ends with its text or 'not enough memory' (status $status)" \
  ended_well "$status"
# ADDRESS_SPACE_MIB STACK_MIB: a few threads fit beside the engines, or hardly any
for room in "5120 600" "10240 2048"; do
  read -r space stack <<<"$room"
  status=$(extract_under $((space * 1024)) $((stack * 1024)) "$E2E_DIR/label.png")
  check "with $stack MiB thread stacks in $space MiB the label is still read (status $status)" \
    sh -c '[ "$1" -eq 0 ] && grep -qx "Invoice 4711 paid" "$2"' _ "$status" "$E2E_DIR/out"
done

# --- the app itself under a 2 GiB address-space limit: the dense page's extraction ends with its
# text or fails, said so in the log; the app keeps running and answers
cat >"$E2E_DIR/inklift-limited" <<SCRIPT
#!/bin/sh
ulimit -c 0 && ulimit -v $((2048 * 1024)) && exec "$APP" "\$@"
SCRIPT
chmod +x "$E2E_DIR/inklift-limited"
APP="$E2E_DIR/inklift-limited"
bus_extract() {
  dbus-send --session --type=method_call --dest=app.inklift.Inklift /app/inklift/Inklift \
            app.inklift.Inklift.ExtractFromClipboard
}
# offer IMAGE : xclip offers the PNG until another program takes the clipboard
offer() {
  xclip -quiet -selection clipboard -t image/png -i "$1" >/dev/null 2>&1 &
  E2E_PIDS+=("$!")
  wait_until 3 sh -c 'xclip -o -selection clipboard -t TARGETS | grep -qx image/png'
}

check "the app starts under the limit" app_start
offer "$E2E_DIR/label.png"
log_mark
bus_extract
check "the label's text is read" wait_until 120 clipboard_is "Invoice 4711 paid"
offer "$E2E_DIR/dense-8k.png"
log_mark
bus_extract
# Read one engine after the other, the page may now fit: its text replaces the image on the
# clipboard, or the log says there was not enough memory.
dense_ended() {
  log_since_mark | grep -q "There was not enough memory" ||
    ! xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx image/png
}
check "the dense page's extraction ends with its text or a recognition error" wait_until 300 dense_ended
check "  and the app keeps running" app_alive
check "  and answers on the session bus" bus_answers
app_stop

finish
