#!/usr/bin/env bash
# Installs the Debian packages of the named purposes that the machine lacks,
# and says which. Each purpose has its list in scripts/packages-PURPOSE.txt:
#
#   build   what building the programs needs
#   test    what the test suite needs on top
#   fuzz    clang for the fuzz targets, with the runtime package that
#           matches the installed (or to be installed) clang
#   format  clang-format for scripts/check-format.sh
#
#   scripts/install-packages.sh PURPOSE...
#
# apt-get runs directly as root and through sudo otherwise, without
# questions, after one apt-get update, and only when something is missing.
# A package that the archive does not have makes apt refuse the whole
# line, so two are left out with a note when the archive lacks them:
# chromium (for one test, which is then skipped) and the clang runtime
# package (older clang versions bring their runtimes themselves). Every
# other missing name is an error.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

say() { echo "install-packages.sh: $*"; }

if [ $# -eq 0 ]; then
  echo "usage: scripts/install-packages.sh PURPOSE... (build, test, fuzz, format)" >&2
  exit 2
fi

wanted=()
for purpose in "$@"; do
  list=$here/packages-$purpose.txt
  if [ ! -f "$list" ]; then
    echo "install-packages.sh: no list $list" >&2
    exit 2
  fi
  while read -r package _; do
    case "$package" in '' | '#'*) continue ;; esac
    wanted+=("$package")
  done <"$list"
done

installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

# Prints the package names of wanted that are not installed.
missing_of() {
  local package
  for package in "$@"; do
    installed "$package" || echo "$package"
  done
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "install-packages.sh: not root and no sudo; as root, run: $*" >&2
    exit 1
  fi
}

in_archive() {
  local candidate
  candidate=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p')
  [ -n "$candidate" ] && [ "$candidate" != "(none)" ]
}

# The major version of the clang that is installed, or else of the one
# the clang package would install (its dependency clang-N).
clang_major() {
  if command -v clang >/dev/null 2>&1; then
    clang --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -1
  else
    apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -1
  fi
}

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  say "not a Debian system; make sure these are installed: ${wanted[*]}"
  exit 0
fi

mapfile -t missing < <(missing_of "${wanted[@]}")
needs_clang_runtime=0
for package in "${wanted[@]}"; do
  [ "$package" = clang ] && needs_clang_runtime=1
done

updated=0
update_once() {
  [ "$updated" = 1 ] && return
  say "apt-get update"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  updated=1
}

# The runtime's name depends on the clang version, known once the archive
# is read.
if [ "$needs_clang_runtime" = 1 ]; then
  [ ${#missing[@]} -gt 0 ] && update_once
  major=$(clang_major)
  if [ -z "$major" ]; then
    update_once
    major=$(clang_major)
  fi
  if [ -z "$major" ]; then
    echo "install-packages.sh: cannot tell which clang the archive has" >&2
    exit 1
  fi
  if ! installed "libclang-rt-$major-dev"; then
    missing+=("libclang-rt-$major-dev")
  fi
fi

if [ ${#missing[@]} -eq 0 ]; then
  say "every package needed for: $* is installed"
  exit 0
fi

update_once
to_install=()
for package in "${missing[@]}"; do
  case "$package" in
    chromium)
      if ! in_archive "$package"; then
        say "no browser package: the archive has no chromium, so the page render check will be skipped"
        continue
      fi
      ;;
    libclang-rt-*)
      if ! in_archive "$package"; then
        say "the archive has no $package; its clang is expected to bring its runtimes"
        continue
      fi
      ;;
  esac
  to_install+=("$package")
done
if [ ${#to_install[@]} -eq 0 ]; then
  exit 0
fi
say "installing: ${to_install[*]}"
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "${to_install[@]}"
