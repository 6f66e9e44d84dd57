#!/usr/bin/env bash
# Replaces fuzz/corpus/NAME by a small set of inputs that covers every edge
# the inputs of the given folders reach, cheapest first.
#   fuzz/select_corpus.sh FUZZER_BINARY NAME FOLDER... 
# SHARE=0.98 stops at that share of the edges. Named files already in fuzz/corpus/NAME (not 40-hex-digit hashes) stay.
set -eu
bin=$1 name=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/ctl" "$work/empty" "$work/keep"
k=0
for dir in "$@"; do
  for f in "$dir"/*; do
    [ -f "$f" ] || continue
    k=$((k + 1))
    rm -rf "$work/in" "$work/empty" && mkdir -p "$work/in" "$work/empty"
    cp "$f" "$work/in/"
    start=$(date +%s%N)
    "$bin" -merge=1 -use_counters=0 -timeout=30 -merge_control_file="$work/ctl/$k" "$work/empty" "$work/in" \
      >/dev/null 2>&1 || true
    sed -i "3s|.*|$f|" "$work/ctl/$k" 2>/dev/null || true
    echo "$(( ($(date +%s%N) - start) / 1000000 )) $f" >>"$work/times"
  done
done
python3 "$here/select_corpus.py" "$work/ctl" "$work/times" >"$work/list"
corpus=$here/corpus/$name
mkdir -p "$corpus"
for f in "$corpus"/*; do
  [ -f "$f" ] || continue
  base=$(basename "$f")
  [[ $base =~ ^[0-9a-f]{40}$ ]] || cp "$f" "$work/keep/"
done
rm -f "$corpus"/*
cp "$work/keep/"* "$corpus/" 2>/dev/null || true
while IFS= read -r f; do
  base=$(basename "$f")
  [ -e "$corpus/$base" ] || cp "$f" "$corpus/$base"
done <"$work/list"
echo "$name: $(ls "$corpus" | wc -l) files"
