#!/usr/bin/env bash
# Tests scrivlet.exe under wine on a virtual X display with a window manager: the window's
# title and client sizes in both layouts, the keyboard, a run driven with xdotool that
# writes the same page as scrivlet-cli.exe, each message box, and "/AUTO" without a window.
#
#   xvfb-run -a -n 170 tests/windows/window_test.sh [BUILD_FOLDER]   (default build/windows)
# WINEPREFIX defaults to BUILD_FOLDER/wine-window. Exits non-zero when a check failed.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build/windows}" && pwd)"
exe="$build/scrivlet.exe"
cli="$build/scrivlet-cli.exe"
archive="$root/samples/demo/Memopad/Memopad.dat"
export WINEPREFIX="${WINEPREFIX:-$build/wine-window}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
readonly title="Pilot Scrivlet   ver $(bash "$root/scripts/shown-version.sh")"

for f in "$exe" "$cli" "$archive"; do
  [ -f "$f" ] || { echo "window_test: $f is missing" >&2; exit 2; }
done
[ -n "${DISPLAY:-}" ] || { echo "window_test: no DISPLAY; run under xvfb-run" >&2; exit 2; }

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
check() { # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# The first window whose whole title is $1, within about 20 s; its id on standard output.
wait_window() {
  local id
  for _ in $(seq 200); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
window_shown() { wait_window "$1" >/dev/null; }
window_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
size_of() { # WIDTHxHEIGHT of the window's X window: the client area
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "${WIDTH}x${HEIGHT}"
}
wait_size() { # wait_size ID SIZE: the size, once it has settled on SIZE (or the last seen)
  local seen
  for _ in $(seq 50); do
    seen="$(size_of "$1")"
    [ "$seen" = "$2" ] && break
    sleep 0.1
  done
  echo "$seen"
}
click() { # click ID X Y: a left click at client coordinates
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.3
}
keys() { # keys ID KEY...: keys sent to the window as it has the focus
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  xdotool key --delay 60 "${@:2}"
  sleep 0.3
}
winpath() { echo "Z:${1//\//\\}"; }

start() { # start INI [ARG]: scrivlet.exe with that settings file, in the work folder
  (cd "$work" && SCRIVLET_INI="$(winpath "$1")" exec wine "$exe" "${@:2}") >/dev/null 2>&1 &
  app_pid=$!
}
stop() {
  [ -n "$app_pid" ] || return 0
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
  sleep 0.3
}

write_ini() { # write_ini FILE INPUT OUTPUT [MORE LINES]
  local file=$1 input=$2 output=$3
  { printf '[File Locations]\r\nInput=%s\r\nOutput=%s\r\n' "$input" "$output"
    shift 3
    local line
    for line in "$@"; do printf '%s\r\n' "$line"; done
  } >"$file"
}

openbox >/dev/null 2>&1 &
wm_pid=$!
wineboot -i >/dev/null 2>&1
# The window's designed face, "MS Sans Serif", from Debian's fonts-wine.
if [ -f /usr/share/wine/fonts/sserife.fon ]; then
  cp -n /usr/share/wine/fonts/sserife.fon "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
fi
mkdir -p "$work/Palm/Memopad" "$work/site" "$work/cli"
cp "$archive" "$work/Palm/Memopad/Memopad.dat"
input="$(winpath "$work/Palm/Memopad/Memopad.dat")"

echo "window_test: the window, its layouts and the keyboard"
write_ini "$work/a.ini" "$input" "$(winpath "$work/site/memos.htm")"
start "$work/a.ini"
if id="$(wait_window "$title")"; then
  pass "the window appears titled \"$title\""
  check "the Basic layout's client area is 313x389" [ "$(wait_size "$id" 313x389)" = 313x389 ]
  # The log has the focus; Tab visits Edit1, Button2, Edit2, Button3, PickCat, CheckBox1,
  # Edit3 and then ButtonAdv, which Enter presses.
  keys "$id" Tab Tab Tab Tab Tab Tab Tab Tab Return
  check "Tab reaches \"Advanced >>\" eighth and Enter presses it" \
    [ "$(wait_size "$id" 627x389)" = 627x389 ]
  # Edit3 is hidden now: Shift+Tab goes back to CheckBox1, where Enter presses nothing.
  keys "$id" shift+Tab Return
  check "Enter on a check box presses no button" [ "$(wait_size "$id" 627x389)" = 627x389 ]
  click "$id" 271 271  # "<< Basic"
  check "\"<< Basic\" narrows the client area to 313x389" \
    [ "$(wait_size "$id" 313x389)" = 313x389 ]
  click "$id" 271 271  # "Advanced >>"
  check "\"Advanced >>\" widens it to 627x389 again" [ "$(wait_size "$id" 627x389)" = 627x389 ]
else
  fail "the window appears titled \"$title\""
fi
stop

echo "window_test: the spacing buttons by the keyboard"
write_ini "$work/s.ini" "$input" "$(winpath "$work/site/spacing.htm")" "[Page Settings]" "Advanced=0" \
  "[Categories]" "Business=1"
start "$work/s.ini"
if id="$(wait_window "$title")"; then
  # Back from the log: Button5, Button4, then the spacing group on its ticked button, where
  # Down ticks the next one. Go! then stores the mode. A click on the log first puts the focus
  # there whatever start-up's activation has done by then.
  click "$id" 150 340
  keys "$id" shift+Tab shift+Tab shift+Tab Down
  click "$id" 154 271
  for _ in $(seq 100); do [ -s "$work/site/spacing.htm" ] && break; sleep 0.1; done
  check "Shift+Tab enters the spacing group and Down ticks <PRE>" grep -q '^SpaceMode=2' "$work/s.ini"
  check "the page of that run uses <PRE>" grep -qi '<PRE>' "$work/site/spacing.htm"
else
  fail "the window appears for the spacing buttons"
fi
stop

echo "window_test: Tab in the header and footer editors"
write_ini "$work/t.ini" "$input" "$(winpath "$work/site/tabs.htm")" "[Page Settings]" "Advanced=0"
start "$work/t.ini"
if id="$(wait_window "$title")"; then
  # In the header editor Tab types a tab; Ctrl+Tab moves on to the footer editor and
  # Ctrl+Shift+Tab back to the header editor.
  click "$id" 420 60
  keys "$id" ctrl+Home Tab q q 9 ctrl+Tab ctrl+End r r 7 ctrl+shift+Tab ctrl+Home s s 5
  click "$id" 154 271
  for _ in $(seq 100); do [ -s "$work/site/tabs.htm" ] && break; sleep 0.1; done
  check "Tab types a tab in the header editor" grep -q "ss5$(printf '\t')qq9<HTML>" "$work/site/tabs.htm"
  # The footer ends the page: "rr7" after its last line.
  check "Ctrl+Tab moves on to the footer editor" \
    [ "$(tr -d '\r\n' <"$work/site/tabs.htm" | tail -c 10)" = "</HTML>rr7" ]
  check "Ctrl+Shift+Tab moves back to the header editor" grep -q '^ss5' "$work/site/tabs.htm"
else
  fail "the window appears for the editors"
fi
stop

echo "window_test: the window's place"
between() { [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; } # between N LOW HIGH
position_of() { # X Y of the window's X window: its client area's top left on the screen
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y"
}
write_ini "$work/p.ini" "$input" "$(winpath "$work/site/p.htm")" "[Window]" "Place=300,200"
start "$work/p.ini"
if id="$(wait_window "$title")"; then
  sleep 0.5
  read -r x y <<<"$(position_of "$id")"
  # The client area lies inside the frame stored, a border and a title bar from its corner.
  check "the window comes back where it was ($x,$y)" \
    eval 'between "$x" 300 320 && between "$y" 200 250'
  xdotool windowmove "$id" 120 90
  sleep 0.5
  read -r x y <<<"$(position_of "$id")"
  keys "$id" alt+F4
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  stored="$(tr -d '\r' <"$work/p.ini" | sed -n 's/^Place=//p')"
  check "closing stores the new place ($stored, client at $x,$y)" \
    eval 'between "${stored%,*}" $((x - 20)) "$x" && between "${stored#*,}" $((y - 50)) "$y"'
  check "the place has a section of its own" grep -q '^\[Window\]' "$work/p.ini"
else
  fail "the window appears for its place"
fi
stop
write_ini "$work/q.ini" "$input" "$(winpath "$work/site/q.htm")" "[Window]" "Place=5000,4000"
start "$work/q.ini"
if id="$(wait_window "$title")"; then
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # Wine's frame is a little shorter than openbox's, which may push the client area down by
  # the difference.
  check "a place off every screen comes back on one ($X,$Y)" \
    eval 'between "$X" 0 $((1024 - WIDTH)) && between "$Y" 0 $((768 - HEIGHT + 30))'
else
  fail "the window appears for a place off the screen"
fi
stop

echo "window_test: a run driven with the mouse writes the page scrivlet-cli.exe writes"
write_ini "$work/b.ini" "$input" "$(winpath "$work/site/memos.htm")" "[Categories]" "Unfiled=0"
start "$work/b.ini"
if id="$(wait_window "$title")"; then
  # PickCat's second item's box (the list at 5,103 inside its 2-pixel edge, items 13 high),
  # then "Go!".
  click "$id" 13 $((103 + 2 + 13 + 6))
  click "$id" 154 271
  for _ in $(seq 100); do [ -s "$work/site/memos.htm" ] && break; sleep 0.1; done
  check "Go! writes the page" [ -s "$work/site/memos.htm" ]
  check "the run stored the ticked category" grep -q '=1' "$work/b.ini"
else
  fail "the window appears for the run"
fi
stop
sed "s|^Output=.*|Output=$(winpath "$work/cli/memos.htm" | sed 's/\\/\\\\/g')\r|" "$work/b.ini" >"$work/c.ini"
(cd "$work" && SCRIVLET_INI="$(winpath "$work/c.ini")" wine "$cli" /AUTO >/dev/null 2>&1)
check "scrivlet-cli.exe writes the same page from the stored settings" \
  cmp -s "$work/site/memos.htm" "$work/cli/memos.htm"

echo "window_test: the message boxes"
# box NAME INI CAPTION [CLICK_GO]: the box appears captioned so, and OK closes it.
box() {
  local what=$1 ini=$2 caption=$3 go=${4:-}
  start "$ini"
  local id box_id
  if [ -n "$go" ]; then
    if ! id="$(wait_window "$title")"; then fail "$what: the window appears"; stop; return; fi
    click "$id" 154 271
  fi
  if box_id="$(wait_window "$caption")"; then
    pass "$what: a box captioned \"$caption\""
    keys "$box_id" Return
    check "$what: OK closes it" window_gone "$caption"
  else
    fail "$what: a box captioned \"$caption\""
  fi
  stop
}
write_ini "$work/d.ini" "" ""
box "No File(s) Selected" "$work/d.ini" Error go
write_ini "$work/e.ini" "$(winpath "$work/Palm/Memopad/gone.dat")" "$(winpath "$work/site/x.htm")"
box "Input File Not Found" "$work/e.ini" Error go
write_ini "$work/f.ini" "$input" "$(winpath "$work/site/y.htm")" "[Memo PLUS]" "DoDrawings=1"
box "Memo PLUS Drawings File Not Found" "$work/f.ini" Error go
printf 'short' >"$work/Palm/Memopad/Damaged.dat"
write_ini "$work/g.ini" "$(winpath "$work/Palm/Memopad/Damaged.dat")" "$(winpath "$work/site/z.htm")"
box "an archive that can't be read" "$work/g.ini" "Pilot Scrivlet"

echo "window_test: /AUTO"
write_ini "$work/h.ini" "$input" "$(winpath "$work/site/auto.htm")" "[Categories]" "Business=1"
seen_window=0
(cd "$work" && SCRIVLET_INI="$(winpath "$work/h.ini")" exec wine "$exe" /AUTO) >/dev/null 2>&1 &
app_pid=$!
while kill -0 "$app_pid" 2>/dev/null; do
  xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && seen_window=1
  sleep 0.05
done
wait "$app_pid"
status=$?
app_pid=""
check "\"scrivlet.exe /AUTO\" exits with status 0" [ "$status" = 0 ]
check "\"scrivlet.exe /AUTO\" writes the page" [ -s "$work/site/auto.htm" ]
check "\"scrivlet.exe /AUTO\" shows no window" [ "$seen_window" = 0 ]
# An error that ends the automatic run opens the window after its box.
start "$work/g.ini" /auto
if box_id="$(wait_window "Pilot Scrivlet")"; then
  keys "$box_id" Return
  check "after an error in \"/AUTO\" the window opens" window_shown "$title"
else
  fail "an error in \"/AUTO\" shows the error box"
fi
stop

echo "window_test: $failures failed"
[ "$failures" = 0 ]
