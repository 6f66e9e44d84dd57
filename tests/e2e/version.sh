#!/usr/bin/env bash
# Each program started as "NAME --version" writes "NAME VERSION" and nothing
# else: it reads none of the dialogue it is given and makes no file.
#   version.sh BINDIR VERSION SCRATCH
set -u
bindir=$1 version=$2 scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch"
fail=0
for prog in fluidcalc ubcconv transconv fluidplot; do
  [ -x "$bindir/$prog" ] || continue
  dir=$scratch/$prog
  mkdir -p "$dir"
  out=$(cd "$dir" && printf '0\n2000 800 0.3\n' | "$bindir/$prog" --version 2>"$dir/.stderr")
  status=$?
  if [ "$status" != 0 ] || [ "$out" != "$prog $version" ] || [ -s "$dir/.stderr" ]; then
    echo "$prog --version: status $status, \"$out\", stderr \"$(cat "$dir/.stderr")\""
    fail=1
  fi
  rm -f "$dir/.stderr"
  if [ -n "$(ls -A "$dir")" ]; then
    echo "$prog --version made files: $(ls -A "$dir")"
    fail=1
  fi
done
[ "$fail" = 0 ] && rm -rf "$scratch"
exit $fail
