#!/bin/sh
# Runs fuzz programs of a "fuzz" build for a time each, several at once, each
# from its seed corpus (a fuzz program run without one starts from nothing and
# grows its inputs a few bytes at a time).
#   tools/fuzz/run_fuzzers.sh BUILD_DIR SECONDS JOBS [NAME...]
# Without names, every program the build made. Each runs in
# BUILD_DIR/tools/fuzz/runs/NAME/: "corpus" (a fresh folder for what it
# finds; the seeds are read after it and left as made), "log", and any
# finding's input (crash-*, leak-*, timeout-*, oom-*). Prints one line per
# program: name, runs, coverage, finding or not; exits 1 when any found one.
set -eu
[ $# -ge 3 ] || { echo "usage: $0 BUILD_DIR SECONDS JOBS [NAME...]" >&2; exit 2; }
build=$1 seconds=$2 jobs=$3
shift 3
fuzz=$(cd "$build/tools/fuzz" && pwd)
if [ $# -eq 0 ]; then
  set -- $(cd "$fuzz" && for f in *_fuzzer; do [ -x "$f" ] && echo "$f"; done)
fi
for name in "$@"; do echo "$name"; done | xargs -P "$jobs" -I{} sh -c '
  fuzz=$1 seconds=$2 name=$3
  run="$fuzz/runs/$name"
  rm -rf "$run" && mkdir -p "$run/corpus"
  cd "$run"
  "$fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$run/" \
    corpus "$fuzz/seeds/$name" > log 2>&1 || true
' sh "$fuzz" "$seconds" {}
found=0
for name in "$@"; do
  log="$fuzz/runs/$name/log"
  runs=$(sed -n "s/^stat::number_of_executed_units: *//p" "$log" | tail -n 1)
  cov=$(grep -o "cov: [0-9]*" "$log" | tail -n 1 | cut -d" " -f2)
  if ls "$fuzz/runs/$name/" | grep -q -E "^(crash|leak|timeout|oom)-"; then
    verdict="FINDING: $(ls "$fuzz/runs/$name/" | grep -E "^(crash|leak|timeout|oom)-" | head -n 1)"
    found=1
  else
    verdict="no finding"
  fi
  echo "$name runs=${runs:-?} cov=${cov:-?} $verdict"
done
exit $found
