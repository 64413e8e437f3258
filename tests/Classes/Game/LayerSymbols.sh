#!/usr/bin/env bash
# Checks that the client's libraries, given bottom first (the engine, the
# client core, the platform, the publisher SDK and the phone services, the
# model's areas in their declared order, then the ui's, the features', the
# shell and the application), leave no symbol for a library above them to
# supply: a symbol an archive uses and
# neither it nor any archive before it defines must not be defined by an
# archive after it. Such a symbol (a function declared low and defined high, a
# vtable whose key function sits in a higher area) links only because the
# program happens to link the higher library too.
# Usage: LayerSymbols.sh NM label=archive ...   Prints every such symbol with
# the archive that uses it and the first one that defines it; exits 1 if any.
set -euo pipefail
nm_tool=$1
shift
[[ $# -ge 2 ]] || { echo "need at least two archives"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One line per symbol and archive: "<index> D|U <mangled name>". The
# archives are read side by side, a few at a time, each into a file of its
# own, and gathered bottom first.
i=0
labels=()
jobs=$(nproc 2>/dev/null || echo 2)
for arg in "$@"; do
    label=${arg%%=*}
    archive=${arg#*=}
    [[ -f $archive ]] || { echo "missing archive: $archive ($label)"; exit 2; }
    labels+=("$label")
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n; done
    { "$nm_tool" --format=posix "$archive" 2>/dev/null |
        awk -v i="$i" 'NF >= 2 && $1 !~ /:$/ { print i, ($2 == "U" || $2 == "w" || $2 == "v" ? "U" : "D"), $1 }' \
        >"$work/symbols.$i"; } &
    i=$((i + 1))
done
wait
for ((k = 0; k < i; k++)); do cat "$work/symbols.$k"; done >"$work/symbols"

# The lowest archive defining each symbol; a use below it is a use from below.
awk -v labels="${labels[*]}" '
    BEGIN { n = split(labels, name, " ") }
    { kind[NR] = $2; at[NR] = $1; sym[NR] = $3
      if ($2 == "D" && (!($3 in first) || $1 < first[$3])) first[$3] = $1 }
    END {
        bad = 0
        for (r = 1; r <= NR; r++)
            if (kind[r] == "U" && (sym[r] in first) && first[sym[r]] > at[r] && !seen[at[r] " " sym[r]]++) {
                printf "%s uses %s, defined above it in %s\n", name[at[r] + 1], sym[r], name[first[sym[r]] + 1]
                bad = 1
            }
        exit bad
    }' "$work/symbols" >"$work/up" || { c++filt <"$work/up"; exit 1; }
echo "$i libraries, bottom first: none uses a symbol that only a library above it defines"
