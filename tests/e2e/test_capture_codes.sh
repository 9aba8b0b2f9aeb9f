#!/bin/bash
# Codes on screen as a person captures them: a slide with a QR code beside its text, read as the
# code's link, an empty line and the text; with "Read QR codes and barcodes" off the same capture
# gives no link. The log names the number of codes, and the link only with --verbose.
source "$(dirname "$0")/lib.sh"

LINK="https://example.org/talk/2027?id=42"
qrencode -s 4 -m 4 -o "$E2E_DIR/code.png" "$LINK"
convert -size 720x260 xc:white -font DejaVu-Sans -pointsize 28 -fill black \
        -annotate +24+70 "Scan for the slides" -annotate +24+150 "Room 4.12 Tuesday" \
        "$E2E_DIR/code.png" -geometry +500+50 -composite "$E2E_DIR/slide.png"
display -title code-slide -geometry +200+200 "$E2E_DIR/slide.png" &
E2E_PIDS+=("$!")
wait_until 10 window_shown code-slide
clipboard_reads() { [ "$(clipboard_text)" = "$1" ]; }

check "the app starts" app_start
check "the slide is captured" capture_window code-slide
check "the clipboard holds the link, an empty line and the text" \
  clipboard_reads "$LINK"$'\n\n'"Scan for the slides"$'\n'"Room 4.12 Tuesday"
check "the log counts the code" wait_log "🔳 Found 1 codes"
check "the log gives the link's length only" wait_log "🔳 Code 0: '<35 characters>'"
check "no part of the link is in the log" sh -c "! grep -q 'example.org' '$APP_LOG'"
app_stop

printf 'readCodes=false\n' >>"$XDG_CONFIG_HOME/inklift/inklift.conf"
check "the app starts with codes not read" app_start
check "the slide is captured again" capture_window code-slide
check "the text holds no link" sh -c "! xclip -o -selection clipboard | grep -q 'example.org'"
check "nothing is said of codes" [ "$(count_log '🔳')" = 0 ]

finish
