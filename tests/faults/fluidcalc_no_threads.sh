#!/usr/bin/env bash
# No thread can be made (a stack limit of 200 GB: each thread would reserve
# that much, as under a limit on memory or processes): --jobs 8 runs the grid
# on the calling thread and writes what one job writes, where it used to end
# in "terminate called" (status 134).
#
#   fluidcalc_no_threads.sh BINDIR [SCRATCH]
set -u
. "$(dirname "$0")/fluidcalc_lib.sh"
bindir=$(cd "$1" && pwd)
scratch=${2:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch/one" "$scratch/eight"
grid=(--code 20 --xc 0.05 --x 0.3 --p 2000:4000:1000 --t 800:900:50 --quiet)  # costly nodes: threads
(cd "$scratch/one" && "$bindir/fluidcalc" "${grid[@]}" --jobs 1 >.stdout 2>.stderr) || fail "the one-job run failed"
(ulimit -s 209715200 && cd "$scratch/eight" && exec "$bindir/fluidcalc" "${grid[@]}" --jobs 8 >.stdout 2>.stderr)
status=$?
[ "$status" = 0 ] || fail "exit status $status: $(head -c 300 "$scratch/eight/.stderr")"
cmp -s "$scratch/one/zizeriza.out" "$scratch/eight/zizeriza.out" || fail "zizeriza.out differs from the one-job run's"
cmp -s "$scratch/one/.stdout" "$scratch/eight/.stdout" || fail "the console differs from the one-job run's"
[ -s "$scratch/eight/.stderr" ] && fail "standard error: $(head -c 300 "$scratch/eight/.stderr")"
echo "no thread to be had: the grid ran on the calling thread, the same file and console as one job"
rm -rf "$scratch"
