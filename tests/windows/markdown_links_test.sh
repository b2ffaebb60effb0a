#!/usr/bin/env bash
# Under wine: a refresh of the Markdown folder never leaves it through a link. The demo is
# exported, then a category folder and a note are replaced by unix symbolic links (wine shows
# a link to a folder as a reparse point, a link to a file as the file) that point outside,
# and the refresh must leave everything outside as it was, the linked folder not entered.
#
#   tests/windows/markdown_links_test.sh OUT   (OUT: build/windows, with scrivlet-cli.exe)
#
# Runs in the wine prefix and environment that scripts/test-windows.sh sets up.
set -uo pipefail
cd "$(dirname "$0")/../.."
out=$1
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

fail() {
  echo "markdown_links_test: $*" >&2
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/markdown-links.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/export" "$work/outside"
cp -R samples/demo/. "$work/export/"
sed -i 's/^Output=.*/Output=Demo.md/' "$work/export/SCRIVLET.INI"
windows_dir="Z:$(printf '%s' "$work/export" | tr '/' '\\')"
run() {
  (cd "$work/export" && SCRIVLET_INI="$windows_dir\\SCRIVLET.INI" "$wine" "$OLDPWD/$out/scrivlet-cli.exe" /AUTO) \
    >"$work/log" 2>&1 || fail "the export failed: $(cat "$work/log")"
}
run
echo outside >"$work/outside/Books to read.md"
echo outside >"$work/outside/note.md"
rm -r "$work/export/Demo/Books" "$work/export/Demo/errands/Shopping.md"
ln -s "$work/outside" "$work/export/Demo/Books"
ln -s "$work/outside/note.md" "$work/export/Demo/errands/Shopping.md"
run
[ "$(cat "$work/outside/Books to read.md") $(cat "$work/outside/note.md")" = "outside outside" ] ||
  fail "a file outside the folder was written"
[ "$(ls "$work/outside" | wc -l)" -eq 2 ] || fail "a file was made outside the folder"
[ -L "$work/export/Demo/Books" ] && [ -L "$work/export/Demo/errands/Shopping.md" ] ||
  fail "a link was replaced or removed"
[ -f "$work/export/Demo/Books 2/Books to read.md" ] ||
  fail "the category whose folder is a link did not take the next name: $(ls "$work/export/Demo")"
echo "markdown_links_test: a refresh under wine leaves the links and what they point to"
