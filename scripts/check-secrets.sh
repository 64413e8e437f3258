#!/usr/bin/env bash
# Checks that no secret of the sample world shows in any file of a run
# folder (logs, client outputs, settings, writable folders, PNGs). The
# secrets are the dev server data's account passwords (game and SDK
# accounts) and microblog app secrets, and what the walks type that is made
# of seven digits or more: card numbers, card passwords and phone numbers.
# Prints "secrets: none in FOLDER" or each file a secret shows in (never the
# secret itself), and exits 0 or 1 (also when no secret could be read).
#
# usage: check-secrets.sh RUN_FOLDER WORLD_JSON WALK_FILE...
set -euo pipefail
usage="usage: check-secrets.sh RUN_FOLDER WORLD_JSON WALK_FILE..."
folder=${1:?$usage}
world=${2:?$usage}
shift 2
(($# > 0)) || { echo "$usage" >&2; exit 1; }
[[ -d "$folder" ]] || { echo "secrets: no folder $folder" >&2; exit 1; }
[[ -r "$world" ]] || { echo "secrets: cannot read $world" >&2; exit 1; }

# One secret a line: the data's "password" and "app_secret" values (the file
# keeps each such pair on one line), then the walks' typed digit runs.
secrets=$(
  {
    grep -oE '"(password|app_secret)": *"[^"]+"' "$world" | sed -E 's/^"[a-z_]+": *"(.*)"$/\1/'
    sed -nE 's/^[[:space:]]*type[[:space:]]+([0-9]{7,})[[:space:]]*$/\1/p' "$@"
  } | sort -u
)
if [[ -z "$secrets" ]]; then
  echo "secrets: none read from $world and the walk files" >&2
  exit 1
fi

# Every file holding one of them as a word of its own (a layout named
# "obj_chapter1_find" does not hold the password "chapter1"), binary files
# included.
found=$(grep -rlwF -f <(printf '%s\n' "$secrets") -- "$folder" || true)
if [[ -n "$found" ]]; then
  while IFS= read -r file; do echo "secrets: a secret of the sample world is in $file"; done <<<"$found"
  exit 1
fi
echo "secrets: none in $folder ($(wc -l <<<"$secrets") looked for)"
