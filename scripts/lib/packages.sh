# Debian packages Inklift needs, and the installer that adds the missing ones.

INKLIFT_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config qt6-base-dev libtesseract-dev libleptonica-dev
  libxcb1-dev libxcb-keysyms1-dev libxcb-xkb-dev libxkbcommon-dev libxkbcommon-x11-dev libcanberra-dev
  libcurl4-openssl-dev libzxing-dev qt6-tools-dev qt6-l10n-tools libgtk-3-dev
)
INKLIFT_RUNTIME_PACKAGES=(
  tesseract-ocr-eng tesseract-ocr-osd
  tesseract-ocr-fra tesseract-ocr-ita tesseract-ocr-deu tesseract-ocr-spa tesseract-ocr-por
  tesseract-ocr-chi-sim tesseract-ocr-chi-tra tesseract-ocr-kor tesseract-ocr-jpn
  tesseract-ocr-rus tesseract-ocr-ukr tesseract-ocr-tha tesseract-ocr-vie tesseract-ocr-ara
  libcanberra-pulse sound-theme-freedesktop fonts-dejavu-core fonts-noto-color-emoji wamerican qt6-translations-l10n
)
# The private test desktop, the drivers of its tests and the benchmark's corpus.
INKLIFT_TEST_PACKAGES=(
  xvfb openbox trayer xdotool xclip imagemagick x11-utils x11-xserver-utils x11-xkb-utils xterm
  picom xcompmgr dbus pulseaudio pulseaudio-utils sox tesseract-ocr openssl python3 perl qrencode python3-zxing-cpp
  fonts-dejavu-extra fonts-liberation2 fonts-noto-core fonts-noto-mono fonts-noto-cjk
  clang libclang-rt-14-dev appstream
  # Qt's SVG plugin, as most desktops have it: the extraction tests prove SVG files are refused.
  libqt6svg6
  sway xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk pipewire qt6-wayland
  wl-clipboard grim foot inotify-tools libwayland-dev libglib2.0-bin gettext-base libgtk-3-common desktop-file-utils
  # Headless GNOME Shell and KWin sessions with their portals, their input helpers and a text window.
  gnome-shell mutter xdg-desktop-portal-gnome gnome-shell-extension-appindicator wireplumber python3-gi
  gir1.2-gtk-3.0 gir1.2-gdkpixbuf-2.0 kwin-wayland xdg-desktop-portal-kde plasma-workspace plasma-wayland-protocols qtwayland5
  qml-module-org-kde-kirigami2 qml-module-qtquick-controls2 qml-module-qtquick-layouts
)
# The application-window benchmark (bench/appwindows/run): the programs it starts and what reads
# their accessibility tree.
INKLIFT_APPWINDOWS_PACKAGES=(
  xvfb x11-utils imagemagick dbus at-spi2-core python3-gi gir1.2-atspi-2.0 locales-all tesseract-ocr xterm
  fonts-noto-cjk fonts-noto-core gtk-3-examples gtk-4-examples zenity mousepad gedit kcalc kwrite dolphin
  qttools5-dev-tools designer-qt6 linguist-qt6 qttranslations5-l10n qt6-translations-l10n plasma-integration
  coreutils
)

# inklift_install_packages PACKAGE... : installs the packages that are not installed yet.
inklift_install_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}
