#!/usr/bin/env bash
# Installs the build tree into a temporary prefix with cmake --install and
# runs the sample board from there.
# Usage: check_install.sh BUILD_DIR PROGRAM...
set -euo pipefail
source "$(dirname "$0")/board_run.sh"
build=$1
shift
cmake=${KESTREL_CMAKE:-cmake}
require_tools "$cmake"

work=$(mktemp -d)
trap 'restore_install_manifest "$build" "$work"; rm -rf "$work"' EXIT
save_install_manifest "$build" "$work"
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

for program in "$@"; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
  [ -f "$prefix/share/man/man1/$program.1.gz" ] || fail "man page $program.1.gz is not installed"
done
examples=$prefix/share/doc/kestrel/examples
[ -f "$examples/KESTREL.CFG" ] || fail "the sample board is not installed"

cp -R "$examples" "$work/board"
run_sample_board "$prefix/bin" "$work/board" "$@"
run_other_programs "$prefix/bin" "$work/board" "$@"
echo "installed into $prefix; the sample board ran from there"
