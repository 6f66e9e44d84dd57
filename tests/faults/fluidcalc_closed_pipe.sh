#!/usr/bin/env bash
# `fluidcalc | head`: the console's reader goes away; the run ends with
# status 1, not a silent death by SIGPIPE, and zizeriza.out holds whole rows,
# those of a full run.
#
#   fluidcalc_closed_pipe.sh BINDIR [SCRATCH]
set -u
. "$(dirname "$0")/fluidcalc_lib.sh"
bindir=$(cd "$1" && pwd)
scratch=${2:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch/run" "$scratch/ref"
grid_dialogue "$scratch/dialogue" 40
(cd "$scratch/ref" && "$bindir/fluidcalc" <../dialogue >.stdout 2>.stderr) || fail "the reference run failed"
(cd "$scratch/run" && exec env --default-signal=PIPE "$bindir/fluidcalc" <../dialogue 2>.stderr) | head -c 100 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 1 ] || fail "exit status $status, expected 1"
[ -s "$scratch/run/.stderr" ] && fail "standard error: $(head -c 500 "$scratch/run/.stderr")"
whole_rows "$scratch/run/zizeriza.out"
prefix_of "$scratch/run/zizeriza.out" "$scratch/ref/zizeriza.out"
echo "closed pipe: status 1, $(rows_of "$scratch/run/zizeriza.out" | wc -l) whole rows in zizeriza.out"
rm -rf "$scratch"
