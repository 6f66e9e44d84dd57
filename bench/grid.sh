#!/usr/bin/env bash
# End-to-end grid timing: fluidcalc on scripted dialogues with large grids,
# console to /dev/null, zizeriza.out in a scratch folder. Reports wall time,
# rows per second (wall clock), CPU time per node (user + system, steadier on
# a busy machine) and peak resident memory (/usr/bin/time -v).
#   bench/grid.sh [path/to/fluidcalc [path/to/fluidsuite_bench]]
# With the benchmark binary as well, the cost of the model call alone at a
# node of the first grid is measured too, and the cost of everything else
# per node (dialogue, loop, both writes) is its difference to the total.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
bin=$(abs "${1:-$here/../build/bin/fluidcalc}")
bench=${2:-}
[ -n "$bench" ] && bench=$(abs "$bench")
[ -x "$bin" ] || { echo "no fluidcalc at $bin" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME NODES DIALOGUE: prints one line and leaves ns per node in $ns_node.
run() {
  local name=$1 nodes=$2 dialogue=$3
  mkdir -p "$work/$name"
  printf '%s' "$dialogue" >"$work/$name.in"
  if ! (cd "$work/$name" && /usr/bin/time -v "$bin" <"$work/$name.in" >/dev/null 2>"$work/$name.time"); then
    echo "$name: fluidcalc failed" >&2
    cat "$work/$name.time" >&2
    exit 1
  fi
  local rows
  rows=$(($(wc -l <"$work/$name/zizeriza.out") - 4))
  [ "$rows" = "$nodes" ] || { echo "$name: $rows rows, expected $nodes" >&2; exit 1; }
  local secs cpu rss
  secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, a, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + a[i]; print s}' "$work/$name.time")
  cpu=$(awk -F': ' '/User time|System time/ {s += $2} END {print s}' "$work/$name.time")
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/$name.time")
  ns_node=$(awk -v n="$nodes" -v s="$cpu" 'BEGIN { printf "%.0f", s * 1e9 / n }')
  awk -v n="$name" -v nodes="$nodes" -v s="$secs" -v c="$cpu" -v r="$rss" -v ns="$ns_node" \
    'BEGIN { rate = s > 0 ? sprintf("%9.0f", nodes / s) : "        -"
             printf "%-16s %8d nodes %6.2f s wall %6.2f s cpu %s rows/s %6d ns/node (cpu) %6d kB peak\n", n, nodes, s, c, rate, ns, r }'
}

# Code 0 (MRK) at X(CO2) 0.3: 1 to 1000 bar by 1, 300 to 1299 K by 1.
run code0_1x1 1 $'0\n1000 800 0.3\n1000 1000 1 0.3\n800 800 1\n'
run code0_1000x1000 1000000 $'0\n1000 800 0.3\n1 1000 1 0.3\n300 1299 1\n'
code0_ns=$ns_node
# Code 8 (graphite-buffered hybrid) at the maximum-H2O buffer.
run code8_200x200 40000 $'8\nn\nn\nn\n1000 800\n1000 20900 100 0\n700 1099 2\n'

if [ -n "$bench" ]; then
  # A million nodes per iteration: CPU ms per iteration is ns per node.
  model_ns=$("$bench" --benchmark_filter='^grid/code0_1000x1000_model_only' \
    --benchmark_format=csv 2>/dev/null | awk -F, '$1 ~ /grid/ {printf "%.0f", $4}')
  echo "code 0 model calls alone over the same grid: $model_ns ns/node;" \
    "everything else (dialogue, loop, both writes): $((code0_ns - model_ns)) ns/node"
fi
