#!/usr/bin/env bash
# Builds the Debian package with cpack, checks its control fields and
# contents, extracts it into a temporary root and runs the sample board
# with the programs from there.
# Usage: check_package.sh BUILD_DIR PROGRAM...
set -euo pipefail
source "$(dirname "$0")/board_run.sh"
build=$1
shift
cpack=${KESTREL_CPACK:-cpack}
require_tools "$cpack" dpkg dpkg-deb

work=$(mktemp -d)
trap 'restore_install_manifest "$build" "$work"; rm -rf "$work"' EXIT
save_install_manifest "$build" "$work"

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
package=$(find "$work/out" -maxdepth 1 -name '*.deb')
[ -n "$package" ] || fail "cpack made no .deb file"

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = kestrel ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$KESTREL_VERSION" ] || fail "Version is '$(field Version)', not $KESTREL_VERSION"
[ "$(field Section)" = comm ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
case "$(field Depends)" in *libc6*) ;; *) fail "Depends lacks libc6: '$(field Depends)'" ;; esac

# lintian, where it is installed (scripts/run-tests.sh installs it): no
# tag of error or warning level, nothing filtered out.
if command -v lintian >/dev/null 2>&1; then
  # Exit code 2 means tags of error level, which are looked at below; 1
  # is lintian itself failing.
  status=0
  lintian --tag-display-limit 0 "$package" >"$work/lintian" 2>"$work/lintian.err" || status=$?
  [ "$status" -ne 1 ] || { cat "$work/lintian.err"; fail "lintian could not run"; }
  if grep -q '^[EW]:' "$work/lintian"; then
    cat "$work/lintian"
    fail "lintian reports errors or warnings"
  fi
elif [ "${KESTREL_REQUIRE_TOOLS:-}" = 1 ]; then
  fail "lintian is missing"
else
  echo "lintian is not installed: the package is not linted"
fi

dpkg-deb -c "$package" | awk '{print $NF}' >"$work/contents"
expect_entry() {
  grep -qx "$1" "$work/contents" || { cat "$work/contents"; fail "the package lacks $1"; }
}
for program in "$@"; do
  expect_entry "./usr/bin/$program"
  expect_entry "./usr/share/man/man1/$program.1.gz"
done
expect_entry ./usr/share/doc/kestrel/examples/KESTREL.CFG
expect_entry ./usr/share/doc/kestrel/changelog.gz
expect_entry ./usr/share/doc/kestrel/copyright
for kit in kestrel.service kestrel.timer kestrel.cron kestrel.logrotate; do
  expect_entry "./usr/share/kestrel/$kit"
done
expect_entry ./usr/libexec/kestrel/rotate-caller-log.sh
expect_entry ./usr/libexec/kestrel/history-bulletins.sh

dpkg -x "$package" "$work/root"
# The kit names the programs where the package puts them, not where cpack
# staged them.
grep -qx 'ExecStart=/usr/bin/kestrel KESTREL.CFG S' "$work/root/usr/share/kestrel/kestrel.service" ||
  fail "the packaged service does not run /usr/bin/kestrel"
grep -qx 'kestrel=${KESTREL:-/usr/bin/kestrel}' "$work/root/usr/libexec/kestrel/rotate-caller-log.sh" ||
  fail "the packaged caller log rotation does not run /usr/bin/kestrel"
grep -qx 'keshist=${KESHIST:-/usr/bin/keshist}' "$work/root/usr/libexec/kestrel/history-bulletins.sh" ||
  fail "the packaged history bulletins do not run /usr/bin/keshist"
cp -R "$work/root/usr/share/doc/kestrel/examples" "$work/board"
run_sample_board "$work/root/usr/bin" "$work/board" "$@"
run_other_programs "$work/root/usr/bin" "$work/board" "$@"
echo "$(basename "$package"): contents as expected; the sample board ran from the extracted root"
