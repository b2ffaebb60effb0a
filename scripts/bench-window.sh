#!/usr/bin/env bash
# Times how long the window program takes to show its window against a minimal Qt Widgets
# window, and against one that shows a single line of text (its fonts loaded), on a private
# X server: each program is started and timed until its window is mapped, in turn, median of
# the rounds. With ARCHIVE, the window's settings name that
# archive, so start-up lists its categories (reading it whole) before the window appears.
#
#   scripts/bench-window.sh [ARCHIVE]    ROUNDS=n (7)
#   SCRIVLET_WINDOW=path                 the program to time (the one built here by default)
#   WAIT=poll                            find the window by polling with xdotool (events: xev)
set -euo pipefail
cd "$(dirname "$0")/.."

readonly rounds="${ROUNDS:-7}"
readonly archive="${1:-}"
readonly build=build/default
[ -f "$build/build.ninja" ] || cmake --preset default >/dev/null
cmake --build "$build" -j2 --target scrivlet minimal_window one_label_window >/dev/null
readonly window="$(realpath "${SCRIVLET_WINDOW:-$build/src/gui/scrivlet}")"
readonly minimal="$PWD/$build/bench/minimal_window"
readonly one_label="$PWD/$build/bench/one_label_window"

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

# The X server reports each top-level window as it is mapped to one xev watching the root
# window, so nothing polls the server or takes a core while a program starts (polling with
# xdotool every few milliseconds kept one of the two cores busy). WAIT=poll polls instead.
readonly wait_by="${WAIT:-events}"
mkfifo "$work/maps"
stdbuf -oL xev -root -event substructure >"$work/maps" 2>/dev/null &
xev_pid=$!
trap 'kill "$xev_pid" "$xvfb_pid" 2>/dev/null || true' EXIT
exec 3<"$work/maps"

# Waits for the program's window titled (in part) `title` to be mapped; fails when the
# program ends first.
wait_for_window() {
  local title="$1" pid="$2" line id mapped=0
  if [ "$wait_by" = poll ]; then
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
      kill -0 "$pid" 2>/dev/null || return 1
      sleep 0.005
    done
    date +%s%N
    return 0
  fi
  while :; do
    if ! IFS= read -r -t 0.2 line <&3; then
      kill -0 "$pid" 2>/dev/null || return 1
      continue
    fi
    # "MapNotify event, ..." and, on the next line, "event 0x.., window 0x.., override NO".
    if [[ "$line" == MapNotify* ]]; then
      date +%s%N
      mapped=1
    elif [ "$mapped" = 1 ]; then
      mapped=0
      id="${line##*, window }"
      [[ "$line" == *"override NO"* &&
        "$(xdotool getwindowname "${id%%,*}" 2>/dev/null)" == *"$title"* ]] && return 0
    fi
  done
}

# Starts the program and prints the milliseconds until its window is mapped.
time_window() {
  local title="$1" start end pid
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  # A program that ended without showing its window would be waited for forever.
  if ! end=$(wait_for_window "$title" "$pid" | tail -n 1) || [ -z "$end" ]; then
    echo "bench-window: $1 ended before its window \"$title\" appeared" >&2
    return 1
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

time_window "Minimal Qt window" "$minimal" >/dev/null  # warm-up: libraries in the cache
time_window "One-label Qt window" "$one_label" >/dev/null
time_window "Pilot Scrivlet" "$window" >/dev/null
window_ms=() minimal_ms=() one_label_ms=()
for ((i = 1; i <= rounds; i++)); do
  minimal_ms+=("$(time_window "Minimal Qt window" "$minimal")")
  one_label_ms+=("$(time_window "One-label Qt window" "$one_label")")
  window_ms+=("$(time_window "Pilot Scrivlet" "$window")")
done
m=$(printf '%s\n' "${minimal_ms[@]}" | median)
l=$(printf '%s\n' "${one_label_ms[@]}" | median)
w=$(printf '%s\n' "${window_ms[@]}" | median)
echo "minimal Qt window   median ${m} ms  (${minimal_ms[*]})"
echo "one-label window    median ${l} ms  (${one_label_ms[*]})"
echo "scrivlet window     median ${w} ms  (${window_ms[*]})${archive:+, listing $archive}"
awk -v w="$w" -v m="$m" -v l="$l" 'BEGIN {
  printf "ratio               %.2f (one-label window to minimal: %.2f; scrivlet to one-label: %.2f)\n", w / m, l / m, w / l
}'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); window found by $wait_by"
