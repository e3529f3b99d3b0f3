#!/usr/bin/env bash
# Checks that every C++ source of the repository is laid out as
# .clang-format says; changes nothing. Lists each file that differs and
# ends with exit code 1 when there is one.
#
#   scripts/check-format.sh [FILE...]    default: every tracked .cc and .h
#
# CLANG_FORMAT names the program (default clang-format, Debian package
# clang-format). Versions differ in small ways: the tree is kept in the
# form of the version that scripts/packages-format.txt installs
# (scripts/install-packages.sh format).
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
command -v "$clang_format" >/dev/null ||
  { echo "check-format.sh: $clang_format is not installed" >&2; exit 2; }

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(git ls-files '*.cc' '*.h')
fi

differing=()
for file in "${files[@]}"; do
  "$clang_format" --dry-run -Werror "$file" >/dev/null 2>&1 || differing+=("$file")
done
if [ ${#differing[@]} -gt 0 ]; then
  printf 'not formatted: %s\n' "${differing[@]}"
  echo "${#differing[@]} of ${#files[@]} files differ; $clang_format -i FILE lays one out" >&2
  exit 1
fi
echo "all ${#files[@]} files formatted"
