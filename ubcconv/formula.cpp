/*
 * Cuts a data bank line into phase name, formula and abbreviation, and sums the formula into
 * element amounts. split_line finds each field with next_field and hands the formula, padded to 80
 * columns, to parse_formula, which walks it term by term and reads the numbers through
 * coefficient. The column scanners under both count from 1 and give 0 for "not found", so 0 is
 * never a valid position. Input that cannot be read is reported on the console and then ends the
 * run by throwing common::FatalStop, so callers get no error code to test.
 */
#include "ubcconv/formula.hpp"

#include <string>

#include "common/format.hpp"
#include "common/read.hpp"

namespace ubcconv {

namespace {

// A column outside the text reads as a blank. Scans may therefore run past the end of a short
// line, and that is where a terminator of blanks can be found.
char column(std::string_view line, int c) {
  if (c < 1 || c > static_cast<int>(line.size())) return ' ';
  return line[static_cast<std::size_t>(c - 1)];
}

// Columns a..b of line (empty when b < a).
std::string columns(std::string_view line, int a, int b) {
  std::string s;
  for (int c = a; c <= b; ++c) s.push_back(column(line, c));
  return s;
}

void put_line(common::Output& console, std::string_view text) {
  console.write(text);
  console.put('\n');
}

[[noreturn]] void stop() { throw common::FatalStop{}; }

[[noreturn]] void line_error(common::Output& console, std::string_view line,
                             std::string_view text) {
  put_line(console, " error in thermodynamic data bank.  line in error is");
  put_line(console, " " + fit(line, kLineWidth));
  put_line(console, text);
  stop();
}

[[noreturn]] void formula_error(common::Output& console, std::string_view field,
                                std::string_view first, std::string_view second) {
  put_line(console, first);
  put_line(console, second);
  put_line(console, " " + fit(field, kFormulaWidth));
  stop();
}

// The coefficient text in columns a..b of the field. With a point it is read
// as a real from the first 12 columns of a 20-column field (F12.3), otherwise
// as an integer from a 7-column field, right-justified (I7).
double coefficient(std::string_view field, int a, int b, common::Output& console) {
  const std::string text = columns(field, a, b);
  // Longer text is refused before it is read. The message quotes it with its blanks removed.
  if (text.size() > 20) {
    std::string token;
    for (char c : text)
      if (c != ' ') token.push_back(c);
    common::freeform(console, {common::ReadStatus::coefficient_too_long(token)});
    stop();
  }
  common::ReadStatus st;
  double v = 0;
  // Only the first 12 characters count: 0.33333333333333 is read as 0.3333333333. When the point
  // lies beyond them, the last three digits become decimals, so 1234567890123.5 gives
  // 123456789.012.
  if (text.find('.') != std::string::npos) {
    st = common::read_fixed_real(fit(text, 20).substr(0, 12), 3, v);
  } else {
    // Longer text keeps its first seven characters, so 12345678 gives 1234567. Shorter text is
    // moved right, and an empty coefficient becomes seven blanks, which read as 0.
    std::string f7 = text.size() >= 7 ? text.substr(0, 7) : std::string(7 - text.size(), ' ') + text;
    int n = 0;
    st = common::read_fixed_int(f7, n);
    v = n;
  }
  if (!st.ok()) {
    formula_error(console, field, " one of the coefficients in a formula has non-numeric symbols ",
                  " embeded in it.  line in question is: ");
  }
  return v;
}

}  // namespace

std::string fit(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

int first_nonblank(std::string_view line, int start, int end) {
  for (int c = std::max(start, 1); c <= end; ++c) {
    if (column(line, c) != ' ') return c;
  }
  return 0;
}

int find_text(std::string_view line, std::string_view text, int start, int end) {
  // A match has to end by column `end`. Looking for three characters with end 9 gives last = 7, so
  // text starting in column 8 is not found.
  const int last = end - static_cast<int>(text.size()) + 1;
  for (int c = std::max(start, 1); c <= last; ++c) {
    bool match = true;
    for (std::size_t k = 0; k < text.size() && match; ++k) {
      match = column(line, c + static_cast<int>(k)) == text[k];
    }
    if (match) return c;
  }
  return 0;
}

void parse_formula(std::string_view field, const ElementTable& table, Amounts& amt,
                   common::Output& console) {
  constexpr int W = kFormulaWidth;
  // r: last column consumed; go, gc: columns of the pending group's "[" and
  // "]"; ge: column of the ")" closing the group's coefficient; m: its
  // multiplier.
  int r = 0, go = 0, gc = 0, ge = 0;
  // With go and gc both 0, the first pass is already "past" a group and so looks for the first
  // "[".
  double m = 1;
  for (;;) {
    int s = r + 1;
    // The scan steps over the "[" of the pending group. At its "]" it jumps behind the
    // coefficient, which was read when the group was opened and must not be taken for a term.
    if (s == go) s = s + 1;
    if (s == gc) s = ge + 1;
    if (s >= W) return;
    // A new group is looked for only once the scan has left the last one. Inside a group a second
    // "[" therefore stays part of the symbol text and fails the table lookup.
    if (s >= go && s >= gc) {
      const int o = find_text(field, "[", s, W);
      if (o == 0) {
        // No group is left. Putting gc beyond the field stops further searches; the range test
        // below then holds for the remaining terms, but with m = 1 it changes nothing.
        go = 0;
        gc = W + 1;
        ge = W + 1;
        m = 1;
      } else {
        go = o;
        const int c = find_text(field, "]", o, W);
        if (c == 0) {
          formula_error(console, field, " a repeat group does not have a closing ] ",
                        " line in questions is:");
        }
        gc = c;
        if (c + 1 > W || column(field, c + 1) != '(') {
          formula_error(console, field, " coefficient does not immediately follow a repeat group.",
                        " line in question is: ");
        }
        const int e = find_text(field, ")", c + 1, W);
        if (e == 0) {
          formula_error(console, field,
                        " one of the coefficients in a formula does not have a closing",
                        " bracket.  line in question is:");
        }
        m = coefficient(field, c + 2, e - 1, console);
        ge = e;
        if (o == s) s = s + 1;
      }
    }
    const int k = find_text(field, "(", s, W);
    // Text without a following "(" ends the formula quietly: in si(1)o the o adds nothing.
    if (k == 0) return;
    const std::string symbol = fit(columns(field, s, k - 1), kSymbolWidth);
    int i = 0;
    for (int j = 1; j <= table.n_elem && j <= kMaxElements; ++j) {
      if (table.elem_sym[j] == symbol) {
        i = j;
        break;
      }
    }
    if (i == 0) {
      put_line(console, " one of the elemental symbols could not be recognized.");
      put_line(console, "  symbol in question is: " + symbol);
      put_line(console, " and is contained in the line: ");
      put_line(console, " " + fit(field, kFormulaWidth));
      stop();
    }
    const int a = k + 1;
    const int e = find_text(field, ")", a, W);
    if (e == 0) {
      formula_error(console, field, " one of the coefficients in a formula does not have a closing",
                    " bracket.  line in question is:");
    }
    double v = coefficient(field, a, e - 1, console);
    // The column of the coefficient decides whether the term belongs to the group. In
    // [si(1)o(2)](2)mg(0.5) the group spans columns 1 to 11, and the coefficients in columns 5 and
    // 9 are doubled to si 2 and o 4. For mg no group is pending, so it stays 0.5.
    if (go <= a && a <= gc) v = v * m;
    amt[i] = amt[i] + v;
    r = e;
  }
}

namespace {

// The next field of a line: from its first non-blank column at or after
// `from` to just before the first run of three blanks after that. A line
// with nothing there, or without the three blanks, is fatal with `missing` or
// `unended` after the header.
void next_field(common::Output& console, const std::string& line, int from,
                std::string_view missing, std::string_view unended, int& p, int& q) {
  p = first_nonblank(line, from, kLineWidth);
  if (p == 0) line_error(console, line, missing);
  // The three blanks must lie within the 100 columns, so a field can end in column 97 at the
  // latest. q is the first of those blanks, which makes it the starting point for the next field.
  q = find_text(line, "   ", p, kLineWidth);
  if (q == 0) line_error(console, line, unended);
}

}  // namespace

void split_line(std::string_view raw, int mode, const ElementTable& table, Amounts& amt,
                std::string& name, std::string& abbr, common::Output& console) {
  const std::string line = fit(raw, kLineWidth);
  // The outputs are cleared first, since parse_formula adds to amt and the caller may pass values
  // from an earlier line.
  amt.fill(0);
  name.assign(kNameWidth, ' ');
  abbr.assign(kAbbrWidth, ' ');

  int p = 0, q = 0;
  next_field(console, line, 1,
             " in particular, the entire line is blank thus there is no phase/species name.",
             " in particular, the name is too long or 3 blanks were not found as a terminator.", p,
             q);
  if (q - p > kNameWidth) {
    put_line(console, " truncation of phase name to 20 characters  line in question is: ");
    put_line(console, line);
  }
  name = fit(columns(line, p, q - 1), kNameWidth);

  next_field(console, line, q, " in particular, no formula was found.",
             " in particular, the formula is too long or 3 blanks were not found as a terminator.",
             p, q);
  // Unlike a long name, a long formula ends the run, because cutting it could drop terms and
  // change the amounts.
  if (q - p > kFormulaWidth) {
    put_line(console, " formula truncated - please correct data base ");
    put_line(console, " and rerun.  line in question is: ");
    put_line(console, line);
    stop();
  }
  parse_formula(fit(columns(line, p, q - 1), kFormulaWidth), table, amt, console);
  if (mode == 0) return;

  next_field(console, line, q, " in particular, no abreviation was found.",
             " in particular, the abreviation is too long or 3 blanks were not found as a "
             "terminator.",
             p, q);
  abbr = fit(columns(line, p, q - 1), kAbbrWidth);
  if (q - p > kAbbrWidth) {
    put_line(console, " abreviation truncated.  line in question is:");
    put_line(console, line);
  }
}

}  // namespace ubcconv
