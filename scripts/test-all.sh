#!/usr/bin/env bash
# The whole test command (`make test`, and CI through .ci/run): installs what is missing,
# checks that the sources keep the committed .clang-format style, builds and tests the release
# build, builds and tests everything again under AddressSanitizer and UBSan (leaks count), runs
# each fuzz target from the committed seeds, checks the page in headless Chromium, builds,
# unpacks, runs and checks the Debian package, and cross-builds for Windows to run the tests
# and the demo conversion under wine64 (scripts/test-windows.sh). Every stage runs even when
# an earlier one failed; the exit status is non-zero when any failed, and the last line reads
# "N passed, N failed".
#
#   scripts/test-all.sh [STAGE...]    stages: setup format default sanitize fuzz browser
#                                     package windows (all by default)
#   FUZZ_SECONDS=n                    seconds per fuzz target (60)
set -uo pipefail
cd "$(dirname "$0")/.."

readonly all_stages=(setup format default sanitize fuzz browser package windows)
readonly fuzz_targets=(archive drawing_db memo_db profile text_encoding manifest)
readonly fuzz_seconds="${FUZZ_SECONDS:-60}"

# What a sanitizer prints when it finds something; any of it fails the sanitize stage, also
# when it came from a process whose exit status nobody looked at.
readonly sanitizer_reports='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|WARNING: .*Sanitizer'

stage_sanitize() {
  local log=build/sanitize-test-all.log
  mkdir -p build
  # The test preset sets the same options for the tests; these cover the test discovery
  # that runs the test programs while building.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    cmake --workflow --preset sanitize 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  if grep -Eq "$sanitizer_reports" "$log"; then
    echo "test-all: sanitizer reports in $log:"
    grep -En "$sanitizer_reports" "$log" | head -20
    return 1
  fi
  return "$status"
}

# Every C++ source and header of the project's own folders, as clang-format 14 would leave it.
stage_format() {
  local files
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'tools/*.cpp' 'tools/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
  [ ${#files[@]} -gt 0 ] || { echo "test-all: no sources found to check" >&2; return 1; }
  clang-format --dry-run --Werror "${files[@]}" && echo "test-all: ${#files[@]} files formatted"
}

# Each target from a copy of its committed seeds, so the repository is never written.
stage_fuzz() {
  cmake --workflow --preset fuzz || return 1
  local status=0 target work
  for target in "${fuzz_targets[@]}"; do
    work="build/fuzz/run/$target"
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/artifacts"
    cp fuzz/corpus/"$target"/* "$work/corpus/"
    echo "test-all: fuzzing $target for ${fuzz_seconds}s"
    if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "build/fuzz/fuzz/${target}_fuzzer" "$work/corpus" \
        -max_total_time="$fuzz_seconds" -max_len=16384 -timeout=10 \
        -rss_limit_mb=1024 -malloc_limit_mb=64 -print_final_stats=1 \
        -dict="fuzz/$target.dict" -artifact_prefix="$work/artifacts/" \
        >"$work/log.txt" 2>&1; then
      grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' "$work/log.txt"
      grep -E '#[0-9]+[[:space:]]+DONE' "$work/log.txt" | tail -n 1
    else
      echo "test-all: $target fuzzer found a problem; input in $work/artifacts:"
      ls "$work/artifacts"
      tail -n 60 "$work/log.txt"
      # The inputs themselves, so that a finding in a CI log can be replayed elsewhere.
      local artifact
      for artifact in "$work/artifacts"/*; do
        [ -f "$artifact" ] && echo "test-all: $(basename "$artifact") as base64: $(head -c 16384 "$artifact" | base64 -w 0)"
      done
      status=1
    fi
  done
  return "$status"
}

# The Debian package: built by the "package" workflow, unpacked into a temporary folder, its
# scrivlet-cli asked for its version, both programs run on the demo from there with /AUTO and
# scrivlet-cli without a settings file too, the bash completion in place; lintian must report
# no error.
stage_package() {
  rm -f build/package/scrivlet_*.deb
  cmake --workflow --preset package || return 1
  local debs=(build/package/scrivlet_*_amd64.deb)
  if [ ! -f "${debs[0]}" ]; then
    echo "test-all: the package workflow made no build/package/scrivlet_*_amd64.deb"
    return 1
  fi
  local deb=${debs[0]} root
  root=$(mktemp -d)
  (
    trap 'rm -rf "$root"' EXIT
    fail() {
      echo "test-all: package: $*"
      exit 1
    }
    echo "test-all: $deb"
    dpkg-deb -x "$deb" "$root/unpacked" || fail "dpkg-deb -x failed"
    local usr="$root/unpacked/usr" file
    for file in bin/scrivlet bin/scrivlet-cli share/applications/scrivlet.desktop \
        share/icons/hicolor/scalable/apps/scrivlet.svg share/man/man1/scrivlet.1.gz \
        share/man/man1/scrivlet-cli.1.gz share/doc/scrivlet/copyright \
        share/doc/scrivlet/changelog.gz share/bash-completion/completions/scrivlet-cli; do
      [ -f "$usr/$file" ] || fail "/usr/$file is missing"
    done
    local version shown depends
    version=$(dpkg-deb -f "$deb" Version)
    shown=$("$usr/bin/scrivlet-cli" --version) || fail "scrivlet-cli --version failed"
    echo "$shown"
    [ "$shown" = "scrivlet-cli (Pilot Scrivlet) ver $version" ] ||
      fail "the package's version $version is not the program's"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for file in libc6 libjpeg62-turbo libqt6widgets6; do
      [[ "$depends" == *"$file "* ]] || fail "Depends lacks $file"
    done

    # The demo conversion, by each program as unpacked (the window one offscreen).
    local program
    for program in scrivlet-cli scrivlet; do
      rm -rf "$root/demo"
      cp -R samples/demo "$root/demo"
      mkdir -p -m 700 "$root/runtime"
      (cd "$root/demo" && SCRIVLET_INI="$PWD/SCRIVLET.INI" QT_QPA_PLATFORM=offscreen \
        XDG_RUNTIME_DIR="$root/runtime" \
        "$usr/bin/$program" /AUTO) || fail "$program /AUTO failed"
      grep -q "</HTML>" "$root/demo/MemoPad.htm" || fail "$program wrote no page"
      compgen -G "$root/demo/MPD*.jpg" >/dev/null || fail "$program wrote no drawing"
    done

    # The direct form, as unpacked: no settings file read or written, the page and the
    # Business memo's drawing written, the categories listed.
    local direct=$root/direct
    mkdir -p "$direct/home"
    (cd "$direct" && HOME="$direct/home" SCRIVLET_INI="$direct/home/SCRIVLET.INI" \
      "$usr/bin/scrivlet-cli" -c business "$root/demo/Memopad/Memopad.dat" -o page.htm) ||
      fail "scrivlet-cli INPUT -o OUTPUT failed"
    grep -q "</HTML>" "$direct/page.htm" || fail "the direct form wrote no page"
    [ -f "$direct/MPD9000002.jpg" ] || fail "the direct form wrote no drawing"
    [ -z "$(ls -A "$direct/home")" ] || fail "the direct form wrote into the home folder"
    local listing
    listing=$("$usr/bin/scrivlet-cli" --list "$root/demo/Memopad/Memopad.dat") ||
      fail "scrivlet-cli --list failed"
    grep -q $'^Business\t2$' <<<"$listing" || fail "scrivlet-cli --list did not list the demo's categories"
    echo "test-all: the direct form converted and listed the demo"

    lintian --fail-on error "$deb" || fail "lintian reports errors"
    echo "test-all: lintian reports no error"
  )
}

run_stage() {
  case "$1" in
    setup) bash scripts/setup-debian.sh ;;
    format) stage_format ;;
    default) cmake --workflow --preset default ;;
    sanitize) stage_sanitize ;;
    fuzz) stage_fuzz ;;
    # Needs the default build; the test is labelled "browser" and only this preset runs it.
    browser) ctest --preset browser ;;
    package) stage_package ;;
    windows) bash scripts/test-windows.sh ;;
    *)
      echo "test-all: no stage named $1 (stages: ${all_stages[*]})" >&2
      return 2
      ;;
  esac
}

stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=("${all_stages[@]}")

# Each stage's output is kept too, so that the end of a failed stage's output can be shown
# again after the summary: a CI log is often read from its end.
readonly stage_logs=build/test-all
mkdir -p "$stage_logs"

passed=0
failed=0
summary=()
failed_stages=()
started=$SECONDS
for stage in "${stages[@]}"; do
  echo
  echo "=== test-all: $stage ==="
  stage_started=$SECONDS
  run_stage "$stage" 2>&1 | tee "$stage_logs/$stage.log"
  if [ "${PIPESTATUS[0]}" -eq 0 ]; then
    passed=$((passed + 1))
    summary+=("  $stage: passed ($((SECONDS - stage_started))s)")
  else
    failed=$((failed + 1))
    failed_stages+=("$stage")
    summary+=("  $stage: FAILED ($((SECONDS - stage_started))s)")
  fi
done

for stage in "${failed_stages[@]}"; do
  echo
  echo "=== test-all: the end of the failed stage $stage (whole output: $stage_logs/$stage.log) ==="
  tail -n 80 "$stage_logs/$stage.log"
done
echo
echo "=== test-all: summary ($((SECONDS - started))s) ==="
printf '%s\n' "${summary[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
