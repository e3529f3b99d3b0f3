# Shell functions for the install and package checks (sourced, not run).

# Ends the check as skipped (CTest SKIP_RETURN_CODE) unless every tool is
# on PATH.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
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

# Runs the installed kestrel on the sample board in directory board, as
# "kestrel KESTREL.CFG S", with a PATH that holds no build directory: the
# companions must be found next to kestrel itself. Then checks what the run
# and the companions wrote. Remaining arguments: the installed programs.
run_sample_board() {
  local bindir=$1 board=$2
  shift 2
  local log=$board/run.log status=0
  (cd "$board" && env -u KESTREL_CONSOLE PATH=/usr/bin:/bin \
    "$bindir/kestrel" KESTREL.CFG S) >"$log" 2>&1 || status=$?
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
