#!/usr/bin/env bash
# Makes docs/editor_<size>pt_<language>.png: the editor on docs/editor_sample.TTL at the boxes'
# and buttons' font sizes 8, 12 and 24, with the English and the Japanese texts:
#   scripts/editor_screenshots.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target editor_screenshot
for language in en ja; do
  texts=data/Pelkano.msg
  [ "$language" = ja ] && texts=data/Pelkano_ja.msg
  for size in 8 12 24; do
    "$build/bin/editor_screenshot" --font-size "$size" "$texts" docs/editor_sample.TTL 1 \
      "docs/editor_${size}pt_${language}.png"
  done
done
