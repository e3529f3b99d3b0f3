#!/usr/bin/env bash
# Renders every man page with groff, warnings on (-ww), and with man -l:
# no warning may appear, and each page must hold its sections.
# Usage: check_man_pages.sh MAN_DIR PROGRAM...
# Each PROGRAM (a program that the build installs) must have a page.
set -euo pipefail
source "$(dirname "$0")/board_run.sh"
mandir=$1
shift
require_tools groff man

for program in "$@"; do
  [ -f "$mandir/$program.1" ] || fail "$program has no man page"
done

# Locale messages of man are not the page's fault: use one that exists.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for page in "$mandir"/*.1; do
  name=$(basename "$page" .1)
  groff -ww -man -Tutf8 "$page" >/dev/null 2>"$work/warnings"
  [ -s "$work/warnings" ] && { cat "$work/warnings"; fail "groff warns about $name.1"; }
  MANWIDTH=80 man --warnings=w -l "$page" >"$work/shown" 2>"$work/warnings" || fail "man -l $name.1 failed"
  [ -s "$work/warnings" ] && { cat "$work/warnings"; fail "man -l warns about $name.1"; }
  for section in NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" EXAMPLES; do
    grep -q "^$section" "$work/shown" || fail "$name.1 has no $section section"
  done
  grep -q "^ *$name " "$work/shown" || fail "$name.1 does not name $name"
done
echo "every page renders without warnings"
