#!/usr/bin/env bash
# Builds the Windows Installer package from packaging/windows/scrivlet.wxs with wixl
# (msitools): a per-user install of the programs in a stage folder, at a given version.
#
#   scripts/build-msi.sh VERSION STAGE OUTPUT
#   scripts/build-msi.sh --product-version VERSION   prints Windows Installer's form of VERSION
#   scripts/build-msi.sh --product-code VERSION      prints the product code of VERSION
#
# VERSION is the version as users read it ("1.1f"; scripts/build-windows.sh passes
# scripts/shown-version.sh's). STAGE holds scrivlet.exe, scrivlet-cli.exe and README.txt.
# Any warning from wixl fails the build: it skips WiX attributes it doesn't know with only a
# warning, and a package missing one of them would still build.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly source=packaging/windows/scrivlet.wxs

fail() {
  echo "build-msi: $*" >&2
  exit 1
}

# Windows Installer compares the first three numbers of ProductVersion: "1.1f" becomes
# 1.1.6 (a = 1 ... z = 26, none = 0), so every later release upgrades the ones before.
product_version() {
  [[ "$1" =~ ^([0-9]+)\.([0-9]+)([a-z]?)$ ]] || fail "version $1 is not like 1.1 or 1.1f"
  local letter=${BASH_REMATCH[3]} build=0
  [ -z "$letter" ] || build=$(($(printf '%d' "'$letter") - 96))
  echo "${BASH_REMATCH[1]}.${BASH_REMATCH[2]}.$build"
}

# The product code follows from the version (an MD5 name-based UUID), so a package rebuilt
# at the same version is the same product: Windows Installer then maintains or refuses it
# rather than listing a second "Pilot Scrivlet" in Installed apps.
product_code() {
  local version hash variant
  version=$(product_version "$1")
  hash=$(printf 'Pilot Scrivlet product %s' "$version" | md5sum | tr 'a-f' 'A-F')
  variant=$(printf '%X' $(((16#${hash:16:1} & 3) | 8)))
  echo "${hash:0:8}-${hash:8:4}-3${hash:13:3}-$variant${hash:17:3}-${hash:20:12}"
}

case "${1:-}" in
  --product-version) [ $# -eq 2 ] && { product_version "$2"; exit; } ;;
  --product-code) [ $# -eq 2 ] && { product_code "$2"; exit; } ;;
esac
[ $# -eq 3 ] || { echo "usage: scripts/build-msi.sh VERSION STAGE OUTPUT" >&2; exit 2; }
readonly shown=$1 stage=$2 output=$3
product_version=$(product_version "$shown")
product_code=$(product_code "$shown")
readonly product_version product_code

for file in scrivlet.exe scrivlet-cli.exe README.txt; do
  [ -f "$stage/$file" ] || fail "$stage/$file is missing"
done

# wixl finds files relative to the source's folder.
relative() { realpath --relative-to="$(dirname "$source")" "$1"; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT
mkdir -p "$(dirname "$output")"
rm -f "$output"
if ! wixl --arch x64 --output "$output" \
  -D ShownVersion="$shown" -D ProductVersion="$product_version" -D ProductCode="$product_code" \
  -D StageDir="$(relative "$stage")" -D IconFile="$(relative src/win32/scrivlet.ico)" \
  "$source" 2>"$log"; then
  cat "$log" >&2
  rm -f "$output"
  fail "wixl failed on $source"
fi
if grep -q . "$log"; then
  cat "$log" >&2
  rm -f "$output"
  fail "wixl warned about $source"
fi
echo "build-msi: $output: Pilot Scrivlet $shown, product version $product_version, product code {$product_code}"
