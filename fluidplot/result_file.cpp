/*
 * Reads a result file in one pass and answers lookups on it afterwards. read_result_file takes the
 * header tokens and then the rows from one shared line reader, so the header must be consumed
 * first. Each row is split into fields, checked against the grid node its index implies and added
 * to the column statistics; rows on kept nodes are also stored. ResultFile::row later finds a
 * stored row by arithmetic on the kept axes, which works because rows are stored in file order.
 */
#include "fluidplot/result_file.hpp"

#include "fluidsuite/grid.hpp"
#include "fluidsuite/models.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>
#include <optional>

#include "common/io.hpp"
#include "common/read.hpp"

namespace fluidplot {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kFieldWidth = 13;  // G12.6 and one blank

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Header values come free-form: whitespace-separated tokens over lines.
class HeaderTokens {
 public:
  // Holds a reference only: the reader must outlive this object, and the caller goes on reading
  // rows from it where the header stopped.
  explicit HeaderTokens(common::LineInput& in) : in_(in) {}

  // The next token of the record starting on a fresh line when `fresh`.
  std::string next(bool fresh, const char* what) {
    // Drops whatever is left of the current line, so extra tokens after a record's last value are
    // ignored. Without `fresh`, a record may run over several lines.
    if (fresh) pos_ = line_.size();
    while (true) {
      while (pos_ < line_.size() && is_sep(line_[pos_])) ++pos_;
      if (pos_ < line_.size()) break;
      if (!in_.next(line_)) {
        // No line has been read at all, as opposed to a header that breaks off later.
        if (lineno_ == 0) throw ReadError{{"zizeriza.out is empty: fluidcalc ended before it wrote the grid"}};
        throw ReadError{{"zizeriza.out ends inside its header, where " + std::string(what) +
                         " should be (line " + std::to_string(lineno_ + 1) + ")"}};
      }
      ++lineno_;
      pos_ = 0;
    }
    std::size_t j = pos_;
    while (j < line_.size() && !is_sep(line_[j])) ++j;
    std::string tok = line_.substr(pos_, j - pos_);
    pos_ = j;
    return tok;
  }
  // Line of the token returned last; after the last header value it is the number of header lines.
  long long line() const { return lineno_; }

 private:
  static bool is_sep(char c) { return c == ' ' || c == '\t' || c == ','; }
  common::LineInput& in_;
  std::string line_;
  std::size_t pos_ = 0;
  long long lineno_ = 0;
};

int header_int(HeaderTokens& h, bool fresh, const char* what) {
  std::string tok = h.next(fresh, what);
  int v = 0;
  const common::ReadStatus::Code code = common::parse_int(tok, v);
  if (code == common::ReadStatus::Code::OutOfRange) {
    throw ReadError{{"zizeriza.out line " + std::to_string(h.line()) + ": " + quoted(tok) +
                     " is out of range (header: " + what + ")"}};
  }
  if (code != common::ReadStatus::Code::Ok) {
    throw ReadError{{"zizeriza.out line " + std::to_string(h.line()) + ": " + quoted(tok) +
                     " is not an integer (header: " + what + ")"}};
  }
  return v;
}

double header_real(HeaderTokens& h, bool fresh, const char* what) {
  std::string tok = h.next(fresh, what);
  double v = 0;
  // A header value that is not finite is refused here, since every grid coordinate is computed
  // from these four numbers.
  if (!common::parse_real(tok, v) || !std::isfinite(v)) {
    throw ReadError{{"zizeriza.out line " + std::to_string(h.line()) + ": " + quoted(tok) +
                     " is not a number (header: " + what + ")"}};
  }
  return v;
}

// An empty string counts as blank, which is how fields beyond the end of a short line are
// recognised.
bool blank(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t') return false;
  return true;
}

}  // namespace

namespace {

// The EoS codes of the menu that write n columns, as runs: "0 to 6, 13 to
// 15, 18", "19, 20", "12".
std::string codes_writing(int n) {
  std::string out;
  auto add = [&out](int first, int last) {
    if (!out.empty()) out += ", ";
    out += std::to_string(first);
    // A run of two is listed as "19, 20"; only three or more codes are joined by "to".
    if (last == first + 1) out += ", " + std::to_string(last);
    if (last > first + 1) out += " to " + std::to_string(last);
  };
  int first = -1;
  // Runs one step past the last code so that a run still open there is closed. On that extra step
  // the bounds test comes first and keeps model() from being called.
  for (int code = 0; code <= fluidsuite::kCodeCount; ++code) {
    const bool writes = code < fluidsuite::kCodeCount && fluidsuite::model(code).row_columns == n;
    if (writes && first < 0) first = code;
    if (!writes && first >= 0) {
      add(first, code - 1);
      first = -1;
    }
  }
  return out;
}

}  // namespace

// Fills `info` only when n is in the table; on false it is left untouched.
bool column_info(int n, ColumnInfo& info) {
  // What the codes that write n columns model; the columns themselves are
  // fluidcalc's own column lists.
  static const struct {
    int n;
    std::string_view family;
  } kFamilies[] = {
      {3, "two-component H2O-CO2 or H2-H2O fluids"},
      {6, "H-O fluid"},
      {7, "H-O-S fluid"},
      {8, "graphite-saturated C-O-H fluids"},
      {11, "C-O-H-S fluids at X(O) and X(S) or X(C)"},
      {12, "graphite-saturated C-O-H-S fluid"},
  };
  for (const auto& f : kFamilies) {
    if (f.n != n) continue;
    info.n = n;
    info.codes = codes_writing(n);
    info.family = f.family;
    info.species.clear();
    for (const fluidsuite::ModelInfo& m : fluidsuite::models()) {
      // The first model with n columns supplies the species for all codes that share n. An absent
      // species becomes an empty string, which is named "0" below.
      if (m.row_columns != n) continue;
      for (const std::optional<fluidsuite::Species>& s : m.row_species)
        info.species.emplace_back(s ? fluidsuite::species_name(*s) : std::string_view{});
      break;
    }
    info.names = {"p(bar)", "T(C)", "ln(fO2)", "X(O)"};
    for (const std::string& s : info.species) info.names.push_back(s.empty() ? "0" : "y(" + s + ")");
    return true;
  }
  return false;
}

std::string ColumnInfo::eos() const {
  // A single code contains neither blank nor comma, so "12" gets the singular and "19, 20" or "7
  // to 11" the plural.
  const bool one = codes.find_first_of(" ,") == std::string_view::npos;
  return (one ? "EoS code " : "EoS codes ") + std::string(codes);
}

AxisNodes thinned_axis(int count, int limit) {
  AxisNodes a;
  if (count <= 0) return a;
  // The stride below divides by limit - 1, and the first and last node both need a place.
  if (limit < 2) limit = 2;
  if (count <= limit) {
    for (int i = 0; i < count; ++i) a.index.push_back(i);
    return a;
  }
  // The smallest stride that leaves at most limit - 1 steps from the first
  // node; the last node closes the axis.
  const long long last = count - 1LL;
  // Division rounded up. For 1000 nodes and a limit of 300, last is 999 and the stride (999 + 298)
  // / 299 = 4: nodes 0, 4, ..., 996 are 250, and 999 is added to make 251.
  const long long every = (last + limit - 2) / (limit - 1);
  a.every = static_cast<int>(every);
  // The counter is 64 bits wide because i + every can pass the int range when count is near its
  // maximum.
  for (long long i = 0; i <= last; i += every) a.index.push_back(static_cast<int>(i));
  if (a.index.back() != last) a.index.push_back(static_cast<int>(last));
  return a;
}

AxisNodes panel_axis(int count) {
  AxisNodes a;
  if (count <= 0) return a;
  // Also rounded up: 17 nodes give (17 + 15) / 16 = 2, hence nine panels at 0, 2, ..., 16. Unlike
  // thinned_axis, the last node is not added when the stride misses it.
  const long long every = (static_cast<long long>(count) + kMaxPanels - 1) / kMaxPanels;
  a.every = static_cast<int>(every);
  for (long long i = 0; i < count; i += every) a.index.push_back(static_cast<int>(i));
  return a;
}

namespace {

// The nodes of an axis whose rows are kept: those drawn by a thinned
// picture or given a panel.
std::vector<int> kept_axis(int count, int limit) {
  std::vector<int> k = thinned_axis(count, limit).index;
  const std::vector<int> panels = panel_axis(count).index;
  k.insert(k.end(), panels.begin(), panels.end());
  // position() needs the list sorted for its binary search, and a node that is both drawn and
  // given a panel must count once, or the index arithmetic in ResultFile::row would be off.
  std::sort(k.begin(), k.end());
  k.erase(std::unique(k.begin(), k.end()), k.end());
  return k;
}

// Position of i in the rising list, or -1.
long long position(const std::vector<int>& list, int i) {
  const auto at = std::lower_bound(list.begin(), list.end(), i);
  return at != list.end() && *at == i ? at - list.begin() : -1;
}

// The coordinate of node i of an axis: the accumulated value where the table
// reaches, else the closed form.
double coordinate(const std::vector<double>& acc, double min, double step, int i) {
  if (i >= 0 && static_cast<std::size_t>(i) < acc.size()) return acc[static_cast<std::size_t>(i)];
  return min + static_cast<double>(i) * step;
}

// One more accumulated coordinate, as fluidcalc forms it: min - step, then
// step added once per node.
void accumulate(std::vector<double>& acc, double min, double step) {
  // The first entry is (min - step) + step, not min itself, because rounding can make the two
  // differ in the last bits.
  acc.push_back((acc.empty() ? min - step : acc.back()) + step);
}

}  // namespace

const Row* ResultFile::row(int it, int ip) const {
  if (it < 0 || ip < 0 || it >= nt || ip >= np) return nullptr;
  // The file is filled in row order, so a node is present exactly when its index lies below the
  // number of rows read.
  if (static_cast<long long>(it) * np + ip >= rows) return nullptr;
  const long long pt = position(keep_t, it), pp = position(keep_p, ip);
  if (pt < 0 || pp < 0) return nullptr;
  // Stored rows form the kept temperatures times the kept pressures, pressure running fastest.
  // With 3 x 2 nodes all kept, node (2, 1) is at 2 * 2 + 1 = 5, the sixth row.
  const long long k = pt * static_cast<long long>(keep_p.size()) + pp;
  return k < static_cast<long long>(kept.size()) ? &kept[static_cast<std::size_t>(k)] : nullptr;
}

double ResultFile::node_t(int it) const { return coordinate(t_acc, tmin, dt, it) - fluidsuite::kRowZeroCelsius; }

double ResultFile::node_p(int ip) const { return coordinate(p_acc, pmin, dp, ip); }

bool parse_cell(std::string_view field, double& value, Cell& cell, std::string& text) {
  // Blanks pad the field on either side; one inside is dropped too.
  std::size_t first = 0, last = field.size();
  while (first < last && field[first] == ' ') ++first;
  while (last > first && field[last - 1] == ' ') --last;
  const std::string_view core = field.substr(first, last - first);
  if (core.find(' ') == std::string_view::npos) {
    text.assign(core);
  } else {
    text.clear();
    for (char c : core)
      if (c != ' ') text.push_back(c);
  }
  // Set before any return, so that gaps and unreadable fields alike leave NaN in `value`.
  value = kNaN;
  if (text == "NaN") {
    cell = Cell::NaN;
    return true;
  }
  if (text == "Infinity" || text == "-Infinity" || text == "+Infinity") {
    cell = Cell::Infinite;
    text = "NaN";
    return true;
  }
  if (!text.empty() && text.find_first_not_of('*') == std::string::npos) {
    cell = Cell::Asterisks;
    text = "NaN";
    return true;
  }
  cell = Cell::Value;
  // A three-digit exponent drops its letter: 0.100000-119.
  const std::size_t sign = text.find_first_of("+-", 1);
  // Exactly three characters must follow the sign. In "0.100000-119" the sign is at 8 and the size
  // is 12, so an E goes in at 8. "0.496555E-02" has only two digits after its sign and is left
  // alone. The search starts at 1 to skip a leading minus.
  if (sign != std::string::npos && sign + 4 == text.size()) {
    const char before = text[sign - 1];
    const bool three_digits = text.find_first_not_of("0123456789", sign + 1) == std::string::npos;
    if (three_digits && before >= '0' && before <= '9') text.insert(sign, 1, 'E');
  }
  double v = 0;
  // On failure `text` still holds the field without blanks, which the caller quotes in its
  // message.
  if (!common::parse_real(text, v)) return false;
  value = v;
  return true;
}

std::string num(double v) {
  if (std::isnan(v)) return "NaN";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

std::string ordinal(long long k) {
  const long long tens = k % 100, last = k % 10;
  // The teens are tested first: 112 has last digit 2 but gives "112th", while 22 gives "22nd".
  const char* suffix = (tens >= 11 && tens <= 13) ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
  return std::to_string(k) + suffix;
}

ResultFile read_result_file(std::istream& is, int limit) {
  common::LineInput in(is);
  HeaderTokens h(in);
  ResultFile f;
  int n = header_int(h, true, "record 1, the column count");
  // Checked before record 2 is read, so an unknown column count is reported ahead of other header
  // errors. It also bounds n, and with it the row width.
  if (!column_info(n, f.cols)) {
    throw ReadError{{"zizeriza.out line 1: a column count of " + std::to_string(n) +
                     "; fluidcalc writes 3, 6, 7, 8, 11 or 12"}};
  }
  // Only the first value of a record asks for a fresh line; pmin, for instance, may stand on a
  // line of its own.
  f.dt = header_real(h, true, "record 2, dt");
  f.dp = header_real(h, false, "record 2, dp");
  f.tmin = header_real(h, false, "record 2, tmin");
  f.pmin = header_real(h, false, "record 2, pmin");
  f.nt = header_int(h, true, "record 3, nt");
  f.np = header_int(h, false, "record 3, np");
  const long long header_lines = h.line();
  if (f.nt < 0 || f.np < 0) {
    throw ReadError{{"zizeriza.out line " + std::to_string(header_lines) + ": negative node counts nt = " +
                     std::to_string(f.nt) + ", np = " + std::to_string(f.np)}};
  }
  // Past this point both counts are at least 1, which the division by np further down relies on.
  if (f.nodes() == 0) {
    throw ReadError{{"zizeriza.out holds a grid without nodes (nt = " + std::to_string(f.nt) +
                     ", np = " + std::to_string(f.np) + "): there is nothing to draw"}};
  }

  // Nothing below is sized by the counts: the kept axes hold at most
  // limit + kMaxPanels nodes each, every other table grows row by row.
  f.limit = std::max(limit, 2);
  f.keep_t = kept_axis(f.nt, f.limit);
  f.keep_p = kept_axis(f.np, f.limit);
  const int width = 4 + n;
  const std::size_t full = static_cast<std::size_t>(width * kFieldWidth);
  f.stats.assign(static_cast<std::size_t>(width), ColumnStats{});
  std::string line;
  long long lineno = header_lines;
  // A row short of fields is torn if it is the last line; followed by
  // another row it is malformed.
  long long short_line = 0;
  // Kept back instead of thrown, because only the next non-blank line, or the end of the file,
  // tells a malformed row from a torn one.
  ReadError short_error;
  Row r;
  while (in.next(line)) {
    ++lineno;
    if (blank(line)) continue;
    if (short_line) throw short_error;
    // The file ends inside this line: it has no line break.
    const bool unterminated = is.eof();
    auto where = [lineno] { return "zizeriza.out line " + std::to_string(lineno); };
    // All announced nodes are filled, so this non-blank line is already surplus; `extra` starts at
    // 1 to count it.
    if (f.rows == f.nodes()) {
      // Count the rest for the message.
      long long extra = 1;
      while (in.next(line))
        if (!blank(line)) ++extra;
      throw ReadError{{"zizeriza.out holds " + std::to_string(f.nodes() + extra) + " rows, but its header announces " +
                           std::to_string(f.nodes()) + " (" + std::to_string(f.nt) + " temperatures x " +
                           std::to_string(f.np) + " pressures)",
                       "the header does not describe these rows"}};
    }
    // Blanks beyond the last field are harmless and pass; only further text is an error.
    if (line.size() > full && !blank(std::string_view(line).substr(full))) {
      throw ReadError{{where() + ": more than " + std::to_string(width) + " values; a row of this file holds " +
                       std::to_string(width) + " fields of 13 columns"}};
    }
    // Cut off before its last field is whole (a full disk): even a field
    // that reads as a number may have lost digits.
    if (unterminated && line.size() + 1 < full) {
      f.torn_line = lineno;
      break;
    }
    r.line = lineno;
    r.v.resize(static_cast<std::size_t>(width));
    r.text.resize(static_cast<std::size_t>(width));
    r.cell.resize(static_cast<std::size_t>(width));
    for (int k = 0; k < width; ++k) {
      std::string_view field;
      // Past the end of the line `field` stays empty and the blank test below takes the row as
      // short.
      if (static_cast<std::size_t>(k * kFieldWidth) < line.size())
        field = std::string_view(line).substr(static_cast<std::size_t>(k * kFieldWidth), kFieldWidth);
      if (blank(field)) {
        short_line = lineno;
        short_error = ReadError{{where() + ": " + std::to_string(k) + " values; a row of this file holds " +
                                 std::to_string(width) + " fields of 13 columns"}};
        break;
      }
      if (!parse_cell(field, r.v[k], r.cell[k], r.text[k])) {
        throw ReadError{{where() + ", column " + std::to_string(k + 1) + " (" + f.cols.names[k] + "): " +
                         quoted(r.text[k]) + " is not a number"}};
      }
    }
    if (short_line) continue;
    // The row must sit where the header's grid puts it. The grid's
    // coordinates are accumulated once, as far as the rows reach.
    const long long k = f.rows;
    // Pressure runs fastest: with np = 2, row index 4 is node (2, 0). As k is below nt * np, `it`
    // stays below nt and the cast cannot overflow.
    const int it = static_cast<int>(k / f.np), ip = static_cast<int>(k % f.np);
    // Rows come in index order, so a new node is exactly one past the table's end. The pressures
    // grow during the first temperature only, the temperatures at the first row of each. This must
    // precede node_t and node_p, which would otherwise use the closed form.
    if (static_cast<std::size_t>(ip) == f.p_acc.size()) accumulate(f.p_acc, f.pmin, f.dp);
    if (static_cast<std::size_t>(it) == f.t_acc.size()) accumulate(f.t_acc, f.tmin, f.dt);
    const double t = f.node_t(it), p = f.node_p(ip);
    auto near = [](double got, double want, double step) {
      // Rows carry 6 significant digits.
      return std::isfinite(got) && std::fabs(got - want) <= 1e-5 * std::fabs(want) + 1e-3 * std::fabs(step) + 1e-9;
    };
    if (!near(r.v[0], p, f.dp) || !near(r.v[1], t, f.dt)) {
      throw ReadError{{where() + ": p = " + r.text[0] + " bar, T = " + r.text[1] + " C, but the header puts row " +
                           std::to_string(k + 1) + " at p = " + num(p) + " bar, T = " + num(t) + " C",
                       "the header does not describe these rows"}};
    }
    // The statistics cover each accepted row, including those not kept, so the column ranges do
    // not depend on the thinning.
    for (int c = 0; c < width; ++c) {
      ColumnStats& s = f.stats[static_cast<std::size_t>(c)];
      const double v = r.v[c];
      switch (r.cell[c]) {
        // Inside the switch, `continue` moves on to the next column, so gaps do not reach the
        // range update.
        case Cell::NaN: ++s.nan; continue;
        case Cell::Infinite: ++s.infinite; continue;
        case Cell::Asterisks: ++s.asterisks; continue;
        case Cell::Value: break;
      }
      if (!std::isfinite(v)) continue;
      if (!s.any || v < s.lo) s.lo = v;
      if (!s.any || v > s.hi) s.hi = v;
      s.any = true;
      // Zero doubles as "none found yet", which cannot clash because only values above 0 are
      // stored.
      if (v > 0 && (s.smallest_positive == 0 || v < s.smallest_positive)) s.smallest_positive = v;
    }
    ++f.rows;
    if (position(f.keep_t, it) >= 0 && position(f.keep_p, ip) >= 0) {
      // Moving avoids copying the row's vectors. The fresh Row gets its sizes from the resize
      // calls at the next line.
      f.kept.push_back(std::move(r));
      r = Row{};
    }
  }
  // No non-blank line followed the short one, so it is the torn end of the file and not an error.
  if (short_line) f.torn_line = short_line;
  if (f.rows == 0) {
    if (f.torn_line) {
      throw ReadError{{"zizeriza.out holds no whole row: line " + std::to_string(f.torn_line) +
                       ", its first, is torn (the file ends inside it); its header announces " +
                       std::to_string(f.nodes())}};
    }
    throw ReadError{{"zizeriza.out holds no rows; its header announces " + std::to_string(f.nodes()) +
                     " (fluidcalc stopped before the first node)"}};
  }
  // The nodes no row reached, as fluidcalc would have placed them, along
  // axes short enough to add up.
  while (f.t_acc.size() < static_cast<std::size_t>(std::min(f.nt, ResultFile::kExactNodes)))
    accumulate(f.t_acc, f.tmin, f.dt);
  while (f.p_acc.size() < static_cast<std::size_t>(std::min(f.np, ResultFile::kExactNodes)))
    accumulate(f.p_acc, f.pmin, f.dp);
  return f;
}

}  // namespace fluidplot
