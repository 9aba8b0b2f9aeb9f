#!/bin/bash
# Runs ctest inside a private desktop. Usage: test-desktop.sh BUILD_DIR [ctest arguments]
set -u
BUILD_DIR=$(cd "$1" && pwd); shift
export RIG_DIR; RIG_DIR=$(mktemp -d /tmp/inklift-rig.XXXXXX)
export SELOWNER="$BUILD_DIR/bin/selowner"
source "$(dirname "${BASH_SOURCE[0]}")/rig.sh"
cleanup() { rig_stop; rm -rf "$RIG_DIR"; }
trap cleanup EXIT
trap 'exit 130' INT TERM

rig_env || exit 1
rig_start_sound || { echo "The test sound server did not start." >&2; exit 1; }
rig_start_x 1920x1080x24 || { echo "The test X server did not start." >&2; exit 1; }
rig_start_wm || { echo "The test window manager did not start." >&2; exit 1; }
rig_start_tray 32 || { echo "The test tray host did not start." >&2; exit 1; }
echo "Test desktop ready on $DISPLAY"

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
