#!/bin/bash
# Inklift in each shipped language, started as a desktop of that language starts it: the menu, the
# settings window, the result window and the overlay's instructions speak the language (their
# titles, and the words OCR reads in the menu and in the settings window for the Latin and Cyrillic
# scripts), and the shortcut keeps its key names. Then German and Russian with their longest
# texts: a shortcut another program holds (the notification, the reason in Settings) and a menu
# with recent captures. Screenshots of each go to INKLIFT_SCREENSHOT_DIR (default: a folder that
# is removed), for a person to see that the texts fit.
source "$(dirname "$0")/lib.sh"

skip_update_check
SHOTS=${INKLIFT_SCREENSHOT_DIR:-$E2E_DIR/shots}
mkdir -p "$SHOTS"

# LANGUAGE LOCALE_VARIABLES TESSERACT_LANGUAGE MENU_WORD SETTINGS_WORD SETTINGS_TITLE RESULT_TITLE OVERLAY_TITLE
# (the Simplified Chinese desktop names its language in LANGUAGE before an English locale)
LANGUAGES=(
  "de|LANG=de_DE.UTF-8|deu|Einstellungen|Tastenkombinationen|Inklift - Einstellungen|Inklift - Erfasster Text|Inklift-Erfassung"
  "fr|LANG=fr_FR.UTF-8|fra|Paramètres|Raccourcis|Inklift - Paramètres|Inklift - Texte capturé|Capture Inklift"
  "es|LANG=es_ES.UTF-8|spa|Configuración|Atajos|Inklift - Configuración|Inklift - Texto capturado|Captura de Inklift"
  "ru|LANG=ru_RU.UTF-8|rus|Настройки|Комбинации|Inklift - Настройки|Inklift - Захваченный текст|Захват Inklift"
  "zh_CN|LANGUAGE=zh_CN:en LANG=en_US.UTF-8||||Inklift - 设置|Inklift - 捕获的文本|Inklift 捕获"
  "ja|LANG=ja_JP.UTF-8||||Inklift - 設定|Inklift - キャプチャしたテキスト|Inklift キャプチャ"
)

# reads WINDOW TESSERACT_LANGUAGE WORD : OCR in the language reads WORD in the window
reads() {
  read -r x y w h <<<"$(win_geom "$1")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$E2E_DIR/read.png" 2>/dev/null &&
    convert "$E2E_DIR/read.png" -scale 200% "$E2E_DIR/read-ocr.png" &&
    tesseract "$E2E_DIR/read-ocr.png" - -l "$2" --psm 6 2>/dev/null | grep -qF -- "$3"
}
named_window_shown() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; }
named_window_gone() { ! named_window_shown "$1"; }
# shoot TITLE NAME : saves the window titled TITLE as NAME.png, if it is there
shoot() {
  local window; window=$(window_named "$1")
  [ -n "$window" ] && import -window "$window" "$SHOTS/$2.png"
}
# shown_and_active TITLE : the window is shown and has the focus, so it is drawn and takes keys
shown_and_active() {
  local window; window=$(window_named "$1")
  [ -n "$window" ] && timeout 3 xdotool windowactivate --sync "$window" 2>/dev/null &&
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]
}

for entry in "${LANGUAGES[@]}"; do
  IFS='|' read -r lang locale ocr menu_word settings_word settings_title result_title overlay_title <<<"$entry"
  : >"$APP_LOG"
  LOG_MARK=0
  # shellcheck disable=SC2086 # the locale's variables are words of their own
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES $locale "$APP" >"$APP_LOG" 2>&1 </dev/null &
  APP_PID=$!
  check "$lang: the app starts" wait_until 15 sh -c '[ -n "$(xdotool search --onlyvisible --classname inklift 2>/dev/null)" ]'
  TRAY=$(tray_icon)

  check "$lang: a click on the tray icon opens the menu" open_menu
  read -r mx my mw mh <<<"$(win_geom "$(popup_window)")"
  import -window root -crop "$((mw + 40))x$((mh + my + 4))+$((mx - 20))+0" +repage "$SHOTS/menu-$lang.png"
  [ -z "$ocr" ] || check "$lang: the menu reads \"$menu_word\"" reads "$(popup_window)" "$ocr" "$menu_word"
  check "$lang: Capture Text keeps the key names" menu_reads "Super+Shift+C"
  # From no chosen item, Up goes to the last item (Quit), the one above it is Settings.
  xdotool key Up sleep 0.1 key Up sleep 0.1 key Return
  check "$lang: the settings window opens with its title in the language" wait_until 5 shown_and_active "$settings_title"
  SETTINGS=$(window_named "$settings_title")
  sleep 0.3  # drawn
  shoot "$settings_title" "settings-$lang"
  [ -z "$ocr" ] || check "$lang: the settings window reads \"$settings_word\"" reads "$SETTINGS" "$ocr" "$settings_word"
  xdotool key Escape
  check "$lang: Escape closes the settings window" wait_until 5 named_window_gone "$settings_title"

  # A second start brings the result window forward.
  "$APP" >/dev/null 2>&1 </dev/null
  check "$lang: the result window opens with its title in the language" wait_until 5 shown_and_active "$result_title"
  sleep 0.3
  shoot "$result_title" "result-window-$lang"
  xdotool key Escape
  check "$lang: Escape closes the result window" wait_until 5 named_window_gone "$result_title"

  xdotool mousemove 960 700
  dbus-send --session --type=method_call --dest=app.inklift.Inklift /app/inklift/Inklift app.inklift.Inklift.Capture
  check "$lang: the overlay opens with its title in the language" wait_until 5 named_window_shown "$overlay_title"
  sleep 0.6  # the instructions have faded in
  import -window root -crop 1920x220+0+0 +repage "$SHOTS/overlay-$lang.png"
  xdotool key Escape
  check "$lang: Escape cancels the capture" wait_until 5 named_window_gone "$overlay_title"
  app_stop
done

# LANGUAGE LOCALE TESSERACT_LANGUAGE NOTIFICATION_START SETTINGS_TITLE TAKEN_WORDS CLEAR_HISTORY
LONGEST=(
  "de|de_DE.UTF-8|deu|Super+Shift+C ist bereits von einem anderen Programm belegt.|Inklift - Einstellungen|anderen Programm belegt|Verlauf leeren"
  "ru|ru_RU.UTF-8|rus|Комбинация Super+Shift+C уже занята другой программой.|Inklift - Настройки|Занята другой программой|Очистить историю"
)
"$INKLIFT_BIN/grabkey" hold c $((0x40 | 0x01)) >"$E2E_DIR/grabkey.out" 2>&1 &  # Super+Shift+C
E2E_PIDS+=("$!")
wait_until 5 grep -qx held "$E2E_DIR/grabkey.out"
check "the notification service is on the bus" notifications_start
convert -size 360x60 xc:white -font DejaVu-Sans -pointsize 28 -fill black -annotate +12+42 'Invoice 4711 paid' \
        "$E2E_DIR/invoice.png"
for entry in "${LONGEST[@]}"; do
  IFS='|' read -r lang locale ocr notification settings_title taken_words clear_history <<<"$entry"
  : >"$APP_LOG"
  seen=$(notification_count)
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$locale" "$APP" >"$APP_LOG" 2>&1 </dev/null &
  APP_PID=$!
  check "$lang: the app starts with the shortcut taken" wait_until 15 sh -c '[ -n "$(xdotool search --onlyvisible --classname inklift 2>/dev/null)" ]'
  TRAY=$(tray_icon)
  check "$lang: the notification says it in the language" wait_until 10 notifications_are $((seen + 1))
  check "$lang: naming the shortcut the desktop's way" sh -c '[ "${1#"$2"}" != "$1" ]' _ \
    "$(notification_field "$seen" body)" "$notification"
  # Two extractions from the clipboard fill the history. Down from no chosen item goes to Capture
  # Text, then past the dimmed Show Captured Text to Extract from Image and Extract from Clipboard
  # (3 steps); once there is a recent capture, past its row and Show Captured Text (5 steps).
  for steps in 3 5; do
    xclip -quiet -selection clipboard -t image/png -i "$E2E_DIR/invoice.png" >/dev/null 2>&1 &
    E2E_PIDS+=("$!")
    wait_until 3 sh -c 'xclip -o -selection clipboard -t TARGETS | grep -qx image/png'
    open_menu && for _ in $(seq "$steps"); do xdotool key Down sleep 0.1; done && xdotool key Return
    check "$lang: an extraction from the clipboard ($steps steps down the menu)" wait_until 60 clipboard_is "Invoice 4711 paid"
  done
  check "$lang: the menu with recent captures opens" open_menu
  read -r mx my mw mh <<<"$(win_geom "$(popup_window)")"
  import -window root -crop "$((mw + 40))x$((mh + my + 4))+$((mx - 20))+0" +repage "$SHOTS/menu-recent-$lang.png"
  check "$lang: the menu reads \"$clear_history\"" reads "$(popup_window)" "$ocr" "$clear_history"
  xdotool key Up sleep 0.1 key Up sleep 0.1 key Return
  check "$lang: Settings opens" wait_until 5 shown_and_active "$settings_title"
  sleep 0.3
  shoot "$settings_title" "settings-shortcut-taken-$lang"
  check "$lang: Settings says the shortcut is taken" reads "$(window_named "$settings_title")" "$ocr" "$taken_words"
  app_stop
done

finish
