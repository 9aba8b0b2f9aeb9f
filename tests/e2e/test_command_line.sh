#!/bin/bash
# The command lines of both programs without any display, and the installed manual pages.
source "$(dirname "$0")/lib.sh"

# run_headless OUT ERR PROGRAM ARGS... : runs with no display at all; prints the exit status
run_headless() {
  local out=$1 err=$2; shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY "$@" >"$out" 2>"$err" </dev/null
  echo $?
}
OUT="$E2E_DIR/out" ERR="$E2E_DIR/err"
lines() { grep -c '' "$1"; }

for program in inklift inklift-recognize; do
  status=$(run_headless "$OUT" "$ERR" "$INKLIFT_BIN/$program" --help)
  check "$program --help answers without a display" test "$status" -eq 0
  check "$program --help prints its usage" grep -q "^Usage: $program" "$OUT"
  check "$program --help writes nothing on standard error" test ! -s "$ERR"

  status=$(run_headless "$OUT" "$ERR" "$INKLIFT_BIN/$program" --version)
  check "$program --version answers without a display" test "$status" -eq 0
  check "$program --version prints its name and version" grep -qxE "$program [0-9]+\.[0-9]+\.[0-9]+" "$OUT"

  status=$(run_headless "$OUT" "$ERR" "$INKLIFT_BIN/$program" --frobnicate)
  check "$program rejects an unknown option with status 2" test "$status" -eq 2
  check "$program names the unknown option in one line" \
    sh -c '[ "$(grep -c "" "$1")" -eq 1 ] && grep -q "frobnicate" "$1" && [ ! -s "$2" ]' _ "$ERR" "$OUT"
done

status=$(run_headless "$OUT" "$ERR" "$INKLIFT_BIN/inklift" stray-argument)
check "inklift rejects an argument with status 2" test "$status" -eq 2
check "and says so in one line" test "$(lines "$ERR")" -eq 1
status=$(run_headless "$OUT" "$ERR" "$INKLIFT_BIN/inklift-recognize" --extract)
check "inklift-recognize without an image exits 2" test "$status" -eq 2
check "and says so in one line" test "$(lines "$ERR")" -eq 1

# An SVG is refused like any file that is no raster image, without a display too: its text would
# need fonts (an abort without a word before), and the files it names are never opened.
printf '%s' "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='60'><text x='10' y='40'>Private 9911</text></svg>" \
  >"$E2E_DIR/text.svg"
status=$(run_headless "$OUT" "$ERR" "$INKLIFT_BIN/inklift-recognize" --extract "$E2E_DIR/text.svg")
check "inklift-recognize refuses an SVG with status 1" test "$status" -eq 1
check "and says so in one line" sh -c '[ "$(grep -c "" "$1")" -eq 1 ] && grep -q "text.svg: not a readable raster image" "$1"' _ "$ERR"

# The manual pages are installed beside the programs and render without warnings.
PREFIX="$E2E_DIR/prefix"
cmake --install "$INKLIFT_BIN/.." --prefix "$PREFIX" >/dev/null
for program in inklift inklift-recognize; do
  page="$PREFIX/share/man/man1/$program.1"
  check "the manual page of $program is installed" test -f "$page"
  check "it renders without warnings" sh -c '[ -z "$(groff -man -ww -z -Tutf8 "$1" 2>&1)" ]' _ "$page"
  check "man finds it under the prefix" sh -c 'MANPATH="$1/share/man" man -P cat "$2" 2>/dev/null | grep -q "SYNOPSIS"' _ "$PREFIX" "$program"
done

finish
