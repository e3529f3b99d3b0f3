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
# The log moved out of its directory (not renamed beside it, which a run
# takes for a rotation).
mv "$work/cron-board/CALLERS.LOG" "$work/CALLERS.OLD"
if cron_run; then fail "a night without its caller log succeeded"; fi
[ ! -s "$work/cron.out" ] || { cat "$work/cron.out"; fail "a bad night wrote outside the log"; }
grep -q 'Error Opening CALLERS.LOG file' "$work/cron-board/kestrel.log" ||
  { cat "$work/cron-board/kestrel.log"; fail "the log lacks the failure message"; }
mv "$work/CALLERS.OLD" "$work/cron-board/CALLERS.LOG"

# The logrotate stanza, in logrotate's debug mode (it changes nothing).
edited_copy kestrel.logrotate "$work/cron-board" "$work/kestrel.logrotate"
logrotate -d -s "$work/logrotate.state" "$work/kestrel.logrotate" >"$work/logrotate.out" 2>&1 ||
  { cat "$work/logrotate.out"; fail "logrotate rejects the stanza"; }
grep -q "considering log $work/cron-board/kestrel.log" "$work/logrotate.out" ||
  { cat "$work/logrotate.out"; fail "logrotate does not consider the run's log"; }
grep -q "considering log $work/cron-board/CALLERS.LOG" "$work/logrotate.out" ||
  { cat "$work/logrotate.out"; fail "logrotate does not consider the caller log"; }

# The caller log rotation, by rename. Board "rotated": run, rotate, the
# host writes a new call into a new log, run. Board "grown": the same call
# appended to the old log. Both tallies must be the same, and count the
# new download. The rotation runs as installed, under cron's PATH: it must
# find kestrel by the path the install gave it.
rotate() { (cd "$1" && env -u KESTREL PATH=$cron_path "$rotation"); }
run() { (cd "$1" && env -u KESTREL_CONSOLE "$bin/kestrel" KESTREL.CFG S >"$1/run.log" 2>&1); }
new_call=$work/new-call
printf 'CALLER # 1207\r\n   JOHN MARSHALL called at 09:14 on 01-07-93\r\n  Downloaded C:\\FILES\\GAME.ZIP at 09:41\r\n  Logged off at 09:50\r\n' >"$new_call"
# Every entry of a board but the log's own names, with what identifies it.
entries_but_the_log() {
  (cd "$1" && find . -mindepth 1 -path ./run.log -prune -o ! -name 'CALLERS.LOG*' -printf '%p %i %s %T@ %m %U %G\n' | sort)
}

rotated=$work/rotated
grown=$work/grown
new_board "$rotated"
new_board "$grown"
run "$rotated" || fail "the first run failed"
before=$(od -An -c "$rotated/kestally.dat")
entries=$(entries_but_the_log "$rotated")
rotate "$rotated" >"$work/rotate.out" || { cat "$work/rotate.out"; fail "the rotation failed"; }
archive=$(find "$rotated" -maxdepth 1 -name 'CALLERS.LOG.*')
[ -n "$archive" ] && cmp -s "$archive" "$source_dir/examples/CALLERS.LOG" ||
  fail "the old log was not kept whole under its dated name"
[ ! -e "$rotated/CALLERS.LOG" ] || fail "the rotation made a new log: the host makes it"
[ "$(entries_but_the_log "$rotated")" = "$entries" ] || fail "the rotation made or changed a file besides the log"
# A run before the host's next call finds no log yet: it finishes the
# renamed one and makes the bulletins of an empty log.
run "$rotated" || { cat "$rotated/run.log"; fail "a run before the host's new log failed"; }
[ "$(od -An -c "$rotated/kestally.dat")" = "$before" ] || fail "the run without a new log changed the tally"
cat "$new_call" >>"$rotated/CALLERS.LOG"
run "$rotated" || { cat "$rotated/run.log"; fail "the run on the new log failed"; }

run "$grown" || fail "the first run of the grown board failed"
cat "$new_call" >>"$grown/CALLERS.LOG"
run "$grown" || fail "the second run of the grown board failed"
cmp -s "$rotated/kestally.dat" "$grown/kestally.dat" ||
  fail "the rotated log's tally differs from the grown log's"
[ "$(od -An -c "$rotated/kestally.dat")" != "$before" ] || fail "the new call's download was not counted"

# The host writing on while the log is renamed: a call appended to the
# old log after the last run (untallied when the rotation comes), and the
# rest of a call still on line written into the new log, before the next
# caller's record. Each must count as it would have in a log that grew.
online_call=$work/online-call
{ printf '  Downloaded C:\\FILES\\DOOM.ZIP at 09:12\r\n  Logged off at 09:13\r\n'; cat "$new_call"; } >"$online_call"
late_call=$work/late-call
printf 'CALLER # 1206\r\n   ANN BELL called at 08:14 on 01-07-93\r\n  Downloaded C:\\FILES\\WORD.ZIP at 08:41\r\n' >"$late_call"
online=$work/online
online_grown=$work/online-grown
new_board "$online"
new_board "$online_grown"
run "$online" || fail "the first run of the on-line board failed"
cat "$late_call" >>"$online/CALLERS.LOG"
rotate "$online" >"$work/rotate-online.out" || { cat "$work/rotate-online.out"; fail "the rotation failed"; }
cat "$online_call" >>"$online/CALLERS.LOG"
run "$online" || { cat "$online/run.log"; fail "the run after the on-line rotation failed"; }
run "$online_grown" || fail "the first run of the on-line grown board failed"
cat "$late_call" "$online_call" >>"$online_grown/CALLERS.LOG"
run "$online_grown" || fail "the second run of the on-line grown board failed"
cmp -s "$online/kestally.dat" "$online_grown/kestally.dat" ||
  fail "a call on line across the rotation was not tallied as in a grown log"

# Refusals leave the log as it was: a second rotation before a run, a run
# holding the lock, a Ctrl-Z with text after it.
refused=$work/refused
new_board "$refused"
run "$refused" || fail "the first run of the refused board failed"
rotate "$refused" >"$work/refuse.out" 2>&1 || { cat "$work/refuse.out"; fail "the first rotation failed"; }
cat "$new_call" >>"$refused/CALLERS.LOG"
cp "$refused/CALLERS.LOG" "$work/untallied"
if rotate "$refused" >"$work/refuse.out" 2>&1; then fail "rotated twice between two runs"; fi
grep -q 'it was rotated since; run kestrel before rotating again' "$work/refuse.out" ||
  { cat "$work/refuse.out"; fail "no reason given"; }
cmp -s "$refused/CALLERS.LOG" "$work/untallied" || fail "a refused rotation changed the log"
run "$refused" || fail "the catching-up run failed"
find "$refused" -maxdepth 1 -name 'CALLERS.LOG.*' -delete
if flock "$refused/kestrel.lck" sh -c "cd '$refused' && '$rotation'" >"$work/locked.out" 2>&1; then
  fail "rotated while a run held the lock"
fi
grep -q 'a kestrel run is working' "$work/locked.out" || { cat "$work/locked.out"; fail "no reason given"; }
printf '\032  Downloaded C:\\FILES\\HIDDEN.ZIP at 09:41\r\n' >>"$refused/CALLERS.LOG"
if rotate "$refused" >"$work/ctrlz.out" 2>&1; then fail "rotated a log with text after a Ctrl-Z"; fi
grep -q 'has a Ctrl-Z at byte [0-9]* with 43 bytes after it' "$work/ctrlz.out" ||
  { cat "$work/ctrlz.out"; fail "the Ctrl-Z refusal does not name it"; }
[ -z "$(find "$refused" -maxdepth 1 -name 'CALLERS.LOG.*')" ] || fail "a refused rotation moved the log"

# logrotate's stanza due again before a run has finished the log it
# renamed (a night without a run, or one that failed): the rotation is
# refused, and the renamed log stays as it is, uncompressed, so that the
# next run tallies its end as in a log that grew.
stanza=$work/stanza
new_board "$stanza"
edited_copy kestrel.logrotate "$stanza" "$work/stanza.logrotate"
rotate_by_stanza() { logrotate -f -s "$work/stanza.state" "$work/stanza.logrotate" >"$work/stanza.out" 2>&1; }
run "$stanza" || fail "the first run of the logrotate board failed"
cat "$late_call" >>"$stanza/CALLERS.LOG"
rotate_by_stanza || { cat "$work/stanza.out"; fail "logrotate failed on the board"; }
renamed=$(find "$stanza" -maxdepth 1 -name 'CALLERS.LOG.*')
[ -n "$renamed" ] || fail "logrotate did not rename the caller log"
cat "$online_call" >>"$stanza/CALLERS.LOG"
if rotate_by_stanza; then fail "logrotate rotated the caller log twice between two runs"; fi
[ -f "$renamed" ] || fail "a refused rotation compressed or removed $renamed, which no run had finished"
run "$stanza" || { cat "$stanza/run.log"; fail "the run after the refused rotation failed"; }
cmp -s "$stanza/kestally.dat" "$online_grown/kestally.dat" ||
  fail "the log renamed by logrotate was not tallied as in a grown log"

# A host that runs as a user of its own, in a group that may write the
# log's directory (and nothing else): after the rotation by rename, and by
# logrotate's stanza, the host writes its new log itself, the renamed log
# keeps the host's owner and mode, no other file is made or changed, and
# the next run tallies the host's new call.
host_uid=4321
as_host() { setpriv --reuid $host_uid --regid $host_uid --clear-groups sh -c "umask 002; $1"; }
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null 2>&1 || ! as_host true 2>/dev/null; then
  echo "SKIP (part): the host as another user needs root and setpriv"
else
  chmod 755 "$work"
  for how in script logrotate; do
    hosted=$work/hosted-$how
    new_board "$hosted"
    chgrp $host_uid "$hosted" && chmod 2775 "$hosted"
    rm "$hosted/CALLERS.LOG"
    as_host "cat '$source_dir/examples/CALLERS.LOG' >>'$hosted/CALLERS.LOG'"
    run "$hosted" || { cat "$hosted/run.log"; fail "$how: the first run of the hosted board failed"; }
    owner=$(stat -c '%u %g %a' "$hosted/CALLERS.LOG")
    entries=$(entries_but_the_log "$hosted")
    if [ $how = script ]; then
      rotate "$hosted" >"$work/hosted.out" 2>&1 || { cat "$work/hosted.out"; fail "the hosted rotation failed"; }
    else
      edited_copy kestrel.logrotate "$hosted" "$work/hosted.logrotate"
      logrotate -f -s "$work/hosted.state" "$work/hosted.logrotate" >"$work/hosted.out" 2>&1 ||
        { cat "$work/hosted.out"; fail "logrotate failed on the hosted board"; }
    fi
    archive=$(find "$hosted" -maxdepth 1 -name 'CALLERS.LOG.*' ! -name '*.gz')
    [ -n "$archive" ] && [ "$(stat -c '%u %g %a' "$archive")" = "$owner" ] ||
      fail "$how: the renamed log did not keep the host's owner, group and mode ($owner)"
    [ ! -e "$hosted/CALLERS.LOG" ] || fail "$how: a new log was made for the host"
    [ "$(entries_but_the_log "$hosted" | grep -v ' kestrel.log')" = "$(printf '%s\n' "$entries" | grep -v ' kestrel.log')" ] ||
      fail "$how: a file besides the log was made or changed"
    as_host "cat '$new_call' >>'$hosted/CALLERS.LOG'" || fail "$how: the host cannot write its new log"
    [ "$(stat -c '%u' "$hosted/CALLERS.LOG")" = $host_uid ] || fail "$how: the new log is not the host's"
    run "$hosted" || { cat "$hosted/run.log"; fail "$how: the run after the hosted rotation failed"; }
    cmp -s "$hosted/kestally.dat" "$grown/kestally.dat" ||
      fail "$how: the hosted board's tally differs from the grown log's"
  done
fi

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
echo "installed under $prefix: the units verify, the cron line and logrotate stanza work, and a log rotated by rename is tallied as a grown one, a call on line across the rotation included"
