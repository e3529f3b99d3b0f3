#!/usr/bin/env bash
# Checks the nightly kit of examples/nightly on a copy of the sample board:
# the systemd service and timer (systemd-analyze verify), the cron line and
# the logrotate stanza as an operator would install them, and the recipe
# for rotating the host's caller log: rotated between two runs, the tally
# must come out as if the log had simply grown.
# Usage: check_nightly_kit.sh SOURCE_DIR BIN_DIR
set -euo pipefail
source "$(dirname "$0")/board_run.sh"
source_dir=$1
bin=$2
kit=$source_dir/examples/nightly
require_tools systemd-analyze logrotate flock

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

new_board() {
  mkdir -p "$1/bulletins"
  cp "$source_dir"/examples/{KESTREL.CFG,CALLERS.LOG,CNACT.LOG,SFUSERS.DAT} "$1/"
}

# A file with the kit's placeholders (/srv/bbs, /usr/bin/kestrel, user
# bbs) replaced as an operator would replace them.
installed_copy() {
  sed -e "s|/srv/bbs|$2|g" -e "s|/usr/bin/kestrel|$bin/kestrel|g" -e "s|\\bbbs\\b|$(id -un)|g" \
    "$kit/$1" >"$3"
}

# The service and timer. verify checks the unit syntax, that ExecStart
# names an executable, and the timer's calendar; the man page it names
# is not installed here.
units=$work/units
mkdir -p "$units"
new_board "$work/unit-board"
installed_copy kestrel.service "$work/unit-board" "$units/kestrel.service"
cp "$kit/kestrel.timer" "$units/kestrel.timer"
(cd "$units" && systemd-analyze verify --man=no kestrel.service kestrel.timer) >"$work/verify" 2>&1 ||
  { cat "$work/verify"; fail "systemd-analyze verify rejects the service or the timer"; }
[ ! -s "$work/verify" ] || { cat "$work/verify"; fail "systemd-analyze verify warns about the units"; }
grep -qx 'ExecStart=/usr/bin/kestrel KESTREL.CFG S' "$kit/kestrel.service" ||
  fail "the service does not run kestrel KESTREL.CFG S"

# The cron line's command, run as cron would (sh -c, no terminal): the
# bulletins are written, the log gets the progress, standard error stays
# empty on a good night.
new_board "$work/cron-board"
installed_copy kestrel.cron "$work/cron-board" "$work/kestrel.cron"
command=$(grep -v '^#' "$work/kestrel.cron" | grep . | awk '{ $1 = $2 = $3 = $4 = $5 = $6 = ""; print }')
(cd / && env -u KESTREL_CONSOLE sh -c "$command") 2>"$work/cron.err" ||
  { cat "$work/cron.err"; fail "the cron line's command failed"; }
[ ! -s "$work/cron.err" ] || { cat "$work/cron.err"; fail "a good night wrote to standard error"; }
grep -q 'Now Creating bulletins/LASTTEN.TXT file!' "$work/cron-board/kestrel.log" ||
  fail "the cron line's log lacks the run's progress"
expect_configured_file "$work/cron-board" 7

# The logrotate stanza, in logrotate's debug mode (it changes nothing).
installed_copy kestrel.logrotate "$work/cron-board" "$work/kestrel.logrotate"
logrotate -d -s "$work/logrotate.state" "$work/kestrel.logrotate" >"$work/logrotate.out" 2>&1 ||
  { cat "$work/logrotate.out"; fail "logrotate rejects the stanza"; }
grep -q "considering log $work/cron-board/kestrel.log" "$work/logrotate.out" ||
  { cat "$work/logrotate.out"; fail "logrotate does not consider the run's log"; }

# The caller log rotation. Board "rotated": run, rotate, the host writes a
# new call, run on the new log. Board "grown": the same call appended to
# the old log. Both tallies must be the same, and count the new download.
rotate() { (cd "$1" && KESTREL=$bin/kestrel "$kit/rotate-caller-log.sh"); }
run() { (cd "$1" && env -u KESTREL_CONSOLE "$bin/kestrel" KESTREL.CFG S >"$1/run.log" 2>&1); }
new_call=$work/new-call
printf 'CALLER # 1207\r\n   JOHN MARSHALL called at 09:14 on 01-07-93\r\n  Downloaded C:\\FILES\\GAME.ZIP at 09:41\r\n  Logged off at 09:50\r\n' >"$new_call"

rotated=$work/rotated
grown=$work/grown
new_board "$rotated"
new_board "$grown"
run "$rotated" || fail "the first run failed"
before=$(cat "$rotated/kestally.dat" | od -An -c)
rotate "$rotated" >"$work/rotate.out" || { cat "$work/rotate.out"; fail "the rotation failed"; }
archive=$(find "$rotated" -maxdepth 1 -name 'CALLERS.LOG.*')
[ -n "$archive" ] && cmp -s "$archive" "$source_dir/examples/CALLERS.LOG" ||
  fail "the old log was not kept whole beside the new one"
[ -f "$rotated/CALLERS.LOG" ] && [ "$(wc -l <"$rotated/CALLERS.LOG")" -eq 1 ] &&
  grep -q '^Caller log rotated on [0-9][0-9]-[0-9][0-9]-[0-9][0-9] at ' "$rotated/CALLERS.LOG" ||
  fail "the new log does not hold just its first line"
# A run before the host's next call finds the empty log and counts nothing.
run "$rotated" || { cat "$rotated/run.log"; fail "a run on the empty new log failed"; }
[ "$(od -An -c "$rotated/kestally.dat")" = "$before" ] || fail "the empty log changed the tally"
cat "$new_call" >>"$rotated/CALLERS.LOG"
run "$rotated" || { cat "$rotated/run.log"; fail "the run on the new log failed"; }

run "$grown" || fail "the first run of the grown board failed"
cat "$new_call" >>"$grown/CALLERS.LOG"
run "$grown" || fail "the second run of the grown board failed"
cmp -s "$rotated/kestally.dat" "$grown/kestally.dat" ||
  fail "the rotated log's tally differs from the grown log's"
[ "$(od -An -c "$rotated/kestally.dat")" != "$before" ] || fail "the new call's download was not counted"

# A caller still on line across the rotation: the rest of the call is the
# start of the new log, before the next caller's record. It must count as
# it would have in the old log.
online_call=$work/online-call
{ printf '  Downloaded C:\\FILES\\DOOM.ZIP at 09:12\r\n  Logged off at 09:13\r\n'; cat "$new_call"; } >"$online_call"
online=$work/online
online_grown=$work/online-grown
new_board "$online"
new_board "$online_grown"
run "$online" || fail "the first run of the on-line board failed"
rotate "$online" >"$work/rotate-online.out" || { cat "$work/rotate-online.out"; fail "the rotation failed"; }
cat "$online_call" >>"$online/CALLERS.LOG"
run "$online" || { cat "$online/run.log"; fail "the run after the on-line rotation failed"; }
run "$online_grown" || fail "the first run of the on-line grown board failed"
cat "$online_call" >>"$online_grown/CALLERS.LOG"
run "$online_grown" || fail "the second run of the on-line grown board failed"
cmp -s "$online/kestally.dat" "$online_grown/kestally.dat" ||
  fail "a call on line across the rotation was not tallied as in a grown log"

# Refusals leave the log as it was: downloads not yet tallied, a run
# holding the lock.
refused=$work/refused
new_board "$refused"
run "$refused" || fail "the first run of the refused board failed"
cat "$new_call" >>"$refused/CALLERS.LOG"
cp "$refused/CALLERS.LOG" "$work/untallied"
if rotate "$refused" >"$work/refuse.out" 2>&1; then fail "rotated a log with untallied downloads"; fi
grep -q 'bytes that the last run did not tally' "$work/refuse.out" || { cat "$work/refuse.out"; fail "no reason given"; }
cmp -s "$refused/CALLERS.LOG" "$work/untallied" || fail "a refused rotation changed the log"
run "$refused" || fail "the catching-up run failed"
if flock "$refused/kestrel.lck" sh -c "cd '$refused' && KESTREL='$bin/kestrel' '$kit/rotate-caller-log.sh'" \
  >"$work/locked.out" 2>&1; then
  fail "rotated while a run held the lock"
fi
grep -q 'a kestrel run is working' "$work/locked.out" || { cat "$work/locked.out"; fail "no reason given"; }
[ -z "$(find "$refused" -maxdepth 1 -name 'CALLERS.LOG.*')" ] || fail "a refused rotation moved the log"
echo "the units verify, the cron line and logrotate stanza work, and a rotated log is tallied as a grown one, a call on line across the rotation included"
