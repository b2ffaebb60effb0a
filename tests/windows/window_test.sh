#!/usr/bin/env bash
# Tests scrivlet.exe under wine on a virtual X display with a window manager: the window's
# title and client sizes in both layouts, the keyboard, the drawing options following the
# chosen archive, the tick list's names read in the input's set, a run driven with xdotool
# that writes the same page as scrivlet-cli.exe, each message box, and "/AUTO" without a
# window.
#
# Nothing waits for a fixed time: each step waits, for tens of seconds at most, for what it
# can observe: the window manager on the root window, the X focus, the control that has the
# keyboard focus (the window's test aid SCRIVLET_FOCUS_FILE names it), the controls shown
# (SCRIVLET_LAYOUT_FILE), the window's size and place, the files a run writes. A wait that
# gives up says what it waited for; a window that never starts also shows what wine printed.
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

# How long a step waits for what it expects, in tenths of a second: long enough for a cold
# wine prefix on a loaded machine, short enough that a lost step fails the test soon.
readonly patience=300
# until_true COMMAND...: true once the command is, polled every tenth of a second within
# the patience; false after it.
until_true() {
  local _
  for _ in $(seq "$patience"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}
# settle WHAT COMMAND...: until_true, and when it times out the reason is said.
settle() {
  local what=$1; shift
  until_true "$@" && return 0
  # To standard error: a caller inside $(...) keeps its standard output for what it returns.
  echo "  (gave up after $((patience / 10)) s waiting for $what)" >&2
  return 1
}

visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(visible_window "$1")" ]; }
has_no_window() { [ -z "$(visible_window "$1")" ]; }
# The first window whose whole title is $1; its id on standard output.
wait_window() { until_true has_window "$1" && visible_window "$1"; }
window_shown() { until_true has_window "$1"; }
window_gone() { until_true has_no_window "$1"; }
size_of() { # WIDTHxHEIGHT of the window's X window: the client area
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "${WIDTH}x${HEIGHT}"
}
has_size() { [ "$(size_of "$1")" = "$2" ]; } # has_size ID SIZE
wait_size() {
  until_true has_size "$1" "$2" && return 0
  echo "  (the client area is $(size_of "$1") after $((patience / 10)) s, not $2)"
  return 1
}
click() { # click ID X Y: a left click at client coordinates; callers wait for its effect
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# The window's test aids write here: the control with the keyboard focus, and the layout.
focus_file="$work/focus.txt"
layout_file="$work/layout.txt"
wine_log="$work/wine.log"  # what wine printed for the window started last
focused() { tr -d '\r\n' <"$focus_file" 2>/dev/null; }
focus_is() { [ "$(focused)" = "$1" ]; }
wait_focus() { # wait_focus NAME: until the control of that design name has the focus
  until_true focus_is "$1" && return 0
  echo "  (the focus is on \"$(focused)\" after $((patience / 10)) s, not on $1)"
  return 1
}
has_x_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# activate ID: the window is made the active one and given X's focus; a failure is a
# failed check (its caller's step can't be trusted after it).
activate() {
  if ! timeout 30 xdotool windowactivate --sync "$1" >/dev/null 2>&1; then
    fail "xdotool could not activate window $1"
    return 1
  fi
  settle "X's focus on window $1" has_x_focus "$1" ||
    { fail "window $1 did not take X's focus"; return 1; }
}
# keys ID KEY... : the keys, one at a time, to the window once it is active. Each KEY may be
# KEY=NAME: then that key must leave the keyboard focus on the control NAME before the next
# key goes.
keys() {
  local id=$1 step key name
  shift
  activate "$id" || return 1
  for step in "$@"; do
    key=${step%%=*}
    xdotool key "$key"
    if [ "$key" != "$step" ]; then
      name=${step#*=}
      wait_focus "$name" || { echo "  ($key did not move the focus to $name)"; return 1; }
    fi
  done
}
winpath() { echo "Z:${1//\//\\}"; }

start() { # start INI [ARG]: scrivlet.exe with that settings file, in the work folder
  rm -f "$focus_file" "$layout_file"
  (cd "$work" && SCRIVLET_INI="$(winpath "$1")" SCRIVLET_FOCUS_FILE="$(winpath "$focus_file")" \
    SCRIVLET_LAYOUT_FILE="$(winpath "$layout_file")" exec wine "$exe" "${@:2}") >"$wine_log" 2>&1 &
  app_pid=$!
}
# The window, once shown and laid out, its keyboard focus placed by start-up; its id.
wait_started() {
  local id
  if ! id="$(wait_window "$title")"; then
    # Say what there was instead: the process gone, or which windows were shown.
    if exited; then echo "  (scrivlet.exe ended without showing its window)" >&2; fi
    echo "  (no window titled \"$title\" after $((patience / 10)) s; shown:" \
      "$(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|'))" >&2
    said_by_wine >&2
    return 1
  fi
  settle "the window's layout file" test -s "$layout_file" || { said_by_wine >&2; return 1; }
  settle "the first focus" test -s "$focus_file" || { said_by_wine >&2; return 1; }
  echo "$id"
}
said_by_wine() { [ -s "$wine_log" ] && sed 's/^/  (wine) /' "$wine_log" | tail -n 20; }
# open_window INI [ARG]: start, and the window's id in $id once it has started. A start that
# shows no window within the patience is said, with what wine printed, and tried once more:
# the run can't go on without a window, and wine under Xvfb has been seen to lose one.
open_window() {
  start "$@"
  id="$(wait_started)" && return 0
  echo "  (the window did not start; starting it once more)"
  stop
  start "$@"
  id="$(wait_started)"
}
stop() {
  [ -n "$app_pid" ] || return 0
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
  settle "the window to close" window_gone "$title"
}
exited() { ! kill -0 "$app_pid" 2>/dev/null; }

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
# A window mapped before the window manager runs is managed only later, maybe while keys are
# being sent to it: the manager announces itself on the root window.
if ! settle "the window manager" eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'; then
  echo "window_test: openbox did not start on $DISPLAY" >&2
  exit 2
fi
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
if open_window "$work/a.ini"; then
  pass "the window appears titled \"$title\""
  check "the Basic layout's client area is 313x389" wait_size "$id" 313x389
  # A click on the log puts the focus there whatever start-up's activation has done by then.
  # Tab then visits Edit1, Button2, Edit2, Button3, PickCat, CheckBox1, Edit3 and then
  # ButtonAdv, which Enter presses.
  activate "$id" && click "$id" 150 340
  check "a click on the log gives it the focus" wait_focus Memo1
  check "Tab reaches \"Advanced >>\" eighth" keys "$id" Tab=Edit1 Tab=Button2 Tab=Edit2 \
    Tab=Button3 Tab=PickCat Tab=CheckBox1 Tab=Edit3 Tab=ButtonAdv
  keys "$id" Return
  check "Enter presses it: the client area widens to 627x389" wait_size "$id" 627x389
  # Edit3 is hidden now: Shift+Tab goes back to CheckBox1, where Enter presses nothing; Tab
  # goes on to "<< Basic", whose Enter then narrows the window (it would widen it again had
  # the first Enter pressed it too).
  check "Shift+Tab skips the hidden Edit3" keys "$id" shift+Tab=CheckBox1
  check "Enter on a check box presses no button" \
    eval 'keys "$id" Return Tab=ButtonAdv Return && wait_size "$id" 313x389'
  click "$id" 271 271  # "Advanced >>"
  check "\"Advanced >>\" widens the client area to 627x389" wait_size "$id" 627x389
  click "$id" 271 271  # "<< Basic"
  check "\"<< Basic\" narrows it to 313x389 again" wait_size "$id" 313x389
else
  fail "the window appears titled \"$title\""
fi
stop

echo "window_test: the drawing options follow the chosen archive"
# The demo's archive again, this time with its Memo PLUS backup beside its folder.
mkdir -p "$work/Drawn/Memopad" "$work/Drawn/Backup"
cp "$archive" "$work/Drawn/Memopad/Memopad.dat"
cp "$root/samples/demo/Backup/MemoPlusDrawingDB.PDB" "$work/Drawn/Backup/"
drawn="$(winpath "$work/Drawn/Memopad/Memopad.dat")"
# drawing_options_shown 0|1: the window's layout file, rewritten as the options show or hide,
# has "Convert Memo PLUS drawings" hidden (0) or shown (1).
drawing_options_shown() { tr -d '\r' <"$layout_file" 2>/dev/null | grep -q "^cbDrawings .* shown $1\$"; }
# choose_input PATH: "..." beside the input box, then the path typed into the file dialog's
# name box (which has the focus), over the name it starts with.
choose_input() {
  local dialog
  activate "$id" && click "$id" 298 29
  dialog="$(wait_window Open)" || { echo "  (no file dialog titled \"Open\")"; return 1; }
  activate "$dialog" || return 1
  xdotool key End shift+Home
  xdotool type --delay 20 "$1"
  xdotool key Return
  settle "the file dialog to close" window_gone Open
}
write_ini "$work/r.ini" "$input" "$(winpath "$work/site/r.htm")"
if open_window "$work/r.ini"; then
  check "an archive without a Memo PLUS backup: no drawing options" drawing_options_shown 0
  choose_input "$drawn"
  check "choosing one with its backup shows them at once" \
    settle "the drawing options to show" drawing_options_shown 1
  choose_input "$input"
  check "choosing one without hides them again" \
    settle "the drawing options to hide" drawing_options_shown 0
else
  fail "the window appears for the drawing options"
fi
stop

echo "window_test: the tick list shows the names read in the input's set"
# A Japanese archive, from the tests' language samples (the Linux build's tool writes it).
language_maker=$(find "$root/build/default/tools" -type f -name make_language_archive -perm -u+x 2>/dev/null | head -n 1)
ticks_show() { tr -d '\r' <"$layout_file" 2>/dev/null | grep -qx "tick 0 $1"; }
if [ -z "$language_maker" ]; then
  echo "  skipped: make_language_archive is not built (cmake --build --preset default)"
elif ! "$language_maker" shift_jis "$work/japanese.dat"; then
  fail "make_language_archive wrote no Japanese archive"
else
  write_ini "$work/j.ini" "$(winpath "$work/japanese.dat")" "$(winpath "$work/site/japanese.htm")"
  if open_window "$work/j.ini"; then
    check "the Shift_JIS category shows as ビジネス" settle "the tick list's names" ticks_show "ビジネス"
    check "Unfiled shows as it is" ticks_show "Unfiled"
  else
    fail "the window did not start with the Japanese archive"
  fi
  stop
fi

echo "window_test: the spacing buttons by the keyboard"
write_ini "$work/s.ini" "$input" "$(winpath "$work/site/spacing.htm")" "[Page Settings]" "Advanced=0" \
  "[Categories]" "Business=1"
if open_window "$work/s.ini"; then
  # Back from the log: Button5, Button4, then the spacing group on its ticked button, where
  # Down ticks the next one. Go! then stores the mode. A click on the log first puts the focus
  # there whatever start-up's activation has done by then.
  activate "$id" && click "$id" 150 340
  wait_focus Memo1 &&
    keys "$id" shift+Tab=Button5 shift+Tab=Button4 shift+Tab=RadioButtonNbsp Down=RadioButtonPRE
  click "$id" 154 271
  settle "the page" test -s "$work/site/spacing.htm"
  check "Shift+Tab enters the spacing group and Down ticks <PRE>" grep -q '^SpaceMode=2' "$work/s.ini"
  check "the page of that run uses <PRE>" grep -qi '<PRE>' "$work/site/spacing.htm"
else
  fail "the window appears for the spacing buttons"
fi
stop

echo "window_test: Tab in the header and footer editors"
write_ini "$work/t.ini" "$input" "$(winpath "$work/site/tabs.htm")" "[Page Settings]" "Advanced=0"
if open_window "$work/t.ini"; then
  # In the header editor Tab types a tab; Ctrl+Tab moves on to the footer editor and
  # Ctrl+Shift+Tab back to the header editor.
  activate "$id" && click "$id" 420 60
  wait_focus HeadText &&
    keys "$id" ctrl+Home Tab=HeadText q q 9 ctrl+Tab=FootText ctrl+End r r 7 \
      ctrl+shift+Tab=HeadText ctrl+Home s s 5
  click "$id" 154 271
  settle "the page" test -s "$work/site/tabs.htm"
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
if open_window "$work/p.ini"; then
  # The client area lies inside the frame stored, a border and a title bar from its corner.
  placed_at() { # placed_at ID LEFT TOP: the client area within that much of the corner
    read -r x y <<<"$(position_of "$1")"
    between "$x" "$2" $(($2 + 20)) && between "$y" "$3" $(($3 + 50))
  }
  settle "the stored place" placed_at "$id" 300 200
  read -r x y <<<"$(position_of "$id")"
  check "the window comes back where it was ($x,$y)" placed_at "$id" 300 200
  xdotool windowmove --sync "$id" 120 90
  settle "the window moved" eval '! placed_at "$id" 300 200'
  read -r x y <<<"$(position_of "$id")"
  keys "$id" alt+F4
  settle "the program to end" exited
  stored="$(tr -d '\r' <"$work/p.ini" | sed -n 's/^Place=//p')"
  check "closing stores the new place ($stored, client at $x,$y)" \
    eval 'between "${stored%,*}" $((x - 20)) "$x" && between "${stored#*,}" $((y - 50)) "$y"'
  check "the place has a section of its own" grep -q '^\[Window\]' "$work/p.ini"
else
  fail "the window appears for its place"
fi
stop
write_ini "$work/q.ini" "$input" "$(winpath "$work/site/q.htm")" "[Window]" "Place=5000,4000"
if open_window "$work/q.ini"; then
  # Wine's frame is a little shorter than openbox's, which may push the client area down by
  # the difference.
  on_screen() {
    eval "$(xdotool getwindowgeometry --shell "$id")"
    between "$X" 0 $((1024 - WIDTH)) && between "$Y" 0 $((768 - HEIGHT + 30))
  }
  settle "the window on the screen" on_screen
  check "a place off every screen comes back on one ($X,$Y)" on_screen
else
  fail "the window appears for a place off the screen"
fi
stop

echo "window_test: a run driven with the mouse writes the page scrivlet-cli.exe writes"
write_ini "$work/b.ini" "$input" "$(winpath "$work/site/memos.htm")" "[Categories]" "Unfiled=0"
if open_window "$work/b.ini"; then
  # PickCat's second item's box (the list at 5,103 inside its 2-pixel edge, items 13 high),
  # then "Go!".
  activate "$id" && click "$id" 13 $((103 + 2 + 13 + 6))
  wait_focus PickCat
  click "$id" 154 271
  check "Go! writes the page" settle "the page" test -s "$work/site/memos.htm"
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
  local id box_id
  if [ -n "$go" ]; then
    if ! open_window "$ini"; then fail "$what: the window appears"; stop; return; fi
    activate "$id" && click "$id" 154 271
  else
    start "$ini"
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
# Watched until it ends (within the patience; a run that hangs is killed and fails).
for _ in $(seq "$patience"); do
  exited && break
  [ -n "$(visible_window "$title")" ] && seen_window=1
  sleep 0.1
done
exited || kill "$app_pid" 2>/dev/null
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
