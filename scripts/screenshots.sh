#!/usr/bin/env bash
# Writes PNG screenshots of the scrivlet window (Basic and Advanced layouts, and the Basic
# layout with the Memo PLUS drawing options) under a virtual X display. Builds nothing.
#
# Usage: scripts/screenshots.sh [OUTPUT_FOLDER]
#   OUTPUT_FOLDER  where the PNG files go (default: build/screenshots)
#   SCRIVLET       the window program to run (default: build/default/src/gui/scrivlet)
# Needs Xvfb, xwininfo (x11-utils) and ImageMagick's import.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build/screenshots}"
program="${SCRIVLET:-$root/build/default/src/gui/scrivlet}"
archive="$root/samples/demo/Memopad/Memopad.dat"

for tool in Xvfb xwininfo import; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing" >&2; exit 2; }
done
[ -x "$program" ] || { echo "screenshots: no program at $program; build first" >&2; exit 2; }
[ -f "$archive" ] || { echo "screenshots: no demo archive at $archive" >&2; exit 2; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number, chosen by the server itself.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# The demo archive where the Palm desktop keeps it: <user>/Memopad/Memopad.dat.
mkdir -p "$work/Palm/Memopad" "$work/site"
cp "$archive" "$work/Palm/Memopad/Memopad.dat"

# shot NAME ADVANCED(0|1) DRAWINGS(0|1): starts the window with those settings and grabs it.
shot() {
  local name="$1" advanced="$2" drawings="$3"
  rm -f "$work/Palm/Backup/MemoPlusDrawingDB.PDB"
  if [ "$drawings" = 1 ]; then
    # Only the file's presence matters for showing the options.
    mkdir -p "$work/Palm/Backup"
    : > "$work/Palm/Backup/MemoPlusDrawingDB.PDB"
  fi
  printf '[File Locations]\r\nInput=%s\r\nOutput=%s\r\n[Page Settings]\r\nTitle=My Memos\r\nAdvanced=%s\r\n[Categories]\r\nBusiness=1\r\nerrands=1\r\nPersonal=1\r\n' \
    "$work/Palm/Memopad/Memopad.dat" "$work/site/memos.htm" "$((1 - advanced))" \
    > "$work/SCRIVLET.INI"
  (cd "$work" && SCRIVLET_INI="$work/SCRIVLET.INI" exec "$program") >/dev/null 2>&1 &
  app_pid=$!
  local id=""
  for _ in $(seq 100); do
    id="$(xwininfo -root -tree 2>/dev/null | awk '/"Pilot Scrivlet   ver / && $0 ~ /[0-9]+x[0-9]+\+/ {print $1; exit}')"
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "screenshots: the window did not appear" >&2; exit 1; }
  sleep 0.5  # let it paint
  import -window "$id" "$out/$name.png"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  echo "$out/$name.png"
}

shot basic 0 0
shot advanced 1 0
shot basic-drawings 0 1
