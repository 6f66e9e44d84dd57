/*
 * Pins the reading rules from single tokens up to whole reads and fixed fields. Tables run
 * parse_real, parse_int and read_fixed_real over accepted and refused texts, comparing doubles
 * exactly because the nearest value is required. The free-form tests feed several lines through a
 * Reader and check which lines each read consumes, what earlier targets keep after a failure, and
 * where the next read starts.
 */
#include "common/read.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace common {
namespace {

TEST(ParseReal, TokenTable) {
  struct Case {
    const char* token;
    bool ok;
    double want;
  };
  // The 1e400, -1d400 and 1e-400 rows leave the range of double and so exercise the strtod
  // fallback. "inf", "nan" and "Infinity" must fail in split_real, since from_chars itself would
  // accept them.
  const Case cases[] = {
      {"1", true, 1.0},
      {"-2", true, -2.0},
      {"+3", true, 3.0},
      {"1.5", true, 1.5},
      {"1.", true, 1.0},
      {".5", true, 0.5},
      {"-.5", true, -0.5},
      {"1e3", true, 1000.0},
      {"1E+3", true, 1000.0},
      {"2.5d-1", true, 0.25},
      {"2.5D2", true, 250.0},
      {"-1.0e-2", true, -0.01},
      {"0.1", true, 0.1},
      {"1e400", true, std::numeric_limits<double>::infinity()},
      {"-1d400", true, -std::numeric_limits<double>::infinity()},
      {"1e-400", true, 0.0},
      {"4.9e-324", true, 4.9406564584124654e-324},
      {"2.2250738585072011e-308", true, 2.2250738585072009e-308},
      {"", false, 0},
      {"+", false, 0},
      {".", false, 0},
      {"-.", false, 0},
      {"e5", false, 0},
      {".e5", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1.5+2", false, 0},
      {"1/2", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"Infinity", false, 0},
      {"0x10", false, 0},
      {"1.2.3", false, 0},
      {"1e2.5", false, 0},
      {"abc", false, 0},
      {"12a", false, 0},
      {"--1", false, 0},
      {"1q5", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects -123, so a success that forgot to write v would show up.
    double v = -123.0;
    ASSERT_EQ(parse_real(c.token, v), c.ok) << c.token;
    if (c.ok) {
      EXPECT_EQ(v, c.want) << c.token;
    }
  }
  double z = 1;
  ASSERT_TRUE(parse_real("-0", z));
  // -0.0 compares equal to 0.0, so only the sign bit can tell them apart.
  EXPECT_TRUE(std::signbit(z));
  // Correct rounding of long digit strings.
  double v = 0;
  // These are all the digits of the double nearest to 0.1. At 57 characters plus 24 spare they
  // exceed the 64-byte buffer, so this also covers the heap path in assemble.
  ASSERT_TRUE(parse_real("0.1000000000000000055511151231257827021181583404541015625", v));
  EXPECT_EQ(v, 0.1);
  ASSERT_TRUE(parse_real("9007199254740993", v));  // tie between 2^53 and 2^53+2: to even
  EXPECT_EQ(v, 9007199254740992.0);
}

TEST(ParseInt, TokenTable) {
  using C = ReadStatus::Code;
  struct Case {
    const char* token;
    C code;
    int want;
  };
  // Covers both ends of int and the first value beyond each. The 23-digit row would overflow a
  // long long if parse_int did not leave its loop early.
  const Case cases[] = {
      {"0", C::Ok, 0},
      {"23", C::Ok, 23},
      {"-7", C::Ok, -7},
      {"+7", C::Ok, 7},
      {"007", C::Ok, 7},
      {"2147483647", C::Ok, 2147483647},
      {"-2147483648", C::Ok, -2147483647 - 1},
      {"2147483648", C::OutOfRange, 0},
      {"-2147483649", C::OutOfRange, 0},
      {"99999999999999999999999", C::OutOfRange, 0},
      {"1.0", C::NotAnInteger, 0},
      {"1e3", C::NotAnInteger, 0},
      {"", C::NotAnInteger, 0},
      {"-", C::NotAnInteger, 0},
      {"y", C::NotAnInteger, 0},
      {"1/2", C::NotAnInteger, 0},
  };
  for (const Case& c : cases) {
    // No accepted row expects -99, so an unwritten result is noticed.
    int v = -99;
    ASSERT_EQ(parse_int(c.token, v), c.code) << c.token;
    if (c.code == C::Ok) {
      EXPECT_EQ(v, c.want) << c.token;
    }
  }
}

TEST(ReadStatus, Messages) {
  ReadStatus s;
  EXPECT_EQ(s.message(), "");
  s = {ReadStatus::Code::NotANumber, "1/2"};
  EXPECT_EQ(s.message(), "input error: \"1/2\" is not a number");
  s = {ReadStatus::Code::NotAnInteger, "x"};
  EXPECT_EQ(s.message(), "input error: \"x\" is not an integer");
  s = {ReadStatus::Code::OutOfRange, "9999999999"};
  EXPECT_EQ(s.message(), "input error: \"9999999999\" is out of the integer range");
  s = {ReadStatus::Code::EndOfInput, ""};
  EXPECT_EQ(s.message(), "input error: end of input");
  EXPECT_EQ(ReadStatus::coefficient_too_long("123456789012345678901"),
            "input error: coefficient \"123456789012345678901\" is longer than 20 characters");
}

// Member order matters: li is built on is, and r keeps a reference to li, so each must exist
// before the next.
struct Reader {
  std::istringstream is;
  LineInput li{is};
  FreeFormReader r{li};
  explicit Reader(const char* text) : is(text) {}
};

TEST(FreeFormReader, RestOfLastLineIsIgnoredAndNextReadStartsOnNewLine) {
  // "3" and "extra" are never parsed, so the word causes no error, and the second read begins at
  // 4.
  Reader in("1 2 3 extra\n4\n");
  double a = 0, b = 0;
  ASSERT_TRUE(in.r.read({&a, &b}).ok());
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 2.0);
  ASSERT_TRUE(in.r.read({&a}).ok());
  EXPECT_EQ(a, 4.0);
  EXPECT_EQ(in.r.read({&a}).code, ReadStatus::Code::EndOfInput);
}

TEST(FreeFormReader, ValuesSpanLinesAndEmptyLinesAreSkipped) {
  // Three lines without values come first, then two values on each of two lines. The carriage
  // return is not a separator, so reading 0.5 also relies on the line input removing it.
  Reader in("\n   \n\t,\n 100,  1000\n\n 50 ,, 0.5\r\n");
  double pmin = 0, pmax = 0, dp = 0, xo = 0;
  ASSERT_TRUE(in.r.read({&pmin, &pmax, &dp, &xo}).ok());
  EXPECT_EQ(pmin, 100.0);
  EXPECT_EQ(pmax, 1000.0);
  EXPECT_EQ(dp, 50.0);
  EXPECT_EQ(xo, 0.5);
}

TEST(FreeFormReader, SeparatorsAreBlanksTabsCommas) {
  Reader in(",1\t2,,3 ,\t, 4,\n");
  int a = 0, b = 0, c = 0, d = 0;
  ASSERT_TRUE(in.r.read({&a, &b, &c, &d}).ok());
  // Each value lands in its own decimal digit, so one comparison checks all four and their order.
  EXPECT_EQ(a + 10 * b + 100 * c + 1000 * d, 4321);
}

TEST(FreeFormReader, FailedReadConsumesItsLinesAndKeepsEarlierValues) {
  Reader in("1\n2 x 3\n7 8\n");
  double a = 0, b = 0, c = 0;
  // Two values are stored from two lines before "x" fails; the 3 behind it is lost with its line.
  ReadStatus st = in.r.read({&a, &b, &c});
  EXPECT_EQ(st.code, ReadStatus::Code::NotANumber);
  EXPECT_EQ(st.token, "x");
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 2.0);
  // the retry starts after the failed line
  ASSERT_TRUE(in.r.read({&a, &b}).ok());
  EXPECT_EQ(a, 7.0);
  EXPECT_EQ(b, 8.0);
}

TEST(FreeFormReader, IntegerTargets) {
  Reader in("3.0\n3000000000\n-12\n");
  int n = 5;
  ReadStatus st = in.r.read({&n});
  EXPECT_EQ(st.code, ReadStatus::Code::NotAnInteger);
  EXPECT_EQ(st.message(), "input error: \"3.0\" is not an integer");
  st = in.r.read({&n});
  EXPECT_EQ(st.code, ReadStatus::Code::OutOfRange);
  EXPECT_EQ(st.token, "3000000000");
  // Each failed read used up its own line, so a plain repeat of the call reaches -12.
  ASSERT_TRUE(in.r.read({&n}).ok());
  EXPECT_EQ(n, -12);
}

TEST(FreeFormReader, EndOfInputMidRead) {
  Reader in("1 2");  // last line without a newline still counts
  double a = 0, b = 0, c = 0;
  // Both values on the line are stored, and the search for a third finds no further line.
  ReadStatus st = in.r.read({&a, &b, &c});
  EXPECT_EQ(st.code, ReadStatus::Code::EndOfInput);
  EXPECT_EQ(b, 2.0);
}

TEST(FreeFormReader, ReadOrStopWritesMessageAndStops) {
  std::ostringstream os;
  {
    // The inner block ends the console's life before os is compared, so the comparison comes after
    // all its output.
    Output console(os);
    Reader in("600 1000 abc\n");
    double a = 0, b = 0, c = 0;
    EXPECT_THROW(in.r.read_or_stop(console, {&a, &b, &c}), FatalStop);
    // The failed read above consumed the only line, so this one stops on end of input instead.
    EXPECT_THROW(in.r.read_or_stop(console, {&a}), FatalStop);  // nothing left
    Reader ok("5\n");
    ok.r.read_or_stop(console, {&a});
    EXPECT_EQ(a, 5.0);
  }
  // The blank at the start of each line comes from the free-form output, not from message().
  EXPECT_EQ(os.str(), " input error: \"abc\" is not a number\n input error: end of input\n");
}

TEST(FixedInt, Fields) {
  // Starts away from 0, so the blank field has to write its 0.
  int v = -1;
  EXPECT_TRUE(read_fixed_int("   ", v).ok());
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(read_fixed_int(" 1 2 ", v).ok());
  EXPECT_EQ(v, 12);
  EXPECT_TRUE(read_fixed_int("  -3", v).ok());
  EXPECT_EQ(v, -3);
  ReadStatus st = read_fixed_int(" 1.5 ", v);
  EXPECT_EQ(st.code, ReadStatus::Code::NotAnInteger);
  EXPECT_EQ(st.token, "1.5");
  st = read_fixed_int("99999999999", v);
  EXPECT_EQ(st.code, ReadStatus::Code::OutOfRange);
}

TEST(FixedReal, ImpliedDecimals) {
  struct Case {
    const char* field;
    int d;
    double want;
  };
  // Without a point, d is taken off the exponent: "-2E-3" with d = 2 becomes 2e-5 and then
  // negative. With a point, as in "1.5e2", d = 5 changes nothing and the result is 150.
  const Case cases[] = {
      {"          12345", 5, 0.12345},
      {"            1.5", 5, 1.5},
      {"  1 2 ", 0, 12.0},
      {"  1 2 ", 1, 1.2},
      {"2e3", 5, 0.02},
      {"2d3", 5, 0.02},
      {"-2E-3", 2, -0.00002},
      {"1.5e2", 5, 150.0},
      {"               ", 5, 0.0},
      {"", 3, 0.0},
      {"-123456789", 4, -12345.6789},
      {"7", 0, 7.0},
      {"+.5", 3, 0.5},
  };
  for (const Case& c : cases) {
    double v = -1;
    ASSERT_TRUE(read_fixed_real(c.field, c.d, v).ok()) << c.field;
    EXPECT_EQ(v, c.want) << "\"" << c.field << "\" d=" << c.d;
  }
  // "1.5+2" has a sign but no exponent letter, which the token rules refuse, with or without
  // blanks in between.
  for (const char* bad : {"1.5+2", " 1 . 5 +2", "abc", "1/2", "--1", "1e"}) {
    double v = 0;
    ReadStatus st = read_fixed_real(bad, 5, v);
    EXPECT_EQ(st.code, ReadStatus::Code::NotANumber) << bad;
  }
  double v = 0;
  ReadStatus st = read_fixed_real(" 1 . 5 +2 ", 5, v);
  // The message quotes the field after its blanks are removed, not as it stood in the line.
  EXPECT_EQ(st.message(), "input error: \"1.5+2\" is not a number");
}

TEST(FixedText, ColumnsPaddedWithBlanks) {
  EXPECT_EQ(read_fixed_text("abcdefgh", 3, 4), "cdef");
  // Only two columns are left from column 7, so the rest is padded; the next two cases start
  // beyond the text and are all blank.
  EXPECT_EQ(read_fixed_text("abcdefgh", 7, 4), "gh  ");
  EXPECT_EQ(read_fixed_text("abc", 5, 3), "   ");
  EXPECT_EQ(read_fixed_text("", 1, 2), "  ");
}

}  // namespace
}  // namespace common
