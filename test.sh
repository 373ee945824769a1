#!/usr/bin/env bash
# Builds everything and runs every test, checks the format and runs clang-tidy:
# ./test.sh [--sanitize]
#   --sanitize  a separate AddressSanitizer + UndefinedBehaviorSanitizer build of the same tests
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  echo "usage: ./test.sh [--sanitize]" >&2
}
sanitize=0
case "$#:${1:-}" in
  0:) ;;
  1:--sanitize) sanitize=1 ;;
  *)
    # Refused before anything is installed or built.
    usage
    exit 64
    ;;
esac

source scripts/setup.sh
pelkano_setup

dir=build
opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "$sanitize" = 1 ]; then
  dir=build-asan
  opts=(-DCMAKE_BUILD_TYPE=Debug -DPELKANO_SANITIZE=ON -DPELKANO_BUILD_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
if [ "$sanitize" = 0 ]; then
  # Cheap, and a drift in layout fails before anything is built.
  scripts/format.sh --check
fi
cmake -S . -B "$dir" -G Ninja "${opts[@]}"
cmake --build "$dir" -j "$(nproc)"
ctest --test-dir "$dir" -j "$(nproc)" --output-on-failure --timeout 300

if [ "$sanitize" = 0 ]; then
  scripts/tidy.sh
fi

if [ "$sanitize" = 0 ] && [ -x fuzz/run.sh ]; then
  fuzz/run.sh 30
fi
