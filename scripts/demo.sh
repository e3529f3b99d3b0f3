#!/usr/bin/env bash
# Installs what building the programs needs (scripts/packages-build.txt)
# where the machine lacks it, builds the programs (the preset
# "release", in build-bench), copies the sample board of examples/ into a
# fresh scratch directory demo/, runs "kestrel KESTREL.CFG S" there, lists
# the bulletins it wrote, builds the board's web site in demo/site with
# kesweb and prints the path of its index.html, and, on a terminal, shows
# one bulletin with kesview. Then it runs a generated board (kesgen
# --nights) night after night for 45 nights in demo/month, as the nightly
# kit would, and shows its history: the keshist months table and the
# activity bulletin of the last 14 days.
#
#   scripts/demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh build

cmake --preset release >/dev/null
mapfile -t programs <build-bench/programs.txt
cmake --build --preset release -j8 --target "${programs[@]}" kesgen >/dev/null

rm -rf demo
mkdir -p demo/bulletins
cp examples/KESTREL.CFG examples/CALLERS.LOG examples/CNACT.LOG examples/SFUSERS.DAT demo/

cd demo
status=0
../build-bench/bin/kestrel KESTREL.CFG S || status=$?
echo
echo "kestrel ended with exit code $status in $(pwd)"
echo "Bulletins (configuration line, file, bytes):"
line=0
while IFS= read -r value || [ -n "$value" ]; do
  value=${value%$'\r'}
  line=$((line + 1))
  case $line in 3|4|5|6|7|8|9|10|12|13|15|16) ;; *) continue ;; esac
  if [ "$value" = NONE ] || [ "$value" = none ]; then
    printf '  %2d  %-24s switched off\n' "$line" "$value"
  elif [ -f "$value" ]; then
    printf '  %2d  %-24s %6d\n' "$line" "$value" "$(wc -c <"$value")"
  else
    printf '  %2d  %-24s not written\n' "$line" "$value"
  fi
done <KESTREL.CFG
echo "Kept between runs: $(ls kestally.dat kestrel.dat kestrel.pos 2>/dev/null | tr '\n' ' ')"

# The board's web site from the same bulletins and the board's history.
web=0
../build-bench/bin/kesweb KESTREL.CFG site || web=$?
if [ "$web" = 0 ]; then
  echo "The board's web site: $(pwd)/site/index.html"
else
  echo "kesweb ended with exit code $web"
  status=$web
fi

# The statistics bulletin (line 7) as callers see it, when there is a
# terminal to draw it on.
statistics=$(sed -n 7p KESTREL.CFG | tr -d '\r')
if [ -t 1 ] && [ -f "$statistics" ]; then
  echo "The statistics bulletin, $statistics, as callers see it:"
  ../build-bench/bin/kesview "$statistics"
fi

# A month and a half of history: a generated board, its caller log
# rotated at each month's end, run night after night up to today (kestrel
# dates each run by the clock, and the history bulletins show the period
# of the last run).
../build-bench/bin/kesgen --nights 45 --callers 2000 --names 300 --local-config \
  --today "$(date +%F)" month >/dev/null
echo
nights=0
# shellcheck disable=SC2016  # expanded by the night's own shell
KESTREL=$(pwd)/../build-bench/bin/kestrel ../scripts/play-nights.sh month \
  sh -c '"$KESTREL" ALONE.CFG S >>kestrel.log 2>&1' || nights=$?
if [ "$nights" != 0 ]; then
  echo "a night of the generated board failed (exit code $nights); see demo/month/kestrel.log"
  exit "$nights"
fi
cd month
echo "45 nights of a generated board in $(pwd), its history by month (keshist months):"
../../build-bench/bin/keshist months
../../build-bench/bin/keshist bulletin activity --ansi ACTIVITY.ANS --plain ACTIVITY.BBS
echo
echo "Its activity bulletin, ACTIVITY.ANS (keshist bulletin activity), as callers see it:"
../../build-bench/bin/kesview ACTIVITY.ANS
exit "$status"
