#!/usr/bin/env bash
# A disk that fills part way through the grid (a small tmpfs): "cannot write
# zizeriza.out", status 1, and the file cut back to its last whole row, the
# rows of a full run. Needs root to mount the tmpfs; skipped otherwise.
#
#   fluidcalc_full_disk.sh BINDIR [SCRATCH]
set -u
. "$(dirname "$0")/fluidcalc_lib.sh"
bindir=$(cd "$1" && pwd)
scratch=${2:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch/ref"
if [ "$(id -u)" != 0 ]; then
  echo "skipped: mounting a small tmpfs needs root"
  exit 77
fi
disk="$scratch/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null || { echo "skipped: cannot mount a tmpfs here"; exit 77; }
trap 'umount "$disk"' EXIT
printf '0\n1000 800 0.3\n1 1000 1 0.3\n300 400 50\n' >"$scratch/dialogue"  # 3000 rows, 270 kB
(cd "$scratch/ref" && "$bindir/fluidcalc" <../dialogue >.stdout 2>.stderr) || fail "the reference run failed"
(cd "$disk" && "$bindir/fluidcalc" <../dialogue >../stdout 2>../stderr)
status=$?
[ "$status" = 1 ] || fail "exit status $status, expected 1"
[ "$(tail -n 1 "$scratch/stdout")" = " cannot write zizeriza.out" ] || fail "no \"cannot write zizeriza.out\""
[ -s "$scratch/stderr" ] && fail "standard error: $(head -c 500 "$scratch/stderr")"
[ "$(rows_of "$disk/zizeriza.out" | wc -l)" -gt 0 ] || fail "the disk held no rows at all"
whole_rows "$disk/zizeriza.out"
prefix_of "$disk/zizeriza.out" "$scratch/ref/zizeriza.out"
echo "full disk: $(rows_of "$disk/zizeriza.out" | wc -l) whole rows kept, status 1"
umount "$disk"
trap - EXIT
rm -rf "$scratch"
