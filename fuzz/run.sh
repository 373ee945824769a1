#!/usr/bin/env bash
# Builds the libFuzzer targets with AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz
# and runs each for SECONDS, all at once. The seed corpus is copied to a scratch folder first, so
# the corpus in the repository stays as it is. Exits non-zero on any crash, leak, timeout,
# excess memory or sanitizer report.
#
#   fuzz/run.sh SECONDS
set -euo pipefail

seconds=${1:-}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: fuzz/run.sh SECONDS" >&2
  exit 64
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build="$root/build-fuzz"
targets=(fuzz_toolfile fuzz_messages fuzz_settings fuzz_import_json fuzz_import_csv
  fuzz_import_linuxcnc)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELKANO_BUILD_FUZZ=ON >"$build.configure.log" 2>&1 || {
  cat "$build.configure.log" >&2
  exit 1
}
rm -f "$build.configure.log"
ninja -C "$build" "${targets[@]}"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pelkano-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Any sanitizer finding ends the run with a report; leaks are checked after each input.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t/corpus" "$scratch/$t/artifacts"
  cp -R "$here/corpus/$t/." "$scratch/$t/corpus/"
  (
    cd "$scratch/$t"
    "$build/bin/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -max_len=1048576 -len_control=20 -print_final_stats=1 \
      -artifact_prefix="$scratch/$t/artifacts/" corpus >"$scratch/$t/log" 2>&1
  ) &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$t/log" | grep -o '[0-9]*$' || true)
    echo "$t: ok (${runs:-?} inputs in ${seconds} s)"
  else
    failed=1
    echo "$t: FAILED" >&2
    tail -n 60 "$scratch/$t/log" >&2
    for a in "$scratch/$t/artifacts/"*; do
      [ -e "$a" ] || continue
      mkdir -p "$build/artifacts"
      cp "$a" "$build/artifacts/"
      echo "$t: input kept as $build/artifacts/$(basename "$a")" >&2
    done
  fi
done
exit "$failed"
