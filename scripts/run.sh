#!/usr/bin/env bash
# Installs what is missing, builds the client (release, no tests) and runs it.
# Extra arguments go to the client (see `client --help`): by default it draws
# 60 frames headless and exits; --windowed opens a window until it is closed;
# --frames N and --save-frame PATH keep the last frame as a PNG. Until the
# game's start-up exists the client shows an empty (black) scene.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"

client=build/release/platform/linux/client
exec "$client" "$@"
