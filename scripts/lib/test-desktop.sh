#!/bin/bash
# Runs ctest inside a private desktop. Usage: test-desktop.sh BUILD_DIR LOG_DIR [ctest arguments]
# The desktop's services log to LOG_DIR, and so do the end-to-end tests that fail.
set -u
[ -e /proc/self/fd/3 ] && exec 2>&3 3>&-
BUILD_DIR=$(cd "$1" && pwd)
export INKLIFT_TEST_LOGS; INKLIFT_TEST_LOGS=$(mkdir -p "$2" && cd "$2" && pwd)
shift 2
export RIG_DIR; RIG_DIR=$(mktemp -d /tmp/inklift-rig.XXXXXX)
export RIG_LOG_DIR=$INKLIFT_TEST_LOGS
export SELOWNER="$BUILD_DIR/bin/selowner"
source "$(dirname "${BASH_SOURCE[0]}")/rig.sh"
cleanup() { rig_stop; rm -rf "$RIG_DIR"; }
trap cleanup EXIT
trap 'exit 130' INT TERM

rig_env || exit 1
rig_start_sound || { echo "The test sound server did not start; see $RIG_LOG_DIR/pulseaudio.log" >&2; exit 1; }
rig_start_x 1920x1080x24 || { echo "The test X server did not start; see $RIG_LOG_DIR/xvfb.log" >&2; exit 1; }
rig_start_wm || { echo "The test window manager did not start; see $RIG_LOG_DIR/openbox.log" >&2; exit 1; }
rig_start_tray 32 || { echo "The test tray host did not start; see $RIG_LOG_DIR/trayer.log" >&2; exit 1; }

status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "Logs: $INKLIFT_TEST_LOGS (the test desktop's services, and a folder for each failed end-to-end test);"
  echo "      every test's whole output: $BUILD_DIR/Testing/Temporary/LastTest.log"
fi
exit "$status"
