#!/usr/bin/env bash
# Builds Pelkano and starts it: ./run.sh [FILE.TTL]
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
pelkano_setup
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target pelkano pelkano-tool pelkano_data
# The build's output folder is the program folder: texts, help and settings live there.
exec build/bin/pelkano "$@"
