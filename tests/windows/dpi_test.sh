#!/usr/bin/env bash
# Tests scrivlet.exe's scaling under wine at 96, 120, 144 and 192 DPI (wine's LogPixels, in a
# wine prefix of the test's own): the client areas in both layouts, each control where the
# design table times DPI/96 puts it, every caption whole within its control, and the window's
# icons in the sizes of that DPI; then the same after a move from 96 to 144 DPI. The window
# writes its controls' places to SCRIVLET_LAYOUT_FILE, a test aid, once it shows.
#
#   xvfb-run -a -n 171 -s "-screen 0 1600x1200x24" tests/windows/dpi_test.sh [BUILD_FOLDER]
# Exits non-zero when a check failed.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build/windows}" && pwd)"
exe="$build/scrivlet.exe"
export WINEPREFIX="$build/wine-dpi"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
readonly title="Pilot Scrivlet   ver $(bash "$root/scripts/shown-version.sh")"

[ -f "$exe" ] || { echo "dpi_test: $exe is missing" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "dpi_test: no DISPLAY; run under xvfb-run" >&2; exit 2; }

work="$(mktemp -d)"
app_pid=""
wm_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
pass() { echo "  ok: $*"; }
fail() { echo "  FAILED: $*"; failures=$((failures + 1)); }
winpath() { echo "Z:${1//\//\\}"; }

openbox >/dev/null 2>&1 &
wm_pid=$!
wineboot -i >/dev/null 2>&1
if [ -f /usr/share/wine/fonts/sserife.fon ]; then
  cp -n /usr/share/wine/fonts/sserife.fon "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
fi

# run DPI ADVANCED(0|1) [MOVE_TO]: starts the window in that layout (and, with MOVE_TO, tells
# it that it moved to a screen of that DPI); leaves its layout file in
# $work/layout-DPI-ADVANCED.txt and its X client size in $work/size-DPI-ADVANCED.txt.
run() {
  local dpi=$1 advanced=$2 move_to=${3:-} layout="$work/layout-$1-$2.txt"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w
  # The stored Advanced key is true for the Basic layout.
  printf '[Page Settings]\r\nAdvanced=%s\r\n' "$((1 - advanced))" >"$work/s.ini"
  rm -f "$layout"
  (cd "$work" && SCRIVLET_INI="$(winpath "$work/s.ini")" SCRIVLET_LAYOUT_FILE="$(winpath "$layout")" \
    SCRIVLET_MOVE_TO_DPI="$move_to" exec wine "$exe") >/dev/null 2>&1 &
  app_pid=$!
  local id=""
  for _ in $(seq 300); do
    id="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)"
    [ -n "$id" ] && [ -s "$layout" ] && break
    sleep 0.1
  done
  if [ -n "$id" ]; then
    # The X window can lag behind the size the window gave itself (a busy machine, the
    # window manager still placing it): wait until X shows the client area that the layout
    # file reports, for ten seconds at most, and measure what X shows then.
    local reported
    reported=$(grep '^client ' "$layout" | tail -n 1 | tr -d '\r' | awk '{ print $2 " " $3 }')
    for _ in $(seq 100); do
      eval "$(xdotool getwindowgeometry --shell "$id")"
      [ "$WIDTH $HEIGHT" = "$reported" ] && break
      sleep 0.1
    done
    echo "$WIDTH $HEIGHT" >"$work/size-$dpi-$advanced.txt"
  fi
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
  wineserver -k 2>/dev/null
  wineserver -w
}

# scaled LENGTH DPI: the length as MulDiv rounds it.
scaled() { echo $(((2 * $1 * $2 + 96) / 192)); }

near() { [ $(($1 - $2)) -le 1 ] && [ $(($2 - $1)) -le 1 ]; }

# check DPI ADVANCED SHOWN_AT [SLACK]: the checks of a window laid out for DPI, from the files
# of the run at SHOWN_AT; the client area may be up to SLACK pixels taller.
check() {
  local dpi=$1 advanced=$2 layout="$work/layout-$3-$2.txt" size="$work/size-$3-$2.txt"
  local slack=${4:-0}
  if [ ! -s "$layout" ] || [ ! -s "$size" ]; then
    fail "the window shows at $dpi DPI (advanced=$advanced)"
    return
  fi
  local design_width width height want_width want_height misplaced clipped icons
  design_width=$([ "$advanced" = 1 ] && echo 627 || echo 313)
  read -r width height <"$size"
  want_width=$(scaled "$design_width" "$dpi")
  want_height=$(scaled 389 "$dpi")
  if near "$width" "$want_width" && { near "$height" "$want_height" ||
    { [ "$height" -ge "$want_height" ] && [ "$height" -le $((want_height + slack)) ]; }; }; then
    pass "client area ${width}x${height} (layout $advanced)"
  else
    fail "client area ${width}x${height}, not ${want_width}x${want_height} (layout $advanced)"
  fi
  [ "$advanced" = 1 ] || return
  # Places: each control at the design's place times DPI/96, within a pixel (a label's width
  # is its text's, a drop-down list's height its font's).
  misplaced=$(awk -v dpi="$dpi" '
      function s(v) { return int((2 * v * dpi + 96) / 192) }
      function off(a, b) { return a - b > 1 || b - a > 1 }
      $1 != "client" && $1 != "icon" && $1 != "tick" {
        if (off($2, s($7)) || off($3, s($8)) || ($14 + 0 != 2 && off($5, s($10))) || ($14 + 0 != 1 && off($4, s($9))))
          print $1 " at " $2 "," $3 " " $4 "x" $5 " not " s($7) "," s($8) " " s($9) "x" s($10)
      }' "$layout")
  if [ -z "$misplaced" ]; then pass "every control where the design times $dpi/96 puts it"
  else fail "controls out of place: $misplaced"; fi
  clipped=$(awk '$1 != "client" && $1 != "icon" && $1 != "tick" && $13 >= 0 && $12 > $13 { print $1 " (" $12 " > " $13 ")" }' "$layout")
  if [ -z "$clipped" ]; then pass "no caption clipped"
  else fail "captions clipped: $clipped"; fi
  # The window's icons in the system's sizes for that DPI: 32 and 16 pixels at 96 DPI.
  icons=$(awk '$1 == "icon" { printf "%s%s %d", sep, $2, $3; sep = ", " }' "$layout" | tr -d '\r')
  if [ "$icons" = "big $(scaled 32 "$dpi"), small $(scaled 16 "$dpi")" ]; then pass "icons $icons"
  else fail "icons \"$icons\", not big $(scaled 32 "$dpi"), small $(scaled 16 "$dpi")"; fi
}

for dpi in 96 120 144 192; do
  echo "dpi_test: at $dpi DPI"
  for advanced in 0 1; do
    run "$dpi" "$advanced"
    check "$dpi" "$advanced" "$dpi"
  done
done

# A move to a screen of another scale: shown at 96 DPI, told it is now on a 144 DPI screen.
echo "dpi_test: moved from a 96 DPI screen to a 144 DPI one"
run 96 1 144
grep -q "^client .* dpi 144" "$work/layout-96-1.txt" 2>/dev/null &&
  pass "the window takes the new DPI" || fail "the window kept its DPI after the move"
# Windows suggests a rectangle whose frame is drawn for the new DPI too; wine keeps drawing the
# frame of its one DPI, so the client area it leaves may be a title bar's growth taller.
check 144 1 96 16

echo "dpi_test: $failures failed"
[ "$failures" = 0 ]
