#!/usr/bin/env bash
# Installs the Debian 12 packages the engine, the game client and their tests
# need. Idempotent: packages already present are skipped, and apt-get runs only
# when something is missing. Uses sudo only when not running as root.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang lld
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev nettle-dev
  # object model, files and property lists
  uthash-dev libtinyxml2-dev libminizip-dev zlib1g-dev
  # GL: EGL surfaceless (headless) and SDL2 (windowed)
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libsdl2-dev libx11-dev xvfb xauth
  # images and text
  libpng-dev libjpeg-dev libtiff-dev libwebp-dev
  libfreetype-dev libfontconfig-dev fonts-wqy-microhei fonts-dejavu-core
  # HTTP, crypto, data files
  libcurl4-openssl-dev libssl-dev ca-certificates libxml2-dev libjsoncpp-dev
  # audio
  libopenal-dev libsndfile1-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=()
if [[ $(id -u) -ne 0 ]]; then SUDO=(sudo); fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
