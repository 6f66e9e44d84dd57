#!/usr/bin/env bash
# Runs one end-to-end case: a built program in a scratch folder with the
# case's input files, its scripted standard input, then compares the whole
# console output, every expected output file and the exit status.
#
#   run_case.sh BINDIR CASEDIR [SCRATCH]
#
# A case folder holds:
#   program         the program's name (fluidcalc, ubcconv, transconv, ...)
#   stdin           the scripted console input (may be absent: no input)
#   input/          files copied into the working folder first (optional)
#   setup           an executable run in the working folder after input/ is
#                   copied, for what a folder of files cannot hold (a symbolic
#                   link to /dev/full, a folder named like an output file)
#   expected/stdout the whole console output
#   expected/FILE   every output file that must match byte for byte
#   status          the expected exit status (absent: 0)
#   absent          names that must not exist in the working folder after the
#                   run, one a line (an input file that could not be opened
#                   must not have been created)
# Set E2E_UPDATE=1 to write the actual output over expected/ (then check it
# by hand before committing).
set -u
bindir=$(cd "$1" && pwd)
case_dir=$(cd "$2" && pwd)
scratch=${3:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch"
prog=$(cat "$case_dir/program")
[ -d "$case_dir/input" ] && cp -R "$case_dir/input/." "$scratch/"
if [ -x "$case_dir/setup" ] && ! (cd "$scratch" && "$case_dir/setup"); then
  echo "setup failed"
  exit 1
fi
stdin_file=/dev/null
[ -f "$case_dir/stdin" ] && stdin_file="$case_dir/stdin"
(cd "$scratch" && "$bindir/$prog" <"$stdin_file" >"$scratch/.stdout" 2>"$scratch/.stderr")
status=$?
want_status=0
[ -f "$case_dir/status" ] && want_status=$(cat "$case_dir/status")
if [ "${E2E_UPDATE:-0}" = 1 ]; then
  mkdir -p "$case_dir/expected"
  cp "$scratch/.stdout" "$case_dir/expected/stdout"
  for f in "$scratch"/*; do
    [ -f "$f" ] || continue
    name=$(basename "$f")
    [ -f "$case_dir/input/$name" ] && continue
    cp "$f" "$case_dir/expected/$name"
  done
  if [ "$status" != 0 ]; then echo "$status" >"$case_dir/status"; else rm -f "$case_dir/status"; fi
  echo "updated $case_dir"
  exit 0
fi
fail=0
if [ "$status" != "$want_status" ]; then
  echo "exit status $status, expected $want_status"
  cat "$scratch/.stderr"
  fail=1
fi
for f in "$case_dir"/expected/*; do
  name=$(basename "$f")
  actual="$scratch/$name"
  [ "$name" = stdout ] && actual="$scratch/.stdout"
  if [ ! -f "$actual" ]; then
    echo "missing output file $name"
    fail=1
  elif ! cmp -s "$f" "$actual"; then
    echo "--- $name differs (expected vs actual):"
    diff "$f" "$actual" | head -40
    fail=1
  fi
done
if [ -f "$case_dir/absent" ]; then
  while IFS= read -r name; do
    [ -n "$name" ] || continue
    if [ -e "$scratch/$name" ] || [ -L "$scratch/$name" ]; then
      echo "$name exists but must not"
      fail=1
    fi
  done <"$case_dir/absent"
fi
[ "$fail" = 0 ] && rm -rf "$scratch"
exit $fail
