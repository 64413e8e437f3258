#!/usr/bin/env bash
# Installs what is missing, builds the client (release, no tests) and runs it.
# Extra arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"

client=build/release/platform/linux/client
if [[ ! -x "$client" ]]; then
  echo "run: the engine libraries are built; the client program does not exist yet."
  exit 0
fi
exec "$client" "$@"
