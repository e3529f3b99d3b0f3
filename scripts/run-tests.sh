#!/usr/bin/env bash
# Builds the suite twice, plainly and with AddressSanitizer and UBSan, and
# runs the whole test suite on each build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

build_and_test() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}

build_and_test build
build_and_test build-asan -DKESTREL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
