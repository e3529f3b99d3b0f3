#!/usr/bin/env bash
# Benchmarks of whole runs, each held against a standard tool doing
# comparable work over the same data on the same machine:
#
#   1  kestrel, full run over a caller log of about 1 GiB   vs  grep -c -F -f (the event texts)
#                                                            and rg -c -F -j1 -f (one thread)
#   2  peak memory of run 1                                  vs  the same run over a 10 MiB log
#   3  kestrel, 2,000,000 download lines over 100,000 names  vs  the same over 1,000 names
#   4  kesorder over a sorted tally of 1,000,000 names       vs  sort -u over the names as text,
#                                                            and sort -u --parallel=1 (one core)
#      kesorder over 1,000,000 names, the last 10,000 appended in no order since the
#      last sort, and over 1,000,000 names in no order       vs  sort -u --parallel=1
#   5  kesrecnt, and kesfresh, over 1,000,000 users          vs  cat of the user file
#   6  kesweb, rebuilding the site of ten years of generated
#      history (keshistgen, 3,650 nights)                    vs  cp -r of the finished site
#   7  run 1 recording itself in the board's history         vs  run 1 (KESTREL_HISTORY=none)
#      peak memory of that run                               vs  the same over the 10 MiB log,
#                                                                and run 1
#   8  keshist months, and keshist top files --all, over ten
#      years of history (3,650 nights, a million downloads)  vs  the sqlite3 program running the
#                                                                same aggregate (bench/sql) on
#                                                                the same file
#   9  kestrel, night 30 of a log grown night by night
#      (kesgen --nights, about 1 GiB in all), from the pass
#      state of night 29                                     vs  the same night without the
#                                                                pass state (the whole log)
#  10  kestrel, sorted, a night with no new download over a
#      tally of 1,000,000 names, after a night in the same
#      directory (whose bulletins it finds there)            vs  the same night with one new
#                                                                download (the tally written,
#                                                                sorted, read back: what every
#                                                                night cost before)
#
# A and B run alternately, --runs times each; the table shows the median
# times, the ratio the goal is about and the peak memory, and goes with a
# description of the machine into bench/RESULTS.md (text after the line
# "<!-- notes -->" in that file is kept).
#
#   scripts/bench.sh                  Release build in build-bench, data in bench/data
#   scripts/bench.sh --small          tiny data, the programs of --bin-dir (or build-bench);
#                                     checks that every pair runs, nothing about speed
#   options: --bin-dir DIR  --data DIR  --runs N  --timeout SECONDS  --regenerate
#
# The tools of scripts/packages-bench.txt are installed first where they
# are missing; with --small (a test of the suite), a missing tool skips
# the run (exit 77) unless KESTREL_REQUIRE_TOOLS is set.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
command_line="scripts/bench.sh${*:+ $*}"

small=0
bin_dir=""
data_dir=""
runs=5
timeout_seconds=900
regenerate=0
while [ $# -gt 0 ]; do
  case "$1" in
    --small) small=1 ;;
    --bin-dir) bin_dir=$2; shift ;;
    --data) data_dir=$2; shift ;;
    --runs) runs=$2; shift ;;
    --timeout) timeout_seconds=$2; shift ;;
    --regenerate) regenerate=1 ;;
    *) echo "bench.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

for tool in rg sqlite3; do
  if [ "$small" = 1 ] && ! command -v "$tool" >/dev/null 2>&1 && [ -z "${KESTREL_REQUIRE_TOOLS:-}" ]; then
    echo "bench.sh: $tool is missing (scripts/install-packages.sh bench installs it); skipped" >&2
    exit 77
  fi
done
scripts/install-packages.sh bench >&2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

if [ "$small" = 1 ]; then
  runs=3
  data_dir=${data_dir:-$scratch/data}
else
  data_dir=${data_dir:-$source_dir/bench/data}
fi

if [ -z "$bin_dir" ]; then
  jobs=$(nproc)
  [ "$jobs" -gt 8 ] && jobs=8
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target kestrel kesorder kesrecnt kesfresh kesgen kestime \
    kesweb keshistgen keshist
  bin_dir=$source_dir/build-bench/bin
fi
bin_dir=$(cd "$bin_dir" && pwd)
for program in kestrel kesorder kesrecnt kesfresh kesgen kestime kesweb keshistgen keshist; do
  if [ ! -x "$bin_dir/$program" ]; then
    echo "bench.sh: $bin_dir/$program is missing" >&2
    exit 1
  fi
done

today=$(date +%Y-%m-%d)
if [ "$small" = 1 ]; then
  board_big="--callers 3000 --names 200 --netmail-runs 50 --users 0"
  board_mid="--callers 300 --names 200 --netmail-runs 50 --users 0"
  board_dl_many="--callers 500 --downloads 5000 --names 1000 --netmail-runs 0 --users 0"
  board_dl_few="--callers 500 --downloads 5000 --names 10 --netmail-runs 0 --users 0"
  board_users="--callers 10 --users 2000 --tally 2000 --sorted"
  board_appended="--callers 10 --users 0 --netmail-runs 0 --tally 2000 --sorted --appended 20"
  board_unsorted="--callers 10 --users 0 --netmail-runs 0 --tally 2000"
  board_nights="--nights 30 --rotate never --callers 3000 --names 200 --users 0"
  board_quiet="--callers 10 --users 0 --netmail-runs 0 --tally 2000 --sorted"
else
  board_big="--log-size 1G --names 5000 --netmail-runs 20000 --users 0"
  board_mid="--log-size 10M --names 5000 --netmail-runs 20000 --users 0"
  board_dl_many="--callers 200000 --downloads 2000000 --names 100000 --netmail-runs 0 --users 0"
  board_dl_few="--callers 200000 --downloads 2000000 --names 1000 --netmail-runs 0 --users 0"
  board_users="--callers 10 --users 1000000 --tally 1000000 --sorted"
  board_appended="--callers 10 --users 0 --netmail-runs 0 --tally 1000000 --sorted --appended 10000"
  board_unsorted="--callers 10 --users 0 --netmail-runs 0 --tally 1000000"
  board_nights="--nights 30 --rotate never --callers 3000000 --names 5000 --users 0"
  board_quiet="--callers 10 --users 0 --netmail-runs 0 --tally 1000000 --sorted"
fi

# Each board is made once and kept while the options and the generator
# stay the same (--regenerate makes it anew).
generate() {
  local name=$1
  shift
  local dir=$data_dir/$name
  local stamp
  stamp="$* --today $today $(cksum <"$bin_dir/kesgen")"
  if [ "$regenerate" = 0 ] && [ -f "$dir/stamp" ] && [ "$(cat "$dir/stamp")" = "$stamp" ]; then
    return
  fi
  rm -rf "$dir"
  mkdir -p "$dir"
  "$bin_dir/kesgen" "$@" --today "$today" "$dir" >"$dir/summary"
  echo "$stamp" >"$dir/stamp"
}

mkdir -p "$data_dir"
echo "bench.sh: generating the boards in $data_dir" >&2
# shellcheck disable=SC2086  # the options are words
{
  generate big $board_big
  generate mid $board_mid
  generate dl_many $board_dl_many
  generate dl_few $board_dl_few
  generate users $board_users
  generate appended $board_appended
  generate unsorted $board_unsorted
  generate nights $board_nights
  generate quiet $board_quiet
}
# The nights board as kestrel leaves it after night 29 (one run over the
# log of nights 1 to 29 keeps the same files as 29 nightly runs), and the
# log then grown by night 30; made again with a new kestrel.
prepare_nights() {
  local dir=$data_dir/nights
  local stamp
  stamp="$(cat "$dir/stamp") $(cksum <"$bin_dir/kestrel")"
  if [ -f "$dir/prepared" ] && [ "$(cat "$dir/prepared")" = "$stamp" ]; then return; fi
  rm -rf "$dir/kept" "$dir/CALLERS.LOG"
  mkdir -p "$dir/kept"
  local nights
  mapfile -t nights < <(find "$dir/nights" -type f | sort)
  cat "${nights[@]:0:${#nights[@]}-1}" >"$dir/CALLERS.LOG"
  (cd "$dir/kept" && KESTREL_HISTORY=none "$bin_dir/kestrel" ../ALONE.CFG S >/dev/null 2>&1)
  cat "${nights[@]: -1}" >>"$dir/CALLERS.LOG"
  echo "$stamp" >"$dir/prepared"
}
prepare_nights
# The quiet board after one run over its log, and the same log grown by a
# caller who downloads one new name (GROWN.CFG reads that log). Each log
# has kept files of its own, made by a run over it before it grew: a
# board's kept files belong to the log they were made with.
prepare_kept() {  # directory configuration
  rm -rf "$1"
  mkdir -p "$1"
  cp "$data_dir/quiet/TALLY.DAT" "$1/kestally.dat"
  # A tally needs a marker that names a caller (or a position): a run
  # without either cannot tell what was counted and tallies nothing.
  printf '1\r\n' >"$1/kestrel.dat"
  (cd "$1" && KESTREL_HISTORY=none "$bin_dir/kestrel" "$2" S >/dev/null 2>&1)
}
prepare_quiet() {
  local dir=$data_dir/quiet
  local stamp
  stamp="$(cat "$dir/stamp") $(cksum <"$bin_dir/kestrel")"
  if [ -f "$dir/prepared" ] && [ "$(cat "$dir/prepared")" = "$stamp" ]; then return; fi
  prepare_kept "$dir/kept" ../ALONE.CFG
  cp "$dir/CALLERS.LOG" "$dir/GROWN.LOG"
  sed "2s|.*|$dir/GROWN.LOG\r|" "$dir/ALONE.CFG" >"$dir/GROWN.CFG"
  prepare_kept "$dir/kept-grown" ../GROWN.CFG
  {
    printf 'CALLER # 999999\r\n   NEW CALLER called at 23:50 on 12-31-99\r\n'
    printf '     23:51  Downloaded C:\\FILES\\NEWNAME.ZIP with Zmodem\r\n'
  } >>"$dir/GROWN.LOG"
  echo "$stamp" >"$dir/prepared"
}
prepare_quiet
# The web site's board: the sample board's bulletins after one run, and a
# generated history of ten years (60 nights in the small mode), made once
# like the boards above.
history_nights=3650
if [ "$small" = 1 ]; then history_nights=60; fi
generate_history() {
  local dir=$data_dir/history
  local stamp
  stamp="--nights $history_nights $(cksum <"$bin_dir/keshistgen")"
  if [ "$regenerate" = 0 ] && [ -f "$dir/stamp" ] && [ "$(cat "$dir/stamp")" = "$stamp" ]; then
    return
  fi
  rm -rf "$dir"
  mkdir -p "$dir/board/bulletins"
  cp "$source_dir"/examples/{KESTREL.CFG,CALLERS.LOG,CNACT.LOG,SFUSERS.DAT} "$dir/board/"
  (cd "$dir/board" && KESTREL_HISTORY=none "$bin_dir/kestrel" KESTREL.CFG S >/dev/null 2>&1)
  "$bin_dir/keshistgen" --nights "$history_nights" "$dir/keshist.db" >"$dir/summary"
  echo "$stamp" >"$dir/stamp"
}
generate_history
# Row 8's history: ten years of a busier board, about a million downloads
# (60 nights in the small mode).
history_calls=137
generate_query_history() {
  local dir=$data_dir/history_big
  local stamp
  stamp="--nights $history_nights --calls $history_calls $(cksum <"$bin_dir/keshistgen")"
  if [ "$regenerate" = 0 ] && [ -f "$dir/stamp" ] && [ "$(cat "$dir/stamp")" = "$stamp" ]; then
    return
  fi
  rm -rf "$dir"
  mkdir -p "$dir"
  "$bin_dir/keshistgen" --nights "$history_nights" --calls "$history_calls" "$dir/keshist.db" \
    >"$dir/summary"
  echo "$stamp" >"$dir/stamp"
}
generate_query_history
df -h "$data_dir" | tail -1 >&2

failures=0
work=$scratch/work

fresh_work() {
  rm -rf "$work"
  mkdir -p "$work"
}

# measure RESULT-FILE COMMAND...: one timed run in $work, stdout and
# stderr kept in RESULT-FILE.out (stdout in $MEASURE_OUT when that is
# set). A run that fails is counted.
measure() {
  local result=$1
  shift
  local code=0
  local out=${MEASURE_OUT:-$result.out}
  (cd "$work" && "$bin_dir/kestime" "$result" timeout "$timeout_seconds" "$@") \
    >>"$out" 2>>"$result.out" || code=$?
  if [ "$code" != 0 ]; then
    echo "bench.sh: exit $code from: $*" >&2
    failures=$((failures + 1))
  fi
  return 0
}

# Rows 1 to 3 keep no history (row 7 measures what recording costs).
run_kestrel() {  # board result
  fresh_work
  measure "$2" env KESTREL_HISTORY=none "$bin_dir/kestrel" "$data_dir/$1/ALONE.CFG" S
  if [ ! -s "$work/BULLET3.BBS" ] || [ ! -s "$work/BULLET4.BBS" ] || [ ! -s "$work/BULLET5.BBS" ]; then
    echo "bench.sh: kestrel over $1 left a bulletin empty" >&2
    failures=$((failures + 1))
  fi
}

# Night 30 from the kept files of night 29, with its pass state or
# without it (a pass over the whole log).
run_night() {  # result with-state
  fresh_work
  local file
  for file in kestally.dat kestrel.dat kestrel.pos; do cp "$data_dir/nights/kept/$file" "$work/"; done
  if [ "$2" = 1 ]; then
    for file in kestrel.pas kestrel.ura kestrel.urp; do cp "$data_dir/nights/kept/$file" "$work/"; done
  fi
  measure "$1" env KESTREL_HISTORY=none "$bin_dir/kestrel" "$data_dir/nights/ALONE.CFG" S
}

# A night over the quiet board: its log as it was (nothing new), or grown.
# The quiet night comes after a night in the same directory (not timed),
# as on a board, where the bulletins of the night before are in place:
# copies would be other files, which a night writes again.
run_quiet() {  # result configuration
  fresh_work
  local file kept=$data_dir/quiet/kept
  if [ "$2" = GROWN.CFG ]; then kept=$data_dir/quiet/kept-grown; fi
  for file in kestally.dat kestrel.dat kestrel.pos kestrel.pas kestrel.ura kestrel.urp; do
    if [ -e "$kept/$file" ]; then cp "$kept/$file" "$work/"; fi
  done
  if [ "$2" = ALONE.CFG ]; then
    (cd "$work" && KESTREL_HISTORY=none "$bin_dir/kestrel" "$data_dir/quiet/$2" S >/dev/null 2>&1)
  fi
  measure "$1" env KESTREL_HISTORY=none "$bin_dir/kestrel" "$data_dir/quiet/$2" S
}

run_grep() {  # board result
  fresh_work
  measure "$2" env LC_ALL=C grep -c -F -f "$data_dir/$1/EVENTS.TXT" "$data_dir/$1/CALLERS.LOG"
}

run_rg() {  # board result
  fresh_work
  measure "$2" rg -c -F -j1 -f "$data_dir/$1/EVENTS.TXT" "$data_dir/$1/CALLERS.LOG"
}

run_kesorder() {  # board result
  fresh_work
  cp "$data_dir/$1/TALLY.DAT" "$work/kestally.dat"
  # kesorder flushes its result to disk: what earlier runs and the copy
  # left unwritten is written first, outside the timed run.
  sync
  measure "$2" "$bin_dir/kesorder" kestally.dat
  # Every name of a generated tally is distinct: none may be lost.
  if [ "$(stat -c %s "$work/kestally.dat")" != "$(stat -c %s "$data_dir/$1/TALLY.DAT")" ]; then
    echo "bench.sh: kesorder lost records of the $1 tally" >&2
    failures=$((failures + 1))
  fi
  if [ "$1" = users ] && ! cmp -s "$work/kestally.dat" "$data_dir/users/TALLY.DAT"; then
    echo "bench.sh: kesorder changed a sorted tally" >&2
    failures=$((failures + 1))
  fi
}

run_sort() {  # board result [sort option]
  fresh_work
  measure "$2" env LC_ALL=C sort -u ${3:+"$3"} -o sorted.txt "$data_dir/$1/TALLY.TXT"
}

run_companion() {  # program result
  fresh_work
  measure "$2" "$bin_dir/$1" "$data_dir/users/KESTREL.CFG"
}

run_cat() {
  fresh_work
  MEASURE_OUT=/dev/null measure "$1" cat "$data_dir/users/SFUSERS.DAT"
}

# kesweb rebuilds the site over the one of the night before (the nightly
# case: the old site is exchanged and removed), then cp -r copies it.
run_kesweb() {  # kesweb-result cp-result
  fresh_work
  cp -r "$data_dir/history/board/." "$work/"
  local history=KESTREL_HISTORY=$data_dir/history/keshist.db
  (cd "$work" && env "$history" "$bin_dir/kesweb" KESTREL.CFG site) ||
    { echo "bench.sh: kesweb failed" >&2; failures=$((failures + 1)); }
  measure "$1" env "$history" "$bin_dir/kesweb" KESTREL.CFG site
  if [ ! -s "$work/site/index.html" ]; then
    echo "bench.sh: kesweb left no index.html" >&2
    failures=$((failures + 1))
  fi
  measure "$2" cp -r site site-copy
}

# A run that records itself in a new history in its directory, which
# must then hold the one run.
run_kestrel_with_history() {  # board result
  fresh_work
  measure "$2" "$bin_dir/kestrel" "$data_dir/$1/ALONE.CFG" S
  if [ "$(sqlite3 -readonly "$work/keshist.db" 'SELECT count(*) FROM runs' 2>&1)" != 1 ]; then
    echo "bench.sh: kestrel over $1 recorded no run in its history" >&2
    failures=$((failures + 1))
  fi
}

# Row 8: keshist and the sqlite3 program over the same history file.
query_history=$data_dir/history_big/keshist.db
run_keshist() {  # result ARGUMENTS...
  local result=$1
  shift
  fresh_work
  MEASURE_OUT=$work/listing measure "$result" env "KESTREL_HISTORY=$query_history" \
    "$bin_dir/keshist" "$@"
}

run_sqlite3() {  # result SQL-FILE
  fresh_work
  MEASURE_OUT=$work/listing measure "$1" sqlite3 -readonly "$query_history" ".read $2"
}

# The comparison is of equals: the reference SQL reads what keshist reads
# (the history's totals) and must give its very figures, and both must
# equal the same figures counted from the rows themselves (the -rows.sql
# files); compared as CSV once before the timed runs.
check_same_figures() {  # NAME ARGUMENTS...
  local sql=$source_dir/bench/sql/$1
  shift
  local ours theirs counted
  ours=$(KESTREL_HISTORY="$query_history" "$bin_dir/keshist" "$@" --format csv 2>/dev/null |
    tr -d '\r')
  theirs=$(sqlite3 -readonly "$query_history" ".read $sql.sql" | tr -d '\r')
  counted=$(sqlite3 -readonly "$query_history" ".read $sql-rows.sql" | tr -d '\r')
  if [ -z "$ours" ] || [ "$ours" != "$theirs" ] || [ "$ours" != "$counted" ]; then
    echo "bench.sh: keshist $*, $sql.sql and $sql-rows.sql give different figures" >&2
    failures=$((failures + 1))
  fi
}
months_sql=$source_dir/bench/sql/months.sql
top_files_sql=$source_dir/bench/sql/top-files.sql
check_same_figures months months
check_same_figures top-files top files --all

results=$scratch/results
mkdir -p "$results"
# Warm the page cache so that no run pays for the first read.
cat "$data_dir"/*/CALLERS.LOG "$data_dir"/users/* >/dev/null

for i in $(seq 1 "$runs"); do
  echo "bench.sh: round $i of $runs" >&2
  run_kestrel big "$results/1a"
  run_grep big "$results/1b"
  run_rg big "$results/1c"
  run_kestrel mid "$results/2b"
  run_kestrel dl_many "$results/3a"
  run_kestrel dl_few "$results/3b"
  run_kesorder users "$results/4a"
  run_sort users "$results/4b"
  run_sort users "$results/4c" --parallel=1
  run_kesorder appended "$results/4d"
  run_sort appended "$results/4e" --parallel=1
  run_kesorder unsorted "$results/4f"
  run_sort unsorted "$results/4g" --parallel=1
  run_companion kesrecnt "$results/5a"
  run_cat "$results/5b"
  run_companion kesfresh "$results/5c"
  run_cat "$results/5d"
  run_kesweb "$results/6a" "$results/6b"
  run_kestrel_with_history big "$results/7a"
  run_kestrel_with_history mid "$results/7b"
  run_keshist "$results/8a" months
  run_sqlite3 "$results/8b" "$months_sql"
  run_keshist "$results/8c" top files --all
  run_sqlite3 "$results/8d" "$top_files_sql"
  run_night "$results/9a" 1
  run_night "$results/9b" 0
  run_quiet "$results/10a" ALONE.CFG
  run_quiet "$results/10b" GROWN.CFG
done

# median FILE COLUMN: the median of one column of the measurements.
median() {
  cut -d' ' -f"$2" "$1" | sort -g | awk '{v[NR] = $1} END {
    if (NR == 0) { print "nan"; exit }
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# spread FILE: "min-max" of the times.
spread() {
  cut -d' ' -f1 "$1" | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.3f-%.3f", lo, hi}'
}
peak() {
  cut -d' ' -f2 "$1" | sort -g | tail -1
}
timed_out() {
  cut -d' ' -f3 "$1" | grep -qx 124
}
failed() {
  cut -d' ' -f3 "$1" | grep -qvx 0
}

table=$scratch/table
{
  echo "| # | A | B | A median s (range) | B median s (range) | A peak MiB | B peak MiB | ratio | goal | met |"
  echo "|---|---|---|---:|---:|---:|---:|---:|---|---|"
} >"$table"

# row NUMBER A-TEXT B-TEXT A-FILE B-FILE time|memory GOAL
row() {
  local ta tb pa pb ratio met
  ta=$(median "$4" 1)
  tb=$(median "$5" 1)
  pa=$(peak "$4")
  pb=$(peak "$5")
  if [ "$6" = memory ]; then
    ratio=$(awk -v a="$pa" -v b="$pb" 'BEGIN { printf "%.2f", a / b }')
  else
    ratio=$(awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.2f", a / b }')
  fi
  met=$(awk -v r="$ratio" -v g="$7" 'BEGIN { print (r <= g) ? "yes" : "no" }')
  # Tiny data says nothing about speed.
  if [ "$small" = 1 ]; then met="-"; fi
  if failed "$4" || failed "$5"; then met="no (a run failed)"; fi
  if timed_out "$4" || timed_out "$5"; then met="no (a run passed ${timeout_seconds} s)"; fi
  printf '| %s | %s | %s | %.3f (%s) | %.3f (%s) | %.1f | %.1f | %.2f (%s) | <= %s | %s |\n' \
    "$1" "$2" "$3" "$ta" "$(spread "$4")" "$tb" "$(spread "$5")" \
    "$(awk -v k="$pa" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$pb" 'BEGIN { print k / 1024 }')" "$ratio" "$6" "$7" "$met" >>"$table"
}

if [ "$small" = 1 ]; then
  big="3,000 callers" mid="300 callers" many="1,000 names" few="10 names" tally="2,000" users="2,000"
  appended="20" nights_log="a 30-night log of 3,000 callers"
else
  big="1 GiB log" mid="10 MiB log" many="100,000 names" few="1,000 names" tally="1,000,000"
  users="1,000,000"
  appended="10,000" nights_log="a 30-night log of about 1 GiB"
fi
row 1 "kestrel, $big" "grep -c -F -f the event texts" "$results/1a" "$results/1b" time 0.5
row 1 "kestrel, $big" "rg -c -F -j1 -f the event texts" "$results/1a" "$results/1c" time 0.8
row 2 "kestrel, $big" "kestrel, $mid" "$results/1a" "$results/2b" memory 1.1
row 3 "kestrel, downloads over $many" "the same over $few" "$results/3a" "$results/3b" time 1.5
row 4 "kesorder, sorted tally of $tally names" "sort -u of the names" "$results/4a" "$results/4b" time 1.0
row 4 "kesorder, sorted tally of $tally names" "sort -u --parallel=1" "$results/4a" "$results/4c" time 0.5
row 4 "kesorder, $tally names, the last $appended appended" "sort -u --parallel=1" "$results/4d" "$results/4e" time 0.5
row 4 "kesorder, $tally names in no order" "sort -u --parallel=1" "$results/4f" "$results/4g" time 0.5
row 5 "kesrecnt, $users users" "cat of the user file" "$results/5a" "$results/5b" time 2.0
row 5 "kesfresh, $users users" "cat of the user file" "$results/5c" "$results/5d" time 2.0
row 6 "kesweb, the site of $history_nights nights of history" "cp -r of the finished site" \
  "$results/6a" "$results/6b" time 5.0
row 7 "kestrel, $big, recording the run" "the same keeping no history" \
  "$results/7a" "$results/1a" time 1.05
row 7 "kestrel, $big, recording the run" "the same over $mid" "$results/7a" "$results/7b" memory 1.1
row 7 "kestrel, $big, recording the run" "the same keeping no history" \
  "$results/7a" "$results/1a" memory 1.1
row 8 "keshist months, $history_nights nights" "sqlite3, the same aggregate" \
  "$results/8a" "$results/8b" time 1.5
row 8 "keshist top files --all, $history_nights nights" "sqlite3, the same aggregate" \
  "$results/8c" "$results/8d" time 1.5
row 9 "kestrel, night 30 of $nights_log, from night 29's pass state" \
  "the same night over the whole log" "$results/9a" "$results/9b" time 0.15
row 10 "kestrel S, nothing new, a tally of $tally names" \
  "the same night with one new download" "$results/10a" "$results/10b" time 0.33

echo
cat "$table"
echo

describe_machine() {
  echo "- processors: $(nproc) ($(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -1))"
  echo "- memory: $(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)"
  echo "- system: $(uname -sr), $(c++ --version | head -1)"
  echo "- date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "- load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "- sources: commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown)$(sources_changed)"
}

# The programs are built from the work tree: name what differs from the commit.
sources_changed() {
  local changed
  changed=$(git status --porcelain -- platform text console board bulletins kestrel kesrecnt kesfresh kesorder history keshist tools bench ':!bench/RESULTS.md' \
    2>/dev/null | awk '{print $2}' | tr '\n' ' ')
  if [ -n "$changed" ]; then echo ", with uncommitted changes in: $changed"; fi
}

describe_data() {
  local name
  for name in big mid dl_many dl_few users appended unsorted; do
    echo "- $name: $(cat "$data_dir/$name/summary")"
  done
  echo "- history (keshistgen): $(cat "$data_dir/history/summary")"
  echo "- history_big (keshistgen, row 8): $(cat "$data_dir/history_big/summary")"
}

if [ "$small" = 0 ]; then
  out=bench/RESULTS.md
  notes=""
  if [ -f "$out" ] && grep -q '^<!-- notes -->' "$out"; then
    notes=$(sed -n '/^<!-- notes -->/,$p' "$out")
  fi
  {
    echo "# Benchmark results"
    echo
    echo "Made by \`$command_line\` (Release build, $runs alternating runs of A and B each;"
    echo "times are medians of wall-clock time, peak memory is the largest resident size of"
    echo "a run, the started programs included). Every kestrel run starts in an empty working"
    echo "directory (a first run: no kestally.dat, no kestrel.dat) with option S and a"
    echo "configuration whose lines 5, 6, 15 and 16 are NONE, so kesfresh and kesrecnt are"
    echo "measured on their own in row 5. grep and rg read the event texts from EVENTS.TXT"
    echo "(one a line; the two extension rules need a second text each, so 42 lines); rg runs"
    echo "one thread (-j1). The ratio is of the times, or of the peak memory in row 2."
    echo
    echo "## Machine"
    echo
    describe_machine
    echo
    echo "## Results"
    echo
    cat "$table"
    echo
    echo "## Data (kesgen)"
    echo
    describe_data
    echo
    if [ -n "$notes" ]; then echo "$notes"; fi
  } >"$out"
  echo "bench.sh: wrote $out" >&2
fi

if [ "$failures" -gt 0 ]; then
  echo "bench.sh: $failures runs failed" >&2
  exit 1
fi
