#!/usr/bin/env bash
# Paired wall times of the speed targets of codes 19 and 20 and of CSV output,
# this build against a baseline fluidcalc (BASE, e.g. a build of the previous
# release), with /usr/bin/time -v, A B A B ...; the load of the machine is
# printed before each pair. Same output bytes are checked on every pair.
#   bench/targets.sh FLUIDCALC [BASE] [RUNS]
# Without BASE, this build alone. Two-core figures with taskset -c 0,1.
set -euo pipefail
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
bin=$(abs "$1")
base=${2:+$(abs "$2")}
runs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# secs CMD...: wall seconds of one run, output in $work/out.
secs() {
  /usr/bin/time -f %e -o "$work/time" "$@" >"$work/out" 2>/dev/null
  cat "$work/time"
}
# pair NAME ARGS...: median wall of this build and the base over $runs pairs.
pair() {
  local name=$1; shift
  local a=() b=()
  for _ in $(seq "$runs"); do
    echo "  load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
    a+=("$(secs "${pre[@]}" "$bin" "$@")")
    cp "$work/out" "$work/out.a"
    if [ -n "$base" ]; then
      b+=("$(secs "${pre[@]}" "$base" "$@")")
      cmp -s "$work/out" "$work/out.a" || { echo "$name: output differs from the base" >&2; exit 1; }
    fi
  done
  med() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
  if [ -n "$base" ]; then
    awk -v n="$name" -v a="$(med "${a[@]}")" -v b="$(med "${b[@]}")" \
      'BEGIN { printf "%-34s %8.2f s  base %8.2f s  %6.2fx\n", n, a, b, b / a }'
  else
    awk -v n="$name" -v a="$(med "${a[@]}")" 'BEGIN { printf "%-34s %8.2f s\n", n, a }'
  fi
}

grid20=(--code 20 --xc 0.05 --x 0.3 --p 2000:21800:200 --t 800:1295:5 -o /dev/stdout)
grid19=(--code 19 --xs 0.5 --x 0.3 --p 2000:21800:200 --t 800:1295:5 -o /dev/stdout)
pre=()
pair "code 20 100x100 --jobs 1" "${grid20[@]}" --jobs 1
pair "code 20 100x100 default jobs" "${grid20[@]}"
pair "code 19 100x100 --jobs 1" "${grid19[@]}" --jobs 1
pair "code 19 100x100 --jobs 8" "${grid19[@]}" --jobs 8
pre=(taskset -c 0,1)
pair "code 20 100x100 two cores" "${grid20[@]}" --jobs 2
pair "code 19 100x100 two cores" "${grid19[@]}" --jobs 2
pre=()

# CSV of a code-0 million-node grid against the classic dialogue (console and
# zizeriza.out) of the same grid, this build.
printf '0\n1000 800 0.3\n1 1000 1 0.3\n300 1299 1\n' >"$work/code0.in"
csv() { "$bin" --code 0 --x 0.3 --p 1:1000:1 --t 300:1299:1 --format csv >"$work/csv"; }
dialogue() { (cd "$work" && "$bin" <code0.in >/dev/null); }
for cores in all two; do
  t=() d=()
  for _ in $(seq "$runs"); do
    [ $cores = two ] && p=(taskset -c 0,1) || p=()
    s=$(date +%s.%N); "${p[@]}" "$bin" --code 0 --x 0.3 --p 1:1000:1 --t 300:1299:1 --format csv >"$work/csv"; t+=("$(echo "$(date +%s.%N) - $s" | bc)")
    s=$(date +%s.%N); (cd "$work" && "${p[@]}" "$bin" <code0.in >/dev/null); d+=("$(echo "$(date +%s.%N) - $s" | bc)")
  done
  med() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
  awk -v c="$cores" -v a="$(med "${t[@]}")" -v b="$(med "${d[@]}")" \
    'BEGIN { printf "code 0 10^6 nodes CSV (%s cores)     %6.2f s  dialogue %6.2f s  %5.2fx the dialogue\n", c, a, b, a / b }'
done
