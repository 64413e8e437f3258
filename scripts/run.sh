#!/usr/bin/env bash
# Installs what is missing, builds the client, the dev server and the sample
# resources (release, no tests), starts the dev server on loopback and runs
# the client against it.
#
#   bash scripts/run.sh             headless: the client walks the login road
#                                   (resources/devrun/walk.txt) on a fresh
#                                   writable folder and saves a PNG of every
#                                   screen, then a second launch walks an
#                                   account through the opening story
#                                   (walk-story.txt), further launches walk
#                                   prepared accounts through the rest of a
#                                   new player's road (walk-campaign.txt and
#                                   the others after it in this script), and
#                                   the last a level-40 account through the
#                                   features of higher levels
#                                   (walk-veteran.txt); the script
#                                   prints the PNG
#                                   folders, the time from client start to the
#                                   login road's last PNG and the loading
#                                   barrier's frames, and
#                                   checks the dev server's log for the road's
#                                   order
#   bash scripts/run.sh --windowed  the same server, the client in a window and
#                                   no walk; the writable folder under
#                                   build/release/devrun-data is kept between
#                                   runs (remembered account, recent servers)
#
# Other arguments go to the client after the walk's (see `client --help`).
# The dev server stops when the client does, also when the client is killed;
# its log is in the run folder printed at the end. Every launch checks each
# settled screen and fails at the first finding (--screen-check fail; pass
# --screen-check report to only list them). Every frame is drawn
# (--draw-all), so the game runs at the pace a player's screen gives it and
# each PNG shows a screen as a player sees it once it has settled; the walk
# tests skip the frames they do not save. The exit status is the
# client's, or 1 when the road's order is wrong or a secret of the sample
# world (a password, card data, a phone number, an app secret) shows in any
# file of the run folder (scripts/check-secrets.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"

bin=build/release
run_dir=$(mktemp -d "${TMPDIR:-/tmp}/monster-run.XXXXXX")
settings="$run_dir/settings.json"

# The dev server watches its standard input: it stops when this script's end
# of the pipe closes, also when the script is killed. Its request log goes to
# the run folder; its standard output gives the ports once they are bound and
# the settings file is written.
coproc DEVSERVER {
  exec "$bin/tools/devserver/devserver" --data resources/devserver/world.json \
    --defaults resources/bundle/settings.json --write-settings "$settings" \
    --write-sdk-settings "$run_dir/settings-sdk-login.json" \
    2> "$run_dir/devserver.log"
}
stop_devserver() {
  if [[ -n "${DEVSERVER_PID:-}" ]]; then
    exec {DEVSERVER[1]}>&- 2>/dev/null || true
    wait "$DEVSERVER_PID" 2>/dev/null || true
  fi
}
trap stop_devserver EXIT

for _ in 1 2 3; do
  if ! IFS= read -r -t 60 line <&"${DEVSERVER[0]}"; then
    cat "$run_dir/devserver.log" >&2
    echo "run: the dev server did not start" >&2
    exit 1
  fi
  echo "run: dev server $line"
done

windowed=0
for arg in "$@"; do [[ "$arg" == --windowed ]] && windowed=1; done

status=0
if ((windowed)); then
  data_dir="$PWD/$bin/devrun-data"
  # The saved account and the SDK's keys live here: for the user only.
  mkdir -p "$data_dir"
  chmod 700 "$data_dir"
  CLIENT_DATA_DIR="$data_dir" "$bin/platform/linux/client" --settings "$settings" "$@" || status=$?
  stop_devserver
  trap - EXIT
  echo "run: folder $run_dir (dev server log); writable folder $data_dir"
  exit "$status"
fi

shots="$run_dir/shots"
start_ns=$(date +%s%N)
# The client's output (the walk's steps) is also kept for the summary.
set +e
CLIENT_DATA_DIR="$run_dir/data" "$bin/platform/linux/client" --headless --settings "$settings" \
  --walk resources/devrun/walk.txt --shots "$shots" --screen-check fail --draw-all "$@" | tee "$run_dir/client.out"
status=${PIPESTATUS[0]}
# A further launch on a writable folder of its own (NAME): walks
# resources/devrun/walk-NAME.txt into <run folder>/shots-NAME/ and prints the
# walk's last lines; only while every launch before it passed.
launch() {
  local name=$1
  shift
  ((status == 0)) || return 0
  # A launch with settings of its own (the SDK build's channel) uses them.
  local launch_settings=$settings
  [[ -f "$run_dir/settings-$name.json" ]] && launch_settings="$run_dir/settings-$name.json"
  CLIENT_DATA_DIR="$run_dir/data-$name" "$bin/platform/linux/client" --headless --settings "$launch_settings" \
    --walk "resources/devrun/walk-$name.txt" --shots "$run_dir/shots-$name" --screen-check fail --draw-all "$@" \
    > "$run_dir/client-$name.out"
  status=$?
  tail -n 2 "$run_dir/client-$name.out"
}
# The second: the data's account whose role has no starter yet logs in and
# goes through the opening story.
launch story "$@"
story_shots="$run_dir/shots-story"
# Then the road of a new player after the first launch's, in sections each
# on a prepared account of the data: the first campaign battle, the
# tutorial's second part, the role's own screens and the exploration.
section_names=(campaign tutorial lineup exploration levy explore-shop)
for name in "${section_names[@]}"; do launch "$name" "$@"; done
# The third: the data's "veteran" account, a role of level 40 with its
# starter chosen, logs in through the account window and walks the features
# of higher levels: the world window and the energy purchase.
# The veteran's friends come first, while its energy is below the maximum
# (later launches buy and claim energy, and a full role takes no gifts):
# the friend tabs, the gifts taken, an invitation and the mail's friend list.
launch friends "$@"
launch veteran "$@"
veteran_shots="$run_dir/shots-veteran"
# Then the veteran again, once per feature of higher levels: the tasks and
# the achievement toasts; the achievements and the daily login reward; the
# raids (a fight, then the reports and the lab raid); the mailbox; the Home
# Land; the ladder arena (its front page and a fight; then the reports, the
# top eight and a replay); the shop window's mystery, points, VIP-pack and
# top-up pages, with a purchase; the summon shop with a ten draw; the
# VIP-pack and top-up entrances and the header's top-up button; the activity hub's coin exchange and energy
# claims, each with a claim; its recharge and exchange pages, with an exchange;
# the World King's sign-up from the world window, then its battlefield (an
# attack played to its result, the rankings; one launch, as the dev server
# keeps the sign-up for the launches after it); the endless dungeon's lobby,
# a run's first fight and its pass reward; the chat and feedback; the
# general growth windows (level-up with its food list, rank-up and sale; then
# the god step and a restore; the saint step of a rank-19 general); the equipment growth windows; the Home Land's
# seed window, a machine's information and the unlock confirmation; the
# main scene's PVE menu and PVP page from the hub buttons over the home;
# the PVP hub on each of its four other modes from the PVP page. Last,
# the build whose login goes through the publisher SDK (channel 43): its login
# screen registers a guest, shows the registration dialog and the agreement
# and logs the guest in, and the game's login road goes on to the main scene
# (walk-sdk-login.txt); then that build again, a guest of its own reaching the
# main scene, whose top-up opens the SDK's recharge centre on its channel
# chooser (walk-recharge.txt, with the SDK build's settings).
cp "$run_dir/settings-sdk-login.json" "$run_dir/settings-recharge.json"
# The SDK build once more: its bank-card and China Mobile prepaid-card
# channels paid through the dev server (walk-recharge-cards.txt).
cp "$run_dir/settings-sdk-login.json" "$run_dir/settings-recharge-cards.json"
feature_names=(tasks daily boss boss-reports mail homeland arena arena-replay shops summon shop-entrances activities activities-page worldking-field dungeon chat general-growth general-growth-god general-growth-saint equip-growth homeland-play pve pvp compose events social bag share team3 homeland-friend race bag2 weibo race2 treasure firecracker sdk-login recharge recharge-cards)
for name in "${feature_names[@]}"; do launch "$name" "$@"; done
set -e
stop_devserver
trap - EXIT

last_png=$(ls -t "$shots"/*.png 2>/dev/null | head -n 1 || true)
if [[ -n "$last_png" ]]; then
  took_ms=$(( ($(date -r "$last_png" +%s%N) - start_ns) / 1000000 ))
  printf 'run: %d.%03d s from client start to the last PNG (%s)\n' \
    $((took_ms / 1000)) $((took_ms % 1000)) "$(basename "$last_png")"
fi
# The walk waits for the login notice right after the starter's confirmation:
# the frames before the notice showed are the loading barrier's (with the
# role creation's two replies before it).
barrier=$(sed -n 's/^walk: line [0-9]*: wait QD_LoginNotice .*, seen after \([0-9]*\))$/\1/p' \
  "$run_dir/client.out" | head -n 1)
if [[ -n "$barrier" ]]; then
  echo "run: $barrier frames from the starter's confirmation to the login notice (the loading barrier)"
fi
if ! bash scripts/check-road-order.sh "$run_dir/devserver.log"; then
  ((status != 0)) || status=1
fi
if ! bash scripts/check-secrets.sh "$run_dir" resources/devserver/world.json resources/devrun/walk*.txt; then
  ((status != 0)) || status=1
fi
echo "run: PNGs in $shots"
[[ -d "$story_shots" ]] && echo "run: the opening story's PNGs in $story_shots"
for name in "${section_names[@]}"; do
  if [[ -d "$run_dir/shots-$name" ]]; then echo "run: the $name section's PNGs in $run_dir/shots-$name"; fi
done
[[ -d "$run_dir/shots-friends" ]] && echo "run: the veteran's friends' PNGs in $run_dir/shots-friends"
[[ -d "$veteran_shots" ]] && echo "run: the veteran's PNGs in $veteran_shots"
for name in "${feature_names[@]}"; do
  if [[ -d "$run_dir/shots-$name" ]]; then echo "run: the $name feature's PNGs in $run_dir/shots-$name"; fi
done
echo "run: folder $run_dir (dev server log, writable folder)"
exit "$status"
