#!/usr/bin/env bash
# Builds the suite twice, plainly and with AddressSanitizer and UBSan (the
# presets "plain" and "sanitize" of CMakePresets.json, in build and
# build-asan), and runs the whole test suite on each build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

build_and_test() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

build_and_test plain
build_and_test sanitize
