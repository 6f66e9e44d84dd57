#!/usr/bin/env bash
# A second run in the folder of a run in progress, of the same converter or
# of the other one (both write new.dat): it stops at once with "cannot write
# NAME: it is in use by another run" and status 1, and the first run's files
# come out as if it had been alone.
#
#   two_runs.sh PROGRAM BINDIR [SCRATCH]
set -u
. "$(dirname "$0")/lib.sh"
prog=$1
bindir=$(cd "$2" && pwd)
scratch=${3:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch"
run="$scratch/run"
ref="$scratch/ref"

# Enough that the first run is well into its work when it is held still.
if [ "$prog" = transconv ]; then size=12; else size=11; fi
make_input "$prog" "$run" "$size"
cp -R "$run" "$ref"
for second in transconv ubcconv; do
  [ "$second" = "$prog" ] || make_input "$second" "$scratch/small_$second" 0
  [ "$second" = "$prog" ] || cp "$scratch/small_$second/$(input_of "$second")" "$run/"
done

(cd "$run" && exec "$bindir/$prog" <.answer >.stdout 2>.stderr) &
pid=$!
wait_for_output "$run" "$pid" || fail "the first run ended before any entry reached new.dat"
# Held still, mid-conversion, while the others try.
kill -STOP "$pid"
for second in transconv ubcconv; do
  (cd "$run" && exec "$bindir/$second" <.answer >.stdout2 2>.stderr2)
  status=$?
  kill -0 "$pid" 2>/dev/null || fail "the first run ended before the second ($second) was done"
  [ "$status" = 1 ] || fail "second run ($second): exit status $status, expected 1"
  # ubcconv takes "errors" first: held only by another ubcconv.
  name=new.dat
  [ "$second" = ubcconv ] && [ "$prog" = ubcconv ] && name=errors
  echo " cannot write $name: it is in use by another run" >"$scratch/want"
  same "$run/.stdout2" "$scratch/want" "second run ($second): the console"
done
kill -CONT "$pid"
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "first run: exit status $status, expected 0"

run_in "$prog" "$bindir" "$ref" || fail "the reference run failed"
same "$run/new.dat" "$ref/new.dat" "new.dat"
other=$(other_outputs "$prog")
same "$run/$other" "$ref/$other" "$other"
same "$run/.stdout" "$ref/.stdout" "the first run's console"
echo "second runs refused, the first run's files whole"
rm -rf "$scratch"
