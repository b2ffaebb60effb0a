#!/usr/bin/env bash
# The test command's windows stage: cross-builds with scripts/build-windows.sh, runs the
# Windows unit tests under wine64 through ctest, checks the zip, and converts the demo
# archive with its drawings by scrivlet-cli.exe under wine64 and by the Linux build: the
# page, the JPEG files, the templates and the settings file must be byte-identical, the
# paths in the settings written in each platform's own form; then to an ENEX file and a
# Markdown folder, byte-identical apart from the ENEX file's export date; a Shift_JIS and a
# Cyrillic archive the same way; the demo in a folder named in Greek and Japanese, and a
# Markdown export past 260 characters; a Markdown refresh past symbolic links
# (tests/windows/markdown_links_test.sh). Then it installs,
# upgrades and uninstalls the installer package (tests/windows/installer_test.sh) and drives
# the window (tests/windows/window_test.sh), also at high DPI (tests/windows/dpi_test.sh).
#
#   scripts/test-windows.sh
#
# Wine runs without a display in its own prefix, build/windows/wine.
set -uo pipefail
cd "$(dirname "$0")/.."

readonly out=build/windows
readonly demo=$out/demo

fail() {
  echo "test-windows: $*" >&2
  exit 1
}

bash scripts/build-windows.sh || fail "the cross build failed"

export WINEPREFIX=$PWD/$out/wine
export WINEDEBUG=-all
export WINEARCH=win64
# No Mono or Gecko: a new prefix is ready in seconds and asks nothing.
export WINEDLLOVERRIDES="mscoree,mshtml="
# A UTF-8 locale: wine then reads the command line and file names from Linux as UTF-8, so
# names in any script reach the programs; its ANSI code page stays Windows-1252.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

# One wine server for the whole stage: without it every exe start sets up a server and
# its services again (minutes for the suite, and flaky). The first run starts Wine's
# services with their output going nowhere; started under ctest they would hold its pipes.
# A new prefix is made whole first, while no lasting server runs: the server needs the
# prefix's folder to exist, and the services that making the prefix starts must have ended
# before the tests start (else the server may drop them mid-run).
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot.exe -i >/dev/null 2>&1 || fail "wine could not make its prefix in $WINEPREFIX"
  timeout 120 "$wineserver" -w || fail "wine's services did not end after making the prefix"
fi
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null' EXIT
"$wine" "$out/scrivlet-cli.exe" --version >/dev/null 2>&1 || fail "scrivlet-cli.exe does not start under wine"

echo "test-windows: unit tests under wine"
ctest --test-dir "$out/x86_64" -j 2 --output-on-failure --no-tests=error --timeout 300 ||
  fail "unit tests failed under wine"

# --- the package -------------------------------------------------------------------------------

version=$(bash scripts/shown-version.sh)
zip_file=$out/scrivlet-$version-windows-x86_64.zip
[ -f "$zip_file" ] || fail "$zip_file is missing"
# Whole listings first: grep -q ending a pipe early would fail it under pipefail.
listing=$(unzip -l "$zip_file")
grep -q ' scrivlet-cli.exe$' <<<"$listing" || fail "scrivlet-cli.exe is not in $zip_file"
grep -q ' scrivlet.exe$' <<<"$listing" || fail "scrivlet.exe is not in $zip_file"
headers=$(x86_64-w64-mingw32-objdump -p "$out/scrivlet.exe")
grep -q 'Subsystem.*Windows GUI' <<<"$headers" || fail "scrivlet.exe is not a GUI-subsystem program"
# The version resource's texts are UTF-16.
resource_texts=$(strings -el "$out/scrivlet.exe")
grep -qx 'Pilot Scrivlet' <<<"$resource_texts" || fail "scrivlet.exe has no version resource"
# The version resource, the README and the installer (tests/windows/installer_test.sh) all
# show the version set in CMakeLists.txt.
grep -qx "$version" <<<"$resource_texts" || fail "scrivlet.exe's version resource doesn't show $version"
readme=$(unzip -p "$zip_file" README.txt)
if grep -q $'[^\r]$' <<<"$readme"; then fail "README.txt has a line without CR LF"; fi
grep -qx "Version $version"$'\r' <<<"$readme" || fail "README.txt doesn't show version $version"
dlls=$(x86_64-w64-mingw32-objdump -p "$out/scrivlet-cli.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
for dll in $dlls; do
  case "$dll" in
    kernel32.dll | msvcrt.dll | shell32.dll | user32.dll | gdi32.dll | comdlg32.dll | comctl32.dll | advapi32.dll | ole32.dll | bcrypt.dll) ;;
    *) fail "scrivlet-cli.exe needs $dll, which Windows doesn't have" ;;
  esac
done
echo "test-windows: $zip_file holds scrivlet-cli.exe and README.txt (CR LF); DLLs: $dlls"

# --- the demo on both platforms ------------------------------------------------------------

# The Linux build's programs that the comparisons run, brought up to date here (nothing to do
# after the default stage), so that the stage also runs alone, on a new clone too.
cmake --preset default >/dev/null &&
  cmake --build --preset default --target scrivlet-cli make_language_archive ||
  fail "could not build the Linux scrivlet-cli and make_language_archive"
linux_cli=$(find build/default/src -type f -name scrivlet-cli -perm -u+x | head -n 1)

rm -rf "$demo"
for platform in linux windows; do
  mkdir -p "$demo/$platform"
  cp -R samples/demo/. "$demo/$platform/"
done
linux_dir=$PWD/$demo/linux
# Wine shows this machine's "/" as drive Z:.
windows_dir="Z:$(printf '%s' "$PWD/$demo/windows" | tr '/' '\\')"

# The demo's settings with absolute paths in each platform's form.
with_paths() {
  sed -e "s|^Input=.*|Input=$1${2}Memopad${2}Memopad.dat\r|" -e "s|^Output=.*|Output=$1${2}MemoPad.htm\r|"
}
with_paths "$linux_dir" / <samples/demo/SCRIVLET.INI >"$demo/linux/SCRIVLET.INI"
with_paths "${windows_dir//\\/\\\\}" '\\' <samples/demo/SCRIVLET.INI >"$demo/windows/SCRIVLET.INI"

(cd "$demo/linux" && SCRIVLET_INI="$linux_dir/SCRIVLET.INI" "$OLDPWD/$linux_cli" /AUTO) \
  >"$demo/linux.log" 2>&1 || fail "the Linux conversion failed: $(cat "$demo/linux.log")"
(cd "$demo/windows" && SCRIVLET_INI="$windows_dir\\SCRIVLET.INI" "$wine" "$OLDPWD/$out/scrivlet-cli.exe" /AUTO) \
  >"$demo/windows.log" 2>&1 || fail "the Windows conversion failed: $(cat "$demo/windows.log")"

status=0
compare() {
  if cmp -s "$1" "$2"; then
    echo "test-windows: same bytes: ${1#"$demo"/linux/}"
  else
    echo "test-windows: DIFFERENT: $1 and $2" >&2
    status=1
  fi
}
(cd "$demo/linux" && ls -- *.htm *.jpg SVLHead.txt SVLFoot.txt) >"$demo/linux.files"
(cd "$demo/windows" && ls -- *.htm *.jpg SVLHead.txt SVLFoot.txt) >"$demo/windows.files"
compare "$demo/linux.files" "$demo/windows.files"
[ "$(grep -c '\.jpg$' "$demo/linux.files")" -gt 0 ] || { echo "test-windows: the demo gave no JPEG files" >&2; status=1; }
while read -r name; do compare "$demo/linux/$name" "$demo/windows/$name"; done <"$demo/linux.files"

# The settings: equal once the Windows paths are written in the Linux form.
sed -e "s|^Input=.*|Input=$linux_dir/Memopad/Memopad.dat\r|" -e "s|^Output=.*|Output=$linux_dir/MemoPad.htm\r|" \
  "$demo/windows/SCRIVLET.INI" >"$demo/windows-settings-as-linux.ini"
grep -qF "Input=$windows_dir\\Memopad\\Memopad.dat" "$demo/windows/SCRIVLET.INI" ||
  { echo "test-windows: the Windows settings lost the input path's form" >&2; status=1; }
compare "$demo/linux/SCRIVLET.INI" "$demo/windows-settings-as-linux.ini"

# The log: the same lines, ended by CR LF on Windows, the page named in each form.
windows_log=$(tr -d '\r' <"$demo/windows.log")
printf '%s\n' "${windows_log//"$windows_dir\\MemoPad.htm"/"$linux_dir/MemoPad.htm"}" >"$demo/windows-log-as-linux.log"
compare "$demo/linux.log" "$demo/windows-log-as-linux.log"
[ "$(grep -c $'\r$' "$demo/windows.log")" -eq "$(wc -l <"$demo/windows.log")" ] ||
  { echo "test-windows: a Windows log line does not end with CR LF" >&2; status=1; }

# The exports of the same demo: an ENEX file, a Markdown folder and a memo database, the
# same bytes on both platforms apart from the ENEX file's export date and the database's
# creation and modification dates (header bytes 36 to 43).
for kind in enex md pdb; do
  for platform in linux windows; do
    sed -e "s|^Output=.*|Output=Demo.$kind\r|" "$demo/$platform/SCRIVLET.INI" >"$demo/$platform/Export-$kind.INI"
  done
  (cd "$demo/linux" && SCRIVLET_INI="$linux_dir/Export-$kind.INI" "$OLDPWD/$linux_cli" /AUTO) \
    >"$demo/linux-$kind.log" 2>&1 || fail "the Linux $kind export failed: $(cat "$demo/linux-$kind.log")"
  (cd "$demo/windows" && SCRIVLET_INI="$windows_dir\\Export-$kind.INI" "$wine" "$OLDPWD/$out/scrivlet-cli.exe" /AUTO) \
    >"$demo/windows-$kind.log" 2>&1 || fail "the Windows $kind export failed: $(cat "$demo/windows-$kind.log")"
done
for platform in linux windows; do
  sed 's/export-date="[0-9]*T[0-9]*Z"/export-date=""/' "$demo/$platform/Demo.enex" >"$demo/$platform-undated.enex"
  { head -c 36 "$demo/$platform/Demo.pdb" && head -c 8 /dev/zero && tail -c +45 "$demo/$platform/Demo.pdb"; } \
    >"$demo/$platform-undated.pdb"
  (cd "$demo/$platform" && find Demo.md Demo -type f | LC_ALL=C sort) >"$demo/$platform.markdown-files"
done
grep -q '<resource>' "$demo/linux/Demo.enex" || { echo "test-windows: the demo's ENEX file has no drawing" >&2; status=1; }
compare "$demo/linux-undated.enex" "$demo/windows-undated.enex"
compare "$demo/linux-undated.pdb" "$demo/windows-undated.pdb"
compare "$demo/linux.markdown-files" "$demo/windows.markdown-files"
while read -r name; do compare "$demo/linux/$name" "$demo/windows/$name"; done <"$demo/linux.markdown-files"

# --- memos in the handheld's other character sets -----------------------------------------

# A Shift_JIS and a Cyrillic archive (tools/make_language_archive, the tests' samples), each
# told by its text, to the page, an ENEX file and a Markdown folder on both platforms: the same
# bytes decode to the same characters, byte for byte in every file.
language_maker=$(find build/default/tools -type f -name make_language_archive -perm -u+x 2>/dev/null | head -n 1)
[ -n "$language_maker" ] || fail "make_language_archive is not in build/default/tools"
for text_set in shift_jis windows-1251; do
  for platform in linux windows; do
    mkdir -p "$demo/$text_set/$platform"
    "$language_maker" "$text_set" "$demo/$text_set/$platform/Memopad.dat" || fail "no $text_set archive"
  done
  for output in page.htm notes.enex notes.md; do
    (cd "$demo/$text_set/linux" && "$OLDPWD/$linux_cli" Memopad.dat -o "$output") \
      >"$demo/$text_set-linux.log" 2>&1 || fail "the Linux $text_set run failed: $(cat "$demo/$text_set-linux.log")"
    (cd "$demo/$text_set/windows" && "$wine" "$OLDPWD/$out/scrivlet-cli.exe" Memopad.dat -o "$output") \
      >"$demo/$text_set-windows.log" 2>&1 || fail "the Windows $text_set run failed: $(cat "$demo/$text_set-windows.log")"
  done
  grep -q "^Text: $text_set (detected" "$demo/$text_set-linux.log" ||
    { echo "test-windows: the $text_set archive was not told as $text_set" >&2; status=1; }
  for platform in linux windows; do
    sed -i 's/export-date="[0-9]*T[0-9]*Z"/export-date=""/' "$demo/$text_set/$platform/notes.enex"
    (cd "$demo/$text_set/$platform" && find . -type f | LC_ALL=C sort) >"$demo/$text_set-$platform.files"
  done
  compare "$demo/$text_set-linux.files" "$demo/$text_set-windows.files"
  while read -r name; do compare "$demo/$text_set/linux/$name" "$demo/$text_set/windows/$name"; done \
    <"$demo/$text_set-linux.files"
done

# --- names only Unicode can spell, and paths past 260 characters ------------------------------

# The demo in a folder named in Greek and Japanese, which the ANSI code page (1252) can't
# spell: by /AUTO, in that folder, with the settings file there (SCRIVLET_INI) naming the
# archive and the page beside it (the file, in the code page, can't hold the folder's name:
# wine gives "メモ" no short name), and by the direct form with absolute paths. The page,
# the JPEG files and the templates are the Linux build's bytes.
unicode_dir=$demo/unicode/Σημειώσεις/メモ
mkdir -p "$unicode_dir/direct" "$demo/linux-direct"
cp -R samples/demo/. "$unicode_dir/"
unicode_windows="Z:$(printf '%s' "$PWD/$unicode_dir" | tr '/' '\\')"
(cd "$unicode_dir" && SCRIVLET_INI="$unicode_windows\\SCRIVLET.INI" "$wine" "$OLDPWD/$out/scrivlet-cli.exe" /AUTO) \
  >"$demo/unicode-auto.log" 2>&1 || fail "the run in $unicode_dir failed: $(cat "$demo/unicode-auto.log")"
"$wine" "$out/scrivlet-cli.exe" "$unicode_windows\\Memopad\\Memopad.dat" -o "$unicode_windows\\direct\\Direct.htm" \
  >"$demo/unicode-direct.log" 2>&1 || fail "the direct run in $unicode_dir failed: $(cat "$demo/unicode-direct.log")"
"$linux_cli" "$demo/linux/Memopad/Memopad.dat" -o "$demo/linux-direct/Direct.htm" >/dev/null ||
  fail "the Linux direct run failed"
while read -r name; do compare "$demo/linux/$name" "$unicode_dir/$name"; done <"$demo/linux.files"
(cd "$demo/linux-direct" && ls) >"$demo/linux-direct.files"
(cd "$unicode_dir/direct" && ls) >"$demo/unicode-direct.files"
compare "$demo/linux-direct.files" "$demo/unicode-direct.files"
while read -r name; do compare "$demo/linux-direct/$name" "$unicode_dir/direct/$name"; done <"$demo/linux-direct.files"
# Redirected, the log is in the ANSI code page: a letter it lacks shows as "?".
grep -qF '\??????????\??\direct\Direct.htm has been created.' "$demo/unicode-direct.log" ||
  { echo "test-windows: the direct run's log doesn't name the page: $(cat "$demo/unicode-direct.log")" >&2; status=1; }

# A Markdown export into a folder whose full path passes 260 characters, with the archive
# and the settings file there too. Windows can't make such a folder the current one.
long_dir=$demo/long
for part in 1 2 3 4 5 6; do long_dir+="/folder-$part-of-a-name-forty-characters-long"; done
mkdir -p "$long_dir"
cp -R samples/demo/. "$long_dir/"
long_windows="Z:$(printf '%s' "$PWD/$long_dir" | tr '/' '\\')"
[ "${#long_windows}" -gt 260 ] || fail "the long folder's path is only ${#long_windows} characters"
cp "$demo/linux/Export-md.INI" "$long_dir/Export.INI"
sed -i -e "s|^Input=.*|Input=${long_windows//\\/\\\\}\\\\Memopad\\\\Memopad.dat\r|" \
  -e "s|^Output=.*|Output=${long_windows//\\/\\\\}\\\\Demo.md\r|" "$long_dir/Export.INI"
(cd "$demo/long" && SCRIVLET_INI="$long_windows\\Export.INI" "$wine" "$OLDPWD/$out/scrivlet-cli.exe" /AUTO) \
  >"$demo/long.log" 2>&1 || fail "the export into the long folder failed: $(cat "$demo/long.log")"
(cd "$long_dir" && find Demo.md Demo -type f | LC_ALL=C sort) >"$demo/long.markdown-files"
compare "$demo/linux.markdown-files" "$demo/long.markdown-files"
while read -r name; do compare "$demo/linux/$name" "$long_dir/$name"; done <"$demo/linux.markdown-files"

[ "$status" -eq 0 ] || fail "the Windows conversion differs from the Linux one"
echo "test-windows: the demo converts to the same bytes on Windows and Linux, also in folders named in Greek and Japanese and past 260 characters"

bash tests/windows/markdown_links_test.sh "$out" || fail "a Markdown refresh followed a link under wine"

# --- the installer --------------------------------------------------------------------------

bash tests/windows/installer_test.sh "$out" || fail "the installer's tests failed under wine"

# --- the window ------------------------------------------------------------------------------

# scrivlet.exe on a virtual display with a window manager, in a prefix of its own; a display
# number well clear of the usual ones.
"$wineserver" -k 2>/dev/null
xvfb-run -a -n 170 -s "-screen 0 1024x768x24" bash tests/windows/window_test.sh "$out" ||
  fail "the window's tests failed under wine"
# The window at 96, 120, 144 and 192 DPI, on a screen large enough for the largest.
"$wineserver" -k 2>/dev/null
xvfb-run -a -n 171 -s "-screen 0 1600x1200x24" bash tests/windows/dpi_test.sh "$out" ||
  fail "the window's scaling tests failed under wine"
