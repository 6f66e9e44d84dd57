/*
 * Checks the message catalogue character for character, blanks and line ends included, together
 * with the code and routine name recorded beside the text. Tables of cases run through warn and
 * error; further tests cover free-form stops and a warning followed by a notice. Calls that end by
 * throwing are wrapped in stop_code_of, so the test can go on to look at what was recorded before
 * the throw.
 */
#include "fluidsuite/core/messages.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "common/io.hpp"
#include "fluidsuite/core/fluid_test.hpp"

namespace fluidsuite::detail {
namespace {

using Console = CapturedFluid;

struct WarnCase {
  int code;
  double real_value;
  int int_value;
  const char* text;
  const char* expected;
};

TEST(Warn, CatalogueLayouts) {
  // The numbers probe the G edits: under G12.6 the value 0.5 prints as 0.500000 followed by four
  // blanks, where an exponent would stand, while 1.25e-7 under G16.5 takes the exponent form.
  const WarnCase cases[] = {
      {173, 3.5, 8, "RFLUID", "\n **warning kol173** invalid buffer choice \n\n"},
      {35, 1.0, 0, "BRMRK ",
       "\n **warning kol035** BRMRK  is only for pure fluids\n XCO2 will be reset to: 1.00\n\n"},
      // Texts longer than six characters are cut, shorter ones padded.
      {35, 1.0, 0, "BRMRKLONGNAME",
       "\n **warning kol035** BRMRKL is only for pure fluids\n XCO2 will be reset to: 1.00\n\n"},
      {175, 1.25e-7, 3, "XOXSRK",
       "\n **warning kol175** speciation routine XOXSRK did not converge \n"
       " possibly due to graphite super-saturation. ier = 3 real =      0.12500E-06\n\n"},
      {501, 0.5, 42, "COHSGR",
       "\n **warning unspecified** ier =501 routine COHSGR r = 0.500000     int =        42\n\n"},
      {502, -2.0, 101, "COHSGR",
       "\n **warning unspecified** ier =502 routine COHSGR r = -2.00000     int =       101\n\n"},
      // A code too wide for its field is asterisks.
      {1234, 0.0, 0, "AB",
       "\n **warning unspecified** ier =*** routine AB     r =  0.00000     int =         0\n\n"},
  };
  for (const WarnCase& c : cases) {
    // A new Console for each case keeps the text of earlier warnings out of the comparison.
    Console con;
    warn(con.st, c.code, c.real_value, c.int_value, c.text);  // returns
    EXPECT_EQ(con.printed(), c.expected) << c.code;
  }
}

TEST(Warn, Kol173IsThreeLines) {
  Console con;
  warn(con.st, 173, 0, 0, "RFLUID");
  const std::string t = con.printed();
  int lines = 0;
  for (char ch : t) lines += ch == '\n';
  // The leading slash of the layout ends an empty line, the trailing slash ends the text line, and
  // the end of the format closes one more empty line.
  EXPECT_EQ(lines, 3);
}

struct ErrorCase {
  int code;
  double real_value;
  int int_value;
  const char* text;
  const char* expected;
};

TEST(Error, CatalogueLayoutsAndStop) {
  // 123456 needs six places and I5 has five, so it prints as asterisks; not-a-number is set flush
  // right in its 13 columns.
  const ErrorCase cases[] = {
      {28, 0.0, 7, "COHHYB", "\n **error kol028** invalid buffer choice (  7) in routine: COHHYB\n\n"},
      {999, 0.3, 0, "NOGGY",
       " **error kolrun** unspecified error ier=999 real= 0.300000     i=    0 char=NOGGY \n"},
      {999, 1.0, 0, "NOGGY",
       " **error kolrun** unspecified error ier=999 real=  1.00000     i=    0 char=NOGGY \n"},
      {999, 0.0, 0, "NOGGY",
       " **error kolrun** unspecified error ier=999 real=  0.00000     i=    0 char=NOGGY \n"},
      {12, -4.5e-12, 123456, "CRKCO2",
       " **error kolrun** unspecified error ier= 12 real=-0.450000E-11 i=***** char=CRKCO2\n"},
      {999, std::nan(""), 0, "COHGRA",
       " **error kolrun** unspecified error ier=999 real=          NaN i=    0 char=COHGRA\n"},
  };
  for (const ErrorCase& c : cases) {
    Console con;
    EXPECT_EQ(stop_code_of([&] { error(con.st, c.code, c.real_value, c.int_value, c.text); }),
              c.code);
    EXPECT_EQ(con.printed(), c.expected) << c.code;
    // Asserted, not just expected, because the next lines index the first notice. A count of one
    // also shows that a stop records its message once.
    ASSERT_EQ(con.report.notices().size(), 1u);
    EXPECT_EQ(con.report.notices()[0].code, c.code);
    EXPECT_EQ(con.report.notices()[0].routine, std::string(c.text).substr(0, 6));
  }
}

TEST(StopWith, FreeFormMessageThenStop) {
  Console con;
  EXPECT_EQ(stop_code_of([&] { stop_with(con.st, 0, "homrk", {"no convergence in ", "homrk"}); }), 0);
  // The record opens with a blank and text items join without a separator, so the blank between
  // the words comes from the end of the first item.
  EXPECT_EQ(con.printed(), " no convergence in homrk\n");
  EXPECT_EQ(con.report.notices()[0].routine, "homrk");
}

// A warning is recorded and the model goes on; its number and routine travel
// with the text.
TEST(Warn, RecordsCodeAndRoutine) {
  Console con;
  warn(con.st, 35, 1, 0, "BRMRK ");
  notice(con.st, "saxfei", {"this version of saxfei is invalid at ", "pressures less than 5000 bars."});
  const auto& n = con.report.notices();
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0].code, 35);
  // The name was passed with a trailing blank to fill six characters; the notice holds it without
  // that padding, though the printed text keeps it.
  EXPECT_EQ(n[0].routine, "BRMRK");
  EXPECT_EQ(n[1].code, 0);
  EXPECT_EQ(n[1].routine, "saxfei");
  EXPECT_EQ(n[1].text, " this version of saxfei is invalid at pressures less than 5000 bars.\n");
  EXPECT_TRUE(n[0].console && n[1].console);
}

}  // namespace
}  // namespace fluidsuite::detail
