#!/usr/bin/env bash
# Writes PNG screenshots of scrivlet.exe, the Windows window, under wine on a virtual X
# display with a window manager: the Basic and Advanced layouts, and the Basic layout with
# the Memo PLUS drawing options, named as scripts/screenshots.sh names the Qt window's, so
# both can be looked at side by side. Builds nothing (scripts/build-windows.sh does).
#
# Usage: scripts/screenshots-windows.sh [OUTPUT_FOLDER]
#   OUTPUT_FOLDER  where the PNG files go (default: build/screenshots/windows)
#   SCRIVLET_EXE   the program to run (default: build/windows/scrivlet.exe)
#   SCRIVLET_DPI   the screen's DPI, wine's LogPixels (default 96), set in a wine prefix of
#                  its own (build/windows/wine-shots-DPI)
# Needs wine, Xvfb (xvfb-run), openbox, xdotool, ImageMagick's import, and fonts-wine for
# the window's designed face "MS Sans Serif".
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build/screenshots/windows}"
program="${SCRIVLET_EXE:-$root/build/windows/scrivlet.exe}"
archive="$root/samples/demo/Memopad/Memopad.dat"
# The window title's version, as set in the top CMakeLists.txt (dots matched as dots).
version="$(bash "$root/scripts/shown-version.sh")"

if [ -z "${SCRIVLET_SHOTS_INNER:-}" ]; then
  for tool in wine xvfb-run openbox xdotool import; do
    command -v "$tool" >/dev/null || { echo "screenshots-windows: $tool is missing" >&2; exit 2; }
  done
  [ -f "$program" ] || { echo "screenshots-windows: no program at $program; build first" >&2; exit 2; }
  mkdir -p "$out"
  out="$(cd "$out" && pwd)"
  # A display number well clear of the usual ones.
  SCRIVLET_SHOTS_INNER=1 exec xvfb-run -a -n 180 -s "-screen 0 1600x1200x24" \
    bash "${BASH_SOURCE[0]}" "$out"
fi

dpi="${SCRIVLET_DPI:-96}"
if [ "$dpi" = 96 ]; then
  export WINEPREFIX="${WINEPREFIX:-$root/build/windows/wine-window}"
else
  export WINEPREFIX="${WINEPREFIX:-$root/build/windows/wine-shots-$dpi}"
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work="$(mktemp -d)"
app_pid=""
wm_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

openbox >/dev/null 2>&1 &
wm_pid=$!
wineboot -i >/dev/null 2>&1 || true
if [ "$dpi" != 96 ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w
fi
if [ -f /usr/share/wine/fonts/sserife.fon ]; then
  cp -n /usr/share/wine/fonts/sserife.fon "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
fi
winpath() { echo "Z:${1//\//\\}"; }

mkdir -p "$work/Palm/Memopad" "$work/site"
cp "$archive" "$work/Palm/Memopad/Memopad.dat"

# shot NAME ADVANCED(0|1) DRAWINGS(0|1): starts the window with those settings and grabs it.
shot() {
  local name="$1" advanced="$2" drawings="$3"
  rm -f "$work/Palm/Backup/MemoPlusDrawingDB.PDB"
  if [ "$drawings" = 1 ]; then
    mkdir -p "$work/Palm/Backup"
    : >"$work/Palm/Backup/MemoPlusDrawingDB.PDB"
  fi
  printf '[File Locations]\r\nInput=%s\r\nOutput=%s\r\n[Page Settings]\r\nTitle=My Memos\r\nAdvanced=%s\r\n[Categories]\r\nBusiness=1\r\nerrands=1\r\nPersonal=1\r\n' \
    "$(winpath "$work/Palm/Memopad/Memopad.dat")" "$(winpath "$work/site/memos.htm")" \
    "$((1 - advanced))" >"$work/SCRIVLET.INI"
  (cd "$work" && SCRIVLET_INI="$(winpath "$work/SCRIVLET.INI")" exec wine "$program") \
    >/dev/null 2>&1 &
  app_pid=$!
  local id=""
  for _ in $(seq 200); do
    id="$(xdotool search --onlyvisible --name "^Pilot Scrivlet   ver ${version//./\\.}\$" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "screenshots-windows: the window did not appear" >&2; exit 1; }
  sleep 1  # let it paint
  import -window "$id" "$out/$name.png"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  echo "$out/$name.png"
}

shot basic 0 0
shot advanced 1 0
shot basic-drawings 0 1
