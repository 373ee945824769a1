#!/usr/bin/env bash
# Builds Pelkano and starts it: ./run.sh [FILE.TTL]
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
pelkano_setup
# Its own folder: test.sh builds build/ with another build type, and sharing would rebuild both.
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-run -j "$(nproc)" --target pelkano pelkano-tool pelkano_data
# The build's output folder is the program folder: texts, help and settings live there.
exec build-run/bin/pelkano "$@"
