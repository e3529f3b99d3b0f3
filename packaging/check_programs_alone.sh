#!/usr/bin/env bash
# Configures a build of the programs alone (-DKESTREL_TESTS=OFF) with
# GoogleTest and zlib made unfindable: the programs need neither, so the
# configuration must succeed and no target may link either.
# Usage: check_programs_alone.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/board_run.sh"
source_dir=$1
cmake=${KESTREL_CMAKE:-cmake}
require_tools "$cmake"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" -S "$source_dir" -B "$work/build" -DKESTREL_TESTS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON \
  >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "the programs alone do not configure without GoogleTest and zlib"; }
if grep -rlE 'gtest|libz\.|-lz( |$)' "$work/build" --include=link.txt --include=build.make >"$work/linked"; then
  cat "$work/linked"
  fail "a target of the programs alone links GoogleTest or zlib"
fi
echo "the programs configure without GoogleTest and zlib"
