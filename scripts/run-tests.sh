#!/usr/bin/env bash
# Installs what building and testing need (scripts/packages-build.txt,
# packages-test.txt, and packages-bench.txt for the benchmark's small
# mode) where the machine lacks it, then builds the suite
# twice, plainly and with AddressSanitizer and UBSan (the presets "plain"
# and "sanitize" of CMakePresets.json, in build and build-asan), and runs
# the whole test suite on each build.
#
# Every tool a test uses is installed first, so a test that finds one
# missing fails and names it rather than being skipped. The one exception
# is the page render check where the archive has no browser package: it
# is skipped, and this script says so.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-packages.sh build test bench

export KESTREL_REQUIRE_TOOLS=1
if ! command -v chromium >/dev/null 2>&1; then
  export KESTREL_NO_BROWSER=1
  echo "run-tests.sh: no browser package on this system: the page render check is skipped"
fi

build_and_test() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

build_and_test plain
build_and_test sanitize
