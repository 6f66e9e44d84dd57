#!/usr/bin/env bash
# Large-grid regression guard for the speed work on the row writer, the grid
# loop and the models: runs fluidcalc on each dialogue in cases/ and compares
# the SHA-256 of its console output and of zizeriza.out with the sums stored
# in checksums.sha256, which were made before any of that work.
#
#   grid_checksums.sh FLUIDCALC [SCRATCH]
#
# Set PERF_UPDATE=1 to write the current sums over checksums.sha256 (only
# when a model's results are meant to change; check the rows by hand first).
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
scratch=${2:-$(mktemp -d)}
sums="$here/checksums.sha256"
rm -rf "$scratch" && mkdir -p "$scratch"

actual="$scratch/checksums.sha256"
: >"$actual"
fail=0
for dialogue in "$here"/cases/*.in; do
  name=$(basename "$dialogue" .in)
  dir="$scratch/$name"
  mkdir -p "$dir"
  if ! (cd "$dir" && "$bin" <"$dialogue" >"$dir/stdout" 2>"$dir/stderr"); then
    echo "$name: fluidcalc failed"
    cat "$dir/stderr"
    fail=1
  fi
  (cd "$dir" && sha256sum stdout zizeriza.out) | sed "s|  |  $name/|" >>"$actual"
done

if [ "${PERF_UPDATE:-0}" = 1 ]; then
  cp "$actual" "$sums"
  echo "updated $sums"
  exit 0
fi
if ! diff "$sums" "$actual"; then
  echo "output of a large grid changed (expected vs actual above)"
  fail=1
fi
[ "$fail" = 0 ] && rm -rf "$scratch"
exit $fail
