#!/usr/bin/env bash
# An explorer run goes the same way on a loaded machine as on a quiet one:
# one part of an account is explored twice with one seed, the second time
# with a busy loop beside it on every core, and the two reports must list
# the same screens reached by the same paths and the clients the same taps
# in the same order. Its waits count the game's frames and hold them for the
# server's answers, so how fast the machine runs changes nothing it does.
#
#   explore_repeats.sh BIN OUT TAPS PART ACCOUNT
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
bin=$1 out=$2 taps=$3 part=$4 account=$5
rm -rf "$out"
mkdir -p "$out"

explore() {
  bash "$root/scripts/explore.sh" --bin "$bin" --out "$out/$1" --taps "$taps" --seconds 600 --no-pictures \
    --runs 1 --minimise 0 --part "$part" "$account" > "$out/$1.log" 2>&1
}

# What a run did: its screens with their paths, and its taps in order.
walked() {
  local dir
  dir=$(dirname "$(find "$out/$1" -name report.txt | head -n 1)")
  [[ -n "$dir" && -s "$dir/report.txt" ]] || { echo "explore_repeats: $1: no report" >&2; return 1; }
  sed -n '/^screens reached:/,/^controls skipped:/p' "$dir/report.txt"
  grep '^explore: \(tap\|step\|following\)' "$dir/client.out"
}

explore quiet
quiet_status=$?
busy=()
for _ in $(seq "$(nproc)"); do
  nice -n 0 yes > /dev/null &
  busy+=($!)
done
explore loaded
loaded_status=$?
kill "${busy[@]}" 2>/dev/null
wait "${busy[@]}" 2>/dev/null

walked quiet > "$out/quiet.walked" || exit 1
walked loaded > "$out/loaded.walked" || exit 1
taps_made=$(grep -c '^explore: tap ' "$out/quiet.walked")
echo "explore_repeats: $account part $part: $taps_made taps quiet (status $quiet_status), $(grep -c '^explore: tap ' "$out/loaded.walked") loaded (status $loaded_status)"
if ((taps_made < taps)); then
  echo "explore_repeats: the quiet run made $taps_made taps, fewer than its bound $taps" >&2
  tail -n 20 "$out/quiet.log" >&2
  exit 1
fi
if ! diff -u "$out/quiet.walked" "$out/loaded.walked" > "$out/walked.diff"; then
  echo "explore_repeats: the loaded run went another way than the quiet one:" >&2
  head -n 60 "$out/walked.diff" >&2
  exit 1
fi
echo "explore_repeats: both runs reached the same screens by the same paths"
