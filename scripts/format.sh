#!/usr/bin/env bash
# Formats the C++ sources the repository tracks with the project's .clang-format, or, with
# --check, only reports a file that differs and exits non-zero (what ./test.sh runs).
#
#   scripts/format.sh [--check]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
mode=(-i)
case "${1:-}" in
  "") ;;
  --check) mode=(--dry-run -Werror) ;;
  *)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 64
    ;;
esac

source scripts/setup.sh
PELKANO_PACKAGES+=(clang-format)
pelkano_setup

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${#files[@]}" -eq 0 ]; then
  echo "format: no sources" >&2
  exit 1
fi
status=0
clang-format "${mode[@]}" "${files[@]}" || status=$?
if [ "${mode[0]}" = --dry-run ]; then
  if [ "$status" -eq 0 ]; then
    echo "format: clean, ${#files[@]} files"
  else
    echo "format: the files above differ from .clang-format (scripts/format.sh fixes them)"
  fi
fi
exit "$status"
