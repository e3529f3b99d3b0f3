#!/bin/sh
# Rotates the host's caller log of a board without losing or repeating a
# download in kestrel's tally.
#
#   rotate-caller-log.sh [BOARD_DIRECTORY [CONFIGURATION]]
#       defaults: the current directory and KESTREL.CFG
#
# Run it right after the nightly kestrel run (in the host's maintenance
# event, for example). It
#   1. takes kestrel's own lock (kestrel.lck), so no run starts meanwhile;
#   2. refuses unless the last run tallied the log to its end (the resume
#      position kestrel.pos names the log's present size): downloads
#      written after that run would never be counted;
#   3. moves the log aside as LOG.YYYYMMDD-HHMMSS and starts a new log
#      in its place with one line of its own, "Caller log rotated on
#      MM-DD-YY at HH:MM": kestrel takes a log's first line only for the
#      date the uploads bulletin's period starts on, so what the host
#      writes next (the rest of a call still on line, or the next caller)
#      is read as the lines after it;
#   4. carries over to the new log whatever the host appended in the
#      moment between steps 2 and 3, so no call is lost.
# The next kestrel run sees a new log and tallies it from its first caller.
# This assumes the host opens the log by name for each entry; a host that
# keeps it open across the move writes on into the moved copy, so rotate
# only while such a host is down.
#
# The caller log is configuration line 2, found as kestrel --check shows
# it (the DOS drive map included). KESTREL names the kestrel program
# (default: kestrel along PATH). Exit code 0 when the log was rotated, 1
# when it was left as it was.
set -eu

board=${1:-.}
configuration=${2:-KESTREL.CFG}
kestrel=${KESTREL:-kestrel}
cd "$board"

fail() {
  echo "rotate-caller-log.sh: $*" >&2
  exit 1
}

# Line 2 of the check: " 2  caller log, read  VALUE", then
# "    /absolute/path: state".
log=$("$kestrel" --check "$configuration" 2>/dev/null | sed -n '/^ 2  /{n;p;}' |
  sed -e 's/^ *//' -e 's/: [^:]*$//')
case "$log" in
  /*) ;;
  *) fail "no caller log to rotate in $configuration (line 2 is NONE or unreadable)" ;;
esac
[ -f "$log" ] || fail "$log does not exist"

exec 9>>kestrel.lck
flock -n 9 || fail "a kestrel run is working in $(pwd); rotate after it"

[ -f kestrel.pos ] || fail "no kestrel.pos: run kestrel once before rotating $log"
tallied=$(cut -d' ' -f2 kestrel.pos)
size=$(wc -c <"$log")
case "$tallied" in
  '' | *[!0-9]*) fail "kestrel.pos is damaged; run kestrel before rotating" ;;
esac
if [ "$size" -ne "$tallied" ]; then
  fail "$log has $((size - tallied)) bytes that the last run did not tally; run kestrel first"
fi

archive=$log.$(date +%Y%m%d-%H%M%S)
[ ! -e "$archive" ] || fail "$archive exists already"
mv "$log" "$archive"
# Started if the host has not made a new one yet; never emptied if it has.
if [ ! -s "$log" ]; then
  printf 'Caller log rotated on %s\r\n' "$(date '+%m-%d-%y at %H:%M')" >>"$log"
fi
now=$(wc -c <"$archive")
if [ "$now" -gt "$tallied" ]; then
  tail -c +"$((tallied + 1))" "$archive" >>"$log"
  echo "rotate-caller-log.sh: carried $((now - tallied)) bytes written meanwhile into the new $log"
fi
echo "rotate-caller-log.sh: $log moved to $archive; the next run tallies the new log from its start"
