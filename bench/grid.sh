#!/usr/bin/env bash
# End-to-end grid timing: fluidcalc on scripted dialogues with large grids,
# console to /dev/null; reports rows per second and peak resident memory.
#   bench/grid.sh [path/to/fluidcalc]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../build/bin/fluidcalc}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME NODES DIALOGUE
run() {
  local name=$1 nodes=$2 dialogue=$3
  printf '%s' "$dialogue" >"$work/$name.in"
  (cd "$work" && /usr/bin/time -v "$bin" <"$work/$name.in" >/dev/null 2>"$work/$name.time") || true
  local secs rss
  secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, a, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + a[i]; print s}' "$work/$name.time")
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/$name.time")
  awk -v n="$name" -v nodes="$nodes" -v s="$secs" -v r="$rss" \
    'BEGIN { printf "%-28s %9d nodes %8.2f s %12.0f rows/s %8d kB peak\n", n, nodes, s, (s > 0 ? nodes / s : 0), r }'
}

run code0_1x1 1 $'0\n1000 800 0.3\n1000 1000 1 0.3\n800 800 1\n'
run code0_1000x1000 1000000 $'0\n1000 800 0.3\n1 1000 1 0.3\n300 1299 1\n'
run code8_200x200 40000 $'8\nn\nn\nn\n1000 800\n1000 20900 100 0\n700 1099 2\n'
