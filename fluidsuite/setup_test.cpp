/*
 * Pins down what Setup refuses, in which words and with which error code, and what it stores when
 * it accepts. Two tests run tables of cases through the constructor, one comparing the thrown
 * Error and the other the resulting settings field by field. A third covers from_settings, which
 * takes settings as they are and checks the code alone. Messages and numbers are compared exactly,
 * so a change of wording or of a conversion constant in the library has to be matched here.
 */
#include "fluidsuite/setup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace fluidsuite {
namespace {

// Written out again instead of using the header's constants, so that a changed digit there makes
// the settings test fail.
constexpr double kLn10O2 = 2.3025851249694824;
constexpr double kLn10S2 = 2.302585093;

// Choices made by `set`.
template <class F>
Choices with(F set) {
  // Starts with every choice omitted, so a case sets just the fields it is about and the rest take
  // their defaults.
  Choices c;
  set(c);
  return c;
}

// What each impossible setup is told: the choice, the value and what it takes.
TEST(Setup, ImpossibleSetupsSayWhatTheChoiceTakes) {
  // One refused setup. error_code is 173 for an oxygen buffer outside its menu, 999 for the code
  // without a model and 0 for the other cases.
  struct Case {
    int code;
    Choices choices;
    std::string message;
    int error_code;
  };
  // NaN matters because it fails every comparison: a check written as v < 0 || v > 1 would let it
  // through.
  const double nan = std::nan(""), inf = HUGE_VAL;
  const std::string buffer = "buffer takes 1 to 5 (1 aQFM, 2 maximum H2O, 3 constant f(O2), 4 aQ-Ru-Cc-Tn-Gph, 5 an equation), not ";
  const std::string graphite = "graphite_activity takes the activity of graphite, above 0 and at most 1 (1 pure graphite), not ";
  const std::string fe_s = "fe_s takes the atomic Fe/S of pyrrhotite, above 0 and at most 1.0038, not ";
  // Setup reports the first fault it meets, so each case must be sound up to the fault it tests.
  // Code 19 with fe_s = 0 gets its fe_s message because the sulphur checks run before those of xs.
  // Buffer 0 on code 8 is a given value, so value_or does not replace it with the default 2, and
  // it is refused with 173.
  const Case cases[] = {
      {14, {}, "EoS code 14 (EoS Birch & Feeblebop (1993)) has no model", 999},
      {24, {}, "EoS code 24 is not one of 0 to 23", 0},
      {-1, {}, "EoS code -1 is not one of 0 to 23", 0},
      {7, with([](Choices& c) { c.buffer = 6; }), buffer + "6", 173},
      {8, with([](Choices& c) { c.buffer = 0; }), buffer + "0", 173},
      {12, with([](Choices& c) { c.sulphur_buffer = 4; }),
       "sulphur_buffer takes 1 to 3 (1 pyrite + pyrrhotite, 2 pyrrhotite of Fe/S fe_s, 3 a given f(S2)), not 4", 0},
      {10, with([](Choices& c) { c.graphite_activity = 0.0; }), graphite + "0", 0},
      {8, with([](Choices& c) { c.graphite_activity = -1.0; }), graphite + "-1", 0},
      {11, with([=](Choices& c) { c.graphite_activity = nan; }), graphite + "NaN", 0},
      {10, with([](Choices& c) { c.graphite_activity = 2.0; }), graphite + "2", 0},  // supersaturated
      {17, with([](Choices& c) { c.sulphur_buffer = 2; c.fe_s = 1.01; }), fe_s + "1.01", 0},
      {19, with([](Choices& c) { c.sulphur_buffer = 2; c.fe_s = 0.0; c.xs = 0.5; }), fe_s + "0", 0},
      {17, with([=](Choices& c) { c.sulphur_buffer = 2; c.fe_s = nan; }), fe_s + "NaN", 0},
      // Numbers that are no numbers, and fractions outside 0..1.
      {7, with([=](Choices& c) { c.offset = nan; }), "offset takes a finite number of log10 units, not NaN", 0},
      {8, with([=](Choices& c) { c.buffer = 3; c.fo2 = inf; }), "fo2 takes log10 f(O2), a finite number, not Infinity", 0},
      {8, with([=](Choices& c) { c.buffer = 3; c.ln_fo2 = nan; }), "ln_fo2 takes ln f(O2), a finite number, not NaN", 0},
      {7, with([=](Choices& c) { c.buffer = 5; c.buffer_equation = std::array<double, 5>{1, nan, 3, 4, 5}; }),
       "buffer_equation takes five finite numbers a, b, c, d, e, not 1, NaN, 3, 4, 5", 0},
      {12, with([=](Choices& c) { c.sulphur_buffer = 3; c.log_fs2 = -inf; }),
       "log_fs2 takes log10 f(S2), a finite number, not -Infinity", 0},
      {19, with([](Choices& c) { c.xs = 1.5; }), "xs takes X(S) = n(S)/(n(S) + n(C)), a number from 0 to 1, not 1.5", 0},
      {19, with([=](Choices& c) { c.xs = nan; }), "xs takes X(S) = n(S)/(n(S) + n(C)), a number from 0 to 1, not NaN", 0},
      {20, with([](Choices& c) { c.xc = -1; }), "xc takes X(C) = n(C)/N, a number from 0 to 1, not -1", 0},
      // Choices the code does not take, or a choice that another one needs.
      {0, with([](Choices& c) { c.buffer = 3; }), "buffer is not a choice of EoS code 0", 0},
      {5, with([](Choices& c) { c.graphite_activity = 0.5; }), "graphite_activity is not a choice of EoS code 5", 0},
      {7, with([](Choices& c) { c.sulphur_buffer = 1; }), "sulphur_buffer is not a choice of EoS code 7", 0},
      {20, with([](Choices& c) { c.xs = 0.5; c.xc = 0.1; }), "xs is not a choice of EoS code 20", 0},
      {7, with([](Choices& c) { c.buffer = 3; }), "buffer 3 (constant f(O2)) needs fo2", 0},
      {7, with([](Choices& c) { c.buffer = 3; c.fo2 = -20; c.offset = 1; }), "offset is not a choice of buffer 3 (constant f(O2))", 0},
      {7, with([](Choices& c) { c.fo2 = -20; }), "fo2 is a choice of buffer 3 (constant f(O2)) only", 0},
      {8, with([](Choices& c) { c.buffer = 5; }), "buffer 5 needs buffer_equation (a, b, c, d, e)", 0},
      {12, with([](Choices& c) { c.sulphur_buffer = 2; }), "sulphur buffer 2 (pyrrhotite) needs fe_s", 0},
      {12, with([](Choices& c) { c.sulphur_buffer = 1; c.log_fs2 = -2; }), "log_fs2 is a choice of sulphur buffer 3 (f(S2)) only", 0},
      {19, {}, "EoS code 19 needs xs, X(S) = n(S)/(n(S) + n(C))", 0},
      {20, {}, "EoS code 20 needs xc, X(C) = n(C)/N", 0},
  };
  for (const Case& c : cases) {
    try {
      const fluidsuite::Setup s(c.code, c.choices);
      // Reached only when the constructor accepted the case. The failure is recorded without
      // leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "code " << c.code << ": no error, expected " << c.message;
    } catch (const Error& e) {
      EXPECT_EQ(e.what(), c.message) << "code " << c.code;
      // The number is checked apart from the text, since the message does not contain it when it
      // is 173 or 999.
      EXPECT_EQ(e.code(), c.error_code) << c.message;
    }
  }
  // The ends of each domain are taken.
  EXPECT_NO_THROW(fluidsuite::Setup(10, with([](Choices& c) { c.graphite_activity = 1.0; })));
  // A given 0.0 is not the same as an omitted xs: the optional holds a value, so the check for a
  // missing choice passes and the range check accepts the lower end.
  EXPECT_NO_THROW(fluidsuite::Setup(19, with([](Choices& c) { c.xs = 0.0; })));
  EXPECT_NO_THROW(fluidsuite::Setup(20, with([](Choices& c) { c.xc = 1.0; })));
}

// The choices in the units the dialogue stores them: log10 values times its
// ln 10, the graphite activity as its logarithm.
TEST(Setup, SettingsInTheModelsUnits) {
  // The values in want follow the member order of ModelSettings: buffer choice, buffer parameter,
  // auxiliary, dependent flag, equation. A new or moved member there shifts the meaning of these
  // rows.
  struct Case {
    int code;
    Choices choices;
    ModelSettings want;
  };
  // The rows show how the fields are shared. Code 8 with fo2 = -20 expects the product with ln 10,
  // but ln_fo2 = -46.5 comes back unchanged. Auxiliary holds ln 0.5 for the graphite activity of
  // code 10, yet the plain 0.3 for xs of code 19. That last row also expects buffer choice 1, the
  // sulphur default.
  const Case cases[] = {
      {0, {}, {1, 0, 0, false, {}}},
      {7, {}, {2, 0, 0, false, {}}},   // the maximum-H2O buffer by default
      {8, with([](Choices& c) { c.buffer = 3; c.fo2 = -20; }), {3, -20 * kLn10O2, 0, false, {}}},
      {8, with([](Choices& c) { c.buffer = 3; c.ln_fo2 = -46.5; }), {3, -46.5, 0, false, {}}},
      {7, with([](Choices& c) { c.buffer = 1; c.offset = 0.5; }), {1, 0.5 * kLn10O2, 0, false, {}}},
      {7, with([](Choices& c) { c.buffer = 5; c.buffer_equation = std::array<double, 5>{1, 2, 3, 4, 5}; c.offset = -1; }),
       {5, -1 * kLn10O2, 0, false, {1, 2, 3, 4, 5}}},
      {10, with([](Choices& c) { c.dependent = true; c.graphite_activity = 0.5; }), {1, 0, std::log(0.5), true, {}}},
      {12, with([](Choices& c) { c.sulphur_buffer = 3; c.log_fs2 = -2; }), {3, -2 * kLn10S2, 0, false, {}}},
      {17, with([](Choices& c) { c.sulphur_buffer = 2; c.fe_s = 1.0038; }), {2, 1.0038, 0, false, {}}},
      {19, with([](Choices& c) { c.xs = 0.3; }), {1, 0, 0.3, false, {}}},
      {20, with([](Choices& c) { c.sulphur_buffer = 3; c.log_fs2 = -1; c.xc = 0.1; }), {3, -1 * kLn10S2, 0.1, false, {}}},
  };
  for (const Case& c : cases) {
    const ModelSettings s = fluidsuite::Setup(c.code, c.choices).settings();
    EXPECT_EQ(s.buffer_choice, c.want.buffer_choice) << c.code;
    // Exact equality is meant. For a log10 value of -20 the two ln 10 constants give results only
    // about 6e-7 apart, so a loose tolerance would not notice if they were swapped.
    EXPECT_EQ(s.buffer_parameter, c.want.buffer_parameter) << c.code;
    EXPECT_EQ(s.auxiliary, c.want.auxiliary) << c.code;
    EXPECT_EQ(s.dependent_h2_o2, c.want.dependent_h2_o2) << c.code;
    EXPECT_EQ(s.buffer_equation, c.want.buffer_equation) << c.code;
  }
}

// Buffer parameter -20 * 2.302585093 differs slightly from what the constructor would store for
// fo2 = -20 on code 8, so getting it back unchanged shows that nothing was converted again.
TEST(Setup, FromSettingsChecksTheCodeOnly) {
  ModelSettings s;
  s.buffer_choice = 3;
  s.buffer_parameter = -20 * 2.302585093;  // what a repeated conditions prompt stores
  EXPECT_EQ(fluidsuite::Setup::from_settings(8, s).settings().buffer_parameter, s.buffer_parameter);
  // Code 14 lies within 0 to 23 and is refused by its own test in check_code, while 24 fails the
  // range test.
  EXPECT_THROW(fluidsuite::Setup::from_settings(14, s), Error);
  EXPECT_THROW(fluidsuite::Setup::from_settings(24, s), Error);
  // The dialogue maps a menu answer below 0 to code 0 itself (menu_code).
  EXPECT_THROW(fluidsuite::Setup::from_settings(-3, s), Error);
}

}  // namespace
}  // namespace fluidsuite
