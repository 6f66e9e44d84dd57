// Reading fluidcalc's result file "zizeriza.out": the three header records
// (column count n; dt, dp, tmin, pmin; nt, np) and one row per grid node,
// temperature outer and pressure inner, in the row layout (20(G12.6,1X)).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace fluidplot {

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
  int line = 0;                 // line number in the file
};

struct ResultFile {
  ColumnInfo cols;
  double dt = 0, dp = 0, tmin = 0, pmin = 0;  // header: K and bar
  int nt = 0, np = 0;
  std::vector<Row> rows;        // as read, at most nt * np
  long long nodes() const { return static_cast<long long>(nt) * np; }
  // Grid coordinates of node k (row order): T in degrees C, p in bar, as
  // fluidcalc forms them (repeated addition of the step).
  double node_t(int it) const;
  double node_p(int ip) const;
};

// A result file that cannot be read: the message, one or more lines
// without the leading blank.
struct ReadError {
  std::vector<std::string> lines;
};

// Reads the whole file; throws ReadError. A file with fewer rows than its
// header announces (a run that stopped part way) is read as far as it goes.
ResultFile read_result_file(std::istream& in);

// One field of a row: blanks removed, then a number, NaN, Infinity,
// -Infinity or asterisks. A three-digit exponent is written without its
// letter ("0.100000-119"); the letter is put back in `text`. False when the
// field is not a number.
bool parse_cell(std::string_view field, double& value, Cell& cell, std::string& text);

// Formats a number for messages and titles: at most 6 significant digits,
// no trailing zeros ("1000", "626.85", "0.3", "1e-05").
std::string num(double v);

}  // namespace fluidplot
