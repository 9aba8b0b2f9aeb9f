# A private desktop for tests: sound server with a recordable null sink, Xvfb, openbox, trayer.
# Source it with RIG_DIR and SELOWNER set, under dbus-run-session.

now_ms() { date +%s%3N; }
RIG_PIDS=()

# wait_until SECONDS CMD... : poll CMD every 20 ms until it succeeds
wait_until() {
  local deadline=$(( $(now_ms) + $1 * 1000 )); shift
  until "$@" >/dev/null 2>&1; do
    if [ "$(now_ms)" -gt "$deadline" ]; then echo "TIMEOUT waiting for: $*" >&2; return 1; fi
    sleep 0.02
  done
}
# Where the desktop's programs write what they print (RIG_LOG_DIR, by default RIG_DIR).
rig_log() { echo "${RIG_LOG_DIR:-$RIG_DIR}/$1.log"; }
# rig_spawn NAME CMD... : start in background, log to NAME.log, remember PID
rig_spawn() { local name=$1; shift; "$@" </dev/null >"$(rig_log "$name")" 2>&1 & RIG_PIDS+=("$!"); }

rig_env() {
  export XDG_RUNTIME_DIR="$RIG_DIR/xdg" XDG_CONFIG_HOME="$RIG_DIR/config" XDG_CACHE_HOME="$RIG_DIR/cache"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
  # Run from a Wayland session, the app would otherwise take the session's compositor and portal.
  unset WAYLAND_DISPLAY XDG_SESSION_TYPE
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "run me under dbus-run-session" >&2; return 1; }
}

rig_start_x() {
  local size=${1:-1920x1080x24}
  : >"$RIG_DIR/display"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset \
       3>"$RIG_DIR/display" </dev/null >"$(rig_log xvfb)" 2>&1 &
  RIG_PIDS+=("$!")
  wait_until 10 grep -q '[0-9]' "$RIG_DIR/display" || return 1
  export DISPLAY=":$(head -n1 "$RIG_DIR/display")"
}

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
rig_start_wm() { rig_spawn openbox openbox --sm-disable; wait_until 10 wm_ready; }

rig_start_tray() {
  rig_spawn trayer trayer --edge top --align right --widthtype pixel --width 200 \
      --height "${1:-32}" --tint 0x404040 --transparent false --SetDockType true --SetPartialStrut true
  wait_until 10 "$SELOWNER" _NET_SYSTEM_TRAY_S0
}

sink_latency_us() { pactl list sinks | awk '/^[[:space:]]*Latency:/ {print $2; exit}'; }
sink_fast() { [ "$(sink_latency_us)" -lt 100000 ]; }
rig_start_sound() {
  export PULSE_RUNTIME_PATH="$RIG_DIR/pulse"
  export PULSE_STATE_PATH="$RIG_DIR/pulse/state"
  export CANBERRA_DRIVER=pulse
  mkdir -p "$PULSE_STATE_PATH"
  rig_spawn pulseaudio env HOME="$RIG_DIR/pulse" pulseaudio --daemonize=no -n --exit-idle-time=-1 \
      --use-pid-file=no --disable-shm=yes \
      -L "module-native-protocol-unix auth-anonymous=1" \
      -L "module-null-sink sink_name=rig rate=48000 channels=2"
  wait_until 10 pactl info || return 1
  # A low-latency reader keeps the idle null sink from rendering in 2 s blocks.
  rig_spawn parec-keepalive parec -d rig.monitor --latency-msec=20 --raw
  wait_until 5 sh -c '[ "$(pactl list short source-outputs | wc -l)" -ge 1 ]'
  pactl suspend-sink rig 1 && pactl suspend-sink rig 0
  wait_until 5 sink_fast
}

alive() { [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$1/stat" 2>/dev/null; }
rig_stop() {
  local i pid
  for (( i=${#RIG_PIDS[@]}-1; i>=0; i-- )); do kill "${RIG_PIDS[i]}" 2>/dev/null; done
  for pid in "${RIG_PIDS[@]}"; do
    for _ in $(seq 150); do alive "$pid" || break; sleep 0.02; done
    kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  done
  RIG_PIDS=()
}
