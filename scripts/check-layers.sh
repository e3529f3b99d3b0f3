#!/usr/bin/env bash
# Checks the rule of the rooms: every quoted include points down or within
# its own folder, no program includes another, and only platform/ includes
# POSIX headers. Prints each include that breaks the rule and exits 1, or
# exits 0 when there is none.
#
#   scripts/check-layers.sh [TREE]     (TREE defaults to the source tree)
#
# The rooms, lowest first; a room may include the rooms below it:
#   0 text/       text alone
#   1 console/    the console, drawn from text
#   2 platform/   the system (the only POSIX code)
#   3 board/      the board's files and records, the error value
#   4 bulletins/, history/, render/   beside each other, none includes another
#   5 the programs, one folder each, none includes another
#   6 testing/    generic test support: the ground and rooms of level 4 only
#   7 fuzz/, tools/, end_to_end/: may include anything; nothing includes them
# A test (*_test.cc) and a program's own test helper (test_*.h beside its
# tests) may include testing/ as well.
set -euo pipefail
tree=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$tree"

programs="kestrel kesrecnt kesfresh kesorder kessetup kesview keshist kesweb"

level_of() {
  case "$1" in
    text) echo 0 ;;
    console) echo 1 ;;
    platform) echo 2 ;;
    board) echo 3 ;;
    bulletins | history | render) echo 4 ;;
    testing) echo 6 ;;
    fuzz | tools | end_to_end) echo 7 ;;
    *)
      case " $programs " in
        *" $1 "*) echo 5 ;;
        *) echo -1 ;;
      esac
      ;;
  esac
}

# Headers of the POSIX system that only platform/ may include.
posix_headers='unistd\.h|fcntl\.h|sys/[a-z_]+\.h|termios\.h|dirent\.h|poll\.h|spawn\.h|signal\.h|pwd\.h|grp\.h|pthread\.h|dlfcn\.h|libgen\.h|fnmatch\.h|glob\.h|pty\.h|syslog\.h|sched\.h'

broken=0
report() {
  echo "$1: $2"
  broken=1
}

# May file (in folder from) include a header of folder to?
allowed() {
  local file=$1 from=$2 to=$3
  [ "$from" = "$to" ] && return 0
  local lf lt
  lf=$(level_of "$from")
  lt=$(level_of "$to")
  [ "$lt" -lt 0 ] && return 1
  case "$file" in *_test.cc | */test_*.h) [ "$to" = testing ] && return 0 ;; esac
  [ "$lf" -ge 7 ] && [ "$lt" -lt 7 ] && return 0
  [ "$lf" -eq 6 ] && [ "$lt" -le 4 ] && return 0
  [ "$lf" -eq 6 ] && return 1
  [ "$lt" -lt "$lf" ]
}

while IFS= read -r file; do
  from=${file%%/*}
  [ "$from" = "$file" ] && continue
  level=$(level_of "$from")
  [ "$level" -lt 0 ] && continue
  while IFS= read -r line; do
    header=${line#*\"}
    header=${header%%\"*}
    to=${header%%/*}
    [ "$to" = "$header" ] && continue
    allowed "$file" "$from" "$to" || report "$file" "includes \"$header\", a room it may not reach"
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$file" || true)
  # POSIX code lives in platform/ alone; tests and the test, fuzz and
  # tool folders may use the system directly.
  if [ "$level" -le 5 ] && [ "$from" != platform ]; then
    case "$file" in
      *_test.cc | */test_*.h) ;;
      *_posix.cc) report "$file" "is POSIX code outside platform/" ;;
      *)
        if grep -qE "^[[:space:]]*#[[:space:]]*include[[:space:]]+<($posix_headers)>" "$file"; then
          report "$file" "includes a POSIX header outside platform/"
        fi
        ;;
    esac
  fi
done < <(find . -path ./.git -prune -o -path './build*' -prune -o \( -name '*.h' -o -name '*.cc' \) -print | sed 's|^\./||' | sort)

if [ "$broken" -ne 0 ]; then
  echo "check-layers.sh: includes that break the rule of the rooms (see the top of this script)" >&2
  exit 1
fi
echo "check-layers.sh: every include keeps to the rule of the rooms"
