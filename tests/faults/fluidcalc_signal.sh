#!/usr/bin/env bash
# SIGINT or SIGTERM in the middle of a grid: the rows finished so far are on
# the console and in zizeriza.out, whole and the same, then the notice
# "interrupted: N of M rows written to zizeriza.out", status 128 + signal.
#
#   fluidcalc_signal.sh BINDIR INT|TERM [SCRATCH]
set -u
. "$(dirname "$0")/fluidcalc_lib.sh"
bindir=$(cd "$1" && pwd)
sig=$2
scratch=${3:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch/run" "$scratch/ref"
grid_dialogue "$scratch/dialogue" 400  # 40000 nodes: seconds on one thread
(cd "$scratch/ref" && FLUIDCALC_JOBS=4 "$bindir/fluidcalc" <../dialogue >.stdout 2>.stderr) ||
  fail "the reference run failed"

(cd "$scratch/run" && exec env --default-signal="$sig" FLUIDCALC_JOBS=1 "$bindir/fluidcalc" <../dialogue \
  >.stdout 2>.stderr) &
pid=$!
wait_for_rows "$scratch/run" "$pid" || fail "the run ended before rows reached zizeriza.out"
kill -s "$sig" "$pid"
wait "$pid"
status=$?
case $sig in INT) want=130 ;; TERM) want=143 ;; *) fail "no such signal: $sig" ;; esac
[ "$status" = "$want" ] || fail "exit status $status, expected $want"

notice=$(tail -n 1 "$scratch/run/.stdout")
n=$(sed -n 's/^ interrupted: *\([0-9][0-9]*\) of *40000 rows written to zizeriza\.out$/\1/p' <<<"$notice")
[ -n "$n" ] || fail "no notice at the end of the console, which ends in: $notice"
[ -s "$scratch/run/.stderr" ] && fail "standard error: $(head -c 500 "$scratch/run/.stderr")"
whole_rows "$scratch/run/zizeriza.out"
[ "$(rows_of "$scratch/run/zizeriza.out" | wc -l)" = "$n" ] || fail "the file holds $(rows_of "$scratch/run/zizeriza.out" | wc -l) rows, the notice says $n"
prefix_of "$scratch/run/zizeriza.out" "$scratch/ref/zizeriza.out"
# The console: the dialogue and the rows of the file, then the notice.
head -n -1 "$scratch/run/.stdout" >"$scratch/shown"
cmp -s "$scratch/shown" <(head -c "$(wc -c <"$scratch/shown")" "$scratch/ref/.stdout") ||
  fail "the console is not the start of the full run's"
[ "$(tail -n "$n" "$scratch/shown")" = "$(rows_of "$scratch/run/zizeriza.out")" ] ||
  fail "the rows shown are not the rows in the file"
echo "stopped by SIG$sig after $n of 40000 rows, on the console and in the file alike"
rm -rf "$scratch"
