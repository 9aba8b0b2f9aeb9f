#!/bin/bash
# Recognition under memory and thread pressure ends with the text or with an error that says so,
# never by a signal or an uncaught exception: inklift-recognize runs the extraction code of the app
# under address-space limits (ulimit -v), and with thread stacks so large that only a few threads
# fit (ulimit -s), where no thread can be started for most of the engines.
source "$(dirname "$0")/lib.sh"

# A dense 8K page (110 lines), and a grey label (no conversion of a grey image needs a thread of
# Qt's pool, which waits forever for a part that a thread it cannot start never converts).
python3 - "$E2E_DIR/dense.txt" <<'PY'
import random, sys
random.seed(4)
words = "the quick brown fox jumps over lazy dog invoice total amount paid settings window capture".split()
open(sys.argv[1], "w").write("\n".join(" ".join(random.choice(words) for _ in range(24)) for _ in range(110)))
PY
convert -size 7680x4320 xc:white -font DejaVu-Sans -pointsize 30 -interline-spacing 3 \
        -annotate +40+40 "$(cat "$E2E_DIR/dense.txt")" "$E2E_DIR/dense-8k.png"
convert -size 520x90 xc:white -font DejaVu-Sans -pointsize 34 -annotate +20+55 'Invoice 4711 paid' \
        -colorspace Gray -define png:color-type=0 "$E2E_DIR/label.png"

# extract_under ADDRESS_SPACE_KB STACK_KB IMAGE : prints the exit status of the extraction
extract_under() {
  (ulimit -c 0 && ulimit -v "$1" && ulimit -s "$2" &&
   exec env -u DISPLAY -u WAYLAND_DISPLAY "$INKLIFT_BIN/inklift-recognize" --extract "$3") \
    >"$E2E_DIR/out" 2>"$E2E_DIR/err" </dev/null
  echo $?
}
ended_well() { [ "$1" -eq 0 ] || { [ "$1" -eq 1 ] && grep -q "not enough memory" "$E2E_DIR/err"; }; }

for limit in 1536 2048 2560; do
  status=$(extract_under $((limit * 1024)) 8192 "$E2E_DIR/dense-8k.png")
  check "the dense 8K page under $limit MiB of address space ends with its text or 'not enough memory' (status $status)" \
    ended_well "$status"
done
status=$(extract_under $((4096 * 1024)) $((600 * 1024)) "$E2E_DIR/label.png")
check "with room for only a few threads the label is still read (status $status)" \
  sh -c '[ "$1" -eq 0 ] && grep -qx "Invoice 4711 paid" "$2"' _ "$status" "$E2E_DIR/out"

finish
