#!/usr/bin/env bash
# Installs what is missing, builds the client, the dev server and the sample
# resources (release, no tests), starts the dev server on loopback and runs
# the client against it on a fresh writable folder.
#
# Extra arguments go to the client (see `client --help`). Without any, the
# client runs headless for 600 frames (ten seconds of game time) and keeps
# the last frame as a PNG; --windowed opens a window until it is closed. The
# dev server stops when the client does; its log, the client's writable folder
# and the PNG are in the run folder printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"

bin=build/release
run_dir=$(mktemp -d "${TMPDIR:-/tmp}/monster-run.XXXXXX")
settings="$run_dir/settings.json"

# The dev server watches its standard input: it stops when this script's end
# of the pipe closes, also when the script is killed.
coproc DEVSERVER {
  exec "$bin/tools/devserver/devserver" --data resources/devserver/world.json \
    --defaults resources/bundle/settings.json --write-settings "$settings" \
    > "$run_dir/devserver.log" 2>&1
}
stop_devserver() {
  if [[ -n "${DEVSERVER_PID:-}" ]]; then
    exec {DEVSERVER[1]}>&- 2>/dev/null || true
    wait "$DEVSERVER_PID" 2>/dev/null || true
  fi
}
trap stop_devserver EXIT

for _ in $(seq 100); do
  [[ -s "$settings" ]] && break
  if ! kill -0 "$DEVSERVER_PID" 2>/dev/null; then
    cat "$run_dir/devserver.log" >&2
    echo "run: the dev server did not start" >&2
    exit 1
  fi
  sleep 0.1
done
[[ -s "$settings" ]] || { echo "run: the dev server wrote no settings" >&2; exit 1; }

args=("$@")
if ((${#args[@]} == 0)); then
  args=(--frames 600 --save-frame "$run_dir/last-frame.png")
fi

status=0
CLIENT_DATA_DIR="$run_dir/data" "$bin/platform/linux/client" --settings "$settings" "${args[@]}" || status=$?
stop_devserver
trap - EXIT
echo "run: folder $run_dir (dev server log, writable folder, frames)"
exit "$status"
