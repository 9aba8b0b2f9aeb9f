#!/bin/bash
# "Extract from Image..." opens the desktop's file chooser (GTK's, outside KDE and LXQt) in the
# Pictures folder, then in the folder of the file chosen last, as a person sees it: the files
# it lists. With INKLIFT_SCREENSHOT_DIR set, the chooser is saved there.
source "$(dirname "$0")/lib.sh"

skip_update_check
PICTURES="$E2E_DIR/Pictures" SCANS="$E2E_DIR/scans"
mkdir -p "$PICTURES" "$SCANS"
printf 'XDG_PICTURES_DIR="%s"\n' "$PICTURES" >"$XDG_CONFIG_HOME/user-dirs.dirs"
convert -size 520x90 xc:white -font DejaVu-Sans -pointsize 34 -fill black -gravity center \
        -annotate +0+0 'Receipt 2048 paid' "$SCANS/receipt.png"
convert -size 64x64 xc:orange "$PICTURES/holiday.png"

chooser_window() { window_named "Extract from Image"; }
chooser_shown() { [ -n "$(chooser_window)" ]; }
chooser_gone() { ! chooser_shown; }
chooser_lists() { window_has "$(chooser_window)" "$1"; }
extract_from_image() { open_menu && choose "Extract from Image" && wait_until 15 chooser_shown; }

check "the app starts" app_start
TRAY=$(tray_icon)
check "Extract from Image opens the file chooser" extract_from_image
check "it is GTK's chooser" sh -c "xprop -id $(chooser_window) _GTK_THEME_VARIANT _NET_WM_WINDOW_TYPE | grep -q DIALOG && xprop -id $(chooser_window) | grep -q '^_GTK'"
check "it opens in the Pictures folder" wait_until 5 chooser_lists "holiday.png"
shot_window "$(chooser_window)" file-chooser
log_mark
check "a typed file is chosen" type_into_file_chooser "$(chooser_window)" "$SCANS/receipt.png"
# the first extraction loads the language models, which takes long on a busy machine
check "its text reaches the clipboard" wait_until 120 clipboard_is "Receipt 2048 paid"

check "the chooser opens again" extract_from_image
check "now in the folder of the file chosen last" wait_until 5 chooser_lists "receipt.png"
check "and not in Pictures" window_lacks "$(chooser_window)" "holiday.png" "receipt.png"
put_on_clipboard "kept"
xdotool windowactivate --sync "$(chooser_window)" 2>/dev/null
xdotool key Escape
check "Escape closes the chooser" wait_until 5 chooser_gone
check "the cancel changes nothing" clipboard_is "kept"
check "and prints nothing" [ -z "$(log_since_mark)" ]

finish
