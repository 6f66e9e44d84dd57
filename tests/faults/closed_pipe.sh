#!/usr/bin/env bash
# The console is a pipe whose reader goes away early (`transconv | head`):
# the refused console ends the run with status 1, not a silent death by
# SIGPIPE, and the files hold the whole conversion.
#
#   closed_pipe.sh PROGRAM BINDIR [SCRATCH]
set -u
. "$(dirname "$0")/lib.sh"
prog=$1
bindir=$(cd "$2" && pwd)
scratch=${3:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch"
run="$scratch/run"
ref="$scratch/ref"

make_input "$prog" "$run" 11  # megabytes of console text, far beyond a pipe's buffer
cp -R "$run" "$ref"
run_in "$prog" "$bindir" "$ref" || fail "the reference run failed"

# SIGPIPE's default action for the program, whatever the caller set.
(cd "$run" && exec env --default-signal=PIPE "$bindir/$prog" <.answer 2>.stderr) | head -c 100 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 1 ] || fail "exit status $status, expected 1"
[ -s "$run/.stderr" ] && fail "standard error: $(head -c 500 "$run/.stderr")"
same "$run/new.dat" "$ref/new.dat" "new.dat"
other=$(other_outputs "$prog")
same "$run/$other" "$ref/$other" "$other"
echo "closed pipe: status 1, every entry in new.dat"
rm -rf "$scratch"
