#!/usr/bin/env bash
# Runs the README run's launches again and again on a busy machine, to show
# that they pass whatever the dev server's age and the machine's load: each
# try of a launch gets a dev server of its own, started AGE seconds before
# the client, with BUSY busy loops running beside it the whole time. Not run
# in CI (it takes hours in full).
#
#   bash scripts/soak-launches.sh [--runs N] [--age SECONDS] [--busy K]
#                                 [--out FOLDER] [NAME...] [-- CLIENT-ARGS]
#       NAME: a launch as scripts/run.sh names it ("main" for walk.txt,
#       "friends" for walk-friends.txt, ...); default: all of run.sh's, in
#       its order. Each is run N times (default 5), each time on a fresh dev
#       server AGE seconds old (default 300) and alone: a launch that needs
#       an earlier launch's changes to the dev server's world shows here.
#   bash scripts/soak-launches.sh --readme [--runs N] [--busy K] [--out FOLDER]
#                                 [-- CLIENT-ARGS]
#       the whole README run (bash scripts/run.sh) N times (default 10).
#
# CLIENT-ARGS go to every client after the walk's (as run.sh passes its own):
# "-- --screen-check report" lists the screen check's findings without
# stopping a launch at them.
#
# BUSY defaults to twice the processors. The release build is brought up to
# date first. One line a try goes to standard output and to FOLDER/soak.txt
# (default: a new folder under TMPDIR): the launch, the try, the dev server's
# age, the wall time, the load average at the start and at the end, and the
# result (with the walk's failing line); each try's output and PNGs stay in
# FOLDER. The exit status is 1 when any try failed.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=""
age=300
busy=$((2 * $(nproc)))
out=""
readme=0
names=()
client_args=()
while (($#)); do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --age) age=$2; shift 2 ;;
    --busy) busy=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --readme) readme=1; shift ;;
    -h|--help) sed -n '2,29p' "$0"; exit 0 ;;
    --) shift; client_args=("$@"); break ;;
    -*) echo "soak: unknown option $1" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done
[[ -n "$runs" ]] || runs=$((readme ? 10 : 5))
for number in "$runs" "$age" "$busy"; do
  [[ "$number" =~ ^[0-9]+$ ]] || { echo "soak: not a count: $number" >&2; exit 2; }
done
[[ -n "$out" ]] || out=$(mktemp -d "${TMPDIR:-/tmp}/monster-soak.XXXXXX")
mkdir -p "$out"
report="$out/soak.txt"

cmake --preset release > /dev/null
cmake --build --preset release -j "$(nproc)" > /dev/null
bin=build/release

# The busy loops, ended (by their ids) when the script ends.
busy_pids=()
stop_busy() {
  local pid
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy_pids=()
}
trap stop_busy EXIT
for _ in $(seq "$busy"); do
  bash -c 'while :; do :; done' &
  busy_pids+=($!)
done

load() { cut -d' ' -f1 /proc/loadavg; }
note() { echo "$1" | tee -a "$report"; }
note "soak: $(date -u +%FT%TZ), $(nproc) processors, $busy busy loop(s), $runs try(ies) each, head $(git rev-parse --short HEAD 2>/dev/null || echo '?')"

failed=0
if ((readme)); then
  for try in $(seq "$runs"); do
    start_load=$(load)
    start=$(date +%s)
    log="$out/readme-$try.out"
    if bash scripts/run.sh "${client_args[@]}" > "$log" 2>&1; then result=passed; else result="failed: $(grep -m1 'failed' "$log" || tail -n 1 "$log")"; failed=1; fi
    note "readme try $try: $(($(date +%s) - start)) s, load $start_load -> $(load), $result"
  done
  exit "$failed"
fi

# The launches as scripts/run.sh runs them.
if ((${#names[@]} == 0)); then
  names=(main story)
  for list in section_names feature_names; do
    # shellcheck disable=SC2207
    names+=($(sed -n "s/^$list=(\(.*\))$/\1/p" scripts/run.sh))
  done
  # friends and veteran stand between the sections and the features.
  mapfile -t names < <(printf '%s\n' "${names[@]}" | awk '{print} $0=="explore-shop"{print "friends"; print "veteran"}')
fi

# One try: a fresh dev server in its own folder, the client after `age`
# seconds; prints the walk's failure or "passed".
try_launch() {
  local name=$1 dir=$2
  local walk="resources/devrun/walk-$name.txt"
  [[ "$name" == main ]] && walk=resources/devrun/walk.txt
  [[ -f "$walk" ]] || { echo "no walk file $walk"; return 1; }
  local settings="$dir/settings.json"
  coproc DEVSERVER {
    exec "$bin/tools/devserver/devserver" --data resources/devserver/world.json \
      --defaults resources/bundle/settings.json --write-settings "$settings" \
      --write-sdk-settings "$dir/settings-sdk-login.json" 2> "$dir/devserver.log"
  }
  local server_pid=$DEVSERVER_PID line
  for _ in 1 2 3; do
    if ! IFS= read -r -t 60 line <&"${DEVSERVER[0]}"; then
      echo "the dev server did not start"
      return 1
    fi
  done
  # The SDK build's launches use the SDK settings, as run.sh gives them.
  case "$name" in
    sdk-login|recharge|recharge-cards) settings="$dir/settings-sdk-login.json" ;;
  esac
  sleep "$age"
  local status=0
  CLIENT_DATA_DIR="$dir/data" "$bin/platform/linux/client" --headless --settings "$settings" \
    --walk "$walk" --shots "$dir/shots" --screen-check fail --draw-all "${client_args[@]}" \
    > "$dir/client.out" 2>&1 || status=$?
  exec {DEVSERVER[1]}>&-
  wait "$server_pid" 2>/dev/null || true
  if ((status == 0)); then
    echo passed
  else
    echo "failed: $(grep -m1 -e '" failed:' -e 'screen check failed' "$dir/client.out" || tail -n 1 "$dir/client.out")"
    return 1
  fi
}

for name in "${names[@]}"; do
  for try in $(seq "$runs"); do
    dir="$out/$name-$try"
    mkdir -p "$dir"
    start_load=$(load)
    start=$(date +%s)
    if result=$(try_launch "$name" "$dir"); then :; else failed=1; fi
    note "$name try $try: dev server ${age} s old, $(($(date +%s) - start - age)) s, load $start_load -> $(load), $result"
  done
done
exit "$failed"
