#!/usr/bin/env bash
# The explorer: logs an account in and taps every control of every screen it
# reaches, breadth-first, checking each tap (the client's --explore, see
# platform/linux/app/GameExplorer.h). Each account runs against a dev server of
# its own on loopback, started here on the sample world, on a fresh writable
# folder; its clock moves by the client's heartbeats (--clock-by-beats), so
# with the client's waits counted in frames a run goes the same way for its
# seed however loaded the machine is (a time bound only cuts it shorter).
# The dev server answers the explorer's read of the role (with a key
# of this run's, in the settings it writes), so the explorer checks outcomes
# too: the client and the server hold the same role after every reply, a
# success said changed the role, a window's preview is what its action gives
# and a list row's record opens non-empty.
#
#   bash scripts/explore.sh [--bin DIR] [--out DIR] [--seed N] [--taps N]
#                           [--seconds N] [--min-taps N] [--no-pictures] [--runs N]
#                           [--minimise SECONDS]
#                           [--budget SECONDS] [--part K/N | --parts N [--jobs J]]
#                           ACCOUNT...
#
# After each tap it checks that the client lives, every request was answered,
# the screen passes the screen check, no window of a screen left behind stays
# drawn over it, the control did something and the role header agrees with
# the role record. A tap the tutorial takes from a control is no finding: the
# report notes it and the tutorial's guided control is tapped next; a platform
# alert's buttons are tapped like any control. The client's own --explore FILE
# does the same after a login walk (client --help).
#
# ACCOUNT is guest (a new player, logged in as the README run's first launch
# does), sdk (a guest of the publisher SDK's build, as walk-sdk-login.txt logs
# in) or an account of the sample world, logged in as its walk logs it in:
# veteran (walk-veteran.txt), storyteller (walk-story.txt), pathfinder
# (walk-campaign.txt), homeward (walk-tutorial.txt), squire
# (walk-lineup.txt), scout (walk-exploration.txt), forager (walk-levy.txt),
# trader (walk-explore-shop.txt), summit (walk-general-growth-saint.txt),
# keeper (walk-bag2.txt), contender (walk-race2.txt), and trainer, which no
# walk logs in, through the account window as the veteran is with its own
# name and password. The login is the start of that launch's walk file, to
# the main scene. --bin is a build folder
# holding the client and the dev server (default build/release, built by
# scripts/run.sh); --out where the reports go (default a new folder under
# $TMPDIR), one folder per account with report.txt, a PNG per screen and a
# walk file per finding (finding-NN-KIND.txt) that replays its taps. Bounds:
# --taps (default 400) and --seconds (default 600) of exploring per run,
# counted from the home (the login is not counted); a run that meets one
# ends there as explored, no finding (its report says which bound it met and
# what it reached), unless --min-taps N (default 0) says it is too few: a run
# cut short by its seconds with fewer taps, some screen it reached not
# explored, fails (it could not explore). --no-pictures keeps no PNG of the
# screens (a frame drawn in software costs seconds in a sanitizer build on a
# loaded machine). A run that meets
# a screen with no way back ends there (a "stuck" finding); the next run, on a
# fresh world, skips the control that led to it (the client's --explore-skip),
# up to --runs runs (default 4) an account, each in report/, report-2/, ...;
# the feature windows reached are counted over all of them.
#
# Each finding's walk is then made as short as it can be: the taps before the
# one at fault are dropped one at a time while a replay of what is left
# (client --explore-replay, on a fresh world again) still brings the finding
# back. The shortest walk replaces finding-NN-KIND.txt (the one the explorer
# wrote stays as finding-NN-KIND.explored.txt), and its own replay is checked:
# the report's "minimised:" lines say how many taps it kept and whether it
# reproduces. --minimise bounds the seconds spent on this per account
# (default 600; 0 leaves the walks as explored).
#
# --budget bounds the wall seconds of an account in all (its runs, logins
# and replays; default none): a run explores for what is left of it less the
# time a login takes, no run starts with less than a minute left, and the
# shortening stops with it.
#
# --part K/N explores only part K of N of each account: the home's
# entrances are dealt to N parts in the order of their names, one to each
# part in turn (the client's --explore-part), each part explores its own and
# what they lead to on a world of its own, in ACCOUNT/part-K; --parts N runs
# the N parts, --jobs J of them at a time (default 1), and counts the feature
# windows met over all of them. The budgets, runs and shortening are a
# part's.
#
# The long run: --parts 26 --jobs 4 --seconds 600 --minimise 0 veteran.
# CTest runs the explorer in parts as GameExplorer.<account>.<K> (26 for the
# veteran, a part per home entrance, 13 each for the guest and the SDK guest;
# `ctest --preset explorer` runs only them), each bound by 150 taps and 55
# seconds of exploring (CLIENT_EXPLORER_TAPS, CLIENT_EXPLORER_SECONDS), with
# --min-taps 50 and --no-pictures, each printing its screens, controls, taps
# and findings and failing on any finding; they are part of the ci suite
# (scripts/test.sh). A build other than build/release: --bin build/ci.
#
# The exit status is 0 only when every account was explored to its bound
# without a finding, the client stayed alive (a crash names the walk of the
# tap before it: pending.txt) and the dev server never logged a message it
# did not answer.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bin=$root/build/release
out=""
seed=1
taps=400
seconds=600
max_runs=4
minimise_seconds=600
min_taps=0
picture_args=()
budget=0
parts=1
only_part=0
jobs=1
# Seconds a run needs beyond its exploring: the login walk, the dev server, the end.
run_overhead=45
accounts=()
while (($#)); do
  case $1 in
    --bin) bin=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --taps) taps=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --min-taps) min_taps=$2; shift 2 ;;
    --no-pictures) picture_args=(--explore-no-pictures); shift ;;
    --runs) max_runs=$2; shift 2 ;;
    --minimise) minimise_seconds=$2; shift 2 ;;
    --budget) budget=$2; shift 2 ;;
    --part)
      [[ $2 =~ ^([0-9]+)/([0-9]+)$ ]] && ((BASH_REMATCH[1] >= 1 && BASH_REMATCH[1] <= BASH_REMATCH[2])) ||
        { echo "explore: --part \"$2\" is not K/N with 1 <= K <= N" >&2; exit 2; }
      parts=${BASH_REMATCH[2]}; only_part=${BASH_REMATCH[1]}; shift 2 ;;
    --parts)
      [[ $2 =~ ^[1-9][0-9]*$ ]] || { echo "explore: --parts \"$2\" is not a count" >&2; exit 2; }
      parts=$2; only_part=0; shift 2 ;;
    --jobs)
      [[ $2 =~ ^[1-9][0-9]*$ ]] || { echo "explore: --jobs \"$2\" is not a count" >&2; exit 2; }
      jobs=$2; shift 2 ;;
    guest|sdk|veteran|storyteller|pathfinder|homeward|squire|scout|forager|trader|summit|keeper|contender|trainer)
      accounts+=("$1"); shift ;;
    *) echo "explore: unknown argument \"$1\"" >&2; exit 2 ;;
  esac
done
((${#accounts[@]})) || { echo "explore: name an account: guest, sdk, veteran or another of the sample world" >&2; exit 2; }
client=$bin/platform/linux/client
devserver=$bin/tools/devserver/devserver
for program in "$client" "$devserver"; do
  [[ -x "$program" ]] || { echo "explore: $program is not built" >&2; exit 2; }
done
[[ -n "$out" ]] || out=$(mktemp -d "${TMPDIR:-/tmp}/monster-explore.XXXXXX")
mkdir -p "$out"

# The login part of a launch's walk file: to the main scene (its shots wait
# for the game server's answers, as in the run, and save their PNGs beside the
# report's).
login_walk() {
  sed -e '/^wait QD_SceneMain/q' "$root/resources/devrun/$1"
}

# Runs the client with ARGS... against a dev server of its own on a fresh
# world and a fresh writable folder, its output in $into; sets run_status.
with_world() {
  local account=$1 into=$2
  shift 2
  rm -rf "$into" "$dir/data"
  mkdir -p "$into"
  # The dev server stops when its standard input closes.
  coproc DEVSERVER {
    exec "$devserver" --data "$root/resources/devserver/world.json" \
      --defaults "$root/resources/bundle/settings.json" --write-settings "$dir/settings.json" \
      --write-sdk-settings "$dir/settings-sdk.json" --explorer-reads --clock-by-beats 2> "$into/devserver.log"
  }
  local started=1
  for _ in 1 2 3; do
    if ! IFS= read -r -t 60 _line <&"${DEVSERVER[0]}"; then started=0; break; fi
  done
  if ((!started)); then
    echo "explore: $account: the dev server did not start" >&2
    cat "$into/devserver.log" >&2
    run_status=1
    return
  fi
  local settings=$dir/settings.json
  [[ $account == sdk ]] && settings=$dir/settings-sdk.json
  CLIENT_DATA_DIR="$dir/data" "$client" --headless --settings "$settings" --shots "$into" "$@" \
    > "$into/client.out" 2> "$into/client.err"
  run_status=$?
  exec {DEVSERVER[1]}>&-
  wait "$DEVSERVER_PID" 2>/dev/null
}

# One run of ACCOUNT's exploration into $dir/$report; sets run_status.
run_once() {
  local account=$1 report=$2 skip=$3
  local skip_args=()
  [[ -s "$skip" ]] && skip_args=(--explore-skip "$skip")
  local least_args=()
  ((min_taps > 0)) && least_args=(--explore-min-taps "$min_taps")
  local part_args=()
  ((part > 0)) && part_args=(--explore-part "$part/$parts")
  with_world "$account" "$dir/$report" --explore "$dir/login.txt" --explore-account "$account" \
    --explore-seed "$seed" --explore-taps "$taps" --explore-seconds "$run_seconds" "${least_args[@]}" \
    "${picture_args[@]}" "${skip_args[@]}" \
    "${part_args[@]}"
}

# Replays the finding walk FILE on a fresh world: status 0 when the finding
# came back.
replays() {
  local account=$1 file=$2
  with_world "$account" "$dir/replay" --explore "$file" --explore-replay
  return "$run_status"
}

# Makes the finding walk FILE as short as replays allow, within the deadline
# (epoch seconds); prints its "minimised:" line.
minimise() {
  local account=$1 file=$2 deadline=$3
  local head=$dir/minimise.head
  # The finding's line and the login, to the line that starts the taps; then
  # the taps, each from its comment line to the next.
  sed -n "1,/^# The explorer's taps from the home\.\$/p" "$file" > "$head"
  local blocks=()
  mapfile -d '' blocks < <(sed "1,/^# The explorer's taps from the home\.\$/d" "$file" | grep -v '^shot finding$' |
    awk 'NR > 1 && /^# / { printf "%c", 0 } { print }')
  local total=${#blocks[@]} kept=("${blocks[@]}") i=0 candidate=$dir/minimise.candidate.txt reproduced=unknown
  write_walk() {
    { cat "$head"; printf '%s' "$@"; echo "shot finding"; } > "$candidate"
  }
  # The tap at fault stays; each one before it goes when the finding comes back without it.
  while ((i < ${#kept[@]} - 1)) && (($(date +%s) < deadline)); do
    write_walk "${kept[@]:0:i}" "${kept[@]:i+1}"
    if replays "$account" "$candidate"; then
      kept=("${kept[@]:0:i}" "${kept[@]:i+1}")
      reproduced=yes
    else
      ((i += 1))
    fi
  done
  if [[ $reproduced != yes ]] && (($(date +%s) < deadline)); then
    write_walk "${kept[@]}"
    if replays "$account" "$candidate"; then reproduced=yes; else reproduced=no; fi
  fi
  [[ $reproduced == unknown ]] && reproduced="not checked (out of time)"
  cp "$file" "${file%.txt}.explored.txt"
  write_walk "${kept[@]}"
  cp "$candidate" "$file"
  echo "minimised: $(basename "$file"): ${#kept[@]} of $total tap(s), its replay reproduces the finding: $reproduced"
}

# The parts to explore: 0 is the whole.
part_list=(0)
if ((only_part > 0)); then
  part_list=("$only_part")
elif ((parts > 1)); then
  part_list=($(seq 1 "$parts"))
fi

# Explores part $part of $account into its folder; a failure leaves the
# file "failed" there.
explore_part() {
  local failed=0
  dir=$out/$account
  ((part > 0)) && dir=$out/$account/part-$part
  rm -rf "$dir"
  mkdir -p "$dir"
  case $account in
    guest) login_walk walk.txt > "$dir/login.txt" ;;
    sdk) login_walk walk-sdk-login.txt > "$dir/login.txt" ;;
    veteran) login_walk walk-veteran.txt > "$dir/login.txt" ;;
    storyteller) login_walk walk-story.txt > "$dir/login.txt" ;;
    pathfinder) login_walk walk-campaign.txt > "$dir/login.txt" ;;
    homeward) login_walk walk-tutorial.txt > "$dir/login.txt" ;;
    squire) login_walk walk-lineup.txt > "$dir/login.txt" ;;
    scout) login_walk walk-exploration.txt > "$dir/login.txt" ;;
    forager) login_walk walk-levy.txt > "$dir/login.txt" ;;
    trader) login_walk walk-explore-shop.txt > "$dir/login.txt" ;;
    summit) login_walk walk-general-growth-saint.txt > "$dir/login.txt" ;;
    keeper) login_walk walk-bag2.txt > "$dir/login.txt" ;;
    contender) login_walk walk-race2.txt > "$dir/login.txt" ;;
    # No walk logs it in: the veteran's login with its own name and password.
    trainer) login_walk walk-veteran.txt | sed -e 's/^type veteran$/type trainer/' \
               -e 's/^type seasoned40$/type sparksoar/' > "$dir/login.txt" ;;
  esac
  : > "$dir/skip.txt"
  start=$(date +%s)
  for ((run = 1; run <= max_runs; run++)); do
    report=report
    ((run > 1)) && report=report-$run
    run_seconds=$seconds
    if ((budget > 0)); then
      left=$((start + budget - $(date +%s)))
      ((left >= 60)) || break
      ((left - run_overhead < run_seconds)) && run_seconds=$((left - run_overhead))
    fi
    run_once "$account" "$report" "$dir/skip.txt"
    grep '^explore: done' "$dir/$report/client.out" | sed "s/^explore:/explore: $account ($report):/"
    if ((run_status > 128)); then
      echo "explore: $account: the client died (signal $((run_status - 128))); the walk of its last tap:" \
        "$dir/$report/pending.txt" >&2
      tail -n 20 "$dir/$report/client.err" >&2
      failed=1
    elif ((run_status != 0)); then
      grep -h '^explore: finding' "$dir/$report/client.out" >&2
      grep -h '^explore: ' "$dir/$report/client.err" >&2
      failed=1
    fi
    if grep -q 'not answered' "$dir/$report/devserver.log"; then
      echo "explore: $account: the dev server did not answer:" >&2
      grep 'not answered' "$dir/$report/devserver.log" | sort | uniq -c >&2
      failed=1
    fi
    # The findings' walks, shortest first.
    deadline=$(($(date +%s) + minimise_seconds))
    ((budget > 0 && start + budget - 10 < deadline)) && deadline=$((start + budget - 10))
    if ((minimise_seconds > 0)); then
      for finding in "$dir/$report"/finding-*.txt; do
        # A stuck run is no tap's fault: its walk only reaches the screen.
        [[ -e "$finding" && $finding != *.explored.txt && $finding != *-stuck.txt ]] || continue
        minimise "$account" "$finding" "$deadline" | tee -a "$dir/$report/report.txt"
      done
    fi
    # Stuck: once more, past the control that led there.
    [[ -s "$dir/$report/stuck.txt" ]] || break
    cat "$dir/$report/stuck.txt" >> "$dir/skip.txt"
  done
  name=$account
  ((part > 0)) && name="$account part $part of $parts"
  echo "explore: $name: $(($(date +%s) - start)) s; reports $dir/report*/report.txt"
  ((failed)) && : > "$dir/failed"
  return 0
}

failed=0
for account in "${accounts[@]}"; do
  for part in "${part_list[@]}"; do
    if ((jobs > 1)); then
      while (($(jobs -rp | wc -l) >= jobs)); do wait -n; done
      explore_part &
    else
      explore_part
    fi
  done
  wait
  for part in "${part_list[@]}"; do
    dir=$out/$account
    ((part > 0)) && dir=$out/$account/part-$part
    [[ -e "$dir/failed" ]] && failed=1
  done
  # The feature windows met in any run (of any part run here).
  reports=()
  for part in "${part_list[@]}"; do
    dir=$out/$account
    ((part > 0)) && dir=$out/$account/part-$part
    reports+=("$dir"/report*/report.txt)
  done
  met=$(cat "${reports[@]}" 2>/dev/null | sed -n '/^met:/,/^[^ ]/p' | grep '^  ' | sort -u)
  first=${reports[0]}
  total=$(grep -h '^feature windows reached:' "$first" 2>/dev/null | awk '{print $NF}')
  count=$(printf '%s\n' "$met" | grep -c . || true)
  echo "explore: $account: feature windows reached in all runs: $count of ${total:-?}"
  all=$(sed -n '/^missed:/,/^met:/p' "$first" 2>/dev/null | grep '^  ')
  missed=$(comm -23 <(printf '%s\n' "$all" | sort -u) <(printf '%s\n' "$met"))
  [[ -n "$missed" ]] && printf 'explore: %s: missed:\n%s\n' "$account" "$missed"
done
exit "$failed"
