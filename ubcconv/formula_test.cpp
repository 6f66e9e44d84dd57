/*
 * Checks the column scanners, the formula parser and the line splitter against exact amounts and
 * exact console text. Each parser or splitter call runs inside console_of, which collects the
 * output and turns a FatalStop into a flag, so one table can go through many fatal inputs. The
 * element table from twelve() fixes the indices that later tests use directly, such as 4 for si
 * and 10 for o. Console text is compared byte for byte, so a change of wording or padding in a
 * message must be made here as well.
 */
#include "ubcconv/formula.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

namespace ubcconv {
namespace {

// Symbols start at index 1, giving mg 2, si 4, ca 6 and o 10. Reordering the list breaks the tests
// that use these numbers. fit pads the symbols to 8 characters, because the parser compares them
// with their blanks.
ElementTable twelve() {
  ElementTable t;
  const char* syms[] = {"na", "mg", "al", "si", "k", "ca", "ti", "mn", "fe", "o", "h", "c"};
  t.n_elem = 12;
  for (int i = 0; i < 12; ++i) t.elem_sym[i + 1] = fit(syms[i], 8);
  return t;
}

// The symbol is padded in the same way as the table entries, so "o" finds the entry of 8
// characters. 0 means not found, as in the scanners.
int index_of(const ElementTable& t, const std::string& sym) {
  for (int i = 1; i <= t.n_elem; ++i)
    if (t.elem_sym[i] == fit(sym, 8)) return i;
  return 0;
}

// Runs f with a console; returns what was written and whether it stopped.
template <class F>
std::string console_of(F f, bool& stopped) {
  std::ostringstream os;
  stopped = false;
  {
    common::Output console(os);
    try {
      // Output written before the stop is kept in the stream, so a test can check the message as
      // well as the flag.
      f(console);
    } catch (const common::FatalStop& s) {
      stopped = true;
      EXPECT_EQ(s.status, 1);
    }
    // The flush comes before the stream is read, so text still held by the console is not missed.
    console.flush();
  }
  return os.str();
}

// The text has blanks in columns 1, 2 and 5 to 7, "ab" in 3 and 4, and "cd[" in 8 to 10. The
// expected columns follow from this layout.
TEST(Scan, FirstNonblankAndFindText) {
  const std::string line = "  ab   cd[";
  EXPECT_EQ(first_nonblank(line, 1, 10), 3);
  EXPECT_EQ(first_nonblank(line, 5, 10), 8);
  EXPECT_EQ(first_nonblank(line, 5, 7), 0);
  EXPECT_EQ(first_nonblank(line, 11, 20), 0);  // beyond the text is blank
  EXPECT_EQ(find_text(line, "   ", 1, 10), 5);
  // Starting in column 6 leaves only two blanks before "cd", one too few for a match.
  EXPECT_EQ(find_text(line, "   ", 6, 10), 0);
  EXPECT_EQ(find_text(line, "[", 1, 10), 10);
  EXPECT_EQ(find_text(line, "[", 1, 9), 0);
  EXPECT_EQ(find_text(line, "cd[", 1, 10), 8);
  EXPECT_EQ(find_text(line, "cd[", 1, 9), 0);  // must end by column `end`
  EXPECT_EQ(find_text(line, "ab", 4, 10), 0);
}

// Elements that are not listed are expected to be 0, so a case also fails when an amount lands on
// the wrong element.
struct FormulaCase {
  const char* formula;
  std::map<std::string, double> amounts;
};

TEST(ParseFormula, TermsGroupsAndCoefficients) {
  // The cases cover terms before, inside, between and after groups. In
  // [mg(1)fe(1)](0.5)si(1)[o(2)](2) the first group halves mg and fe to 0.5 each, si stands
  // between the groups and keeps 1, and the second group turns o(2) into 4. Other cases pin the
  // number rules: seven characters without a point, twelve with one, and an empty coefficient as
  // 0.
  const std::vector<FormulaCase> cases = {
      {"ca(1)mg(1)si(2)o(6)", {{"ca", 1}, {"mg", 1}, {"si", 2}, {"o", 6}}},
      {"k(1)[al(1)si(3)](1)o(8)", {{"k", 1}, {"al", 1}, {"si", 3}, {"o", 8}}},
      {"[si(1)o(2)](2)mg(0.5)", {{"si", 2}, {"o", 4}, {"mg", 0.5}}},
      {"[si(1)](2)[o(1)](4)", {{"si", 2}, {"o", 4}}},
      {"mg(2)[si(1)o(2)](3)h(2)", {{"mg", 2}, {"si", 3}, {"o", 6}, {"h", 2}}},
      {"[mg(1)fe(1)](0.5)si(1)[o(2)](2)", {{"mg", 0.5}, {"fe", 0.5}, {"si", 1}, {"o", 4}}},
      {"[si(1)](2)o(1)", {{"si", 2}, {"o", 1}}},
      {"o(1)si(1)o(1)", {{"o", 2}, {"si", 1}}},
      {"si()o(2)", {{"si", 0}, {"o", 2}}},
      {"si(1)o", {{"si", 1}, {"o", 0}}},
      {"si(1)o   ", {{"si", 1}}},
      {"mg(0.33333333333333)", {{"mg", 0.3333333333}}},
      {"mg(12345678)", {{"mg", 1234567}}},
      {"mg(1234567)", {{"mg", 1234567}}},
      {"mg( 2 )", {{"mg", 2}}},
      {"mg(-1)", {{"mg", -1}}},
      {"mg(1.5e2)", {{"mg", 150}}},
      {"mg(.5)", {{"mg", 0.5}}},
      {"mg(2.)", {{"mg", 2}}},
      {"fe(0.875)o(1)", {{"fe", 0.875}, {"o", 1}}},
      // The point is beyond the 12 columns read: three implied decimals.
      {"mg(1234567890123.5)", {{"mg", 123456789.012}}},
      {"", {}},
  };
  const ElementTable t = twelve();
  for (const auto& c : cases) {
    // Each case starts from zero amounts, since the parser adds to what it is given.
    Amounts amt{};
    bool stopped = false;
    const std::string out = console_of(
        [&](common::Output& con) { parse_formula(fit(c.formula, 80), t, amt, con); }, stopped);
    EXPECT_FALSE(stopped) << c.formula << "\n" << out;
    EXPECT_EQ(out, "") << c.formula;
    Amounts want{};
    for (const auto& [sym, v] : c.amounts) want[index_of(t, sym)] = v;
    // The comparison is exact and covers all 40 slots, including those beyond the twelve symbols
    // in use.
    for (int i = 1; i <= kMaxElements; ++i) EXPECT_EQ(amt[i], want[i]) << c.formula << " element " << i;
  }
}

TEST(ParseFormula, AddsToTheGivenAmounts) {
  const ElementTable t = twelve();
  Amounts amt{};
  // One o is there beforehand, and o(2) must raise it to 3. Clearing the amounts is the task of
  // split_line, not of the parser.
  amt[index_of(t, "o")] = 1;
  bool stopped;
  console_of([&](common::Output& con) { parse_formula(fit("o(2)", 80), t, amt, con); }, stopped);
  EXPECT_EQ(amt[index_of(t, "o")], 3);
}

// The table holds "Si" with a capital and the formula uses the same spelling. The fatal cases
// below show the reverse, where SI does not match si.
TEST(ParseFormula, SymbolsAreEightCharactersByteForByte) {
  ElementTable t;
  t.n_elem = 3;
  t.elem_sym[1] = fit("Si", 8);
  t.elem_sym[2] = fit("abcdefgh", 8);
  t.elem_sym[3] = fit("o", 8);
  Amounts amt{};
  bool stopped;
  // abcdefghij is cut to abcdefgh before the lookup, so it matches entry 2.
  console_of([&](common::Output& con) { parse_formula(fit("Si(1)abcdefghij(2)o(3)", 80), t, amt, con); },
             stopped);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(amt[1], 1);
  EXPECT_EQ(amt[2], 2);  // only the first 8 characters of the symbol count
  EXPECT_EQ(amt[3], 3);
}

// The field is left out of the text because every message in this table ends with it, and the test
// adds it once for all cases.
struct FatalCase {
  const char* formula;
  std::string text;  // expected console output without the quoted field
};

TEST(ParseFormula, FatalMessagesByteForByte) {
  const std::string sym = " one of the elemental symbols could not be recognized.\n  symbol in question is: ";
  const std::string sym_tail = "\n and is contained in the line: \n";
  const std::string bracket =
      " one of the coefficients in a formula does not have a closing\n bracket.  line in question is:\n";
  const std::string nonnum =
      " one of the coefficients in a formula has non-numeric symbols \n embeded in it.  line in question is: \n";
  const std::string group = " a repeat group does not have a closing ] \n line in questions is:\n";
  const std::string follow = " coefficient does not immediately follow a repeat group.\n line in question is: \n";
  // The symbol cases show what the parser took as the symbol. After si(1) the scan goes on at the
  // blank, so " o" is looked up; (1) gives eight blanks. In [si(1)[o(1)](2) the first group is
  // still open at the second "[", which gives "[o". A group without "]" is reported as soon as it
  // is found ahead, even with mg(1) in front of it.
  const std::vector<FatalCase> cases = {
      {"SI(1)o(2)", sym + "SI      " + sym_tail},
      {"si(1) o(2)", sym + " o      " + sym_tail},  // a blank inside the formula
      {"si(1)xx(2)", sym + "xx      " + sym_tail},
      {"(1)", sym + "        " + sym_tail},
      {"[si(1)[o(1)](2)", sym + "[o      " + sym_tail},  // groups do not nest
      {"si(1)o(2", bracket},
      {"[si(1)](2", bracket},
      {"si(x)", nonnum},
      {"si(1/2)", nonnum},
      {"si(1e5)", nonnum},   // an exponent needs a point
      {"si(1.5+2)", nonnum},
      {"si(1..5)", nonnum},
      {"[si(1)](y)", nonnum},
      {"[si(1)o(2)", group},
      {"mg(1)[si(1)o(2)", group},
      {"[si(1)]2", follow},
      {"[si(1)] (2)", follow},
  };
  const ElementTable t = twelve();
  for (const auto& c : cases) {
    Amounts amt{};
    bool stopped = false;
    const std::string field = fit(c.formula, 80);
    const std::string out =
        console_of([&](common::Output& con) { parse_formula(field, t, amt, con); }, stopped);
    EXPECT_TRUE(stopped) << c.formula;
    // The field is quoted with its full 80 columns after one blank, so trailing blanks are part of
    // the expected text.
    EXPECT_EQ(out, c.text + " " + field + "\n") << c.formula;
  }
}

// The length check comes before the choice between real and integer, so a number with a point and
// one without give the same message.
TEST(ParseFormula, CoefficientLongerThanTwentyCharacters) {
  const ElementTable t = twelve();
  for (const char* f : {"si(1.0000000000000000000001)", "si(123456789012345678901)"}) {
    Amounts amt{};
    bool stopped = false;
    // Drops the three characters "si(" in front and the ")" at the end, four in all, to leave the
    // coefficient the message must quote.
    const std::string coef = std::string(f).substr(3, std::string(f).size() - 4);
    const std::string out =
        console_of([&](common::Output& con) { parse_formula(fit(f, 80), t, amt, con); }, stopped);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(out, " input error: coefficient \"" + coef + "\" is longer than 20 characters\n");
  }
  // Exactly 20 characters is read.
  Amounts amt{};
  bool stopped = false;
  console_of([&](common::Output& con) { parse_formula(fit("si(0.50000000000000000)", 80), t, amt, con); },
             stopped);
  EXPECT_FALSE(stopped);
  // The first 12 characters already hold 0.5, and the zeros after them are not read.
  EXPECT_EQ(amt[4], 0.5);
}

// Brings a line to the width at which split_line quotes it in its messages.
std::string line100(const std::string& s) { return fit(s, 100); }

TEST(SplitLine, NameFormulaAbbreviation) {
  const ElementTable t = twelve();
  Amounts amt{};
  std::string name, abbr;
  bool stopped;
  const std::string out = console_of(
      [&](common::Output& con) {
        // Leading blanks are skipped, and the single blank in "alpha quartz" does not end the
        // name. Text after the abbreviation is ignored.
        split_line("  alpha quartz   si(1)o(2)   q   extra  text", 1, t, amt, name, abbr, con);
      },
      stopped);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(out, "");
  EXPECT_EQ(name, "alpha quartz        ");
  EXPECT_EQ(abbr, "q       ");
  EXPECT_EQ(amt[4], 1);
  EXPECT_EQ(amt[10], 2);
}

// The widths are inclusive: 20, 80 and 8 characters pass without a notice, and one more would
// trigger one.
TEST(SplitLine, ExactWidthsTakenWhole) {
  const ElementTable t = twelve();
  const std::string name20 = "abcdefghij klmnopqrs";
  std::string formula80 = "si(1)";
  for (int k = 0; k < 15; ++k) formula80 += "o(1)";
  // The length adds up as 5 for si(1), 15 times 4 for the o(1) terms and 15 for the tail, which
  // makes 80. The last ")" therefore stands in the final column of the field.
  formula80 += "ca(1)ca(1)o(10)";
  ASSERT_EQ(formula80.size(), 80u);
  std::string name, abbr;
  bool stopped;
  Amounts a0{};
  const std::string out0 = console_of(
      [&](common::Output& con) { split_line(name20 + "   mg(1)", 0, t, a0, name, abbr, con); }, stopped);
  EXPECT_FALSE(stopped) << out0;
  EXPECT_EQ(out0, "");
  EXPECT_EQ(name, name20);
  EXPECT_EQ(abbr, "        ");  // mode 0 reads no abbreviation
  EXPECT_EQ(a0[2], 1);
  Amounts a1{};
  const std::string out1 = console_of(
      [&](common::Output& con) { split_line("x   " + formula80 + "   abcdefgh", 1, t, a1, name, abbr, con); },
      stopped);
  EXPECT_FALSE(stopped) << out1;
  EXPECT_EQ(out1, "");
  EXPECT_EQ(abbr, "abcdefgh");
  EXPECT_EQ(a1[4], 1);
  // The fifteen o(1) terms and the closing o(10) are summed, which also shows that the last term
  // is not lost at the edge of the field.
  EXPECT_EQ(a1[10], 15 + 10);
  EXPECT_EQ(a1[6], 2);
}

TEST(SplitLine, TruncationNoticesAndTheRunGoesOn) {
  const ElementTable t = twelve();
  Amounts amt{};
  std::string name, abbr;
  bool stopped;
  // The name has 21 characters and the abbreviation 9, each one over its width. The notices appear
  // in the order of the fields, and both quote the whole padded line.
  const std::string line = "a name of twenty-one1   si(1)   abcdefghi   ";
  const std::string out = console_of(
      [&](common::Output& con) { split_line(line, 1, t, amt, name, abbr, con); }, stopped);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(out,
            " truncation of phase name to 20 characters  line in question is: \n" + line100(line) +
                "\n abreviation truncated.  line in question is:\n" + line100(line) + "\n");
  EXPECT_EQ(name, "a name of twenty-one");
  EXPECT_EQ(abbr, "abcdefgh");
}

TEST(SplitLine, NameRunsOnOverTwoBlanks) {
  const ElementTable t = twelve();
  Amounts amt{};
  std::string name, abbr;
  bool stopped;
  // With two blanks the formula becomes part of the name; "q" is then taken
  // as the formula (no terms) and the abbreviation is missing.
  const std::string line = "quartz  si(1)o(2)   q";
  const std::string out = console_of(
      [&](common::Output& con) { split_line(line, 1, t, amt, name, abbr, con); }, stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(out, " error in thermodynamic data bank.  line in error is\n " + line100(line) +
                     "\n in particular, no abreviation was found.\n");
  // The name is assigned before the later fields are looked for, so it can still be checked after
  // the stop.
  EXPECT_EQ(name, "quartz  si(1)o(2)   ");
}

TEST(SplitLine, FatalMessagesByteForByte) {
  const ElementTable t = twelve();
  const std::string head = " error in thermodynamic data bank.  line in error is\n ";
  struct Case {
    std::string line;
    int mode;
    std::string text;
  };
  // The lengths are chosen around the 100 columns. 98 letters leave only two blanks before the
  // end, so the terminator is missing. The 20-letter name is ended by the padding, and only then
  // is the formula found to be absent. The "system" case in mode 0 has the form ask_system builds
  // from a blank answer.
  const std::vector<Case> cases = {
      {"", 1, " in particular, the entire line is blank thus there is no phase/species name."},
      {std::string(98, 'n'), 1,
       " in particular, the name is too long or 3 blanks were not found as a terminator."},
      {std::string(20, 'n'), 1, " in particular, no formula was found."},
      {"quartz", 1, " in particular, no formula was found."},
      {"system     ", 0, " in particular, no formula was found."},
      {"qz   " + std::string(93, 'o'), 1,
       " in particular, the formula is too long or 3 blanks were not found as a terminator."},
      {"qz   si(1)o(2)", 1, " in particular, no abreviation was found."},
      {"qz   si(1)o(2)" + std::string(80, ' ') + "abcde", 1,
       " in particular, the abreviation is too long or 3 blanks were not found as a terminator."},
      // Columns past 100 are not read: the abbreviation at 97-99 has no
      // three blanks after it.
      {std::string("qz   si(1)o(2)") + std::string(82, ' ') + "abc   more", 1,
       " in particular, the abreviation is too long or 3 blanks were not found as a terminator."},
  };
  for (const auto& c : cases) {
    Amounts amt{};
    std::string name, abbr;
    bool stopped = false;
    const std::string out = console_of(
        [&](common::Output& con) { split_line(c.line, c.mode, t, amt, name, abbr, con); }, stopped);
    EXPECT_TRUE(stopped) << c.line;
    EXPECT_EQ(out, head + line100(c.line) + "\n" + c.text + "\n") << c.line;
  }
}

TEST(SplitLine, AbbreviationEndingAtColumn97IsTaken) {
  const ElementTable t = twelve();
  Amounts amt{};
  std::string name, abbr;
  bool stopped;
  // The first 14 columns and 81 blanks put "ab" in columns 96 and 97. Columns 98 to 100 are then
  // just enough for the terminator, and the text behind them is cut off.
  const std::string line = "qz   si(1)o(2)" + std::string(81, ' ') + "ab   beyond col 100";
  console_of([&](common::Output& con) { split_line(line, 1, t, amt, name, abbr, con); }, stopped);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(abbr, "ab      ");
}

TEST(SplitLine, FormulaOverEightyCharacters) {
  const ElementTable t = twelve();
  // Cut to 80 columns this would parse without complaint, as the letters after si(1) have no "(".
  // The stop can therefore only come from the width check in split_line.
  std::string f81 = "si(1)" + std::string(76, 'o');  // 81 characters, ends by column 86
  const std::string line = "qz   " + f81 + "   q";
  Amounts amt{};
  std::string name, abbr;
  bool stopped;
  const std::string out = console_of(
      [&](common::Output& con) { split_line(line, 1, t, amt, name, abbr, con); }, stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(out, " formula truncated - please correct data base \n and rerun.  line in question is: \n" +
                     line100(line) + "\n");
}

TEST(SplitLine, NameNoticeBeforeAFormulaError) {
  const ElementTable t = twelve();
  Amounts amt{};
  std::string name, abbr;
  bool stopped;
  // The name of 27 characters gives a notice and the run goes on to the unknown symbol zz, which
  // ends it. The notice quotes the 100-column line, the parser only its own 80-column field.
  const std::string line = "a very long phase name here   zz(1)   q";
  const std::string out = console_of(
      [&](common::Output& con) { split_line(line, 1, t, amt, name, abbr, con); }, stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(out, " truncation of phase name to 20 characters  line in question is: \n" + line100(line) +
                     "\n one of the elemental symbols could not be recognized.\n  symbol in question is: zz"
                     "      \n and is contained in the line: \n " +
                     fit("zz(1)", 80) + "\n");
}

}  // namespace
}  // namespace ubcconv
