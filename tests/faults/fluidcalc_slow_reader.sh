#!/usr/bin/env bash
# A console whose reader stalls, under notice-heavy nodes: code 12 at 3000 K
# and 0.1 bar raises about a thousand warnings a node (90 kB), computed by 8
# workers ahead of a console that takes nothing more after its first 4 MB. The work ahead stays within
# its bound in bytes: once every thread waits, the peak resident memory is
# under 256 MB (the runner's bound is 64 MB of notices ahead). Then SIGTERM
# ends the run though its console write is blocked: status 143 within the
# wait, every row of zizeriza.out whole, the notice on standard error, where
# it can be read.
#
#   fluidcalc_slow_reader.sh BINDIR [SCRATCH]
set -u
. "$(dirname "$0")/fluidcalc_lib.sh"
bindir=$(cd "$1" && pwd)
scratch=${2:-$(mktemp -d)}
rm -rf "$scratch" && mkdir -p "$scratch/run"
limit_kb=$((256 * 1024))
mkfifo "$scratch/console"
# The reader takes the first 4 MB (by then the workers run), then nothing
# more; the pipe stays open.
exec 3<>"$scratch/console"
head -c 4000000 <"$scratch/console" >/dev/null &
(cd "$scratch/run" && exec "$bindir/fluidcalc" --code 12 --x 0.3 --p 0.1:1:0.1 --t 3000:13000:1 --jobs 8 \
  >"$scratch/console" 2>.stderr) &
pid=$!
stop() {
  kill -KILL "$pid" 2>/dev/null
  exec 3<&-
  fail "$*"
}

# Until every thread of it has slept for two seconds on end: the workers have
# done all they may ahead of the stalled console. The memory is looked at all
# along; there is no time limit but a generous one.
peak=0 asleep=0
for ((i = 0; i < 6000 && asleep < 20; i++)); do
  kill -0 "$pid" 2>/dev/null || stop "fluidcalc ended early: $(head -c 500 "$scratch/run/.stderr")"
  peak=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status")
  [ "${peak:-0}" -lt "$limit_kb" ] || stop "peak memory ${peak} kB, over the bound of ${limit_kb} kB"
  states=$(cat /proc/"$pid"/task/*/stat 2>/dev/null | sed 's/.*) \(.\) .*/\1/' | sort -u | tr -d '\n')
  if [ "$states" = S ]; then asleep=$((asleep + 1)); else asleep=0; fi
  sleep 0.1
done
[ "$asleep" -ge 20 ] || stop "the workers did not come to rest in 10 minutes (peak ${peak} kB)"
threads=$(ls /proc/"$pid"/task | wc -l)

sent=$(date +%s%N)
kill -TERM "$pid"
for ((i = 0; i < 600; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && stop "SIGTERM was not honoured in a minute while the console was blocked"
wait "$pid"
status=$?
took_ms=$((($(date +%s%N) - sent) / 1000000))
exec 3<&-
[ "$status" = 143 ] || fail "exit status $status, expected 143"
file="$scratch/run/zizeriza.out"
whole_rows "$file"
rows=$(rows_of "$file" | wc -l)
notice=$(tail -n 1 "$scratch/run/.stderr")
n=$(sed -n 's/^ interrupted: *\([0-9][0-9]*\) of *100010 rows written to zizeriza\.out$/\1/p' <<<"$notice")
[ -n "$n" ] || fail "no interrupted notice on standard error, which ends in: $notice"
[ "$n" = "$rows" ] || fail "the file holds $rows rows, the notice says $n"
echo "stalled console: peak memory $((peak / 1024)) MB with $threads threads at rest; SIGTERM: status 143 after ${took_ms} ms, $rows whole rows"
rm -rf "$scratch"
