#!/usr/bin/env bash
# Cross-builds Scrivlet for Windows with mingw-w64: libjpeg and GoogleTest from Debian's own
# sources, then the core, the Windows programs and their tests for x86-64 (statically linked,
# so each exe needs no DLL beyond the system's), the programs alone for i686 (built and linked
# only), and packs build/windows/scrivlet-<version>-windows-x86_64.zip and the installer
# build/windows/scrivlet-<version>-x64.msi (scripts/build-msi.sh).
#
#   scripts/build-windows.sh          installs what is missing (as root), builds and packs
#
# Everything goes into build/windows: deps/ (sources and the libraries built from them, kept
# between runs), x86_64/ and i686/ (the build trees), package/ (what the zip and the installer
# hold), the exes, the zip and the installer.
set -euo pipefail
cd "$(dirname "$0")/.."

# The Windows programs (CMake targets) that are built and packed; another program adds its
# name here.
programs=(scrivlet-cli scrivlet)

readonly archs=(x86_64 i686)
readonly out=build/windows
readonly deps=$out/deps
readonly version=$(bash scripts/shown-version.sh)
readonly jobs="${JOBS:-2}"

note() { echo "build-windows: [${SECONDS}s] $*"; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# --- Debian packages -------------------------------------------------------------------------

packages=(
  cmake ninja-build nasm zip unzip dpkg-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine wine64 googletest wixl
  locales python3
)

install_missing_packages() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  note "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# `apt-get source` needs source entries for the archive already configured: in Debian's
# deb822 sources file, "Types: deb" becomes "Types: deb deb-src". No other source is added.
enable_source_packages() {
  local sources=/etc/apt/sources.list.d/debian.sources
  if apt-get source --print-uris libjpeg-turbo >/dev/null 2>&1; then return; fi
  if [ ! -f "$sources" ]; then
    echo "build-windows: $sources is missing; enable deb-src entries for Debian by hand" >&2
    return 1
  fi
  note "enabling source packages in $sources"
  as_root sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
  as_root apt-get update -qq
}

# --- libjpeg and GoogleTest for Windows ------------------------------------------------------

jpeg_source() { find "$deps/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' 2>/dev/null | head -n 1; }

fetch_jpeg_source() {
  [ -n "$(jpeg_source)" ] && return
  enable_source_packages
  mkdir -p "$deps/src"
  note "fetching Debian's libjpeg-turbo source"
  (cd "$deps/src" && apt-get source -qq libjpeg-turbo)
  [ -n "$(jpeg_source)" ]
}

# The static library and its four headers, the same library (and version) as Debian's
# libjpeg62-turbo, with its SIMD code.
build_jpeg() {
  local arch=$1
  local prefix=$deps/$arch work=$deps/build/jpeg-$arch
  [ -f "$prefix/lib/libjpeg.a" ] && return
  note "building libjpeg for $arch"
  cmake -S "$(jpeg_source)" -B "$work" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DCMAKE_INSTALL_PREFIX="$PWD/$prefix" -DWITH_TURBOJPEG=OFF >/dev/null
  cmake --build "$work" --target jpeg-static -j "$jobs" >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$work/libjpeg.a" "$prefix/lib/"
  cp "$work/jconfig.h" "$(jpeg_source)"/{jpeglib.h,jmorecfg.h,jerror.h} "$prefix/include/"
}

# Debian ships GoogleTest's sources in /usr/src/googletest; only x86-64 runs tests.
build_googletest() {
  local arch=$1
  local prefix=$deps/$arch work=$deps/build/googletest-$arch
  [ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ] && return
  note "building GoogleTest for $arch"
  cmake -S /usr/src/googletest -B "$work" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PWD/$prefix" >/dev/null
  cmake --build "$work" -j "$jobs" >/dev/null
  cmake --install "$work" >/dev/null
}

# --- Scrivlet --------------------------------------------------------------------------------

# The presets windows-x86_64 (with the tests) and windows-i686 (the programs only) in
# CMakePresets.json: -O2 as the Linux build has it (GCC 12's -O3 also warns falsely,
# -Wrestrict, on string concatenation), no Qt, warnings as errors.
configure() {
  cmake --preset "windows-$1" >/dev/null
}

# README.txt of the zip and the installer: the repository's text with the version filled in
# and CR LF line ends, as Windows' editors expect.
pack() {
  local stage=$out/package name=scrivlet-$version-windows-x86_64
  rm -rf "$stage" "$out/$name.zip"
  mkdir -p "$stage"
  local program
  for program in "${programs[@]}"; do
    x86_64-w64-mingw32-strip -o "$stage/$program.exe" "$out/$program.exe"
  done
  sed -e "s/@SHOWN_VERSION@/$version/g" -e 's/\r*$/\r/' packaging/windows/README.txt >"$stage/README.txt"
  (cd "$stage" && zip -q -X "../$name.zip" ./*)
  note "packed $out/$name.zip"
  bash scripts/build-msi.sh "$version" "$stage" "$out/scrivlet-$version-x64.msi"
}

main() {
  install_missing_packages
  fetch_jpeg_source
  local arch program
  for arch in "${archs[@]}"; do build_jpeg "$arch"; done
  build_googletest x86_64

  configure x86_64
  note "building x86_64 (programs and tests)"
  cmake --build "$out/x86_64" -j "$jobs"
  for program in "${programs[@]}"; do
    cp "$(find "$out/x86_64/src" -name "$program.exe" | head -n 1)" "$out/$program.exe"
  done

  configure i686
  note "building i686 (programs only)"
  cmake --build "$out/i686" -j "$jobs" --target "${programs[@]}"

  pack
  note "done"
}

main "$@"
