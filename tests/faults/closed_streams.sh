#!/usr/bin/env bash
# Started with standard input, output or error closed: the program says which
# one on a stream that is open, exits with status 1, and creates no file (a
# closed descriptor would otherwise become the first file it opens).
#
#   closed_streams.sh PROGRAM BINDIR [SCRATCH]
set -u
. "$(dirname "$0")/lib.sh"
prog=$1
bindir=$(cd "$2" && pwd)
scratch=${3:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch"

for fd in 0 1 2; do
  dir="$scratch/fd$fd"
  make_input "$prog" "$dir" 0
  case $fd in
    0) (cd "$dir" && exec "$bindir/$prog" <&- >.stdout 2>.stderr); status=$?
       said=.stderr; quiet=.stdout; what=input ;;
    1) (cd "$dir" && exec "$bindir/$prog" <.answer >&- 2>.stderr); status=$?
       said=.stderr; quiet=; what=output ;;
    2) (cd "$dir" && exec "$bindir/$prog" <.answer >.stdout 2>&-); status=$?
       said=.stdout; quiet=; what=error ;;
  esac
  [ "$status" = 1 ] || fail "standard $what closed: exit status $status, expected 1"
  printf 'standard %s is closed\n' "$what" >"$scratch/want"
  same "$dir/$said" "$scratch/want" "standard $what closed: the message"
  [ -n "$quiet" ] && [ -s "$dir/$quiet" ] && fail "standard $what closed: $quiet holds $(head -c 200 "$dir/$quiet")"
  for name in new.dat junk errors; do
    [ -e "$dir/$name" ] && fail "standard $what closed: $name was created"
  done
done
echo "each closed standard descriptor named, status 1, no file created"
rm -rf "$scratch"
