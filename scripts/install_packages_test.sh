#!/usr/bin/env bash
# Tests of install-packages.sh against a pretend machine: dpkg-query,
# apt-get, apt-cache, sudo, id and clang are stand-ins on PATH that answer
# from files and record every call, so nothing is installed and the
# machine's own packages are hidden.
# Usage: install_packages_test.sh
set -euo pipefail
script=$(cd "$(dirname "$0")" && pwd)/install-packages.sh

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A pretend machine in $1: installed packages (one a line), the archive's
# packages, the user id, the installed clang version ("" for none).
machine() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$dir/bin"
  : >"$dir/calls"
  printf '%s\n' $2 >"$dir/installed"
  printf '%s\n' $3 >"$dir/archive"
  cat >"$dir/bin/dpkg-query" <<EOF
#!/bin/sh
for package; do :; done
grep -qx "\$package" "$dir/installed" && echo installed
exit 0
EOF
  cat >"$dir/bin/apt-get" <<EOF
#!/bin/sh
echo "apt-get \$* DEBIAN_FRONTEND=\$DEBIAN_FRONTEND as \$(id -u)" >>"$dir/calls"
EOF
  cat >"$dir/bin/apt-cache" <<EOF
#!/bin/sh
case "\$1" in
  policy) grep -qx "\$2" "$dir/archive" && echo "  Candidate: 1.0" || echo "  Candidate: (none)" ;;
  depends) [ "\$2" = clang ] && echo "  Depends: clang-17" ;;
esac
exit 0
EOF
  cat >"$dir/bin/sudo" <<EOF
#!/bin/sh
echo "sudo" >>"$dir/calls"
PRETEND_UID=0 exec "\$@"
EOF
  cat >"$dir/bin/id" <<EOF
#!/bin/sh
echo "\${PRETEND_UID:-$4}"
EOF
  if [ -n "$5" ]; then
    printf '#!/bin/sh\necho "Debian clang version %s.0.6"\n' "$5" >"$dir/bin/clang"
  fi
  chmod +x "$dir"/bin/*
}

# Only the stand-ins and the plain tools the script uses are on PATH, so
# the machine's own clang, sudo and package tools stay out of sight.
tools=$work/tools
mkdir -p "$tools"
for tool in sh bash sed grep head cat dirname env; do
  ln -s "$(command -v "$tool")" "$tools/$tool"
done

run_on() {
  local dir=$1
  shift
  env -i PATH="$dir/bin:$tools" HOME="$dir" bash "$script" "$@" >"$dir/out" 2>&1
}

# Root, packages missing: one update, one noninteractive install of just
# the missing names, no sudo, and the names said.
m=$work/root
machine "$m" "cmake make libsqlite3-dev libcli11-dev" "cmake g++ make libsqlite3-dev libcli11-dev" 0 ""
run_on "$m" build || { cat "$m/out"; fail "root install failed"; }
[ "$(grep -c 'apt-get update' "$m/calls")" = 1 ] || { cat "$m/calls"; fail "not one update"; }
grep -q 'apt-get install -y -qq --no-install-recommends g++ DEBIAN_FRONTEND=noninteractive as 0' \
  "$m/calls" || { cat "$m/calls"; fail "root did not install just g++ without questions"; }
grep -q sudo "$m/calls" && fail "root used sudo"
grep -q 'installing: g++' "$m/out" || { cat "$m/out"; fail "did not say what it installs"; }

# Not root: through sudo.
m=$work/user
machine "$m" "" "cmake g++ make libsqlite3-dev libcli11-dev" 1000 ""
run_on "$m" build || { cat "$m/out"; fail "user install failed"; }
grep -q '^sudo$' "$m/calls" || fail "a user's install did not go through sudo"
grep -q 'install .* cmake g++ make libsqlite3-dev libcli11-dev .* as 0' "$m/calls" || { cat "$m/calls"; fail "not installed as root"; }

# Not root and no sudo: nothing installed, the command to run said.
m=$work/nosudo
machine "$m" "" "cmake g++ make libsqlite3-dev libcli11-dev" 1000 ""
rm "$m/bin/sudo"
if run_on "$m" build; then fail "went on without root or sudo"; fi
grep -q 'not root and no sudo' "$m/out" || { cat "$m/out"; fail "no reason given"; }
grep -q 'apt-get install' "$m/calls" && fail "installed without root"

# Everything there: apt-get is not called at all.
m=$work/complete
machine "$m" "cmake g++ make libsqlite3-dev libcli11-dev" "cmake g++ make libsqlite3-dev libcli11-dev" 0 ""
run_on "$m" build || fail "a complete machine failed"
[ ! -s "$m/calls" ] || { cat "$m/calls"; fail "apt-get ran on a complete machine"; }

# The clang runtime follows the installed clang, or the archive's.
m=$work/clang16
machine "$m" "clang" "clang libclang-rt-16-dev libclang-rt-17-dev" 0 16
run_on "$m" fuzz || { cat "$m/out"; fail "fuzz install failed"; }
grep -q 'install .* libclang-rt-16-dev ' "$m/calls" || { cat "$m/calls"; fail "not the runtime of clang 16"; }
m=$work/clang-new
machine "$m" "" "clang libclang-rt-17-dev" 0 ""
run_on "$m" fuzz || { cat "$m/out"; fail "fuzz install failed"; }
grep -q 'install .* clang libclang-rt-17-dev ' "$m/calls" ||
  { cat "$m/calls"; fail "not clang with the runtime of the archive's clang 17"; }

# An archive without chromium: it is left out with a note, the rest goes in.
m=$work/nobrowser
machine "$m" "" "libgtest-dev groff-base man-db dpkg-dev lintian faketime systemd logrotate fonts-dejavu-core zlib1g-dev python3 tidy python3-html5lib" 0 ""
run_on "$m" test || { cat "$m/out"; fail "test install without a browser failed"; }
grep -q 'no browser package' "$m/out" || { cat "$m/out"; fail "no note about the browser"; }
grep 'apt-get install' "$m/calls" | grep -q chromium && fail "asked apt for a chromium it lacks"
grep -q 'install .* zlib1g-dev ' "$m/calls" || { cat "$m/calls"; fail "the rest was not installed"; }

# An unknown purpose is an error before anything runs.
m=$work/unknown
machine "$m" "" "" 0 ""
if run_on "$m" nosuch; then fail "an unknown purpose was accepted"; fi
[ ! -s "$m/calls" ] || fail "apt-get ran for an unknown purpose"
echo "install-packages.sh: root, sudo, no sudo, complete, clang runtime, no browser, unknown purpose"
