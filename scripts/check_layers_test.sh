#!/usr/bin/env bash
# Tests scripts/check-layers.sh on small trees of its own: a tree that
# keeps the rule passes, and each kind of broken include is caught and
# named.
set -euo pipefail
check=$(cd "$(dirname "$0")" && pwd)/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A tree of one file a room, each including the room below it.
make_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"/{text,console,platform,board,bulletins,kestrel,kesview,testing}
  cd "$work/tree"
  echo '#include <string>' >text/a.h
  echo '#include "text/a.h"' >console/b.h
  printf '#include <unistd.h>\n#include "console/b.h"\n' >platform/c_posix.cc
  echo '#include "platform/c.h"' >board/d.h
  echo '#include "board/d.h"' >bulletins/e.h
  printf '#include "bulletins/e.h"\n#include "board/d.h"\n' >kestrel/f.cc
  printf '#include "testing/t.h"\n#include "kestrel/f.h"\n' >kestrel/f_test.cc
  echo '#include "board/d.h"' >testing/t.h
  echo '#include "text/a.h"' >kesview/g.cc
}

# The check on the tree after one planted line: expect passes or fails,
# and when it fails, the file's name in the report.
expect() {
  local want=$1 file=$2 what=$3 out
  if out=$("$check" "$work/tree" 2>&1); then
    [ "$want" = pass ] || fail "$what: passed; wanted it caught"
  else
    [ "$want" = fail ] || fail "$what: caught ($out); wanted it to pass"
    [ "$want" = fail ] && ! grep -q "^$file:" <<<"$out" && fail "$what: report does not name $file: $out"
  fi
  return 0
}

make_tree
expect pass "" "a tree that keeps the rule"

cases=(
  "text/a.h|#include \"board/d.h\"|an upward include from text/"
  "board/d.h|#include \"bulletins/e.h\"|board/ reaching up into bulletins/"
  "kesview/g.cc|#include \"kestrel/f.h\"|one program including another"
  "testing/t.h|#include \"kestrel/f.h\"|testing/ including a program"
  "board/d.h|#include <fcntl.h>|a POSIX header outside platform/"
  "bulletins/e.h|#include \"fuzz/x.h\"|a room including the fuzz folder"
  "kestrel/f.cc|#include \"testing/t.h\"|product code including testing/"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line what <<<"$c"
  make_tree
  echo "$line" >>"$file"
  expect fail "$file" "$what"
done

make_tree
: >board/e_posix.cc
expect fail board/e_posix.cc "a *_posix.cc file outside platform/"

if [ "$failures" -ne 0 ]; then
  echo "check_layers_test.sh: $failures case(s) failed"
  exit 1
fi
echo "check_layers_test.sh: every case held"
