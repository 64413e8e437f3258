#!/usr/bin/env bash
# Checks a dev server log (one line per request) for the login road's order:
#   HTTP: active, update_info, MiniVer.xml, server_list, guest, baseinfo/,
#         then select and record_dev, in that order;
#   game port: 12301 after baseinfo/, then 10001;
#   every other game request (the loading barrier's and later) after 10001;
#   and every game request answered: the dev server logs an id it has no
#   reply for ("tcp unknown message id N, not answered").
# The two ports' lines may interleave. Prints "road order: ok" or the first
# fault, and exits 0 or 1.
#
# usage: check-road-order.sh DEVSERVER_LOG
set -euo pipefail
log=${1:?usage: check-road-order.sh DEVSERVER_LOG}
[[ -r "$log" ]] || { echo "road order: cannot read $log" >&2; exit 1; }

awk '
  function first(key) { if (!(key in at)) at[key] = NR }
  /^activation [A-Z]+ \/active/        { first("active") }
  /^http [A-Z]+ \/update_info/         { first("update_info") }
  /^http [A-Z]+ \/jn\/chn\/MiniVer\.xml/ { first("MiniVer.xml") }
  /^http [A-Z]+ \/server_list/         { first("server_list") }
  /^http [A-Z]+ \/guest/               { first("guest") }
  /^http [A-Z]+ \/baseinfo\//          { first("baseinfo/") }
  /^http [A-Z]+ \/select/              { first("select") }
  /^http [A-Z]+ \/record_dev/          { first("record_dev") }
  /^tcp unknown message id [0-9]+, not answered$/ { if (!unanswered) { id = $5; sub(/,$/, "", id); unanswered = id " (line " NR ")" } }
  /^tcp [0-9]+$/ {
    id = $2
    if (id == 12301) first("12301")
    else if (id == 10001) first("10001")
    else if (id != 10013 && !("10001" in at) && !(id in early)) { early[id] = NR; order[++n] = id }
  }
  END {
    split("active update_info MiniVer.xml server_list guest baseinfo/ select record_dev 12301 10001", need, " ")
    for (i = 1; i in need; ++i)
      if (!(need[i] in at)) { print "road order: no " need[i] " request in the log"; exit 1 }
    split("active update_info MiniVer.xml server_list guest baseinfo/ select record_dev", http, " ")
    for (i = 2; i in http; ++i)
      if (at[http[i]] < at[http[i - 1]]) { print "road order: " http[i] " (line " at[http[i]] ") before " http[i - 1] " (line " at[http[i - 1]] ")"; exit 1 }
    if (at["12301"] < at["baseinfo/"]) { print "road order: 12301 (line " at["12301"] ") before baseinfo/"; exit 1 }
    if (at["10001"] < at["12301"]) { print "road order: 10001 (line " at["10001"] ") before 12301"; exit 1 }
    for (i = 1; i <= n; ++i) { print "road order: game request " order[i] " (line " early[order[i]] ") before the account login 10001"; exit 1 }
    if (unanswered) { print "road order: game request " unanswered " was not answered"; exit 1 }
    print "road order: ok"
  }
' "$log"
