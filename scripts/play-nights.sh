#!/usr/bin/env bash
# Runs a generated board night after night, as the nightly kit runs a real
# one: for each file of BOARD/nights/ (written by kesgen --nights), in
# order, puts that night's part of the caller log in place and then runs
# the night's command in BOARD.
#
#   scripts/play-nights.sh [--from N] [--to N] BOARD [COMMAND...]
#
# A .add file is appended to BOARD/CALLERS.LOG; a .new file replaces it
# after the old log is moved aside as CALLERS.LOG.NNNN (NNNN the last
# night it held), as rotate-caller-log.sh does. COMMAND defaults to
# "$KESTREL KESTREL.CFG S" (KESTREL: default kestrel along PATH), and
# sees the night in the environment: KESGEN_NIGHT=NNNN, KESGEN_DATE=YYYY-MM-DD.
# --from and --to play only those nights (the earlier ones must have been
# played before). Ends with the command's exit code at the first night
# where it fails, naming that night.
set -euo pipefail

from=1
to=999999
while [ $# -gt 0 ]; do
  case "$1" in
    --from) from=$((10#$2)); shift 2 ;;
    --to) to=$((10#$2)); shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: play-nights.sh [--from N] [--to N] BOARD [COMMAND...]" >&2; exit 2; }
board=$1
shift
[ $# -gt 0 ] || set -- "${KESTREL:-kestrel}" KESTREL.CFG S
[ -d "$board/nights" ] || { echo "play-nights.sh: $board/nights does not exist" >&2; exit 2; }

cd "$board"
last=""
for night in nights/*.add nights/*.new; do
  [ -e "$night" ] && echo "$night"
done | sort | while IFS= read -r night; do
  name=${night#nights/}
  number=$((10#${name%%-*}))
  date=${name#*-}
  date=${date%.*}
  if [ "$number" -lt "$from" ] || [ "$number" -gt "$to" ]; then
    last=${name%%-*}
    continue
  fi
  case "$night" in
    *.new)
      if [ -e CALLERS.LOG ]; then mv CALLERS.LOG "CALLERS.LOG.${last:-0000}"; fi
      cp "$night" CALLERS.LOG ;;
    *.add) cat "$night" >>CALLERS.LOG ;;
  esac
  last=${name%%-*}
  status=0
  KESGEN_NIGHT=${name%%-*} KESGEN_DATE=$date "$@" || status=$?
  if [ "$status" != 0 ]; then
    echo "play-nights.sh: night $name: $* ended with exit code $status" >&2
    exit "$status"
  fi
done
