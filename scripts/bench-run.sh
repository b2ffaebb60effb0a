#!/usr/bin/env bash
# Times a whole `scrivlet-cli /AUTO` run on a large synthetic archive against copying the
# same bytes with cp: the archive and the page it wrote, each over an existing copy. Runs
# alternate (conversion, copies, conversion, ...) after one warm-up of each; the figures are
# the medians of the timed rounds. Prints the ratio and the conversion's peak RSS. The CPU
# time (user + system) is shown too: on a busy machine the wall time mostly measures the
# wait for a core.
#
#   scripts/bench-run.sh [MEMO_COUNT]    100000 by default (about 45 MB); 400000 for 180 MB
#   ROUNDS=n                             timed rounds (5)
#   BENCH_DIR=dir                        where the archive and the page go (build/bench-run)
#   SCRIVLET_CLI=path                    the program to time (the one built here by default)
#
# Every category is ticked and private memos are shown, so every memo but the deleted ones
# is on the page. Uses its own settings file; the user's settings are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly memos="${1:-100000}"
readonly rounds="${ROUNDS:-5}"
readonly dir="${BENCH_DIR:-$PWD/build/bench-run}"
readonly build=build/default

if ! [[ "$memos" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/bench-run.sh [MEMO_COUNT]" >&2
  exit 2
fi
if ! [ -x /usr/bin/time ]; then
  echo "bench-run: /usr/bin/time is missing (apt-get install time)" >&2
  exit 2
fi

# Builds what is missing or out of date (a no-op when everything is current).
[ -f "$build/build.ninja" ] || cmake --preset default >/dev/null
cmake --build "$build" -j2 --target scrivlet-cli make_bench_archive >/dev/null
readonly cli="${SCRIVLET_CLI:-$PWD/$build/src/cli/scrivlet-cli}"
readonly maker="$PWD/$(find "$build" -type f -name make_bench_archive -perm -u+x | head -n 1)"

mkdir -p "$dir"
cd "$dir"
readonly archive="Memopad-$memos.dat"
readonly page="Memopad-$memos.htm"
[ -f "$archive" ] || "$maker" "$archive" "$memos"

{
  echo "[File Locations]"
  echo "Input=$archive"
  echo "Output=$page"
  echo "[Page Settings]"
  echo "Title=Benchmark"
  echo "SpaceMode=1"
  echo "Advanced=1"
  echo "ExcludePrivate=0"
  echo "[Categories]"
  echo "Unfiled=1"
  for c in $(seq 1 15); do echo "Category $c=1"; done
  echo "[Memo PLUS]"
  echo "DoDrawings=0"
  echo "Prefix=MPD"
} >SCRIVLET.INI
export SCRIVLET_INI="$dir/SCRIVLET.INI"

now_ns() { date +%s%N; }

# Runs a command under /usr/bin/time; prints "wall_us cpu_us peak_rss_kib" (cpu: user + system).
measure() {
  local start end
  start=$(now_ns)
  /usr/bin/time -f "%U %S %M" -o usage.txt "$@" >/dev/null
  end=$(now_ns)
  awk -v wall=$(( (end - start) / 1000 )) \
    '{ printf "%d %d %d\n", wall, ($1 + $2) * 1e6, $3 }' <(tail -n 1 usage.txt)
}

# The conversion; and the copies of the archive and the page over existing copies.
convert_once() { measure "$cli" /AUTO; }
copy_once() { measure sh -c 'cp "$1" copy-of-archive && cp "$2" copy-of-page' sh "$archive" "$page"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Warm-up: the page, the templates and the copies exist before the first timed round.
convert_once >/dev/null
copy_once >/dev/null

run_us=() run_cpu=() rss_kib=() copy_us=() copy_cpu=()
for ((i = 1; i <= rounds; i++)); do
  read -r us cpu kib < <(convert_once)
  run_us+=("$us") run_cpu+=("$cpu") rss_kib+=("$kib")
  read -r us cpu kib < <(copy_once)
  copy_us+=("$us") copy_cpu+=("$cpu")
done

med() { printf '%s\n' "$@" | median; }
readonly archive_bytes=$(stat -c %s "$archive")
readonly page_bytes=$(stat -c %s "$page")

awk -v memos="$memos" -v ab="$archive_bytes" -v pb="$page_bytes" \
    -v run="$(med "${run_us[@]}")" -v copy="$(med "${copy_us[@]}")" \
    -v run_cpu="$(med "${run_cpu[@]}")" -v copy_cpu="$(med "${copy_cpu[@]}")" \
    -v rss="$(med "${rss_kib[@]}")" -v runs="${run_us[*]}" -v copies="${copy_us[*]}" \
    -v load="$(cut -d' ' -f1-3 /proc/loadavg)" -v cores="$(nproc)" '
  function ms(list,   n, a, i, s) {
    n = split(list, a, " "); s = ""
    for (i = 1; i <= n; i++) s = s sprintf("%s%.0f", i > 1 ? " " : "", a[i] / 1000)
    return s
  }
  BEGIN {
    printf "archive: %d memos, %.1f MB; page: %.1f MB\n", memos, ab / 1e6, pb / 1e6
    printf "load average after the runs: %s (%d cores)\n", load, cores
    printf "scrivlet-cli /AUTO   median %6.3f s wall, %6.3f s cpu  (wall ms: %s)\n", run / 1e6, run_cpu / 1e6, ms(runs)
    printf "cp archive + page    median %6.3f s wall, %6.3f s cpu  (wall ms: %s)\n", copy / 1e6, copy_cpu / 1e6, ms(copies)
    printf "ratio (run / cp)     %.2f wall, %.2f cpu\n", run / copy, (copy_cpu > 0 ? run_cpu / copy_cpu : 0)
    printf "peak RSS             %.1f MiB = %.2f x the archive\n", rss / 1024, rss * 1024 / ab
  }'
