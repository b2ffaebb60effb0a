#!/usr/bin/env bash
# Tests the Windows Installer package under wine64: an older version's package upgraded in
# place by this one, what goes where (files, Start menu shortcut, App Paths, the Installed
# apps entry), the installed scrivlet-cli.exe, installing the same version again and an older
# one over it, and uninstalling, which must leave the user's settings folder as it was.
#
#   tests/windows/installer_test.sh [BUILD_FOLDER]   (default build/windows)
# Uses the caller's WINEPREFIX (default BUILD_FOLDER/wine); builds the older package into
# BUILD_FOLDER/installer-test, with the msiexec logs. Exits non-zero when a check failed.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build/windows}" && pwd)"
version=$(bash "$root/scripts/shown-version.sh") || exit 2
readonly older=1.0
msi="$build/scrivlet-$version-x64.msi"
work="$build/installer-test"
old_msi="$work/scrivlet-$older-x64.msi"
export WINEPREFIX="${WINEPREFIX:-$build/wine}"
export WINEDEBUG=-all
# No menu entries on this machine for the Start menu shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

[ -f "$msi" ] || { echo "installer_test: $msi is missing" >&2; exit 2; }
[ -f "$WINEPREFIX/system.reg" ] || { echo "installer_test: no wine prefix in $WINEPREFIX" >&2; exit 2; }

failures=0
pass() { echo "  ok: $*"; }
fail() { echo "  FAILED: $*"; failures=$((failures + 1)); }
check() { # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

rm -rf "$work"
mkdir -p "$work"
bash "$root/scripts/build-msi.sh" "$older" "$build/package" "$old_msi" >/dev/null || exit 2
code=$(bash "$root/scripts/build-msi.sh" --product-code "$version")
old_code=$(bash "$root/scripts/build-msi.sh" --product-code "$older")
product_version=$(bash "$root/scripts/build-msi.sh" --product-version "$version")

windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
# run_msiexec ACTION PACKAGE LOG_NAME: its exit status, a verbose log in $work.
run_msiexec() { "$wine" msiexec.exe "$1" "$(windows_path "$2")" /qn /l*v "$(windows_path "$work/$3.log")" >/dev/null 2>&1; }
# The value of a variable in wine's environment, and the folder it names on this machine.
wine_variable() { "$wine" cmd.exe /c "echo %$1%" 2>/dev/null | tr -d '\r'; }
unix_path() { "$wine" winepath.exe -u "$1" 2>/dev/null | tr -d '\r'; }
# reg_value KEY NAME: the data of a registry value (NAME empty: the key's default value).
reg_value() {
  local query
  if [ -n "$2" ]; then
    query=$("$wine" reg.exe query "$1" /v "$2" 2>/dev/null) || return 1
  else
    query=$("$wine" reg.exe query "$1" /ve 2>/dev/null) || return 1
  fi
  tr -d '\r' <<<"$query" | sed -n 's/^    .*    REG_[A-Z_]*    //p'
}
reg_key_exists() { "$wine" reg.exe query "$1" >/dev/null 2>&1; }
# Windows Installer's key for a product code: its first three groups reversed, then the two
# digits of each remaining byte swapped.
packed_code() {
  local c=${1//-/} i
  for i in 7 6 5 4 3 2 1 0 11 10 9 8 15 14 13 12; do printf '%s' "${c:i:1}"; done
  for ((i = 16; i < 32; i += 2)); do printf '%s%s' "${c:i+1:1}" "${c:i:1}"; done
}
# The Installed apps entry of a product code: wine keeps every product's in HKLM.
uninstall_key() { echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{$1}"; }

local_appdata=$(wine_variable LOCALAPPDATA)
appdata=$(wine_variable APPDATA)
install_dir="$local_appdata\\Programs\\Scrivlet"
unix_install_dir=$(unix_path "$install_dir")
unix_settings_dir=$(unix_path "$appdata\\Scrivlet")
unix_shortcut=$(unix_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\Scrivlet.lnk")
readonly app_paths='HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths'
[ -n "$local_appdata" ] && [ -n "$unix_install_dir" ] && [ -n "$unix_settings_dir" ] ||
  { echo "installer_test: wine's user folders not found" >&2; exit 2; }

# A run that failed half-way may have left either version installed, from an earlier build.
for product in "$code" "$old_code"; do
  "$wine" msiexec.exe /x "{$product}" /qn >/dev/null 2>&1
done
rm -rf "$unix_install_dir" "$unix_settings_dir"

# What a user keeps in the settings folder; uninstalling must leave every byte of it.
mkdir -p "$unix_settings_dir"
printf '[File Locations]\r\nInput=C:\\Pilot\\Memopad.dat\r\n' >"$unix_settings_dir/SCRIVLET.INI"
printf '<H1>Memos</H1>\r\n' >"$unix_settings_dir/SVLHead.txt"
printf '<HTML></HTML>\r\n' >"$unix_settings_dir/MemoPad.htm"
settings_listing() { (cd "$unix_settings_dir" && find . -type f -exec md5sum {} + | sort); }
settings_before=$(settings_listing)

installed_version() { reg_value "$(uninstall_key "$1")" DisplayVersion; }
installed_files_match() {
  local file
  for file in scrivlet.exe scrivlet-cli.exe README.txt; do
    cmp -s "$build/package/$file" "$unix_install_dir/$file" || return 1
  done
}
cli_version() { "$wine" "$unix_install_dir/scrivlet-cli.exe" --version 2>/dev/null | tr -d '\r'; }
current_installed() {
  [ "$(installed_version "$code")" = "$product_version" ] && installed_files_match &&
    [ "$(cli_version)" = "scrivlet-cli (Pilot Scrivlet) ver $version" ]
}

echo "installer_test: $older, then $version over it"
check "the older package installs" run_msiexec /i "$old_msi" install-older
check "Installed apps lists the older version" test "$(installed_version "$old_code")" = "$older.0"
check "this version installs over it" run_msiexec /i "$msi" upgrade
check "the older version's entry is gone" test -z "$(installed_version "$old_code")"
check "Installed apps lists $version as $product_version" test "$(installed_version "$code")" = "$product_version"
key=$(uninstall_key "$code")
check "its name shows $version" test "$(reg_value "$key" DisplayName)" = "Pilot Scrivlet $version"
check "its publisher" test "$(reg_value "$key" Publisher)" = "Scrivlet"
check "it uninstalls with msiexec" test "$(reg_value "$key" UninstallString)" = "MsiExec.exe /X{$code}"
icon=$(reg_value "HKCU\\Software\\Microsoft\\Installer\\Products\\$(packed_code "$code")" ProductIcon)
check "Installed apps shows the icon ($icon)" test -n "$icon" -a -f "$(unix_path "$icon")"

check "scrivlet.exe, scrivlet-cli.exe and README.txt are in $install_dir" installed_files_match
check "the installed README says version $version" grep -q "^Version $version"$'\r'"\$" "$unix_install_dir/README.txt"
shown=$(cli_version)
check "the installed scrivlet-cli.exe --version prints \"$shown\"" \
  test "$shown" = "scrivlet-cli (Pilot Scrivlet) ver $version"
check "the Start menu shortcut \"Scrivlet\" is there" test -f "$unix_shortcut"
check "it starts scrivlet.exe" grep -qaF "$install_dir\\scrivlet.exe" "$unix_shortcut"
# The working folder is stored in UTF-16.
check "in the settings folder" eval 'strings -el "$unix_shortcut" | grep -qF "$appdata\\Scrivlet\\"'
check "App Paths names scrivlet-cli.exe" \
  test "$(reg_value "$app_paths\\scrivlet-cli.exe" "")" = "$install_dir\\scrivlet-cli.exe"
check "App Paths names scrivlet.exe" \
  test "$(reg_value "$app_paths\\scrivlet.exe" "")" = "$install_dir\\scrivlet.exe"

echo "installer_test: $version again, then $older over it"
check "installing $version again succeeds" run_msiexec /i "$msi" same-again
check "and leaves $version installed" current_installed
run_msiexec /i "$old_msi" older-over-newer
status=$?
# Wine passes on msiexec's 1603 (a fatal error) as 1603 % 256.
check "the older package refuses to install over $version (status $status)" test "$status" -eq $((1603 % 256))
check "its log says a newer version was found" grep -q "WIX_DOWNGRADE_DETECTED = {$code}" "$work/older-over-newer.log"
check "the older version is not installed" test -z "$(installed_version "$old_code")"
check "$version stays installed" current_installed

echo "installer_test: uninstalling"
check "msiexec /x uninstalls" run_msiexec /x "$msi" uninstall
check "the install folder is gone" test ! -e "$unix_install_dir"
check "the shortcut is gone" test ! -e "$unix_shortcut"
check "the App Paths keys are gone" \
  eval '! reg_key_exists "$app_paths\\scrivlet-cli.exe" && ! reg_key_exists "$app_paths\\scrivlet.exe"'
check "HKCU\\Software\\Scrivlet is gone" eval '! reg_key_exists "HKCU\\Software\\Scrivlet"'
check "the Installed apps entry is gone" eval '! reg_key_exists "$key"'
check "the settings folder is as it was" test "$(settings_listing)" = "$settings_before"

rm -rf "$unix_settings_dir"
if [ "$failures" -gt 0 ]; then
  echo "installer_test: $failures check(s) failed; msiexec logs in $work"
  exit 1
fi
echo "installer_test: all checks passed"
