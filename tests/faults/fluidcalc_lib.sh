# Shared by the fault tests of fluidcalc: a long grid, runs in a folder, and
# the checks that a run cut short kept whole rows only, those of a full run.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# grid_dialogue FILE NT: a code-4 (Bottinga & Richet CO2) grid of NT
# temperatures by 100 pressures, tens of microseconds a node.
grid_dialogue() {
  printf '4\n2000 800\n500 50000 500 1\n800 %s 1\n' "$((799 + $2))" >"$1"
}

# header_lines: the three header records of zizeriza.out take four lines.
header_lines=4

# rows_of FILE: the rows of a zizeriza.out (after its header).
rows_of() {
  tail -n +$((header_lines + 1)) "$1"
}

# whole_rows FILE: every line of the file ends with its line break.
whole_rows() {
  [ ! -s "$1" ] || [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ] || fail "$1 ends in a torn row"
}

# prefix_of FILE REF: FILE is REF cut after some whole line.
prefix_of() {
  local n
  n=$(wc -c <"$1")
  cmp -s "$1" <(head -c "$n" "$2") || fail "$1 is not the start of the full run's file"
}

# wait_for_rows DIR PID: until DIR/zizeriza.out holds rows while PID runs.
wait_for_rows() {
  local i
  for ((i = 0; i < 6000; i++)); do
    [ "$(wc -l <"$1/zizeriza.out" 2>/dev/null || echo 0)" -gt $((header_lines + 10)) ] && return 0
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.01
  done
  return 1
}
