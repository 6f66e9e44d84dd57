# Shared by the fault tests of the converters: inputs of any size made of a
# block of entries, runs in a folder, and the reference that a run cut short
# must match: a normal run on the first N entries of the same input.
faults_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
answer="na mg al si k ca ti mn fe o h c"

fail() {
  echo "FAIL: $*"
  exit 1
}

input_of() {
  case $1 in
    transconv) echo gott.dat ;;
    ubcconv) echo ubcformat ;;
    *) fail "no such converter: $1" ;;
  esac
}

# make_input PROGRAM DIR DOUBLINGS: the program's input in DIR, its block of
# entries repeated 2^DOUBLINGS times, and the console answer in DIR/.answer.
make_input() {
  local prog=$1 dir=$2 n=$3 block i
  mkdir -p "$dir"
  if [ "$prog" = transconv ]; then block=gott.block; else block=ubcformat.block; fi
  cp "$faults_dir/data/$block" "$dir/.body"
  for ((i = 0; i < n; i++)); do
    cat "$dir/.body" "$dir/.body" >"$dir/.body2" && mv "$dir/.body2" "$dir/.body"
  done
  if [ "$prog" = transconv ]; then
    mv "$dir/.body" "$dir/gott.dat"
  else
    { cat "$faults_dir/data/ubcformat.head" "$dir/.body"; echo '*stop'; } >"$dir/ubcformat"
    rm "$dir/.body"
  fi
  echo "$answer" >"$dir/.answer"
}

# run_in PROGRAM BINDIR DIR: a normal run in DIR, console in DIR/.stdout and
# DIR/.stderr; returns its status.
run_in() {
  (cd "$3" && "$2/$1" <.answer >.stdout 2>.stderr)
}

# prefix_input PROGRAM FROM TO N: the input of FROM cut after its first N
# entries (phases, for ubcconv), into TO.
prefix_input() {
  local prog=$1 from=$2 to=$3 n=$4 lines name
  name=$(input_of "$prog")
  mkdir -p "$to"
  cp "$from/.answer" "$to/.answer"
  if [ "$prog" = transconv ]; then
    # name, abbreviation, formula, two lines of numbers, the count of
    # transitions (line 6), two lines per transition
    lines=$(awk -v n="$n" '
      left == 0 { if (e == n) { print NR - 1; done = 1; exit } e++; left = 6; pos = 0 }
      { pos++; left--; if (pos == 6) left += 2 * $1 }
      END { if (!done) print NR }' "$from/$name")
    head -n "$lines" "$from/$name" >"$to/$name"
  else
    lines=$(awk -v n="$n" '
      /^[ \t]*[!*]/ { next }
      /\(/ { if (++k > n) { print NR - 1; done = 1; exit } }
      END { if (!done) print NR }' "$from/$name")
    { head -n "$lines" "$from/$name"; echo '*stop'; } >"$to/$name"
  fi
}

# same FILE1 FILE2 WHAT: the two files are equal byte for byte.
same() {
  cmp -s "$1" "$2" || fail "$3 differs from the reference ($(wc -c <"$1") vs $(wc -c <"$2") bytes)"
}

# The files a converter writes besides new.dat.
other_outputs() {
  if [ "$1" = transconv ]; then echo junk; else echo errors; fi
}

# wait_for_output DIR PID: until DIR/new.dat holds entries (the run is well
# into its conversion) while PID runs.
wait_for_output() {
  local i
  for ((i = 0; i < 6000; i++)); do
    [ -s "$1/new.dat" ] && return 0
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.01
  done
  return 1
}
