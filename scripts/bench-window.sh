#!/usr/bin/env bash
# Times how long the window program takes to show its window against a minimal Qt Widgets
# window, on a private X server: each program is started and timed until its window is
# mapped, alternating, median of the rounds. With ARCHIVE, the window's settings name that
# archive, so start-up lists its categories (reading it whole) before the window appears.
#
#   scripts/bench-window.sh [ARCHIVE]    ROUNDS=n (7)
#   SCRIVLET_WINDOW=path                 the program to time (the one built here by default)
set -euo pipefail
cd "$(dirname "$0")/.."

readonly rounds="${ROUNDS:-7}"
readonly archive="${1:-}"
readonly build=build/default
[ -f "$build/build.ninja" ] || cmake --preset default >/dev/null
cmake --build "$build" -j2 --target scrivlet minimal_window >/dev/null
readonly window="$(realpath "${SCRIVLET_WINDOW:-$build/src/gui/scrivlet}")"
readonly minimal="$PWD/$build/bench/minimal_window"

work="$PWD/build/bench-window"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
if [ -n "$archive" ]; then
  printf '[File Locations]\nInput=%s\nOutput=%s\n' "$(realpath "$OLDPWD/$archive" 2>/dev/null || realpath "$archive")" "$work/page.htm" >SCRIVLET.INI
else
  : >SCRIVLET.INI
fi
export SCRIVLET_INI="$work/SCRIVLET.INI"

# A display number nobody uses.
display=71
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
# -noreset: the server would otherwise reset whenever its last client leaves, between two
# programs, and refuse the next one while it does.
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# Starts the program and prints the milliseconds until its window is mapped.
time_window() {
  local title="$1" start end pid
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
    # A program that ended without showing its window would be waited for forever.
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "bench-window: $1 ended before its window \"$title\" appeared" >&2
      return 1
    fi
    sleep 0.005
  done
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

time_window "Minimal Qt window" "$minimal" >/dev/null  # warm-up: libraries in the cache
time_window "Pilot Scrivlet" "$window" >/dev/null
window_ms=() minimal_ms=()
for ((i = 1; i <= rounds; i++)); do
  minimal_ms+=("$(time_window "Minimal Qt window" "$minimal")")
  window_ms+=("$(time_window "Pilot Scrivlet" "$window")")
done
m=$(printf '%s\n' "${minimal_ms[@]}" | median)
w=$(printf '%s\n' "${window_ms[@]}" | median)
echo "minimal Qt window   median ${m} ms  (${minimal_ms[*]})"
echo "scrivlet window     median ${w} ms  (${window_ms[*]})${archive:+, listing $archive}"
awk -v w="$w" -v m="$m" 'BEGIN { printf "ratio               %.2f\n", w / m }'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
