# shellcheck shell=bash
# Shell functions for the install and package checks (sourced, not run).

# Ends the check as skipped (CTest SKIP_RETURN_CODE) unless every tool is
# on PATH; with KESTREL_REQUIRE_TOOLS=1 (scripts/run-tests.sh, which
# installs them) a missing tool fails the check instead.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      [ "${KESTREL_REQUIRE_TOOLS:-}" = 1 ] && fail "$tool is missing"
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Configuration line n of a board's configuration file, without its line end.
configuration_line() {
  sed -n "${2}p" "$1" | tr -d '\r'
}

has_program() {
  local wanted=$1 program
  shift
  for program in "$@"; do
    [ "$program" = "$wanted" ] && return 0
  done
  return 1
}

# Fails unless the file of configuration line n exists and holds something
# (a line switched off with NONE is not looked at).
expect_configured_file() {
  local board=$1 line=$2 value
  value=$(configuration_line "$board/KESTREL.CFG" "$line")
  case "$value" in NONE | none) return 0 ;; esac
  [ -s "$board/$value" ] || fail "line $line: $value was not written"
}

# Runs an installed program in directory board with a PATH that leads
# nowhere, so a companion that kestrel starts can only be the one installed
# next to it. Output goes to board/run.log.
run_installed() {
  local board=$1 program=$2
  shift 2
  (cd "$board" && env -u KESTREL_CONSOLE PATH="$board/no-such-directory" \
    "$program" "$@") >"$board/run.log" 2>&1
}

# Runs the installed kestrel on the sample board in directory board, as
# "kestrel KESTREL.CFG S", and checks what the run and the companions
# wrote. Remaining arguments: the installed programs.
run_sample_board() {
  local bindir=$1 board=$2
  shift 2
  local log=$board/run.log status=0
  run_installed "$board" "$bindir/kestrel" KESTREL.CFG S || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$log"
    fail "kestrel KESTREL.CFG S ended with exit code $status"
  fi
  local line
  for line in 3 4 7 8 9 10 12 13; do
    expect_configured_file "$board" "$line"
  done
  [ -s "$board/kestally.dat" ] || fail "kestally.dat was not written"
  [ -f "$board/kestrel.dat" ] || fail "kestrel.dat was not written"
  if has_program kesfresh "$@"; then
    expect_configured_file "$board" 5
    expect_configured_file "$board" 6
  fi
  if has_program kesrecnt "$@"; then
    expect_configured_file "$board" 15
    expect_configured_file "$board" 16
    [ -s "$board/kesrecnt.log" ] || fail "kesrecnt.log was not written"
  fi
}

# Runs each of the other installed programs once on the board that
# run_sample_board left, to show that it starts from its installed place.
run_other_programs() {
  local bindir=$1 board=$2
  shift 2
  if has_program kesorder "$@"; then
    cp "$board/kestally.dat" "$board/sorted.dat"
    run_installed "$board" "$bindir/kesorder" sorted.dat || fail "kesorder failed"
    local size
    size=$(wc -c <"$board/sorted.dat")
    if [ "$size" -eq 0 ] || [ $((size % 15)) -ne 0 ]; then
      fail "kesorder left $size bytes"
    fi
  fi
  if has_program kessetup "$@"; then
    run_installed "$board" "$bindir/kessetup" NEW.CFG </dev/null || fail "kessetup failed"
    [ "$(wc -l <"$board/NEW.CFG")" -eq 16 ] || fail "kessetup did not write 16 lines"
    [ "$(configuration_line "$board/NEW.CFG" 1)" = "Quenlow's Lanterns BBS" ] ||
      fail "kessetup did not write the default BBS name"
  fi
  if has_program kesview "$@"; then
    local bulletin line
    for line in 8 4 10 13; do
      bulletin=$(configuration_line "$board/KESTREL.CFG" "$line")
      case "$bulletin" in NONE | none) ;; *) break ;; esac
    done
    run_installed "$board" "$bindir/kesview" "$bulletin" || fail "kesview $bulletin failed"
    [ -s "$board/run.log" ] || fail "kesview showed nothing of $bulletin"
  fi
}

# cmake --install and cpack both write build/install_manifest.txt, the list
# of what an operator's own install put where. These two keep the
# operator's list: call save before installing and restore on exit.
save_install_manifest() {
  local build=$1 work=$2
  if [ -f "$build/install_manifest.txt" ]; then
    cp "$build/install_manifest.txt" "$work/install_manifest.saved"
  fi
}
restore_install_manifest() {
  local build=$1 work=$2
  if [ -f "$work/install_manifest.saved" ]; then
    cp "$work/install_manifest.saved" "$build/install_manifest.txt"
  else
    rm -f "$build/install_manifest.txt"
  fi
}
