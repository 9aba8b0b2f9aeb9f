#!/bin/bash
# The settings file as a person shares it with Inklift: comments and lines written into it, also
# while Inklift runs, stay when a setting is changed in the Settings window; once the file is
# read-only, a change says so in the window and leaves the file as it was.
source "$(dirname "$0")/lib.sh"

CONF="$XDG_CONFIG_HOME/inklift/inklift.conf"
printf '; my settings\n[General]\nlastUpdateCheck=%s\n' "$(date -u +%Y-%m-%dT%H:%M:%S.000+00:00)" >"$CONF"
app_as_user

check "the app starts" app_start
TRAY=$(tray_icon)
printf '# written while Inklift runs\n[Mine]\nnote=keep me\n' >>"$CONF"
check "the menu opens for Settings" open_menu
check "Settings is chosen" choose "Settings"
check "the settings window opens" wait_until 5 window_shown "Inklift - Settings"
SETTINGS=$(window_named "Inklift - Settings")
check "a click on Play sound effects" click_text "$SETTINGS" "Play sound effects"
check "the change is saved" wait_until 5 grep -qx "playSoundEffects=false" "$CONF"
check "the comment from before the start stays" grep -qx "; my settings" "$CONF"
check "the lines written while it runs stay" sh -c 'grep -qx "# written while Inklift runs" "$1" && grep -qx "note=keep me" "$1"' _ "$CONF"

chmod 444 "$CONF"
cp "$CONF" "$E2E_DIR/before.conf"
log_mark
check "a click on Play sound effects again" click_text "$SETTINGS" "Play sound effects"
check "the window says the change is not saved" wait_until 10 window_has "$SETTINGS" "Changes could not be saved"
check "the log says so in one line" [ "$(count_log "could not be saved")" = 1 ]
check "the read-only file is as it was" cmp -s "$CONF" "$E2E_DIR/before.conf"
chmod 644 "$CONF"

finish
