#!/usr/bin/env bash
# Two runs in one folder: the second finds zizeriza.out in use, stops at once
# with "cannot write zizeriza.out: it is in use by another run" and status 1,
# and the first run's file is what a run alone writes.
#
#   fluidcalc_two_runs.sh BINDIR [SCRATCH]
set -u
. "$(dirname "$0")/fluidcalc_lib.sh"
bindir=$(cd "$1" && pwd)
scratch=${2:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch/run" "$scratch/ref"
grid_dialogue "$scratch/dialogue" 400
(cd "$scratch/ref" && "$bindir/fluidcalc" <../dialogue >.stdout 2>.stderr) || fail "the reference run failed"
(cd "$scratch/run" && FLUIDCALC_JOBS=1 "$bindir/fluidcalc" <../dialogue >.stdout 2>.stderr) &
pid=$!
wait_for_rows "$scratch/run" "$pid" || fail "the first run ended before it wrote rows"
(cd "$scratch/run" && "$bindir/fluidcalc" <../dialogue >.stdout2 2>.stderr2)
status=$?
kill -0 "$pid" 2>/dev/null || fail "the first run ended before the second was refused: make its grid longer"
[ "$status" = 1 ] || fail "second run: exit status $status, expected 1"
[ "$(cat "$scratch/run/.stdout2")" = " cannot write zizeriza.out: it is in use by another run" ] ||
  fail "second run: $(head -c 300 "$scratch/run/.stdout2")"
wait "$pid" || fail "the first run failed"
same "$scratch/run/zizeriza.out" "$scratch/ref/zizeriza.out" "the first run's zizeriza.out"
same "$scratch/run/.stdout" "$scratch/ref/.stdout" "the first run's console"
echo "second run refused, the first run's file whole"
rm -rf "$scratch"
