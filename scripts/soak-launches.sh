#!/usr/bin/env bash
# Runs the README run's launches again and again on a busy machine, to show
# that they pass whatever the dev server's age and the machine's load: each
# try of a launch gets a dev server of its own, started AGE seconds before
# the client, with BUSY busy loops running beside it the whole time. Not run
# in CI (it takes hours in full).
#
#   bash scripts/soak-launches.sh [--runs N] [--age SECONDS] [--busy K]
#                                 [--ahead M] [--build FOLDER] [--out FOLDER] [NAME...]
#                                 [-- CLIENT-ARGS]
#       NAME: a launch as scripts/run.sh names it ("main" for walk.txt,
#       "friends" for walk-friends.txt, ...); default: all of run.sh's, in
#       its order. Each is run N times (default 5), each time on a fresh dev
#       server AGE seconds old (default 300) and alone: a launch that needs
#       an earlier launch's changes to the dev server's world shows here.
#       With --ahead M the dev servers of the next M tries start while a
#       try runs, so their waits overlap: a try's server is then AGE seconds
#       old or older (the line says how old); the clients still run one at
#       a time.
#   bash scripts/soak-launches.sh --readme [--runs N] [--busy K] [--out FOLDER]
#                                 [-- CLIENT-ARGS]
#       the whole README run (bash scripts/run.sh) N times (default 10).
#
# CLIENT-ARGS go to every client after the walk's (as run.sh passes its own):
# "-- --screen-check report" lists the screen check's findings without
# stopping a launch at them.
#
# BUSY defaults to twice the processors. The release build is brought up to
# date first, unless --build FOLDER names a build to run as it is (a copy
# that later builds leave alone). One line a try goes to standard output and to FOLDER/soak.txt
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
ahead=0
build=""
names=()
client_args=()
while (($#)); do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --age) age=$2; shift 2 ;;
    --busy) busy=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --readme) readme=1; shift ;;
    --ahead) ahead=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,36p' "$0"; exit 0 ;;
    --) shift; client_args=("$@"); break ;;
    -*) echo "soak: unknown option $1" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done
[[ -n "$runs" ]] || runs=$((readme ? 10 : 5))
for number in "$runs" "$age" "$busy" "$ahead"; do
  [[ "$number" =~ ^[0-9]+$ ]] || { echo "soak: not a count: $number" >&2; exit 2; }
done
[[ -n "$out" ]] || out=$(mktemp -d "${TMPDIR:-/tmp}/monster-soak.XXXXXX")
mkdir -p "$out"
report="$out/soak.txt"

if [[ -n "$build" ]]; then
  bin=$build
else
  cmake --preset release > /dev/null
  cmake --build --preset release -j "$(nproc)" > /dev/null
  bin=build/release
fi

# The busy loops, ended (by their ids) when the script ends.
busy_pids=()
stop_busy() {
  local pid
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy_pids=()
}
trap stop_busy EXIT
# A soak stopped by a signal ends its loops and dev servers once the try
# under way is over (bash runs the trap after the command it waits on).
trap 'exit 130' INT
trap 'exit 143' TERM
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

# The tries in order, each "NAME TRY".
tries=()
for name in "${names[@]}"; do
  for try in $(seq "$runs"); do tries+=("$name $try"); done
done

# Each try's dev server, started up to AHEAD tries before its client so the
# waits for its age overlap (a dev server at rest costs nothing); its
# standard input is a pipe from this script, closed to stop it.
server_fd=()
server_pid=()
server_start=()
start_server() {
  local index=$1 dir
  dir="$out/${tries[index]/ /-}"
  mkdir -p "$dir"
  local fd
  # The other servers' pipes are closed in this one, so each stops when
  # its own pipe closes.
  exec {fd}> >(close_server_pipes; exec "$bin/tools/devserver/devserver" --data resources/devserver/world.json \
    --defaults resources/bundle/settings.json --write-settings "$dir/settings.json" \
    --write-sdk-settings "$dir/settings-sdk-login.json" > "$dir/devserver.ports" 2> "$dir/devserver.log")
  server_pid[index]=$!
  server_fd[index]=$fd
  server_start[index]=$(date +%s)
}
close_server_pipes() {
  local fd
  for fd in "${server_fd[@]}"; do [[ -z "$fd" ]] || exec {fd}>&-; done
}
stop_server() {
  local index=$1 fd=${server_fd[$1]:-}
  [[ -n "$fd" ]] || return 0
  exec {fd}>&-
  wait "${server_pid[index]}" 2>/dev/null || true
  server_fd[index]=""
}
stop_servers() {
  local index
  for index in "${!server_fd[@]}"; do stop_server "$index"; done
  stop_busy
}
trap stop_servers EXIT

# One try: the client on the try's dev server once it is `age` seconds old;
# prints the walk's failure or "passed".
try_launch() {
  local index=$1 name=${tries[index]% *} dir="$out/${tries[index]/ /-}"
  local walk="resources/devrun/walk-$name.txt"
  [[ "$name" == main ]] && walk=resources/devrun/walk.txt
  [[ -f "$walk" ]] || { echo "no walk file $walk"; return 1; }
  local waited=0
  while (($(wc -l < "$dir/devserver.ports") < 3)); do
    if ((waited++ >= 600)) || ! kill -0 "${server_pid[index]}" 2>/dev/null; then
      echo "the dev server did not start"
      return 1
    fi
    sleep 0.1
  done
  # The SDK build's launches use the SDK settings, as run.sh gives them.
  local settings="$dir/settings.json"
  case "$name" in
    sdk-login|recharge|recharge-cards) settings="$dir/settings-sdk-login.json" ;;
  esac
  local left=$((server_start[index] + age - $(date +%s)))
  ((left <= 0)) || sleep "$left"
  local status=0
  CLIENT_DATA_DIR="$dir/data" "$bin/platform/linux/client" --headless --settings "$settings" \
    --walk "$walk" --shots "$dir/shots" --screen-check fail --draw-all "${client_args[@]}" \
    > "$dir/client.out" 2>&1 || status=$?
  if ((status == 0)); then
    echo passed
  else
    echo "failed: $(grep -m1 -e '" failed:' -e 'screen check failed' "$dir/client.out" || tail -n 1 "$dir/client.out")"
    return 1
  fi
}

next_server=0
for index in "${!tries[@]}"; do
  while ((next_server < ${#tries[@]} && next_server <= index + ahead)); do
    start_server "$next_server"
    next_server=$((next_server + 1))
  done
  start_load=$(load)
  start=$(date +%s)
  if result=$(try_launch "$index"); then :; else failed=1; fi
  end=$(date +%s)
  client_start=$((server_start[index] + age > start ? server_start[index] + age : start))
  note "${tries[index]% *} try ${tries[index]#* }: dev server $((client_start - server_start[index])) s old, $((end - client_start)) s, load $start_load -> $(load), $result"
  stop_server "$index"
done
exit "$failed"
