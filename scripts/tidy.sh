#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the sources under src/, two at a time, with
# the compile commands of its own build folder, build-tidy/. Exits non-zero on any warning.
#
#   scripts/tidy.sh [FILE-REGEX]   # e.g. scripts/tidy.sh src/view/ for one folder
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-tidy"
filter=${1:-src/}
jobs=2

source "$root/scripts/setup.sh"
PELKANO_PACKAGES+=(clang-tidy-14)
pelkano_setup

# Configured with clang so that every flag in the compile commands is one clang-tidy knows; no
# tests or benchmarks, which are not checked.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPELKANO_BUILD_TESTS=OFF -DPELKANO_BUILD_BENCH=OFF >"$build.configure.log" 2>&1 || {
  cat "$build.configure.log" >&2
  exit 1
}
rm -f "$build.configure.log"
# version.h is made at configure time; the moc output is made by the autogen targets, which
# CMake lets run only after the libraries they depend on are built.
mapfile -t autogen < <(ninja -C "$build" -t targets all \
  | sed -n 's/^\([A-Za-z0-9_.+-]*_autogen\): phony$/\1/p')
cmake --build "$build" -j "$jobs" --target "${autogen[@]}" >/dev/null

log="$build/tidy.log"
status=0
run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$build" -j "$jobs" -quiet "^$root/$filter" \
  >"$log.raw" 2>&1 || status=$?
# run-clang-tidy colours its output whatever the terminal and echoes each command; the log keeps
# only the findings, plain.
sed 's/\x1b\[[0-9;]*m//g' "$log.raw" \
  | grep -v -e '^[0-9]* warnings\? generated\.$' -e '^clang-tidy-14 ' >"$log" || true
rm -f "$log.raw"
cat "$log"

# A header's warning is reported once per file that includes it; each is counted once.
warnings=$({ grep -E ': warning: .*\[[^]]+\]$' "$log" || true; } | sort -u | wc -l)
errors=$({ grep -E ': error: ' "$log" || true; } | sort -u | wc -l)
files=$(python3 -c 'import json,re,sys
print(sum(1 for e in json.load(open(sys.argv[1]))
          if re.search(sys.argv[2], e["file"])))' "$build/compile_commands.json" "^$root/$filter")
if [ "$warnings" -eq 0 ] && [ "$errors" -eq 0 ] && [ "$status" -eq 0 ]; then
  echo "tidy: clean, $files files"
  exit 0
fi
echo "tidy: $warnings warning(s), $errors error(s) in $files files (log: build-tidy/tidy.log)"
exit 1
