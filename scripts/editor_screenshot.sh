#!/usr/bin/env bash
# Makes docs/editor.png from docs/editor_sample.TTL with the shipped English texts, at the
# default font sizes and as large as the editor's controls need:
#   scripts/editor_screenshot.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target editor_screenshot
"$build/bin/editor_screenshot" --font-size 11 data/Pelkano.msg docs/editor_sample.TTL 1 docs/editor.png
