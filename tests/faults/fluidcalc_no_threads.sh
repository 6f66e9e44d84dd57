#!/usr/bin/env bash
# No thread can be made (a stack limit of 200 GB: each thread would reserve
# that much, as under a limit on memory or processes): --jobs 8 runs the grid
# (and an isochore) on the calling thread and writes what one job writes,
# where it used to end in "terminate called" (status 134).
#
#   fluidcalc_no_threads.sh BINDIR [SCRATCH]
set -u
. "$(dirname "$0")/fluidcalc_lib.sh"
bindir=$(cd "$1" && pwd)
scratch=${2:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch/one" "$scratch/eight"
grid=(--code 8 --p 1000:30000:1000 --t 800:1090:10 --quiet)  # 900 nodes of 20 us: past the probe, on threads
(cd "$scratch/one" && "$bindir/fluidcalc" "${grid[@]}" --jobs 1 >.stdout 2>.stderr) || fail "the one-job run failed"
(ulimit -s 209715200 && cd "$scratch/eight" && exec "$bindir/fluidcalc" "${grid[@]}" --jobs 8 >.stdout 2>.stderr)
status=$?
[ "$status" = 0 ] || fail "exit status $status: $(head -c 300 "$scratch/eight/.stderr")"
cmp -s "$scratch/one/zizeriza.out" "$scratch/eight/zizeriza.out" || fail "zizeriza.out differs from the one-job run's"
cmp -s "$scratch/one/.stdout" "$scratch/eight/.stdout" || fail "the console differs from the one-job run's"
[ -s "$scratch/eight/.stderr" ] && fail "standard error: $(head -c 300 "$scratch/eight/.stderr")"
# With derivatives asked for, the rows run here carry them as the one job's do.
(cd "$scratch/one" && "$bindir/fluidcalc" "${grid[@]}" --derivatives --format csv -o d.csv --jobs 1 2>.stderr) ||
  fail "the one-job run with derivatives failed"
(ulimit -s 209715200 && cd "$scratch/eight" && exec "$bindir/fluidcalc" "${grid[@]}" --derivatives --format csv -o d.csv --jobs 8 2>.stderr)
status=$?
[ "$status" = 0 ] || fail "derivatives: exit status $status: $(head -c 300 "$scratch/eight/.stderr")"
cmp -s "$scratch/one/d.csv" "$scratch/eight/d.csv" || fail "the derivatives differ from the one-job run's"
# An isochore on threads likewise.
iso=(--code 5 --x 0.3 --density 0.9 --t 573.15:1173.15:100 --format csv)
(cd "$scratch/one" && "$bindir/fluidcalc" "${iso[@]}" --jobs 1 >iso.csv 2>.stderr) || fail "the one-job isochore failed"
(ulimit -s 209715200 && cd "$scratch/eight" && exec "$bindir/fluidcalc" "${iso[@]}" --jobs 8 >iso.csv 2>.stderr)
status=$?
[ "$status" = 0 ] || fail "isochore: exit status $status: $(head -c 300 "$scratch/eight/.stderr")"
cmp -s "$scratch/one/iso.csv" "$scratch/eight/iso.csv" || fail "the isochore differs from the one-job run's"
echo "no thread to be had: the grid (with and without derivatives) and the isochore ran on the calling thread, the same output as one job"
rm -rf "$scratch"
