/*
 * Checks the arithmetic and the record layouts that data file entries are built from. Amount
 * arrays are made with places(), converted or summed, and compared place by place; the record
 * writers run through an in-memory Output, and their text is compared to the last blank. Exact
 * comparison is deliberate where order of summation or single-precision constants decide the last
 * digits.
 */
#include "ubcconv/datafile/datafile.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace datafile {
namespace {

// Builds an amount array from place and value pairs; places not named stay 0, as does the unused
// index 0.
Places places(std::initializer_list<std::pair<Place, double>> terms) {
  Places a{};
  for (auto [p, v] : terms) a[static_cast<std::size_t>(p)] = v;
  return a;
}

// Element amounts of common minerals and the oxide amounts they must give;
// the O2 place is the oxygen left over after the metal oxides.
TEST(OxideComponents, MineralsGiveTheirOxides) {
  struct Case {
    const char* mineral;
    Places elements;
    Places oxides;
  };
  const std::vector<Case> cases = {
      {"diopside", places({{kCa, 1}, {kMg, 1}, {kSi, 2}, {kO, 6}}),
       places({{kCa, 1}, {kMg, 1}, {kSi, 2}})},
      {"albite", places({{kNa, 1}, {kAl, 1}, {kSi, 3}, {kO, 8}}),
       places({{kNa, 0.5}, {kAl, 0.5}, {kSi, 3}})},
      {"muscovite", places({{kK, 1}, {kAl, 3}, {kSi, 3}, {kO, 12}, {kH, 2}}),
       places({{kK, 0.5}, {kAl, 1.5}, {kSi, 3}, {kH, 1}})},
      {"hematite", places({{kFe, 2}, {kO, 3}}), places({{kFe, 2}, {kO, 0.5}})},
      {"calcite", places({{kCa, 1}, {kC, 1}, {kO, 3}}), places({{kCa, 1}, {kC, 1}})},
      {"rutile+pyrophanite", places({{kTi, 2}, {kMn, 1}, {kO, 7}}),
       places({{kTi, 2}, {kMn, 1}, {kO, 1}})},
      {"oxygen short", places({{kSi, 1}, {kO, 1}}), places({{kSi, 1}, {kO, -0.5}})},
  };
  for (const auto& c : cases) {
    Places a = c.elements;
    to_oxide_components(a);
    // Exact equality works because these amounts and their halves are exact in binary. For albite
    // the O place is 8 - 0.5 - 3 * 0.5 - 2 * 3 = 0; with oxygen short it is (1 - 2) / 2 = -0.5,
    // and the negative value is kept.
    for (int j = 1; j <= kPlaces; ++j) EXPECT_EQ(a[j], c.oxides[j]) << c.mineral << " place " << j;
  }
}

TEST(OxideComponents, OxygenBalanceHolds) {
  // Oxygen in the oxides plus 2*O2 equals the oxygen of the formula.
  Places a = places({{kNa, 0.3}, {kMg, 1.7}, {kAl, 2.9}, {kSi, 5.1}, {kK, 0.7}, {kCa, 0.2},
                     {kTi, 0.11}, {kMn, 0.05}, {kFe, 1.3}, {kO, 24.0}, {kH, 3.0}, {kC, 0.4}});
  // Saved beforehand, since the conversion overwrites the O place.
  const double o = a[kO];
  to_oxide_components(a);
  const double bound = a[kNa] + a[kMg] + 3 * a[kAl] + 2 * a[kSi] + a[kK] + a[kCa] + 2 * a[kTi] +
                       a[kMn] + a[kFe] + a[kH] + 2 * a[kC] + 2 * a[kO];
  // Amounts such as 0.3 and 1.7 are not exact in binary, so this balance needs a tolerance.
  EXPECT_NEAR(bound, o, 1e-12);
}

// Repeats the summation order of the function, starting from place 1. The terms are inexact, so
// subtracting them from s one at a time could round differently and fail the exact comparison.
TEST(EntropyOfFormation, SumFirstThenSubtract) {
  Places s{};
  for (int j = 1; j <= kPlaces; ++j) s[j] = 0.1 * j + 1.0 / 3;
  Places n{};
  for (int j = 1; j <= kPlaces; ++j) n[j] = 1.0 / (j + 1);
  double sum = s[1] * n[1];
  for (int j = 2; j <= kPlaces; ++j) sum = sum + s[j] * n[j];
  EXPECT_EQ(entropy_of_formation(41.46, n, s), 41.46 - sum);
}

TEST(EntropyOfFormation, QuartzWithSinglePrecisionEntropies) {
  Places s{};
  s[kSi] = sp(18.81f);
  s[kO] = sp(102.575f);
  const double ds = entropy_of_formation(41.46, places({{kSi, 1}, {kO, 2}}), s);
  EXPECT_EQ(ds, 41.46 - (static_cast<double>(18.81f) + static_cast<double>(102.575f) * 2));
  // The float nearest to 298.15 lies about 0.000006 below it; a constant held in double precision
  // would fail here.
  EXPECT_EQ(kTref, 298.1499938964844);
}

TEST(PlaceOf, CaseAndBlanksIgnored) {
  EXPECT_EQ(place_of("na      "), kNa);
  EXPECT_EQ(place_of("Si"), kSi);
  EXPECT_EQ(place_of(" FE "), kFe);
  EXPECT_EQ(place_of("k"), kK);
  EXPECT_EQ(place_of("c"), kC);
  // A symbol has to match whole: "s" does not find "si", nor does "cl" find "c".
  EXPECT_EQ(place_of("s"), 0);
  EXPECT_EQ(place_of("cl"), 0);
  EXPECT_EQ(place_of(""), 0);
}

// Takes a plain function pointer, so the lambdas passed in cannot capture and must build their
// data themselves. The flush comes before the text is read from the stream.
std::string written(void (*f)(common::Output&)) {
  std::ostringstream os;
  {
    common::Output out(os);
    f(out);
    out.flush();
  }
  return os.str();
}

TEST(Records, HeaderVariants) {
  EXPECT_EQ(written([](common::Output& o) { write_header(o, "q       ", 2, 1, "alpha quartz        "); }),
            "q        6 0 2 1 alpha quartz        \n");
  // Names and abbreviations are cut or padded to their fields.
  EXPECT_EQ(written([](common::Output& o) { write_header(o, "abcdefghij", 0, 0, "a name that is much too long"); }),
            "abcdefgh 6 0 0 0 a name that is much \n");
  // The nine characters of the formula are padded to forty, which leaves 31 blanks before the
  // newline.
  EXPECT_EQ(written([](common::Output& o) {
              write_transition_header(o, "qz      ", 4, "quartz alpha-bet", "si(1)o(2)");
            }),
            "qz       1 0 4 0 quartz alpha-bet si(1)o(2)" + std::string(31, ' ') + "\n");
}

TEST(Records, CompositionTwelveFieldsWithAsterisks) {
  EXPECT_EQ(written([](common::Output& o) {
              Places a{};
              for (int j = 1; j <= kPlaces; ++j) a[j] = 0.25 * j;
              // -10.00 and 100.00 need six columns and become asterisks, while 99.99 and -9.99
              // just fill the five.
              a[2] = -10.0;   // below -9.99
              a[3] = 100.0;   // above 99.99
              a[4] = 99.99;
              a[5] = -9.99;
              write_composition(o, a);
            }),
            " 0.25 ***** ***** 99.99 -9.99  1.50  1.75  2.00  2.25  2.50  2.75  3.00 \n");
}

TEST(Records, ValuesFiveToALine) {
  std::vector<double> v(18, 0.0);
  v[0] = -856287.6;
  v[1] = 41.46;
  // Nine digits before the point are more than the seven significant ones, so this value switches
  // to exponent form; -856287.6 stays in plain form with four blanks after it.
  v[4] = 491568384.0;
  v[17] = 1.0;
  std::ostringstream os;
  {
    common::Output out(os);
    write_values(out, v);
    out.flush();
  }
  EXPECT_EQ(os.str(),
            "-856287.6      41.46000      0.000000      0.000000     0.4915684E+09 \n"
            " 0.000000      0.000000      0.000000      0.000000      0.000000     \n"
            " 0.000000      0.000000      0.000000      0.000000      0.000000     \n"
            " 0.000000      0.000000      1.000000     \n");
}

// The count is no multiple of five: the second line ends after its fourth value, with no blank
// field for a fifth.
TEST(Records, NineValuesOnTwoLines) {
  std::vector<double> v = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::ostringstream os;
  {
    common::Output out(os);
    write_values(out, v);
    out.flush();
  }
  EXPECT_EQ(os.str(),
            " 1.000000      2.000000      3.000000      4.000000      5.000000     \n"
            " 6.000000      7.000000      8.000000      9.000000     \n");
}

}  // namespace
}  // namespace datafile
