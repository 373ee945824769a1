#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the fuzzers need; sourced by run.sh,
# test.sh and scripts/tidy.sh (which adds clang-tidy). As root it installs what is missing;
# otherwise it prints the line to run and stops.
PELKANO_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libzip-dev poppler-utils
  clang libclang-rt-14-dev
  xvfb xauth xdotool imagemagick fonts-noto-cjk
)

pelkano_setup() {
  local missing=()
  local p
  for p in "${PELKANO_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:" >&2
    echo "  $line" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
