#!/usr/bin/env bash
# Installs what building the programs needs (scripts/packages-build.txt)
# where the machine lacks it, builds the programs (the preset
# "release", in build-bench), copies the sample board of examples/ into a
# fresh scratch directory demo/, runs "kestrel KESTREL.CFG S" there, lists
# the bulletins it wrote, builds the board's web site in demo/site with
# kesweb and prints the path of its index.html, and, on a terminal, shows
# one bulletin with kesview.
#
#   scripts/demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh build

cmake --preset release >/dev/null
mapfile -t programs <build-bench/programs.txt
cmake --build --preset release -j8 --target "${programs[@]}" >/dev/null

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
exit "$status"
