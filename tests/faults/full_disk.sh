#!/usr/bin/env bash
# A disk that fills part way through the conversion (a small tmpfs): the run
# says "cannot write new.dat" and ends with status 1, and new.dat holds whole
# entries only, those of a normal run on its first N entries. Needs root to
# mount the tmpfs; skipped otherwise (status 77).
#
#   full_disk.sh PROGRAM BINDIR [SCRATCH]
set -u
. "$(dirname "$0")/lib.sh"
prog=$1
bindir=$(cd "$2" && pwd)
scratch=${3:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch"
if [ "$(id -u)" != 0 ]; then
  echo "skipped: mounting a small tmpfs needs root"
  rm -rf "$scratch"
  exit 77
fi
disk="$scratch/disk"
mkdir -p "$disk"
if ! mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
  echo "skipped: cannot mount a tmpfs here"
  rm -rf "$scratch"
  exit 77
fi
# A failed run leaves a copy of what the disk held.
trap 'cp -R "$disk" "$scratch/disk_copy" 2>/dev/null; umount "$disk"' EXIT

input="$scratch/input"
ref="$scratch/ref"
name=$(input_of "$prog")
make_input "$prog" "$input" 10  # megabytes of entries for a disk of 256 KiB
ln -s "$input/$name" "$disk/$name"
(cd "$disk" && exec "$bindir/$prog" <"$input/.answer" >"$scratch/stdout" 2>"$scratch/stderr")
status=$?
[ "$status" = 1 ] || fail "exit status $status, expected 1"
grep -qx ' cannot write new.dat' "$scratch/stdout" || fail "no \"cannot write new.dat\" on the console"
[ -s "$scratch/stderr" ] && fail "standard error: $(head -c 500 "$scratch/stderr")"
[ -s "$disk/new.dat" ] || fail "new.dat is empty: the disk held nothing"

# Whole entries: the same bytes as a run on that many entries.
if [ "$prog" = transconv ]; then header=' 1 0 [0-9] 0'; else header=' 6 0 [0-9] [01]'; fi
n=$(cut -c 9-16 "$disk/new.dat" | grep -c -x -- "$header")
prefix_input "$prog" "$input" "$ref" "$n"
run_in "$prog" "$bindir" "$ref" || fail "the reference run failed"
same "$disk/new.dat" "$ref/new.dat" "new.dat"
# The console went on to where the refusal was seen; the other file, also on
# the full disk, holds whole lines of what the run wrote before it stopped.
cmp -s -n "$(wc -c <"$ref/.stdout")" "$ref/.stdout" "$scratch/stdout" ||
  fail "the console does not begin with the reference's"
other=$(other_outputs "$prog")
if [ -s "$disk/$other" ]; then
  [ "$(tail -c 1 "$disk/$other" | od -An -c | tr -d ' ')" = '\n' ] || fail "$other ends in a torn line"
fi
echo "disk full after $n entries, all of them whole"
trap - EXIT
umount "$disk"
rm -rf "$scratch"
