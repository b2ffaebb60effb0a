#!/usr/bin/env bash
# Installs the Debian 12 packages that Scrivlet's build, tests and tools need, and only
# those that are missing. Safe to run again; needs root (or sudo) only when something is missing.
set -euo pipefail

# The one list of what the project needs from Debian.
packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev libmd-dev
  libxml2-dev libcmark-dev cmark
  qt6-base-dev libgl-dev
  clang libclang-rt-14-dev libfuzzer-14-dev clang-format
  xvfb xauth chromium fonts-dejavu-core nodejs
  desktop-file-utils
  locales python3
  x11-utils imagemagick fonts-liberation
  dpkg-dev fakeroot lintian file man-db
  openbox xdotool fonts-wine
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup-debian: all packages present"
  exit 0
fi

echo "setup-debian: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
