#!/usr/bin/env bash
# Inputs that are no input, and outputs that are an input or the console, as
# the program meets them: each is refused with the reason and status 1 before
# any output is opened or emptied (an earlier zizeriza.out stays as it was).
# Input without end takes memory that does not grow with it: a line is kept
# up to 1 MiB, and of the prompts a script of answers hides only the last line.
#
#   fluidcalc_inputs.sh BINDIR [SCRATCH]
set -u
. "$(dirname "$0")/fluidcalc_lib.sh"
bindir=$(cd "$1" && pwd)
scratch=${2:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch"
fc="$bindir/fluidcalc"
old="an earlier run's result"
dialogue='0\n1000 800 0.3\n1000 2000 500 0.3\n600 800 100\n'

# expect NAME STATUS STDOUT STDERR: the run in $scratch/NAME (its files made
# by the caller) ended so, and zizeriza.out there still holds $old.
expect() {
  local dir="$scratch/$1"
  [ "$status" = "$2" ] || fail "$1: exit status $status, expected $2"
  [ "$(cat "$dir/.stdout")" = "$3" ] || fail "$1: standard output: $(head -c 300 "$dir/.stdout")"
  [ "$(cat "$dir/.stderr")" = "$4" ] || fail "$1: standard error: $(head -c 300 "$dir/.stderr")"
  [ "$(cat "$dir/zizeriza.out")" = "$old" ] || fail "$1: zizeriza.out was touched"
}
folder() {
  mkdir -p "$scratch/$1/adir" && echo "$old" >"$scratch/$1/zizeriza.out" && printf "$dialogue" >"$scratch/$1/run.in"
}

device=" input error: cannot read standard input: it is a device, not a file, a pipe or a terminal"
folder stdin_folder
(cd "$scratch/stdin_folder" && "$fc" <adir >.stdout 2>.stderr); status=$?
expect stdin_folder 1 " input error: cannot read standard input: Is a directory" ""
folder stdin_zero
(cd "$scratch/stdin_zero" && "$fc" </dev/zero >.stdout 2>.stderr); status=$?
expect stdin_zero 1 "$device" ""
folder stdin_write_only
(cd "$scratch/stdin_write_only" && "$fc" 0>>run.in >.stdout 2>.stderr); status=$?
expect stdin_write_only 1 " input error: cannot read standard input: Bad file descriptor" ""
folder stdin_result
(cd "$scratch/stdin_result" && "$fc" <zizeriza.out >.stdout 2>.stderr); status=$?
expect stdin_result 1 " cannot write zizeriza.out: it is standard input" ""
for a in adir /dev/zero zizeriza.out; do
  name=answers_$(basename "$a")
  folder "$name"
  (cd "$scratch/$name" && "$fc" --answers "$a" >.stdout 2>.stderr); status=$?
  case $a in
    adir) want="fluidcalc: cannot read adir: Is a directory" ;;
    /dev/zero) want="fluidcalc: cannot read /dev/zero: it is a device, not a file, a pipe or a terminal" ;;
    *) want="fluidcalc: cannot write zizeriza.out: it is the file of --answers" ;;
  esac
  expect "$name" 1 "" "$want"
done
folder answers_as_output
(cd "$scratch/answers_as_output" && "$fc" --answers run.in -o run.in >.stdout 2>.stderr); status=$?
expect answers_as_output 1 "" "fluidcalc: cannot write run.in: it is the file of --answers"
[ "$(cat "$scratch/answers_as_output/run.in")" = "$(printf "$dialogue")" ] || fail "run.in was touched"

# -o naming standard output: one writer only.
folder stdout_as_output
(cd "$scratch/stdout_as_output" && "$fc" --code 0 --x 0.3 --p 1000:2000:500 --t 600:800:100 -o /dev/stdout \
  >.stdout 2>.stderr); status=$?
expect stdout_as_output 1 "" "fluidcalc: cannot write /dev/stdout: it is standard output"
mkdir -p "$scratch/dialogue_into_result"
(cd "$scratch/dialogue_into_result" && printf "$dialogue" | "$fc" >zizeriza.out 2>.stderr); status=$?
[ "$status" = 1 ] || fail "dialogue into zizeriza.out: status $status"
[ "$(cat "$scratch/dialogue_into_result/zizeriza.out")" = " cannot write zizeriza.out: it is standard output" ] ||
  fail "dialogue into zizeriza.out: $(head -c 300 "$scratch/dialogue_into_result/zizeriza.out")"

# peak_kb DIR INPUT ARGS...: the peak resident memory of fluidcalc ARGS run in
# DIR on INPUT.
peak_kb() {
  local dir=$1 input=$2
  shift 2
  (cd "$dir" && /usr/bin/python3 -c '
import resource, subprocess, sys
with open(sys.argv[1], "rb") as i, open(".stdout", "wb") as o, open(".stderr", "wb") as e:
    status = subprocess.run(sys.argv[2:], stdin=i, stdout=o, stderr=e).returncode
print(status, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$input" "$fc" "$@")
}
limit_kb=$((128 * 1024))
# One line of 300 MB (a device without end behind a pipe is the same): its
# first MiB is kept, and it is no EoS code.
mkdir -p "$scratch/long_line"
head -c 300000000 /dev/zero >"$scratch/long_line/in"
read -r status peak < <(peak_kb "$scratch/long_line" in)
[ "$status" = 1 ] || fail "a 300 MB line: status $status"
[ "$(tail -n 1 "$scratch/long_line/.stdout")" = " input error: end of input" ] || fail "a 300 MB line: $(tail -c 200 "$scratch/long_line/.stdout")"
[ "$peak" -lt "$limit_kb" ] || fail "a 300 MB line took ${peak} kB"
rm "$scratch/long_line/in"
# A script of 300000 answers that are no EoS code, each asked again behind
# the hidden prompts, then a run.
mkdir -p "$scratch/retries"
{ yes x | head -n 300000; printf "$dialogue"; } >"$scratch/retries/run.in"
read -r status peak2 < <(peak_kb "$scratch/retries" /dev/null --answers run.in)
[ "$status" = 0 ] || fail "300000 retries: status $status: $(tail -c 300 "$scratch/retries/.stdout")"
[ "$(rows_of "$scratch/retries/zizeriza.out" | wc -l)" = 9 ] || fail "300000 retries: not the 9 rows"
[ "$peak2" -lt "$limit_kb" ] || fail "300000 hidden retries took ${peak2} kB"
echo "inputs and outputs refused before anything was emptied; a 300 MB line in $((peak / 1024)) MB, 300000 hidden retries in $((peak2 / 1024)) MB"
rm -rf "$scratch"
