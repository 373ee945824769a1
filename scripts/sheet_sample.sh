#!/usr/bin/env bash
# Makes docs/sheet.pdf and its first page docs/sheet.png from docs/editor_sample.TTL with the
# shipped English texts, on A4, dated by SOURCE_DATE_EPOCH (the last commit when unset):
#   scripts/sheet_sample.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target pelkano-tool
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
printf '[Sheet]\r\nMachine=Machining centre 1\r\n' > "$home/Pelkano.INI"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
PELKANO_HOME="$home" "$build/bin/pelkano-tool" sheet docs/editor_sample.TTL --pdf docs/sheet.pdf \
  --paper a4 --texts data/Pelkano.msg
pdftoppm -png -r 96 -f 1 -l 1 -singlefile docs/sheet.pdf docs/sheet
