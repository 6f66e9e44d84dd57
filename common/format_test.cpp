/*
 * Checks the layout writer and its single-field functions in two ways: against literal expected
 * strings, and against independent formatters, namely printf and, when it is installed, gfortran.
 * Small helpers turn each appending function into one that returns a single field, so the expected
 * strings show blanks column by column. The later part generates a Fortran program, feeds it the
 * bit patterns of many doubles, and compares its lines with the writer's output in the order the
 * inputs were sent. That input order and the field table are shared by the generator and the
 * comparison, so they must change together.
 */
#include "common/format.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace common {
namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Starts from an empty string because put_general appends; the result is then exactly one field.
// With e left at 0 this is Gw.d, and e > 0 selects Gw.dEe.
std::string G(double v, int w, int d, int e = 0) {
  std::string s;
  put_general(s, v, w, d, e);
  return s;
}
std::string F(double v, int w, int d) {
  std::string s;
  put_fixed(s, v, w, d);
  return s;
}
std::string E(double v, int w, int d, int e = 0) {
  std::string s;
  put_exp(s, v, w, d, e);
  return s;
}
std::string I(long long v, int w) {
  std::string s;
  put_int(s, v, w);
  return s;
}

struct Case {
  double v;
  const char* want;
};

// For G12.6, a value whose six rounded digits lie from 0.1 up to below 10^6 is printed in the
// first 8 columns, followed by 4 blanks where the exponent would stand. So 726.85 gives " 726.850"
// plus 4 blanks, while 1e10 falls outside and takes the exponent form.
TEST(General, G12_6Table) {
  const Case cases[] = {
      {0.0999999951, "0.100000    "},   // rounds up into the fixed range
      {99999.95, " 99999.9    "},       // stored as 99999.94999...
      {999999.5, "0.100000E+07"},       // rounds to 10^6: exponent form
      {999999.4, " 999999.    "},
      {0.0, " 0.00000    "},
      {-0.0, "-0.00000    "},
      {1e-39, "0.100000E-38"},
      {-9.9e9, "-.990000E+10"},
      {1e10, "0.100000E+11"},
      {1e-120, "0.100000-119"},         // three-digit exponent replaces the E
      {-1e-120, "-.100000-119"},
      {1e300, "0.100000+301"},
      {0.1, "0.100000    "},
      {0.09999994, "0.999999E-01"},
      {-0.123456, "-.123456    "},       // leading 0 dropped when no room
      {1.0, " 1.00000    "},
      {-1.0, "-1.00000    "},
      {2000.0, " 2000.00    "},
      {726.85, " 726.850    "},
      {123456.7, " 123457.    "},
      {-123456.7, "-123457.    "},
      {0.5, "0.500000    "},
      {0.125, "0.125000    "},
      {4.9406564584124654e-324, "0.494066-323"},
      {1.7976931348623157e308, "0.179769+309"},
  };
  // The value is streamed into the message because a failing row of the table could not be told
  // apart by the line number alone.
  for (const Case& c : cases) EXPECT_EQ(G(c.v, 12, 6), c.want) << c.v;
}

TEST(General, RoundsExactBinaryTiesToEven) {
  // 0.125 and 0.375 are exact binary ties at 2 significant digits.
  EXPECT_EQ(G(0.125, 8, 2), "0.12    ");
  // 0.375 lies halfway between 0.37 and 0.38 and goes to the even 8, whereas 0.125 goes down to
  // the even 2. Testing both directions rules out plain round-half-up and truncation.
  EXPECT_EQ(G(0.375, 8, 2), "0.38    ");
  // 2.5 exactly: G6.1 ties to even; 3.5 goes up.
  EXPECT_EQ(G(2.5, 6, 1), "2.    ");
  EXPECT_EQ(G(3.5, 6, 1), "4.    ");
  // With one digit the fixed range ends at 10. The tie 9.5 rounds to 10, which leaves that range,
  // so the exponent form is chosen from the rounded value and not from 9.5 itself.
  EXPECT_EQ(G(9.5, 7, 1), "0.1E+02");
}

// The blanks after a fixed-range G value number 4 without an exponent width and e + 2 with one.
// For G24.15E3 that is 5, leaving 19 columns for the number itself.
TEST(General, OtherWidthsAndExponentDigits) {
  EXPECT_EQ(G(-0.0, 13, 7), "-0.000000    ");
  EXPECT_EQ(G(1234.5678, 13, 7), " 1234.568    ");
  EXPECT_EQ(G(0.03125, 16, 5), "     0.31250E-01");
  EXPECT_EQ(G(-273.15, 16, 5), "     -273.15    ");
  // G24.15E3: free-form real
  EXPECT_EQ(G(1.0, 24, 15, 3), "   1.00000000000000     ");
  EXPECT_EQ(G(1e-120, 24, 15, 3), "  0.100000000000000E-119");
  EXPECT_EQ(G(-9.9e9, 24, 15, 3), "  -9900000000.00000     ");
  // 9.9e15 is not below 10^15, so 15 digits cannot hold it in the fixed form; -9.9e9 in the line
  // before still can. The exponent is padded to the three digits asked for.
  EXPECT_EQ(G(-9.9e15, 24, 15, 3), " -0.990000000000000E+016");
  EXPECT_EQ(G(0.0, 24, 15, 3), "   0.00000000000000     ");
  EXPECT_EQ(G(2.5, 20, 6, 7), "    2.50000         ");  // 9 trailing blanks
  // Ee too small for the exponent: asterisks.
  EXPECT_EQ(G(1e-120, 12, 4, 2), "************");
}

// NaN and infinities are right-justified in the full width, without the trailing blanks of a
// finite G value. "Infinity" needs 8 columns and "-Infinity" 9, so widths 7 and 8 respectively
// give asterisks.
TEST(General, NonFiniteAndTooNarrow) {
  EXPECT_EQ(G(kNaN, 12, 6), "         NaN");
  EXPECT_EQ(G(kInf, 12, 6), "    Infinity");
  EXPECT_EQ(G(-kInf, 12, 6), "   -Infinity");
  EXPECT_EQ(G(-kInf, 8, 2), "********");
  EXPECT_EQ(G(kInf, 7, 2), "*******");
  EXPECT_EQ(G(-1.0, 8, 6), "********");  // -1.00000 needs 8 of the 4 fixed columns
  EXPECT_EQ(G(-0.0, 6, 1), "******");    // "-0." needs 3 of the 2 fixed columns
  EXPECT_EQ(G(0.0, 6, 1), "0.    ");
}

// The zero before the point is dropped only when the field is otherwise too narrow: -0.5 is "-.50"
// in 4 columns but "-0.50" in 5. The width is judged after rounding, so 99.995 becomes 100.00,
// needs 6 columns and overflows F5.2. A negative value that rounds to zero keeps its sign.
TEST(Fixed, Table) {
  struct FCase {
    double v;
    int w, d;
    const char* want;
  };
  const FCase cases[] = {
      {0.5, 4, 2, "0.50"},   {0.5, 5, 2, " 0.50"},     {-0.5, 4, 2, "-.50"},
      {-0.5, 5, 2, "-0.50"}, {-0.001, 5, 2, "-0.00"},  {1.0, 4, 2, "1.00"},
      {0.125, 5, 2, " 0.12"}, {0.375, 5, 2, " 0.38"},  // exact ties to even
      {0.005, 5, 2, " 0.01"},  // 0.005 is stored above the tie
      {99.995, 5, 2, "*****"}, {99.99499, 5, 2, "99.99"}, {100.0, 5, 2, "*****"},
      {-9.99, 5, 2, "-9.99"}, {-10.0, 5, 2, "*****"},  {1e30, 5, 2, "*****"},
      {2.5, 3, 0, " 2."},     {3.5, 3, 0, " 4."},      {0.0, 4, 2, "0.00"},
      {kNaN, 5, 2, "  NaN"},  {kInf, 5, 2, "*****"},   {-kInf, 10, 2, " -Infinity"},
      {1e22, 30, 2, "    10000000000000000000000.00"},
  };
  for (const FCase& c : cases) EXPECT_EQ(F(c.v, c.w, c.d), c.want) << c.v << " F" << c.w << "." << c.d;
}

TEST(Exponent, Table) {
  EXPECT_EQ(E(1e10, 12, 6), "0.100000E+11");
  EXPECT_EQ(E(-1e10, 12, 6), "-.100000E+11");
  EXPECT_EQ(E(-1e10, 13, 6), "-0.100000E+11");
  EXPECT_EQ(E(0.0, 12, 6), "0.000000E+00");
  EXPECT_EQ(E(-0.0, 12, 6), "-.000000E+00");
  EXPECT_EQ(E(1.0, 12, 6), "0.100000E+01");
  EXPECT_EQ(E(0.5, 12, 6), "0.500000E+00");
  EXPECT_EQ(E(1e-100, 12, 6), "0.100000E-99");
  EXPECT_EQ(E(1e-100, 12, 6).size(), 12u);
  EXPECT_EQ(E(1e-101, 12, 6), "0.100000-100");
  EXPECT_EQ(E(1e100, 12, 6), "0.100000+101");
  // An explicit exponent width of 2 rules out dropping the letter, so the exponent -100 overflows
  // the field instead; with three digits in the next case it fits.
  EXPECT_EQ(E(1e-101, 12, 6, 2), "************");
  EXPECT_EQ(E(1e-101, 13, 6, 3), "0.100000E-100");
  EXPECT_EQ(E(12345.0, 8, 6), "********");
  EXPECT_EQ(E(kNaN, 12, 6), "         NaN");
}

// The minus sign counts towards the width: 999 fills I3 exactly, while -100 needs 4 columns and
// becomes asterisks.
TEST(Integer, Table) {
  EXPECT_EQ(I(7, 3), "  7");
  EXPECT_EQ(I(-7, 3), " -7");
  EXPECT_EQ(I(999, 3), "999");
  EXPECT_EQ(I(1000, 3), "***");
  EXPECT_EQ(I(-100, 3), "***");
  EXPECT_EQ(I(0, 1), "0");
  EXPECT_EQ(I(-2147483648LL, 12), " -2147483648");
}

// Short text is padded on the right, and long text keeps its first w characters. A negative width
// copies the text whole. The four calls also show that each one appends directly after the
// previous field.
TEST(Text, PadAndCut) {
  std::string s;
  put_text(s, "COHHYB", 6);
  put_text(s, "BRMRK", 6);
  put_text(s, "NOGGY-LONGER", 6);
  put_text(s, "free", -1);
  EXPECT_EQ(s, "COHHYBBRMRK NOGGY-free");
}

// The G decision and the printed digits come from one rounding: compare
// against printf's correctly rounded %.*e digits over many values.
TEST(General, AgreesWithPrintfDigits) {
  // A fixed seed makes every run use the same values, so a failure can be reproduced.
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  std::uniform_int_distribution<int> ex(-6, 9);
  for (int k = 0; k < 20000; ++k) {
    double v = mant(rng) * std::pow(10.0, ex(rng));
    if (k % 2) v = -v;
    char ref[64];
    // Five decimals after the leading digit give six significant digits, the same count G12.6
    // prints. In "d.ddddde+xx" the digits sit at 0 and 2 to 6, and the signed exponent starts at
    // index 8, which is where it is read from below.
    std::snprintf(ref, sizeof ref, "%.5e", std::fabs(v));
    // digits and exponent from printf
    std::string dig = std::string(1, ref[0]) + std::string(ref + 2, 5);
    int x = std::atoi(ref + 8);
    std::string got = G(v, 12, 6);
    ASSERT_EQ(got.size(), 12u);
    std::string squeezed;
    for (char c : got) {
      if (c >= '0' && c <= '9') squeezed.push_back(c);
    }
    // printf's exponent is taken after rounding, so it settles which form is due: -1 to 5 means
    // 0.1 up to below 10^6. For example 999999.7 prints as 1.00000e+06, giving x = 6 and the
    // exponent form.
    if (x >= -1 && x <= 5) {
      ASSERT_EQ(got.substr(8), "    ") << v;
      // The size check matters because a negative value in this range has no room for the leading
      // zero: "0.123456" yields 7 digits, but "-.123456" yields 6, and erasing there would lose a
      // real digit.
      if (x == -1 && squeezed.size() == 7) squeezed.erase(0, 1);  // "0.ddd"
      ASSERT_EQ(squeezed, dig) << v << " " << got;
    } else {
      // The search starts at column 2 so that the number's own minus sign is not mistaken for the
      // sign of an exponent.
      ASSERT_NE(got.find_first_of("E+-", 2), std::string::npos) << v;
    }
  }
}

// Ew.d for every digit count against printf's %.*e digits and exponent,
// over random values and decimal near-ties such as 1.2345650 (whose binary
// value lies just above or below the tie).
TEST(Exponent, DigitsAgreeWithPrintfForAllDigitCounts) {
  std::mt19937_64 rng(777);
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  std::uniform_int_distribution<int> ex(-60, 60);
  std::uniform_int_distribution<long long> lead(1, 99999999);
  for (int d = 1; d <= 17; ++d) {
    for (int i = 0; i < 4000; ++i) {
      double v;
      if (i % 2) {
        v = mant(rng) * std::pow(10.0, ex(rng));
      } else {
        char t[64];
        // Appending a 5 to a random integer places the value at a decimal tie whenever d is one
        // less than its digit count. For instance 1234 becomes 12345e-3, a near-tie at four
        // digits.
        std::snprintf(t, sizeof t, "%lld5e%d", lead(rng) % 100000000, ex(rng));
        v = std::strtod(t, nullptr);
      }
      if (i % 3 == 0) v = -v;
      char ref[64];
      // One digit stands before the point, so d - 1 decimals give d significant digits. The sign
      // is included here, unlike in the G comparison.
      std::snprintf(ref, sizeof ref, "%.*e", d - 1, v);
      // ref: [-]d.ddde[+-]xx -> 0.dddd with exponent + 1
      const char* r = ref;
      // The comma expression also steps r past the minus sign, so the loop below sees only digits
      // and the point.
      std::string want = *r == '-' ? (++r, "-0.") : "0.";
      for (; *r != 'e'; ++r) {
        if (*r != '.') want.push_back(*r);
      }
      // Moving from d.ddd to 0.dddd shifts the point one place left, so the exponent rises by one:
      // 1.5e+03 becomes 0.15E+04.
      const int x = std::atoi(r + 1) + 1;
      char expo[16];
      if (x >= -99 && x <= 99) {
        std::snprintf(expo, sizeof expo, "E%c%02d", x < 0 ? '-' : '+', std::abs(x));
      } else {
        std::snprintf(expo, sizeof expo, "%c%03d", x < 0 ? '-' : '+', std::abs(x));
      }
      want += expo;
      // The width is the exact length of the expected text, so nothing is padded and the leading
      // zero has to stay.
      const int w = static_cast<int>(want.size());
      ASSERT_EQ(E(v, w, d), want) << ref << " d=" << d;
    }
  }
}

// The layout offers 20 repeats but only three values. Writing goes on past the third value through
// its 1X and stops at the fourth G item, so each value takes 12 + 1 columns and the last blank is
// kept.
TEST(Layout, RowOfThreeValuesKeepsTrailingBlanks) {
  static const Layout row("(20(G12.6,1X))");
  std::string s;
  row.write(s, {2000.0, 726.85, 0});
  EXPECT_EQ(s, " 2000.00      726.850      0.00000     \n");
  EXPECT_EQ(s.size(), 3u * 13u + 1u);
}

TEST(Layout, IntGivenToRealItemIsConverted) {
  static const Layout row("(2(G12.6,1X))");
  std::string s;
  row.write(s, {0, 1.5});
  EXPECT_EQ(s, " 0.00000      1.50000     \n");
}

// Literal text up to the first unfilled item is still written. With only the 7, output ends after
// "routine: " and the closing slash is not reached, so there is one newline at the end instead of
// two.
TEST(Layout, StopsAtFirstValueItemWithoutValue) {
  static const Layout k(R"((/, " **error kol028** invalid buffer choice (", I3, ") in", " routine: ", A6, /))");
  std::string s;
  k.write(s, {7, "COHHYB"});
  EXPECT_EQ(s, "\n **error kol028** invalid buffer choice (  7) in routine: COHHYB\n\n");
  s.clear();
  k.write(s, {7});
  EXPECT_EQ(s, "\n **error kol028** invalid buffer choice (  7) in routine: \n");
  s.clear();
  k.write(s, {});
  EXPECT_EQ(s, "\n **error kol028** invalid buffer choice (\n");
}

// Without value items there is nothing to stop at, so even the trailing slash takes effect: it
// ends the text line, and the end of the layout ends one more, empty line.
TEST(Layout, NoValueItemsWritesWholeLayout) {
  static const Layout k(R"((/, " **warning kol173** invalid buffer choice ", /))");
  std::string s;
  k.write(s, {});
  EXPECT_EQ(s, "\n **warning kol173** invalid buffer choice \n\n");
  static const Layout quit(R"((/, " Enter a zero for pressure to quit.", /))");
  s.clear();
  quit.write(s, {});
  EXPECT_EQ(s, "\n Enter a zero for pressure to quit.\n\n");
}

TEST(Layout, QuotedTextsWithAnyCharacters) {
  static const Layout k(
      R"((/, " **warning kol175** speciation routine ", A6, " did", " not converge ", /, )"
      R"(" possibly due to graphite super-", "saturation. ier = ", I1, " real = ", G16.5, /))");
  std::string s;
  k.write(s, {"XOXSRK", 3, 1.5e-3});
  EXPECT_EQ(s,
            "\n **warning kol175** speciation routine XOXSRK did not converge \n"
            " possibly due to graphite super-saturation. ier = 3 real =      0.15000E-02\n\n");
  // Commas, slashes and parentheses inside quotes are plain text. Either quote character may
  // delimit, and a doubled delimiter stands for one: 'it''s' gives it's.
  static const Layout odd(R"(("a, (b) / c", 'it''s', "say ""x""", I2))");
  s.clear();
  odd.write(s, {5});
  EXPECT_EQ(s, "a, (b) / cit'ssay \"x\" 5\n");
}

// Repeat counts work on single items (4I2) as well as on groups, and groups nest. In the nested
// case each outer pass takes three values, and the closing "|" is still written after the sixth
// because no further value item precedes it.
TEST(Layout, MenuLineAndGroupsAndRepeatCounts) {
  static const Layout menu(R"((2X, I2, " - ", A54))");
  std::string s;
  menu.write(s, {3, "Haar"});
  EXPECT_EQ(s, "   3 - Haar" + std::string(50, ' ') + "\n");
  static const Layout ints("(4I2, 2X, 4(I2))");
  s.clear();
  ints.write(s, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(s, " 1 2 3 4   5 6 7 8\n");
  static const Layout spaced("(12(F5.2, 1X))");
  s.clear();
  spaced.write(s, {0.5, -0.25});
  EXPECT_EQ(s, " 0.50 -0.25 \n");
  static const Layout nested("(2(I1, 2(\"-\", I1)), \"|\")");
  s.clear();
  nested.write(s, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(s, "1-2-34-5-6|\n");
}

// Values left over restart at the last repeat group including its count, so "head" and I2 appear
// once and 2(I3) then takes 4 and 5 on one line and 6 on the next. Without an inner group, as in
// (I2, I2), the whole layout is repeated.
TEST(Layout, ReversionRestartsAtLastGroupOnNewLine) {
  static const Layout k(R"(("head", I2, 2(I3)))");
  std::string s;
  k.write(s, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(s, "head 1  2  3\n  4  5\n  6\n");
  static const Layout flat("(I2, I2)");
  s.clear();
  flat.write(s, {1, 2, 3, 4, 5});
  EXPECT_EQ(s, " 1 2\n 3 4\n 5\n");
  static const Layout row("(3(G12.6,1X))");
  s.clear();
  row.write(s, {1.0, 2.0, 3.0, 4.0});
  EXPECT_EQ(s, " 1.00000      2.00000      3.00000     \n 4.00000     \n");
}

// Each slash ends a line and the end of the layout ends another. In (//, I1, //) that makes two
// newlines before the 4 and three after it.
TEST(Layout, SlashAtStartAndEndGiveEmptyLines) {
  static const Layout k(R"((/, " Enter p(bar), T(K), ", A8, ": "))");
  std::string s;
  k.write(s, {" X(CO2) "});
  EXPECT_EQ(s, "\n Enter p(bar), T(K),  X(CO2) : \n");
  static const Layout two("(//, I1, //)");
  s.clear();
  two.write(s, {4});
  EXPECT_EQ(s, "\n\n4\n\n\n");
}

// Text already in the string is kept, and the first record continues directly after it; a write
// does not begin with a newline of its own.
TEST(Layout, WritesAppendToCallersString) {
  static const Layout k("(I3)");
  std::string s = "x";
  k.write(s, {1});
  k.write(s, {2});
  EXPECT_EQ(s, "x  1\n  2\n");
}

TEST(Layout, MalformedLayoutsAndWrongValuesAreProgrammingErrors) {
  // These must fail while parsing, before any write: missing or unclosed parentheses, an unknown
  // letter, F without decimals, unterminated text, trailing characters, a zero repeat count and G
  // with zero digits.
  for (const char* bad : {"I3", "(I3", "(Q3)", "(F5)", "(\"abc)", "(I3) x", "(0(I3))", "(G12.0)", "(3(I2)"}) {
    EXPECT_THROW(Layout{bad}, std::logic_error) << bad;
  }
  static const Layout k("(I3, A2)");
  std::string s;
  // An integer is accepted by a real item, but the reverse is not: I3 rejects a real and a text,
  // and A2 rejects an integer. The contents of s after such a throw are not checked.
  EXPECT_THROW(k.write(s, {1.5}), std::logic_error);
  EXPECT_THROW(k.write(s, {"ab"}), std::logic_error);
  EXPECT_THROW(k.write(s, {1, 2}), std::logic_error);
  // The group that writing would return to holds only text, so it could not consume the second
  // value. Throwing here is what keeps such a layout from repeating forever.
  static const Layout noloop("(I2, 2(\"x\"))");
  EXPECT_THROW(noloop.write(s, {1, 2}), std::logic_error);
}

TEST(Freeform, ItemsAndLineBreaks) {
  std::string s;
  freeform(s, {8});
  EXPECT_EQ(s, "            8\n");
  s.clear();
  freeform(s, {"enter pmin, pmax, dp, xo"});
  EXPECT_EQ(s, " enter pmin, pmax, dp, xo\n");
  s.clear();
  // The starting blank plus three 24-column reals makes 73 columns. A fourth would reach 97,
  // beyond 80, so it moves to a new line.
  freeform(s, {150.0, 100.0, 600.0, 1000.0});
  EXPECT_EQ(s,
            "    150.000000000000        100.000000000000        600.000000000000     \n"
            "    1000.00000000000     \n");
  s.clear();
  freeform(s, {3, 4});
  EXPECT_EQ(s, "            3           4\n");
  s.clear();
  freeform(s, {1, 2, 3, 4, 5, 6, 7});  // six I12 fill 73 columns
  EXPECT_EQ(s, std::string(" ") + "           1           2           3           4           5           6\n" +
                   "            7\n");
  s.clear();
  freeform(s, {"x=", 1.0e-120});
  EXPECT_EQ(s, " x=  0.100000000000000E-119\n");
  s.clear();
  freeform(s, {});
  EXPECT_EQ(s, " \n");
}

// Text longer than a whole line is moved to a fresh line and then written in one piece, past
// column 80, instead of being split.
TEST(Freeform, LongTextOnFreshLine) {
  std::string s;
  std::string long_text(90, 'a');
  freeform(s, {1, long_text});
  EXPECT_EQ(s, "            1\n " + long_text + "\n");
}


// ---------------------------------------------------------------------------
// Differential test against gfortran's formatted WRITE. A small Fortran
// program reads the bit patterns of many doubles and writes each one in
// every layout, each field in brackets so that field boundaries and trailing
// blanks survive. Known, intended differences are excluded precisely:
//  - an infinity in a field narrower than "Infinity"/"-Infinity": gfortran
//    writes "Inf", the writer asterisks;
//  - G with the value at (within a few ulps of) a rounding boundary
//    10^k * (1 - 0.5*10^-d): gfortran decides the range by a binary comparison
//    with that boundary, the writer by the correctly rounded digits (the
//    writer's result is then checked against printf's digits instead).

struct Field {
  char kind;  // 'G', 'F', 'E'
  int w, d, e;
  // Descriptor as pasted into the generated Fortran format. It must say the same as kind, w, d and
  // e, since neither is derived from the other.
  const char* fortran;
};
// The order here is the order of bracketed fields in each output line, and the comparison matches
// them by index. Adding an entry extends the generated program as well.
const Field kFields[] = {
    {'G', 12, 6, 0, "G12.6"}, {'G', 13, 7, 0, "G13.7"}, {'G', 16, 5, 0, "G16.5"},
    {'F', 5, 2, 0, "F5.2"},   {'F', 4, 2, 0, "F4.2"},   {'E', 12, 6, 0, "E12.6"},
    {'G', 24, 15, 3, "G24.15E3"}, {'G', 6, 1, 0, "G6.1"}, {'F', 12, 5, 0, "F12.5"},
};

// Formats one value with the function that matches the field's kind. e has no meaning for 'F' and
// is ignored; an unknown kind would return an empty string and fail the caller's width assertion.
std::string ours(const Field& f, double v) {
  std::string s;
  if (f.kind == 'G') put_general(s, v, f.w, f.d, f.e);
  if (f.kind == 'F') put_fixed(s, v, f.w, f.d);
  if (f.kind == 'E') put_exp(s, v, f.w, f.d, f.e);
  return s;
}

// Builds the inputs for the comparison. The order matters: the whole-row check takes the first
// 400, which are the 25 listed values followed by rounding-boundary neighbours.
std::vector<double> differential_values() {
  std::vector<double> v = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 99999.95, 0.0999999951, 999999.5, 1e-39,
                           -9.9e9, 1e-120, 1e-100, 1e-99, 9.9999995e-100, 1e100, 1e300, 4.9e-324,
                           2.2250738585072014e-308, 1.7976931348623157e308, 273.15, 726.85,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  // Rounding boundaries of every digit count used, and their neighbours.
  for (int d : {1, 2, 5, 6, 7, 15}) {
    for (int k = -3; k <= d + 2; ++k) {
      char buf[64];
      // Writes d nines and a 5, scaled to 10^k * (1 - 0.5*10^-d). For d = 6 and k = 6 this is
      // 9999995e-1 = 999999.5, the point where six digits round up to 10^6.
      std::snprintf(buf, sizeof buf, "%se%d", (std::string(static_cast<std::size_t>(d), '9') + "5").c_str(),
                    k - d - 1);
      double b = std::strtod(buf, nullptr);
      // Visits five adjacent doubles, from two below the boundary to two above it, and adds each
      // with both signs.
      for (double x = std::nextafter(std::nextafter(b, 0.0), 0.0); x <= std::nextafter(std::nextafter(b, 1e300), 1e300);
           x = std::nextafter(x, 1e300)) {
        v.push_back(x);
        v.push_back(-x);
      }
    }
  }
  // Fixed-point ties and near-ties with two decimals.
  for (int n = 0; n <= 10000; n += 7) {
    double t = (n + 0.5) / 100.0;
    v.push_back(t);
    v.push_back(std::nextafter(t, 0.0));
    v.push_back(std::nextafter(t, 1.0e9));
    v.push_back(-t);
  }
  // Exact binary ties at d significant digits: multiples of 1/2^k.
  for (int n = 1; n < 4000; n += 3) v.push_back(n / 64.0);
  // Random magnitudes over the whole range, and a dense band around 1.
  std::mt19937_64 rng(20240601);
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  // The wide range reaches down into subnormal numbers, while 305 keeps mantissa times power below
  // the overflow limit.
  std::uniform_int_distribution<int> wide(-320, 305), narrow(-4, 8);
  for (int i = 0; i < 6000; ++i) {
    double x = mant(rng) * std::pow(10.0, (i % 3 == 0) ? wide(rng) : narrow(rng));
    v.push_back(i % 2 ? -x : x);
  }
  // Random bit patterns (finite ones).
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 2000; ++i) {
    std::uint64_t b = bits(rng);
    double x;
    // Copying the bytes reinterprets the pattern without a numeric conversion; patterns that form
    // an infinity or NaN are dropped next.
    std::memcpy(&x, &b, sizeof x);
    if (std::isfinite(x)) v.push_back(x);
  }
  return v;
}

// Tells whether v lies within 4 ulps of a boundary at which G changes form or the number of
// decimals. k runs from -1, the lower edge near 0.1, to d, the upper edge near 10^d. Zero and
// non-finite values have no such boundary and return false.
bool near_g_boundary(double v, int d) {
  if (!std::isfinite(v) || v == 0) return false;
  double a = std::fabs(v);
  for (int k = -1; k <= d; ++k) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%se%d", (std::string(static_cast<std::size_t>(d), '9') + "5").c_str(), k - d - 1);
    double b = std::strtod(buf, nullptr);
    if (std::fabs(a - b) <= 4 * (std::nextafter(b, 1e300) - b)) return true;
  }
  return false;
}

// Owns a temporary directory with the compiled reference program for the length of one test. The
// constructor sets ok only after a successful compile and otherwise leaves the reason in error;
// run must be called only when ok is true. The destructor removes the directory, also after a
// failed compile.
struct Gfortran {
  std::filesystem::path dir;
  std::string error;
  bool ok = false;

  Gfortran() {
    if (std::system("command -v gfortran >/dev/null 2>&1") != 0) {
      error = "gfortran not on PATH";
      return;
    }
    // The process id keeps test processes running at the same time from sharing a directory.
    dir = std::filesystem::temp_directory_path() / ("common_gfortran_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream src(dir / "fmt.f90");
    // The program reads three blocks, each led by its count: bit patterns for the bracketed
    // fields, integers for I3, and bit patterns for whole rows. It writes one line per entry, and
    // the test's input and output offsets depend on this order.
    src << "program fmt\n  implicit none\n  integer(8) :: bits\n  real(8) :: x\n"
           "  integer :: n, i, k\n  read(*,*) n\n  do i = 1, n\n    read(*,*) bits\n"
           "    x = transfer(bits, x)\n    write(*,'(";
    bool first = true;
    for (const Field& f : kFields) {
      src << (first ? "" : ",") << "\"[\"," << f.fortran << ",\"]\"";
      first = false;
    }
    src << ")')";
    first = true;
    // The format holds one descriptor per field, so x is listed once for each; with fewer, the
    // output line would stop early.
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
      src << (first ? " " : ", ") << "x";
      first = false;
    }
    src << "\n  end do\n"
           "  read(*,*) n\n  do i = 1, n\n    read(*,*) k\n    write(*,'(\"[\",I3,\"]\")') k\n  end do\n"
           "  read(*,*) n\n  do i = 1, n\n    read(*,*) bits\n    x = transfer(bits, x)\n"
           "    write(*,'(20(G12.6,1X))') x, x + 1, -x, x * 3, x / 7\n  end do\n"
           "end program fmt\n";
    // Closing flushes the source to disk before the compiler reads it.
    src.close();
    // The generated write statement is longer than the 132 columns of standard free-form source,
    // hence the option that lifts the limit.
    std::string cmd = "gfortran -ffree-line-length-none -O0 -o '" + (dir / "fmt").string() + "' '" +
                      (dir / "fmt.f90").string() + "' 2>'" + (dir / "cc.log").string() + "'";
    if (std::system(cmd.c_str()) != 0) {
      error = "gfortran could not compile the test program";
      return;
    }
    ok = true;
  }
  ~Gfortran() {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  std::vector<std::string> run(const std::string& input) const {
    {
      // The inner block closes the file before the program is started, so its input is complete.
      std::ofstream in(dir / "in.txt");
      in << input;
    }
    std::string cmd = "'" + (dir / "fmt").string() + "' <'" + (dir / "in.txt").string() + "' >'" +
                      (dir / "out.txt").string() + "'";
    std::vector<std::string> lines;
    // A failed run returns no lines, which the caller notices through its line count.
    if (std::system(cmd.c_str()) != 0) return lines;
    std::ifstream out(dir / "out.txt");
    for (std::string l; std::getline(out, l);) lines.push_back(l);
    return lines;
  }
};

// Passes the exact bit pattern as a signed 64-bit integer, matching integer(8) on the Fortran
// side. Decimal text would bring in a second rounding, and would not carry a NaN's bits.
std::int64_t bits_of(double x) {
  std::int64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// Collects the text between each '[' and the next ']', blanks included, and stops at an unclosed
// bracket. This works because no formatted number contains a bracket.
std::vector<std::string> bracketed(const std::string& line) {
  std::vector<std::string> f;
  std::size_t i = 0;
  while ((i = line.find('[', i)) != std::string::npos) {
    std::size_t j = line.find(']', i);
    if (j == std::string::npos) break;
    f.push_back(line.substr(i + 1, j - i - 1));
    i = j + 1;
  }
  return f;
}

std::string rstrip(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(AgainstGfortran, EditDescriptorsFieldByField) {
  Gfortran gf;
  if (!gf.ok) GTEST_SKIP() << gf.error;

  const std::vector<double> values = differential_values();
  std::vector<int> ints;
  // The range crosses both limits of I3, from -99 to -100 and from 999 to 1000, where digits turn
  // into asterisks.
  for (int k = -120; k <= 1100; ++k) ints.push_back(k);
  for (int k : {-2147483647 - 1, 2147483647, -99, -100, 999, 1000}) ints.push_back(k);
  std::vector<double> rows(values.begin(), values.begin() + 400);

  std::ostringstream in;
  in << values.size() << "\n";
  for (double x : values) in << bits_of(x) << "\n";
  in << ints.size() << "\n";
  for (int k : ints) in << k << "\n";
  in << rows.size() << "\n";
  for (double x : rows) in << bits_of(x) << "\n";
  const std::vector<std::string> out = gf.run(in.str());
  // One line is expected per input. Lines for ints start at values.size(), and lines for rows
  // after those, so a missing line would shift every later comparison.
  ASSERT_EQ(out.size(), values.size() + ints.size() + rows.size()) << "gfortran program failed";

  int compared = 0, excluded = 0, failures = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double x = values[i];
    const std::vector<std::string> theirs = bracketed(out[i]);
    ASSERT_EQ(theirs.size(), std::size(kFields)) << out[i];
    for (std::size_t k = 0; k < std::size(kFields); ++k) {
      const Field& f = kFields[k];
      const std::string mine = ours(f, x);
      ASSERT_EQ(mine.size(), static_cast<std::size_t>(f.w));
      if (mine == theirs[k]) {
        ++compared;
        continue;
      }
      if (!std::isfinite(x) && mine == std::string(static_cast<std::size_t>(f.w), '*')) {
        ++excluded;
        continue;
      }
      if (f.kind == 'G' && near_g_boundary(x, f.d)) {
        // The writer must then show printf's correctly rounded digits.
        char ref[64];
        std::snprintf(ref, sizeof ref, "%.*e", f.d - 1, std::fabs(x));
        std::string want_digits;
        for (const char* p = ref; *p && *p != 'e'; ++p) {
          if (*p != '.') want_digits.push_back(*p);
        }
        std::string got_digits;
        // Cuts off the last columns, which hold either the blanks or the exponent: e + 2 of them
        // with an exponent width, otherwise 4. Exponent digits therefore do not mix with the
        // mantissa digits.
        for (char c : mine.substr(0, static_cast<std::size_t>(f.w - (f.e ? f.e + 2 : 4)))) {
          if (c >= '0' && c <= '9') got_digits.push_back(c);
        }
        // "0.ddd" fixed forms carry one leading zero
        if (got_digits.size() == want_digits.size() + 1 && got_digits[0] == '0') got_digits.erase(0, 1);
        if (got_digits.compare(0, want_digits.size(), want_digits) == 0) {
          ++excluded;
          continue;
        }
      }
      ++failures;
      ADD_FAILURE() << f.fortran << " of " << std::hexfloat << x << std::defaultfloat << " (" << x << "): ours \""
                    << mine << "\", gfortran \"" << theirs[k] << "\"";
      // Stops after 31 failures so that one systematic difference does not flood the log.
      if (failures > 30) return;
    }
  }
  for (std::size_t i = 0; i < ints.size(); ++i) {
    const std::vector<std::string> theirs = bracketed(out[values.size() + i]);
    ASSERT_EQ(theirs.size(), 1u);
    std::string mine;
    put_int(mine, ints[i], 3);
    EXPECT_EQ(mine, theirs[0]) << "I3 of " << ints[i];
    ++compared;
  }
  // Whole rows through the layout; gfortran drops the blanks of the final 1X.
  static const Layout row("(20(G12.6,1X))");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double x = rows[i];
    // These are the same five expressions, in the same order, as in the Fortran program's last
    // write statement.
    const double vals[] = {x, x + 1, -x, x * 3, x / 7};
    bool skip = false;
    // One excluded value drops the whole row, since rows are compared as single strings. A finite
    // x can still give an infinity here, because x * 3 may overflow.
    for (double v : vals) skip = skip || near_g_boundary(v, 6) || !std::isfinite(v);
    if (skip) continue;
    std::string mine;
    row.write(mine, {vals[0], vals[1], vals[2], vals[3], vals[4]});
    ASSERT_EQ(mine.size(), 5u * 13u + 1u);
    EXPECT_EQ(rstrip(mine.substr(0, mine.size() - 1)), rstrip(out[values.size() + ints.size() + i]))
        << "row of " << x;
    ++compared;
  }
  // Roughly 15,800 values in 9 fields give about 142,000 comparisons, so this floor catches a run
  // that covered far less than intended.
  EXPECT_GT(compared, 100000);
  // The exclusions must stay the rare, known cases.
  EXPECT_LT(excluded, 400);
  std::printf("compared %d fields with gfortran, %d known differences excluded\n", compared, excluded);
}

// The sign of negative zero is kept. The bound of 24 characters is reached by the longest form: a
// sign, 17 digits with a point, and a three-digit exponent such as e+308.
TEST(Shortest, ReadsBackToTheSameDouble) {
  EXPECT_EQ(shortest(0.1), "0.1");
  EXPECT_EQ(shortest(1e-300), "1e-300");
  EXPECT_EQ(shortest(-0.0), "-0");
  EXPECT_EQ(shortest(std::nan("")), "NaN");
  EXPECT_EQ(shortest(HUGE_VAL), "Infinity");
  EXPECT_EQ(shortest(-HUGE_VAL), "-Infinity");
  for (const double v : {1.0 / 3.0, 2.302585093, 273.1499938964844, 5e-324, 1.7976931348623157e308, -123.456e-7}) {
    const std::string s = shortest(v);
    EXPECT_EQ(std::strtod(s.c_str(), nullptr), v) << s;
    EXPECT_LE(s.size(), 24u);
  }
}

}  // namespace
}  // namespace common
