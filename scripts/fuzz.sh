#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer under AddressSanitizer and
# UBSan (the preset "fuzz" of CMakePresets.json, in build-fuzz), and runs
# each for a set time.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]    default: 60 seconds, every target
#
# Each target starts from its committed corpus (fuzz/corpus/<target>/) and
# grows a working corpus in build-fuzz/corpus/<target>/; an input that
# fails is kept in build-fuzz/findings/<target>/ and ends the script with
# exit code 1. Add each finding to fuzz/corpus/<target>/ once it is fixed,
# so the ordinary test builds replay it. A target with a dictionary of the
# texts its reader looks for (fuzz/dictionaries/<target>.dict) uses it.
# The last lines give the executions run per target.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
build=build-fuzz
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

cmake --preset fuzz >/dev/null
# Every target the build knows of, unless some were named.
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets <"$build/fuzz-targets.txt"
fi
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

failed=0
summary=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  log="$build/fuzz-$target.log"
  echo "== $target for ${seconds}s"
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=16384
    -print_final_stats=1 -artifact_prefix="$findings/")
  dictionary="fuzz/dictionaries/$target.dict"
  if [ -f "$dictionary" ]; then options+=(-dict="$dictionary"); fi
  status=0
  "$build/bin/fuzz_$target" "${options[@]}" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1 ||
    status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -ne 0 ]; then
    failed=1
    tail -40 "$log"
    summary+=("$target: FAILED after ${runs:-?} executions, see $findings/ and $log")
  else
    summary+=("$target: ${runs:-?} executions in ${seconds}s, no finding")
  fi
done
printf '%s\n' "${summary[@]}"
exit "$failed"
