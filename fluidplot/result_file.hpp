// Reading fluidcalc's result file "zizeriza.out": the three header records
// (column count n; dt, dp, tmin, pmin; nt, np) and one row per grid node,
// temperature outer and pressure inner, in the row layout (20(G12.6,1X)).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace fluidplot {

// Nodes a picture draws along one axis at most: a finer grid is thinned, so
// that a picture's size does not grow with the grid.
inline constexpr int kAxisLimit = 300;
// Panels of a species picture at most.
inline constexpr int kMaxPanels = 16;

// The nodes drawn along an axis of `count` nodes: every one up to `limit`;
// beyond, every `every`-th from the first, and the last, at most `limit` in
// all (limit >= 2).
struct AxisNodes {
  std::vector<int> index;  // rising
  int every = 1;
  bool thinned() const { return every > 1; }
};
AxisNodes thinned_axis(int count, int limit);

// The isobars (or isotherms) that get a species panel: every `every`-th of
// `count`, from the first, at most kMaxPanels.
AxisNodes panel_axis(int count);

// What the column count n of record 1 says about the file: fluidcalc writes
// one species column list per n, so the species names follow from n alone.
struct ColumnInfo {
  int n = 0;                        // columns after p, T, ln f(O2), X(O)
  std::vector<std::string> names;   // all 4 + n: "p(bar)", ..., "y(H2O)", "0"
  std::vector<std::string> species; // per species column: "H2O", ... or "" for none
  std::string codes;                // the EoS codes that write n columns: "7 to 11"
  std::string_view family;          // what those codes model
  // "EoS code 12" or "EoS codes 7 to 11"
  std::string eos() const;
};
// False when fluidcalc never writes n columns.
bool column_info(int n, ColumnInfo& info);

// A field that could not be read as a number: NaN, Infinity, -Infinity
// (fluidcalc's not-a-number and overflowed values) or asterisks (a value too
// wide for its field). Each is drawn as a gap.
enum class Cell : unsigned char { Value, NaN, Infinite, Asterisks };

struct Row {
  std::vector<double> v;        // 4 + n values, NaN where the cell is missing
  std::vector<std::string> text;  // the field as written, blanks removed ("NaN" for gaps)
  std::vector<Cell> cell;
  long long line = 0;           // line number in the file
};

// One column over every row read.
struct ColumnStats {
  long long nan = 0, infinite = 0, asterisks = 0;  // missing cells by kind
  bool any = false;             // a finite value somewhere
  double lo = 0, hi = 0;        // smallest and largest finite value
  double smallest_positive = 0; // 0 when no value is above 0
  long long missing() const { return nan + infinite + asterisks; }
};

struct ResultFile {
  ColumnInfo cols;
  double dt = 0, dp = 0, tmin = 0, pmin = 0;  // header: K and bar
  int nt = 0, np = 0;
  long long rows = 0;           // rows read, at most nt * np
  long long torn_line = 0;      // a torn last row, left out: its line; 0 for none
  std::vector<ColumnStats> stats;  // per column, over the rows read
  int limit = kAxisLimit;       // nodes drawn per axis at most
  // The rows a picture can draw are kept: those of the nodes keep_t x keep_p,
  // the thinned axes and the species panels (every node of a grid of at most
  // `limit` nodes a side). Nothing else grows with the header's counts.
  std::vector<int> keep_t, keep_p;
  std::vector<Row> kept;        // in row order

  long long nodes() const { return static_cast<long long>(nt) * np; }
  // The row of node (it, ip), or null when the file does not reach it. Only
  // kept nodes are asked for.
  const Row* row(int it, int ip) const;
  // Grid coordinates of node (it, ip): T in degrees C, p in bar, as fluidcalc
  // forms them, by repeated addition of the step. Along an axis of more than
  // kExactNodes nodes, the nodes beyond the last row read take the closed
  // form tmin + it dt (pmin + ip dp): only their place in a picture uses it,
  // and a header's counts never size more than these few tables.
  double node_t(int it) const;
  double node_p(int ip) const;
  static constexpr int kExactNodes = 4096;
  // Accumulated coordinates (T in K) from index 0 on.
  std::vector<double> t_acc, p_acc;
};

// A result file that cannot be read: the message, one or more lines
// without the leading blank.
struct ReadError {
  std::vector<std::string> lines;
};

// Reads the whole file; throws ReadError. A file with fewer rows than its
// header announces (a run that stopped part way) is read as far as it goes;
// so is one whose last line is a torn row (cut short: fewer fields than a
// row holds, or the file ends inside it without a line break), which is left
// out. Memory grows with the rows read, never with the header's counts.
ResultFile read_result_file(std::istream& in, int limit = kAxisLimit);

// One field of a row: blanks removed, then a number, NaN, Infinity,
// -Infinity or asterisks. A three-digit exponent is written without its
// letter ("0.100000-119"); the letter is put back in `text`. False when the
// field is not a number.
bool parse_cell(std::string_view field, double& value, Cell& cell, std::string& text);

// Formats a number for messages and titles: at most 6 significant digits,
// no trailing zeros ("1000", "626.85", "0.3", "1e-05").
std::string num(double v);

// "1st", "2nd", "3rd", "4th", ..., "11th", "21st".
std::string ordinal(long long k);

}  // namespace fluidplot
