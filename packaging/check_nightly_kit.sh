#!/usr/bin/env bash
# Checks the nightly kit as an install puts it: the build tree installed
# under a prefix of its own (not /usr), then the systemd service and timer
# verified there as installed (systemd-analyze verify), the cron line's
# paths and its command run as cron would, the logrotate stanza, and the
# caller log rotation, run as installed: rotated between two runs, the
# tally must come out as if the log had simply grown.
# Usage: check_nightly_kit.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/board_run.sh"
source_dir=$1
build=$2
cmake=${KESTREL_CMAKE:-cmake}
require_tools "$cmake" systemd-analyze logrotate flock

work=$(mktemp -d)
trap 'restore_install_manifest "$build" "$work"; rm -rf "$work"' EXIT
save_install_manifest "$build" "$work"
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
bin=$prefix/bin
kit=$prefix/share/kestrel
rotation=$prefix/libexec/kestrel/rotate-caller-log.sh
history_bulletins=$prefix/libexec/kestrel/history-bulletins.sh
# The PATH cron gives its commands: nothing of the install is on it.
cron_path=/usr/bin:/bin

for file in kestrel.service kestrel.timer kestrel.cron kestrel.logrotate; do
  [ -f "$kit/$file" ] || fail "share/kestrel/$file is not installed"
done
[ -x "$rotation" ] || fail "libexec/kestrel/rotate-caller-log.sh is not installed as a program"
[ -x "$history_bulletins" ] || fail "libexec/kestrel/history-bulletins.sh is not installed as a program"
if grep -n '@[A-Z_]*@' "$kit"/* "$rotation" "$history_bulletins"; then fail "a kit file kept a placeholder"; fi

new_board() {
  mkdir -p "$1/bulletins"
  cp "$source_dir"/examples/{KESTREL.CFG,CALLERS.LOG,CNACT.LOG,SFUSERS.DAT} "$1/"
}

# A kit file with its example board (/srv/bbs) and user and group (bbs)
# replaced as an operator would replace them.
edited_copy() {
  sed -e "s|/srv/bbs|$2|g" -e "s|\\bbbs bbs\\b|$(id -un) $(id -gn)|g" -e "s|\\bbbs\\b|$(id -un)|g" \
    "$kit/$1" >"$3"
}

# The service and timer as installed. verify checks the unit syntax, that
# ExecStart names an executable, and the timer's calendar; the man page
# it names is not installed here.
(cd "$kit" && systemd-analyze verify --man=no ./kestrel.service ./kestrel.timer) >"$work/verify" 2>&1 ||
  { cat "$work/verify"; fail "systemd-analyze verify rejects the installed service or timer"; }
[ ! -s "$work/verify" ] || { cat "$work/verify"; fail "systemd-analyze verify warns about the units"; }
expect_line() {
  grep -qx -- "$2" "$kit/$1" || { cat "$kit/$1"; fail "$1 lacks the line $2"; }
}
expect_line kestrel.service "ExecStart=$bin/kestrel KESTREL.CFG S"
expect_line kestrel.service 'WorkingDirectory=/srv/bbs'
expect_line kestrel.service "ExecStartPost=$history_bulletins bulletins"
expect_line kestrel.service "ExecStartPost=$bin/kesweb KESTREL.CFG /srv/bbs/site"
expect_line kestrel.service '#Environment=KESTREL_DRIVE_C=/srv/dos/drive_c'
expect_line kestrel.logrotate '    su bbs bbs'

# The cron line: into the board's directory, the installed kestrel, both
# streams appended to the log.
line=$(grep -v '^#' "$kit/kestrel.cron" | grep .)
[ "$(printf '%s\n' "$line" | wc -l)" -eq 1 ] || fail "kestrel.cron holds more than one line"
expected="30 4 * * *  bbs  cd /srv/bbs && $bin/kestrel KESTREL.CFG S >>kestrel.log 2>&1 && $history_bulletins bulletins >>kestrel.log 2>&1 && $bin/kesweb KESTREL.CFG /srv/bbs/site >>kestrel.log 2>&1"
[ "$line" = "$expected" ] || fail "the cron line is '$line', not '$expected'"

# Its command, run as cron would (sh -c, cron's PATH, no terminal, from
# the user's home): a good night writes the bulletins and its progress to
# the log; a bad one its failure message too. Nothing reaches cron's mail.
new_board "$work/cron-board"
edited_copy kestrel.cron "$work/cron-board" "$work/kestrel.cron"
command=$(grep -v '^#' "$work/kestrel.cron" | grep . | awk '{ $1 = $2 = $3 = $4 = $5 = $6 = ""; print }')
cron_run() { (cd / && env -u KESTREL_CONSOLE PATH=$cron_path sh -c "$command") >"$work/cron.out" 2>&1; }
cron_run || { cat "$work/cron.out"; fail "the cron line's command failed"; }
[ ! -s "$work/cron.out" ] || { cat "$work/cron.out"; fail "a good night wrote outside the log"; }
grep -q 'Now Creating bulletins/LASTTEN.TXT file!' "$work/cron-board/kestrel.log" ||
  { cat "$work/cron-board/kestrel.log"; fail "the log lacks the run's progress"; }
expect_configured_file "$work/cron-board" 7
for name in TOPDOWN TOPCALL TOPUP ACTIVITY; do
  [ -s "$work/cron-board/bulletins/$name.ANS" ] && [ -s "$work/cron-board/bulletins/$name.BBS" ] ||
    fail "the cron line wrote no history bulletin bulletins/$name"
done
[ -s "$work/cron-board/site/index.html" ] || fail "the cron line's kesweb built no site"
mv "$work/cron-board/CALLERS.LOG" "$work/cron-board/CALLERS.OLD"
if cron_run; then fail "a night without its caller log succeeded"; fi
[ ! -s "$work/cron.out" ] || { cat "$work/cron.out"; fail "a bad night wrote outside the log"; }
grep -q 'Error Opening CALLERS.LOG file' "$work/cron-board/kestrel.log" ||
  { cat "$work/cron-board/kestrel.log"; fail "the log lacks the failure message"; }
mv "$work/cron-board/CALLERS.OLD" "$work/cron-board/CALLERS.LOG"

# The logrotate stanza, in logrotate's debug mode (it changes nothing).
edited_copy kestrel.logrotate "$work/cron-board" "$work/kestrel.logrotate"
logrotate -d -s "$work/logrotate.state" "$work/kestrel.logrotate" >"$work/logrotate.out" 2>&1 ||
  { cat "$work/logrotate.out"; fail "logrotate rejects the stanza"; }
grep -q "considering log $work/cron-board/kestrel.log" "$work/logrotate.out" ||
  { cat "$work/logrotate.out"; fail "logrotate does not consider the run's log"; }

# The caller log rotation. Board "rotated": run, rotate, the host writes a
# new call, run on the new log. Board "grown": the same call appended to
# the old log. Both tallies must be the same, and count the new download.
# The rotation runs as installed, under cron's PATH: it must find kestrel
# by the path the install gave it.
rotate() { (cd "$1" && env -u KESTREL PATH=$cron_path "$rotation"); }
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
if flock "$refused/kestrel.lck" sh -c "cd '$refused' && '$rotation'" >"$work/locked.out" 2>&1; then
  fail "rotated while a run held the lock"
fi
grep -q 'a kestrel run is working' "$work/locked.out" || { cat "$work/locked.out"; fail "no reason given"; }
[ -z "$(find "$refused" -maxdepth 1 -name 'CALLERS.LOG.*')" ] || fail "a refused rotation moved the log"

# Where it cannot look at the board, it says why and leaves the log.
refuse_because() {
  local why=$1 expected=$2
  shift 2
  if (cd "$refused" && env "$@" "$rotation") >"$work/refusal.out" 2>&1; then
    fail "rotated with $why"
  fi
  grep -qF "$expected" "$work/refusal.out" || { cat "$work/refusal.out"; fail "$why: no reason given"; }
}
refuse_because "kestrel missing" "cannot run $work/nowhere/kestrel: no such program" KESTREL="$work/nowhere/kestrel"
sed -i '2s/.*/NONE\r/' "$refused/KESTREL.CFG"
refuse_because "line 2 NONE" "line 2 of KESTREL.CFG is NONE" -u KESTREL
[ -z "$(find "$refused" -maxdepth 1 -name 'CALLERS.LOG.*')" ] || fail "a refused rotation moved the log"
echo "installed under $prefix: the units verify, the cron line and logrotate stanza work, and a rotated log is tallied as a grown one, a call on line across the rotation included"
