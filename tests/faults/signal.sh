#!/usr/bin/env bash
# SIGINT or SIGTERM in the middle of a long conversion: the entries finished
# so far are in new.dat whole (with their notices in junk), the console shows
# those same entries and then "interrupted: N entries written to new.dat",
# and the status is 128 + the signal. The reference is a normal run on the
# first N entries of the same input.
#
#   signal.sh PROGRAM BINDIR INT|TERM [SCRATCH]
set -u
. "$(dirname "$0")/lib.sh"
prog=$1
bindir=$(cd "$2" && pwd)
sig=$3
scratch=${4:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch"
run="$scratch/run"
ref="$scratch/ref"

make_input "$prog" "$run" 15  # tens of MB: seconds of work
# The signal's default action for the program, whatever the caller set.
(cd "$run" && exec env --default-signal="$sig" "$bindir/$prog" <.answer >.stdout 2>.stderr) &
pid=$!
wait_for_output "$run" "$pid" || fail "the run ended before any entry reached new.dat"
kill -s "$sig" "$pid"
wait "$pid"
status=$?
case $sig in INT) want=130 ;; TERM) want=143 ;; *) fail "no such signal: $sig" ;; esac
[ "$status" = "$want" ] || fail "exit status $status, expected $want"

notice=$(tail -n 1 "$run/.stdout")
n=$(sed -n 's/^ interrupted: *\([0-9][0-9]*\) entries written to new\.dat$/\1/p' <<<"$notice")
[ -n "$n" ] || fail "no notice at the end of the console, which ends in: $notice"
[ -s "$run/.stderr" ] && fail "standard error: $(head -c 500 "$run/.stderr")"

prefix_input "$prog" "$run" "$ref" "$n"
run_in "$prog" "$bindir" "$ref" || fail "the reference run failed"
same "$run/new.dat" "$ref/new.dat" "new.dat"
other=$(other_outputs "$prog")
same "$run/$other" "$ref/$other" "$other"
{ cat "$ref/.stdout"; echo "$notice"; } >"$scratch/want_stdout"
same "$run/.stdout" "$scratch/want_stdout" "the console"
echo "stopped by SIG$sig after $n entries, all of them whole"
rm -rf "$scratch"
