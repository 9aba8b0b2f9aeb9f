#!/bin/bash
# What is not text, as a person captures it from real windows: a note in a browser's dashed frame
# comes as its two lines, without rows of dots and quotes, and an editor's line with the cursor
# touching its first letter as the line itself, the letter unchanged.
source "$(dirname "$0")/lib.sh"

FIXTURES="$(dirname "$0")/../unit/fixtures"
show_framed() {  # show_framed TITLE FIXTURE Y : the fixture on its own background, in a window
  convert "$FIXTURES/$2" -bordercolor white -border 24 "$E2E_DIR/$1.png"
  display -title "$1" -geometry "+200+$3" "$E2E_DIR/$1.png" &
  E2E_PIDS+=("$!")
  wait_until 10 window_shown "$1"
}
clipboard_reads() { [ "$(clipboard_text)" = "$1" ]; }

show_framed note note-in-a-dashed-frame.png 150
show_framed editor editor-cursor-touching-a-capital.png 400

check "the app starts" app_start
check "the note is captured" capture_window note
check "the note comes as its text, without its frame" \
  clipboard_reads "Note: Notes are shown in a dashed frame. Extensions can"$'\n'"be installed from the dialog."
check "the editor's lines are captured" capture_window editor
check "the editor's lines come without the cursor" clipboard_reads \
  "The quick brown fox jumps over the lazy dog."$'\n'"Größere Dateien werden langsamer geladen."$'\n'"Hello world"
finish
