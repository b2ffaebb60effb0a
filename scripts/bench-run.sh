#!/usr/bin/env bash
# Times a whole `scrivlet-cli /AUTO` run on a large synthetic archive (or memo database)
# against copying the same bytes with cp: the input and the page it wrote, each over an
# existing copy. Runs alternate (conversion, copies, conversion, ...) after one warm-up of
# each; the figures are the medians of the timed rounds. Prints the ratio and the conversion's peak RSS. The CPU
# time (user + system) is shown too: on a busy machine the wall time mostly measures the
# wait for a core.
#
#   scripts/bench-run.sh [MEMO_COUNT]    100000 by default (about 45 MB); 400000 for 180 MB
#   ROUNDS=n                             timed rounds (5)
#   BENCH_DIR=dir                        where the inputs and the pages go (build/bench-run)
#   SCRIVLET_CLI=path                    the program to time (the one built here by default)
#   FORMS="auto pdb direct enex md floor"  what to time (auto by default):
#     auto    `scrivlet-cli /AUTO` with a settings file, against cp of the archive and the page
#     pdb     the same for the handheld's memo database (MemoDB.pdb) of MEMO_COUNT records,
#             65535 (the format's most) when MEMO_COUNT is more; about 27 MB at 65535
#     direct  `scrivlet-cli --private --no-drawings ARCHIVE -o PAGE`, no settings file
#     enex    /AUTO with an .enex output, against cp of the archive and the ENEX file
#     md      /AUTO with an .md output, against cp of the archive, the index note and cp -r
#             of the notes' folder over an existing copy (a note a memo: slow on a busy disk)
#     floor   bench/io_floor: the archive read and a file of the page's size written as a run
#             does, with the making of the page left out, against cp of the archive and the
#             page (after auto, whose page it needs)
#   A form the program doesn't have (its first run fails) is reported and skipped.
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

# Builds what is missing or out of date (a no-op when everything is current).
[ -f "$build/build.ninja" ] || cmake --preset default >/dev/null
cmake --build "$build" -j2 --target scrivlet-cli make_bench_archive make_bench_memo_database \
  io_floor timed_run >/dev/null
readonly cli="${SCRIVLET_CLI:-$PWD/$build/src/cli/scrivlet-cli}"
readonly maker="$PWD/$(find "$build" -type f -name make_bench_archive -perm -u+x | head -n 1)"
readonly database_maker="$PWD/$build/tools/make_bench_memo_database"
readonly floor="$PWD/$build/bench/io_floor"
readonly timer="$PWD/$build/bench/timed_run"

mkdir -p "$dir"
cd "$dir"
readonly archive="Memopad-$memos.dat"
readonly records=$((memos < 65535 ? memos : 65535))
# The file a form converts and copies: the archive, or the memo database for pdb.
input="$archive"

# The settings file of a /AUTO run writing `output` from $input.
write_settings() {
  {
    echo "[File Locations]"
    echo "Input=$input"
    echo "Output=$1"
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
}
export SCRIVLET_INI="$dir/SCRIVLET.INI"

# Runs a command under bench/timed_run; prints "wall_us cpu_us peak_rss_kib" (cpu: user +
# system, to the microsecond). Returns the command's status.
measure() {
  local status=0
  "$timer" usage.txt "$@" >/dev/null || status=$?
  tail -n 1 usage.txt
  return "$status"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
med() { printf '%s\n' "$@" | median; }

# Times one form: the command after the first four arguments against `copy_script` (sh -c
# text; $1 is $input), alternating, and prints the figures. `written` is the output whose
# size is shown; `written_test` (sh -c text) tells whether the run wrote what the form writes.
bench_form() {
  local form=$1 written=$2 written_test=$3 copy_script=$4
  shift 4
  local -a run_cmd=("$@")
  # Warm-up: the output and the copies exist before the first timed round.
  if ! measure "${run_cmd[@]}" >/dev/null 2>run-error.txt; then
    echo "$form: skipped, this build can't run it: $(head -n 1 run-error.txt | head -c 300)"
    return 0
  fi
  if ! sh -c "$written_test"; then
    echo "$form: skipped, this build doesn't write it ($written is not what the form writes)"
    return 0
  fi
  measure sh -c "$copy_script" sh "$input" >/dev/null

  local run_us=() run_cpu=() rss_kib=() copy_us=() copy_cpu=() us cpu kib i
  for ((i = 1; i <= rounds; i++)); do
    read -r us cpu kib < <(measure "${run_cmd[@]}")
    run_us+=("$us") run_cpu+=("$cpu") rss_kib+=("$kib")
    read -r us cpu kib < <(measure sh -c "$copy_script" sh "$input")
    copy_us+=("$us") copy_cpu+=("$cpu")
  done

  local input_bytes written_bytes
  input_bytes=$(stat -c %s "$input")
  written_bytes=$(du -sb "$written" | cut -f1)
  awk -v form="$form" -v what="$what" -v ab="$input_bytes" -v wb="$written_bytes" \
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
      printf "%s: %s, %.1f MB; output: %.1f MB\n", form, what, ab / 1e6, wb / 1e6
      printf "load average after the runs: %s (%d cores)\n", load, cores
      printf "conversion           median %6.3f s wall, %6.3f s cpu  (wall ms: %s)\n", run / 1e6, run_cpu / 1e6, ms(runs)
      printf "cp input + output    median %6.3f s wall, %6.3f s cpu  (wall ms: %s)\n", copy / 1e6, copy_cpu / 1e6, ms(copies)
      printf "ratio (run / cp)     %.2f wall, %.2f cpu\n", run / copy, (copy_cpu > 0 ? run_cpu / copy_cpu : 0)
      printf "peak RSS             %.1f MiB = %.2f x the input\n", rss / 1024, rss * 1024 / ab
    }'
}

for form in ${FORMS:-auto}; do
  case "$form" in
    pdb)
      input="MemoDB-$records.pdb"
      what="memo database: $records records"
      [ -f "$input" ] || "$database_maker" "$input" "$records"
      ;;
    auto | direct | enex | md | floor)
      input="$archive"
      what="archive: $memos memos"
      [ -f "$input" ] || "$maker" "$input" "$memos"
      ;;
  esac
  case "$form" in
    auto)
      page="Memopad-$memos.htm"
      write_settings "$page"
      bench_form "scrivlet-cli /AUTO" "$page" true \
        "cp \"\$1\" copy-of-archive && cp $page copy-of-page" "$cli" /AUTO
      ;;
    pdb)
      page="MemoDB-$records.htm"
      write_settings "$page"
      bench_form "scrivlet-cli /AUTO (memo database)" "$page" true \
        "cp \"\$1\" copy-of-database && cp $page copy-of-page" "$cli" /AUTO
      ;;
    direct)
      page="Memopad-$memos-direct.htm"
      bench_form "scrivlet-cli ARCHIVE -o PAGE" "$page" true \
        "cp \"\$1\" copy-of-archive && cp $page copy-of-page" \
        "$cli" --private --no-drawings --spacing nbsp "$archive" -o "$page"
      ;;
    enex)
      notes="Memopad-$memos.enex"
      write_settings "$notes"
      bench_form "ENEX export (/AUTO)" "$notes" "[ \"\$(head -c 5 $notes)\" = '<?xml' ]" \
        "cp \"\$1\" copy-of-archive && cp $notes copy-of-notes.enex" "$cli" /AUTO
      ;;
    md)
      # The index note and the folder of notes beside it, named as the index is.
      index="Memopad-$memos.md"
      write_settings "$index"
      bench_form "Markdown export (/AUTO)" "Memopad-$memos" "[ -d Memopad-$memos ]" \
        "cp \"\$1\" copy-of-archive && cp $index copy-of-index.md && mkdir -p copy-of-notes && cp -r Memopad-$memos/. copy-of-notes/" \
        "$cli" /AUTO
      ;;
    floor)
      page="Memopad-$memos.htm"
      if ! [ -f "$page" ]; then
        echo "floor: skipped, $page is missing (time auto first)"
        continue
      fi
      bench_form "io_floor (no page making)" "$page" true \
        "cp \"\$1\" copy-of-archive && cp $page copy-of-page" \
        "$floor" "$archive" "$(stat -c %s "$page")" floor-page.htm
      ;;
    *)
      echo "bench-run: unknown form \"$form\" (auto, pdb, direct, enex, md, floor)" >&2
      exit 2
      ;;
  esac
done
