#!/usr/bin/env bash
# fluidcalc started with standard input, output or error closed: the message,
# status 1, and no zizeriza.out (a closed descriptor 1 must never become it).
#
#   fluidcalc_closed_streams.sh BINDIR [SCRATCH]
set -u
. "$(dirname "$0")/fluidcalc_lib.sh"
bindir=$(cd "$1" && pwd)
scratch=${2:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch"
printf '0\n1000 800 0.3\n1000 2000 500 0.3\n600 800 100\n' >"$scratch/dialogue"
check() {  # NAME STATUS OUT ERR: the run's status and where its message went
  [ "$2" = 1 ] || fail "$1 closed: exit status $2, expected 1"
  [ -e "$scratch/run/zizeriza.out" ] && fail "$1 closed: zizeriza.out was made"
  grep -qx "standard $1 is closed" "$3" "$4" || fail "$1 closed: no message"
  rm -rf "$scratch/run"
}
mkdir -p "$scratch/run"
(cd "$scratch/run" && "$bindir/fluidcalc" <&- >../out 2>../err); check input $? "$scratch/out" "$scratch/err"
mkdir -p "$scratch/run"
(cd "$scratch/run" && "$bindir/fluidcalc" <../dialogue >&- 2>../err); check output $? /dev/null "$scratch/err"
mkdir -p "$scratch/run"
(cd "$scratch/run" && "$bindir/fluidcalc" <../dialogue >../out 2>&-); check error $? "$scratch/out" /dev/null
echo "closed standard input, output, error: each refused, no file made"
rm -rf "$scratch"
