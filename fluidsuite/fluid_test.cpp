#include "fluidsuite/fluid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fluidsuite/grid.hpp"
#include "fluidsuite/models.hpp"

namespace fluidsuite {
namespace {

template <class F>
Choices with(F set) {
  Choices c;
  set(c);
  return c;
}

// Two rows bit for bit, field by field: a memcmp of the whole would read its padding.
bool same_row(const Row& a, const Row& b) {
  const double av[] = {a.ln_fo2, a.x_o}, bv[] = {b.ln_fo2, b.x_o};
  return std::memcmp(av, bv, sizeof av) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 && a.n == b.n;
}

bool has_notice(const Result& r, int code) {
  for (const Notice& n : r.notices)
    if (n.code == code) return true;
  return false;
}

bool has_text_any(const Result& r, std::string_view text) {
  for (const Notice& n : r.notices)
    if (n.text.str().find(text) != std::string::npos) return true;
  return false;
}

// An "ok" answer of a speciation model is a composition: over random points
// from 0.1 bar to 100 kbar and 250 to 6000 K (far outside most ranges), every
// mole fraction within 0..1 and their sum 1 to the model's own tolerance, and
// ln f(O2) finite (pure H2 of the H2-H2O models, f(O2) = 0, aside). Anything
// else has a status other than ok and says why in a notice. Codes 7, 8 and 12
// gave "ok" with ln f(O2) infinite, every fraction 0 or y(H2S) = 244.
TEST(Fluid, OkSpeciationAnswersAreCompositions) {
  struct Case {
    int code;
    Choices choices;
    int points;
    double tol;
  };
  const Case cases[] = {
      {7, {}, 3000, 1e-3},
      {7, with([](Choices& c) { c.buffer = 1; c.dependent = true; }), 1000, 1e-3},
      {8, {}, 3000, 1e-3},
      {8, with([](Choices& c) { c.buffer = 4; c.graphite_activity = 0.3; }), 1000, 1e-3},
      {9, {}, 1000, 0},
      {10, {}, 2000, 1e-4},
      {11, with([](Choices& c) { c.dependent = true; }), 2000, 1e-4},
      {12, {}, 120, 1e-4},
      {12, with([](Choices& c) { c.sulphur_buffer = 3; c.log_fs2 = -2; }), 60, 1e-4},
      {13, {}, 2000, 1e-6},
      {15, {}, 2000, 1e-6},
      {16, {}, 2000, 1e-6},
      {17, {}, 2000, 1e-6},
      {17, with([](Choices& c) { c.sulphur_buffer = 2; c.fe_s = 0.9; }), 1000, 1e-6},
      {19, with([](Choices& c) { c.xs = 0.3; }), 25, 1e-6},
      {20, with([](Choices& c) { c.xc = 0.05; }), 25, 1e-6},
  };
  for (const Case& c : cases) {
    Fluid fluid{fluidsuite::Setup(c.code, c.choices)};
    const bool fractions = c.code != 9;  // code 9's fits give ln f, not fractions
    std::mt19937_64 rng(1000 + c.code);
    std::uniform_real_distribution<double> u(0, 1);
    int ok = 0, refused = 0;
    for (int k = 0; k < c.points; ++k) {
      const double p = std::exp(std::log(0.1) + u(rng) * std::log(1e6)), t = 250 + u(rng) * 5750, x = u(rng);
      const Result r = fluid.evaluate(p, t, x);
      SCOPED_TRACE("code " + std::to_string(c.code) + " at " + std::to_string(p) + " bar, " + std::to_string(t) +
                   " K, x " + std::to_string(x));
      if (!r.ok()) {
        EXPECT_FALSE(r.notices.empty());
        for (const Notice& n : r.notices) refused += n.text.str().find("no composition") != std::string::npos ||
                                                    n.text.str().find("ln f(O2) is") != std::string::npos;
        continue;
      }
      ++ok;
      if (fractions) {
        double sum = 0;
        for (const double y : r.y) {
          EXPECT_GE(y, -c.tol);
          EXPECT_LE(y, 1 + c.tol);
          sum += y;
        }
        EXPECT_NEAR(sum, 1, c.tol);
      }
      if (!(c.code == 13 || c.code == 15) || r.y[H2O] > 0) {
        EXPECT_TRUE(std::isfinite(r.ln_fo2)) << r.ln_fo2;
      }
    }
    EXPECT_GT(ok, 0) << c.code;
    RecordProperty("code" + std::to_string(c.code), std::to_string(ok) + " ok of " + std::to_string(c.points) + ", " +
                                                        std::to_string(refused) + " refused as no composition");
  }
}

// The molecular equations of state: their ln f follow from their volume,
// d ln f_i/dP = V_i/RT, so sum y_i d ln f_i/dP = V/RT for the fluid, with R
// as each model holds it (83.14 in HSMRK, 83.1441 in MRK, 83.144126 here:
// HSMRK's parts agree to 1e-4, with its volume solve's 0.01 cm3 tolerance).
// The Haar water of code 6 stops its density search at 5 % agreement, so its
// ln f is only piecewise smooth in P; code 4 integrates by Romberg to a
// relative 1e-8 of each piece.
TEST(Fluid, MolecularCodesIntegrateTheirVolume) {
  struct Case {
    int code;
    double tol;  // relative
  };
  const Case cases[] = {{0, 2e-5}, {1, 2e-4},  {2, 2e-4},  {3, 2e-5},  {4, 5e-4},  {5, 1e-4}, {6, 3e-2},
                        {13, 2e-4}, {15, 2e-4}, {18, 1e-4}, {21, 1e-4}, {22, 1e-4}, {23, 2e-5}};
  constexpr double r = 83.144126;
  for (const Case& c : cases) {
    Fluid fluid{fluidsuite::Setup(c.code)};
    for (const double p : {700.0, 3000.0, 12000.0, 25000.0}) {
      for (const double t : {700.0, 1000.0}) {
        for (const double x : {0.0, 0.3, 1.0}) {
          if (c.code == 4 && x != 1) continue;
          const double h = 1e-4 * p;
          const Result mid = fluid.evaluate(p, t, x), up = fluid.evaluate(p + h, t, x),
                       down = fluid.evaluate(p - h, t, x);
          ASSERT_TRUE(mid.ok()) << c.code << " " << p << " " << t << " " << x;
          double slope = 0;
          for (int i = 0; i < kSpeciesCount; ++i) {
            if (!(mid.y[i] > 0)) continue;
            slope += mid.y[i] * (up.ln_f[i] - down.ln_f[i]) / (2 * h);
          }
          const double want = mid.v_cm3_per_mol / (r * t);
          EXPECT_NEAR(slope / want, 1, c.tol) << "code " << c.code << " " << p << " bar " << t << " K x " << x;
        }
      }
    }
  }
}

// Every species the result gives has f = phi y P, every code, with f in the
// unit of the model's standard state (atm for the Haar water of code 6).
TEST(Fluid, FugacityIsPhiTimesFractionTimesPressure) {
  struct Case {
    int code;
    Choices choices;
    double x;
  };
  const Case cases[] = {
      {0, {}, 0.3},    {5, {}, 0.6},   {6, {}, 0.4},   {4, {}, 1},     {13, {}, 0.2},  {15, {}, 0.7},
      {7, with([](Choices& c) { c.buffer = 1; c.offset = -2; }), 1},
      {8, with([](Choices& c) { c.buffer = 3; c.fo2 = -23; }), 1},
      {10, {}, 0.4},   {11, {}, 0.4},  {12, {}, 0.4},  {16, {}, 0.2},  {16, {}, 0.6},
      {17, {}, 0.3},   {19, with([](Choices& c) { c.xs = 0.5; }), 0.4},
      {20, with([](Choices& c) { c.xc = 0.05; }), 0.3},
  };
  for (const Case& c : cases) {
    Fluid fluid{fluidsuite::Setup(c.code, c.choices)};
    const Result r = fluid.evaluate(2000, 900, c.x);
    ASSERT_TRUE(r.ok()) << c.code << " " << status_name(r.status);
    int given = 0;
    for (int i = 0; i < kSpeciesCount; ++i) {
      if (std::isnan(r.ln_f[i])) continue;
      ++given;
      const double p0 = model(c.code).standard_state_bar[i];
      EXPECT_NEAR(r.ln_f[i], std::log(r.phi[i] * r.y[i] * 2000 / p0), 1e-12) << c.code << " " << i;
    }
    EXPECT_GT(given, 0) << c.code;
    double sum = 0;
    for (const double y : r.y) sum += y;
    EXPECT_NEAR(sum, 1, 1e-9) << c.code;
    const double o = r.y[H2O] + 2 * r.y[CO2] + r.y[CO] + 2 * r.y[O2] + 2 * r.y[SO2] + r.y[COS];
    const double h = 2 * (r.y[H2O] + r.y[H2] + r.y[H2S]) + 4 * r.y[CH4];
    EXPECT_EQ(r.x_o, o / (o + h)) << c.code;
  }
}

// What a result holds, by the model's kind.
TEST(Fluid, ResultFieldsOfEachKind) {
  Fluid mrk{fluidsuite::Setup(0)};
  const Result water = mrk.evaluate(2000, 800, 0);
  EXPECT_EQ(water.y[H2O], 1);
  EXPECT_EQ(water.y[CO2], 0);
  EXPECT_TRUE(std::isnan(water.ln_f[CO2]));  // absent: not the -9.9e9 marker
  EXPECT_TRUE(std::isnan(water.ln_fo2));
  EXPECT_TRUE(std::isnan(water.ln_fs2));
  EXPECT_EQ(water.x_o, 1.0 / 3.0);
  EXPECT_TRUE(std::isnan(water.row.x_o));  // the classic row has no fractions for an end member
  EXPECT_EQ(water.row.ln_fo2, 0);
  EXPECT_EQ(water.row.n, 3);

  // The maximum-H2O fluid: fugacities from fits, no composition, still a result.
  Fluid max_h2o{fluidsuite::Setup(9)};
  const Result m = max_h2o.evaluate(10000, 1000, 1);
  ASSERT_TRUE(m.ok());
  EXPECT_NEAR(m.ln_f[H2O], 9.5637, 5e-5);
  EXPECT_NEAR(m.ln_f[CO2], 9.1997, 5e-5);
  EXPECT_NEAR(m.ln_fo2, -39.043, 5e-4);
  EXPECT_TRUE(std::isnan(m.y[H2O]) && std::isnan(m.v_cm3_per_mol) && std::isnan(m.x_o));
  EXPECT_EQ(m.row.y[0], 0);

  // A sulphur buffer: ln f(S2) of the buffer as given.
  Fluid cohs{fluidsuite::Setup(12, with([](Choices& c) { c.sulphur_buffer = 3; c.log_fs2 = -2; }))};
  const Result s = cohs.evaluate(5000, 1000, 0.4);
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.ln_fs2, -2 * 2.302585093);
  // The row's species columns are the result's fractions, its ln f(O2) and X(O) too.
  const ModelInfo& info = model(12);
  for (std::size_t k = 0; k < info.columns.size(); ++k) EXPECT_EQ(s.row.y[k], s.y[info.columns[k]]) << k;
  EXPECT_EQ(s.row.ln_fo2, s.ln_fo2);
  EXPECT_EQ(s.row.x_o, s.x_o);
}

TEST(Fluid, ConditionsOutsideTheModel) {
  Fluid fluid{fluidsuite::Setup(5)};
  for (const auto& [p, t, x] : {std::tuple{0.0, 1000.0, 0.5}, {-1000.0, 1000.0, 0.5},
                               {1000.0, 0.0, 0.5}, {1000.0, -100.0, 0.5}, {1000.0, 1000.0, std::nan("")},
                               {std::nan(""), 1000.0, 0.5}}) {
    const Result r = fluid.evaluate(p, t, x);
    EXPECT_EQ(r.status, Status::outside_model) << p << " " << t;
    EXPECT_TRUE(std::isnan(r.y[H2O]) && std::isnan(r.ln_f[H2O]) && std::isnan(r.v_cm3_per_mol));
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_FALSE(r.notices[0].console);  // the library's own: fluidcalc never gets here
  }
  EXPECT_TRUE(fluid.evaluate(1000, 1000, 0.5).ok());
}

bool has_text(const Result& r, std::string_view text);

// A composition outside 0..1 is no fluid of the model: never clamped into
// one, whatever the code (codes without a composition take 1).
TEST(Fluid, CompositionOutsideZeroToOne) {
  struct Case {
    int code;
    double x;
    std::string notice;
  };
  const Case cases[] = {
      {5, 30, "the composition x = 30 is outside 0 to 1 (X(CO2) of code 5)"},
      {5, -0.2, "the composition x = -0.2 is outside 0 to 1 (X(CO2) of code 5)"},
      {16, 1.0000001, "the composition x = 1.0000001 is outside 0 to 1 (X(O) of code 16)"},
      {13, HUGE_VAL, "the composition x = Infinity is outside 0 to 1 (X(H2) of code 13)"},
      {4, 1.5, "the composition x = 1.5 is outside 0 to 1 (code 4 takes no composition: pass 1)"},
  };
  for (const Case& c : cases) {
    Fluid fluid{fluidsuite::Setup(c.code)};
    const Result r = fluid.evaluate(2000, 1000, c.x);
    EXPECT_EQ(r.status, Status::outside_model) << c.code << " " << c.x;
    EXPECT_TRUE(std::isnan(r.y[CO2]) && std::isnan(r.ln_f[H2O]) && std::isnan(r.v_cm3_per_mol));
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_EQ(r.notices[0].text, c.notice);
    EXPECT_FALSE(r.notices[0].console);
  }
  // The ends are the pure end members.
  Fluid cork{fluidsuite::Setup(5)};
  EXPECT_EQ(cork.evaluate(2000, 1000, 1).y[CO2], 1);
  EXPECT_EQ(cork.evaluate(2000, 1000, 0).y[H2O], 1);
}

// Code 9's fits and oxygen buffer 2 (the same fit of ln f(O2)) hold from 0.5
// to 30 kbar and 523 to 1273 K, as their menus say: outside, no answer, with
// the classic row as fluidcalc has always printed it.
TEST(Fluid, MaximumH2OFitsOutsideTheirRange) {
  Fluid fit{fluidsuite::Setup(9)};
  const std::string range = ": 500 to 30000 bar, 523.15 to 1273.15 K (250 to 1000 C)";
  for (const auto& [p, t] : {std::pair{1.0, 1073.15}, {100.0, 1073.15}, {5000.0, 473.15}, {40000.0, 1073.15},
                             {5000.0, 1373.15}}) {
    const Result r = fit.evaluate(p, t, 1);
    EXPECT_EQ(r.status, Status::outside_model) << p << " " << t;
    EXPECT_TRUE(std::isnan(r.ln_f[H2O]) && std::isnan(r.ln_fo2));
    EXPECT_TRUE(has_text(r, "outside the range of code 9's fits" + range));
  }
  EXPECT_LT(fit.evaluate(1, 1073.15, 1).row.ln_fo2, -1e5);  // the row keeps what the fit gives there
  EXPECT_TRUE(fit.evaluate(500, 523.15, 1).ok());
  EXPECT_TRUE(fit.evaluate(30000, 1273.15, 1).ok());
  EXPECT_FALSE(fit.evaluate(499.9, 800, 1).ok());

  Fluid buffered{fluidsuite::Setup(8)};  // buffer 2 by default
  const Result low = buffered.evaluate(100, 1073.15, 1);
  EXPECT_EQ(low.status, Status::outside_model);
  EXPECT_TRUE(has_text(low, "outside the range of oxygen buffer 2's fit (the maximum-H2O fluid's f(O2))" + range));
  Fluid qfm{fluidsuite::Setup(8, with([](Choices& c) { c.buffer = 1; }))};
  EXPECT_EQ(qfm.evaluate(100, 1073.15, 1).status, Status::pure_co2_assumed);  // not outside: no fit range
}

// Codes 7 and 8 where the buffer's f(O2) is beyond graphite saturation: the
// model's pure CO2, under a status of its own with its values kept.
TEST(Fluid, PureCO2AssumedIsNotOk) {
  for (const int code : {7, 8}) {
    Fluid fluid{fluidsuite::Setup(code)};
    const Result r = fluid.evaluate(2000, 1073.15, 1);
    EXPECT_EQ(r.status, Status::pure_co2_assumed) << code;
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(status_name(r.status), "pure CO2 assumed");
    EXPECT_TRUE(has_notice(r, 222));
    EXPECT_EQ(r.y[CO2], 1);
    EXPECT_EQ(r.y[H2O], 0);
    EXPECT_TRUE(std::isfinite(r.ln_f[CO2]) && r.v_cm3_per_mol > 0);
    // Its derivatives are those of that pure CO2, the values the same.
    const Result d = Fluid{fluidsuite::Setup(code)}.evaluate(2000, 1073.15, 1, {.derivatives = true});
    ASSERT_EQ(d.status, Status::pure_co2_assumed);
    EXPECT_EQ(d.ln_f[CO2], r.ln_f[CO2]);
    EXPECT_NEAR(d.derivatives->vbar[CO2] / r.v_cm3_per_mol, 1, 1e-3) << code;
    EXPECT_TRUE(std::isfinite(d.derivatives->h_res_j_per_mol) && std::isnan(d.derivatives->vbar[H2O])) << code;
    // Below graphite saturation the same fluid is speciated.
    const Result cool = fluid.evaluate(2000, 700, 1);
    EXPECT_TRUE(cool.ok()) << code << " " << status_name(cool.status);
    EXPECT_GT(cool.y[H2O], 0.5);
  }
  // The model gave up and took pure CO2 (not converging, nearly all carbon
  // oxides): never ok (here its pure CO2 has no values either).
  Fluid f8{fluidsuite::Setup(8, with([](Choices& c) { c.buffer = 3; c.fo2 = -58.7; }))};
  const Result cold = f8.evaluate(19000, 300, 1);
  EXPECT_FALSE(cold.ok()) << status_name(cold.status);
  EXPECT_TRUE(has_text_any(cold, "not converging in cohhyb"));
}

// Every ln f of a result on 1 bar: the Haar water of code 6, whose own ln f
// refers to 1 atm, goes to its ideal-gas limit ln(P/1 bar) at low pressure.
TEST(Fluid, HaarWaterOnOneBar) {
  Fluid haar{fluidsuite::Setup(6)};
  const Result dilute = haar.evaluate(1, 1000, 0);
  ASSERT_TRUE(dilute.ok());
  EXPECT_NEAR(dilute.ln_f[H2O], 0, 1e-3);  // 1 atm would be -0.0132
  const Result dense = haar.evaluate(2000, 800, 0);
  EXPECT_NEAR(dense.ln_f[H2O], 6.6847719 + std::log(1.01325), 1e-7);
  EXPECT_NEAR(dense.ln_f[H2O], std::log(dense.phi[H2O] * 2000), 1e-12);
  // Against CORK's water, also on 1 bar: within 1 % in f, not 2 %.
  Fluid cork{fluidsuite::Setup(5)};
  EXPECT_NEAR(dense.ln_f[H2O], cork.evaluate(2000, 800, 0).ln_f[H2O], 0.01);
}

// The recommended range of an end member concerns the fluids mostly made of it.
TEST(Fluid, RangeNoticesForTheEndMembersOfTheFluid) {
  Fluid cork{fluidsuite::Setup(5)};  // 25 kbar is outside both of its ranges
  const Result wet = cork.evaluate(25000, 1000, 0.09);
  EXPECT_TRUE(has_text(wet, "code 5 for H2O"));
  EXPECT_FALSE(has_text(wet, "code 5 for CO2"));
  const Result dry = cork.evaluate(25000, 1000, 0.8);
  EXPECT_FALSE(has_text(dry, "code 5 for H2O"));
  EXPECT_TRUE(has_text(dry, "code 5 for CO2"));
  const Result both = cork.evaluate(25000, 1000, 0.25);
  EXPECT_TRUE(has_text(both, "code 5 for H2O") && has_text(both, "code 5 for CO2"));
  // A graphite-saturated water with a trace of CO2.
  Fluid graphite{fluidsuite::Setup(8)};
  const Result trace = graphite.evaluate(5000, 573.15, 1);
  ASSERT_TRUE(trace.ok());
  EXPECT_LT(trace.y[CO2], 1e-3);
  EXPECT_FALSE(has_text(trace, "code 8 for CO2"));
}

// Nearly pure water below its critical point on the other branch than its
// stable phase says so: code 6 (and 0, 1) at 100 bar and 300 C is a vapour
// where water is a liquid; CORK's liquid and a vapour below the vapour
// pressure say nothing.
TEST(Fluid, WaterOnTheOtherBranchSaysSo) {
  const std::string above = "above the vapour pressure of water, 85.88 bar at 573.15 K (Wagner & Pruss 1993)";
  Fluid haar{fluidsuite::Setup(6)};
  const Result r = haar.evaluate(100, 573.15, 0);
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(has_text(r, "a vapour where water is a liquid: code 6 gives V 290.7 cm3/mol " + above));
  for (const int code : {0, 1}) EXPECT_TRUE(has_text(Fluid(fluidsuite::Setup(code)).evaluate(100, 573.15, 0), above)) << code;
  EXPECT_FALSE(has_text(Fluid(fluidsuite::Setup(5)).evaluate(100, 573.15, 0), "where water is"));  // CORK: a liquid
  EXPECT_FALSE(has_text(haar.evaluate(80, 573.15, 0), "where water is"));   // a vapour, as water is
  EXPECT_FALSE(has_text(haar.evaluate(100, 673.15, 0), "where water is"));  // supercritical
  EXPECT_FALSE(has_text(haar.evaluate(100, 573.15, 0.5), "where water is"));  // a mixture
  // At 1 atm water boils at 373.124 K (ITS-90), which the vapour pressure reproduces.
  EXPECT_TRUE(has_text(haar.evaluate(1.01325, 373.0, 0), "where water is"));
  EXPECT_FALSE(has_text(haar.evaluate(1.01325, 373.25, 0), "where water is"));
}

// Codes 19 and 20 where the fallback solved what the nested scheme could
// not: one summary in the library's notices, the warnings it stands for kept
// for fluidcalc's console.
TEST(Fluid, RescuedNodesSumUpTheNestedWarnings) {
  Fluid f20{fluidsuite::Setup(20, with([](Choices& c) { c.xc = 0.05; }))};
  const Result r = f20.evaluate(2000, 1073.15, 0.3);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.notices.size(), 1u);
  const Notice& n = r.notices[0];
  EXPECT_TRUE(n.console);
  EXPECT_EQ(n.text.str().rfind("the nested Newton scheme failed here: ", 0), 0u) << n.text;
  EXPECT_NE(n.text.str().find("X(C); the damped Newton fallback in logarithms solved the node"), std::string::npos);
  int lines = 0;
  for (std::size_t at = n.summarises.str().find("ier =501"); at != std::string::npos; at = n.summarises.str().find("ier =501", at + 1))
    ++lines;
  EXPECT_GT(lines, 10);
  EXPECT_NE(n.text.str().find(std::to_string(lines) + " of its passes ended with warning 501"), std::string::npos) << n.text;
  EXPECT_EQ(n.console_text(), n.summarises);
  // A node the nested scheme solved keeps its own warnings as they are.
  EXPECT_TRUE(f20.evaluate(2000, 800, 0.3).notices.empty());
}

// A fatal condition inside a model comes back as a result; the caller goes on.
TEST(Fluid, StopInsideAModelIsAResult) {
  Fluid co2{fluidsuite::Setup(4)};
  const Result r = co2.evaluate(100, 290, 1);  // near the critical point of CO2
  EXPECT_EQ(r.status, Status::stopped);
  EXPECT_EQ(r.message_code, 403);
  ASSERT_FALSE(r.notices.empty());
  EXPECT_EQ(r.notices.back().text, " **error kol403** too many iterations in brvol\n");
  EXPECT_TRUE(std::isnan(r.ln_f[CO2]) && std::isnan(r.y[CO2]) && std::isnan(r.row.x_o));
  const Result next = co2.evaluate(2000, 800, 1);
  EXPECT_TRUE(next.ok());
  EXPECT_NEAR(next.ln_f[CO2], 8.188, 5e-4);

  Fluid ho{fluidsuite::Setup(16)};
  const Result o2 = ho.evaluate(1000, 600, 1);  // pure O2: the inner loop stops
  EXPECT_EQ(o2.status, Status::stopped);
  EXPECT_EQ(o2.message_code, 0);
}

// Failed speciation: no value in the result, the classic row as the grid
// prints it, and never a NaN fraction in an ok result.
TEST(Fluid, FailuresAreNotOk) {
  // Codes 19: no composition meets X(O) 0.3 and X(S) 0.1 at some nodes of
  // this grid (warning 175); the others are ok.
  const fluidsuite::Setup s19(19, with([](Choices& c) { c.sulphur_buffer = 3; c.log_fs2 = -2; c.xs = 0.1; }));
  Fluid f19(s19);
  int none = 0;
  for (const double t : {900.0, 1050.0}) {
    for (const double p : {2000.0, 6000.0}) {
      const Result r = f19.evaluate(p, t, 0.3);
      if (r.status == Status::no_composition) {
        ++none;
        EXPECT_TRUE(has_notice(r, 175));
        EXPECT_TRUE(std::isnan(r.y[H2O]) && std::isnan(r.ln_fo2));
        EXPECT_TRUE(std::isnan(r.row.y[0]) && std::isnan(r.row.ln_fo2));
      } else {
        EXPECT_TRUE(r.ok()) << status_name(r.status);
        for (const double y : r.y) EXPECT_FALSE(std::isnan(y));
      }
    }
  }
  EXPECT_GT(none, 0);

  // Code 11 at X(O) 1/3 and 300 K: evalxh fails; the row keeps what the
  // iteration left, the result has no values.
  Fluid f11{fluidsuite::Setup(11)};
  const Result r = f11.evaluate(5000, 300, 1.0 / 3.0);
  EXPECT_EQ(r.status, Status::not_converged);
  EXPECT_TRUE(std::isnan(r.y[H2O]));
  EXPECT_NEAR(r.row.y[0], 0.999888, 5e-7);
  EXPECT_EQ(r.row.ln_fo2, 0);  // ln f(O2) as the call before left it: none yet
  EXPECT_NE(r.notices.at(0).text.str().find("evalxh, did not converge on root 1"), std::string::npos);

  // Code 17 on the hydrogen side with its inner loop failing: NaN fractions.
  Fluid f17{fluidsuite::Setup(17)};
  const Result h = f17.evaluate(500, 500, 0.33333332333333333);
  EXPECT_EQ(h.status, Status::not_converged);
  EXPECT_TRUE(std::isnan(h.row.y[0]));
}

// A library notice (not the console's) holding `text`.
bool has_text(const Result& r, std::string_view text) {
  for (const Notice& n : r.notices)
    if (n.text.str().find(text) != std::string::npos) return !n.console;
  return false;
}

// Answers that are no fluid: code 15 above the temperature where its a(H2O)
// turns negative, and a negative molar volume (code 15 near 400 C and 250
// bar). The row stays what fluidcalc prints.
TEST(Fluid, NoAnswerWhereTheModelHasNoFluid) {
  Fluid f15{fluidsuite::Setup(15)};
  EXPECT_TRUE(f15.evaluate(1000, 1070, 0).ok());
  for (const double t : {1075.0, 1300.0}) {
    const Result hot = f15.evaluate(1000, t, 0);
    EXPECT_EQ(hot.status, Status::outside_model) << t;
    EXPECT_TRUE(has_text(hot, "negative above 1074.03 K")) << t;
    EXPECT_TRUE(std::isnan(hot.ln_f[H2O]) && std::isnan(hot.v_cm3_per_mol));
  }
  const Result root = f15.evaluate(264, 673.15, 0);
  EXPECT_EQ(root.status, Status::outside_model);
  EXPECT_TRUE(has_text(root, "molar volume is not positive"));
  EXPECT_EQ(root.row.n, 3);
}

// A result outside a model's recommended range says so, naming the range, in
// the library only; inside, nothing.
TEST(Fluid, NoticeOutsideTheRecommendedRange) {
  int checked = 0;
  for (const ModelInfo& m : models()) {
    for (const RecommendedRange& range : m.recommended) {
      const double x = m.composition.empty() ? 1 : range.species == H2O ? (m.composition == "X(O)" ? 1.0 / 3 : 0) : 1;
      Fluid fluid{fluidsuite::Setup(m.code)};
      const double p = std::sqrt(range.p_min_bar * range.p_max_bar);
      const double t = 0.5 * (range.t_min_kelvin + range.t_max_kelvin);
      const std::string name(species_name(range.species));
      const Result inside = fluid.evaluate(p, t, x);
      if (inside.y[range.species] < 1) continue;  // codes 7 and 8 are pure CO2 only on one path
      EXPECT_FALSE(has_text(inside, "recommended range")) << m.code << " " << name;
      const Result above = fluid.evaluate(range.p_max_bar * 1.2, t, x);
      if (!above.ok()) continue;
      EXPECT_TRUE(has_text(above, "outside the recommended range of code " + std::to_string(m.code) + " for " + name))
          << m.code << " " << name;
      ++checked;
    }
  }
  EXPECT_GE(checked, 20);

  // A mixture leaves the ranges of both end members.
  Fluid cork{fluidsuite::Setup(5)};
  const Result mix = cork.evaluate(25000, 1000, 0.5);
  EXPECT_TRUE(has_text(mix, "code 5 for H2O") && has_text(mix, "code 5 for CO2"));
  EXPECT_TRUE(mix.ok());
}

// What a fluid remembers between calls, and only that.
TEST(Fluid, MemoryBetweenCalls) {
  // Code 4 resets a composition other than pure CO2 and says so once.
  Fluid co2{fluidsuite::Setup(4)};
  const Result first = co2.evaluate(2000, 800, 0.5);
  EXPECT_TRUE(has_notice(first, 35));
  EXPECT_EQ(first.notices[0].text,
            "\n **warning kol035** BRMRK  is only for pure fluids\n XCO2 will be reset to: 1.00\n\n");
  const Result second = co2.evaluate(2000, 800, 0.5);
  EXPECT_TRUE(second.notices.empty());
  EXPECT_EQ(second.ln_f[CO2], first.ln_f[CO2]);
  EXPECT_TRUE(has_notice(Fluid(fluidsuite::Setup(4)).evaluate(2000, 800, 0.5), 35));

  // A code 11 node that fails shows the fractions of the node before it.
  Fluid f11{fluidsuite::Setup(11)};
  const Result good = f11.evaluate(10000, 500, 1.0 / 3.0);
  ASSERT_TRUE(good.ok());
  const Result failed = f11.evaluate(5000, 300, 1.0 / 3.0);
  ASSERT_EQ(failed.status, Status::not_converged);
  EXPECT_EQ(failed.row.ln_fo2, good.ln_fo2);
  Fluid fresh{fluidsuite::Setup(11)};
  EXPECT_EQ(fresh.evaluate(5000, 300, 1.0 / 3.0).row.ln_fo2, 0);

  // Every other model gives the same result whatever came before.
  for (const int code : {0, 5, 8, 12, 17}) {
    Fluid busy{fluidsuite::Setup(code)}, idle{fluidsuite::Setup(code)};
    busy.evaluate(30000, 1400, 0.9);
    busy.evaluate(500, 600, 0.1);
    const Result a = busy.evaluate(3000, 900, 0.4), b = idle.evaluate(3000, 900, 0.4);
    EXPECT_EQ(std::memcmp(&a.y, &b.y, sizeof a.y), 0) << code;
    EXPECT_EQ(std::memcmp(&a.ln_f, &b.ln_f, sizeof a.ln_f), 0) << code;
    EXPECT_TRUE(same_row(a.row, b.row)) << code;
  }
}

// A Result filled again and again, by one fluid or by several, holds what a
// fresh one would: the fluid keeps the storage of earlier notices, and what
// an earlier call left must never show through (its notices above all).
TEST(Fluid, ReusedResultEqualsAFreshOne) {
  struct Point {
    double p, t, x;
  };
  // In and out of the recommended ranges, with and without the models' own
  // warnings, a failed node and conditions outside any model in between.
  // Code 3 warns inside its ranges at 4550 bar and 750 K: after a node
  // outside one range, that warning's storage serves the next node's range
  // notices. Code 4 stops at 58.9 bar and 300 K.
  const Point points[] = {{30000, 700, 0.0}, {4550.380204565404, 750, 0.0}, {25000, 1000, 0.5},
                          {2000, 800, 0.3},  {500, 1200, 0.9},  {-5, 800, 0.3},   {1000, 900, 1.0},
                          {58.88749408017715, 300, 0.0}, {30000, 700, 0.0}, {2000, 800, 0.3},
                          {50, 400, 0.5},    {25000, 1000, 0.5}, {2, 3000, 0.2}};
  const int codes[] = {0, 3, 4, 5, 6, 9, 15, 21};
  // Every point of one code through one fluid into `reused`, against a fresh
  // Result of a second fluid.
  const auto run = [&](int code, Result& reused) {
    Fluid fluid{fluidsuite::Setup(code)}, fresh_fluid{fluidsuite::Setup(code)};
    for (const Point& pt : points) {
      fluid.evaluate(pt.p, pt.t, pt.x, reused);
      const Result fresh = fresh_fluid.evaluate(pt.p, pt.t, pt.x);
      const std::string at = std::to_string(code) + " at " + std::to_string(pt.p) + " bar";
      ASSERT_EQ(reused.status, fresh.status) << at;
      EXPECT_EQ(reused.message_code, fresh.message_code) << at;
      EXPECT_EQ(std::memcmp(&reused.y, &fresh.y, sizeof fresh.y), 0) << at;
      EXPECT_EQ(std::memcmp(&reused.ln_f, &fresh.ln_f, sizeof fresh.ln_f), 0) << at;
      EXPECT_EQ(std::memcmp(&reused.phi, &fresh.phi, sizeof fresh.phi), 0) << at;
      for (const auto field : {&Result::v_cm3_per_mol, &Result::density_g_cm3, &Result::ln_fo2, &Result::ln_fs2, &Result::x_o})
        EXPECT_EQ(std::memcmp(&(reused.*field), &(fresh.*field), sizeof(double)), 0) << at;
      EXPECT_TRUE(same_row(reused.row, fresh.row)) << at;
      ASSERT_EQ(reused.notices.size(), fresh.notices.size()) << at;
      for (std::size_t n = 0; n < fresh.notices.size(); ++n) {
        EXPECT_EQ(reused.notices[n].code, fresh.notices[n].code) << at;
        EXPECT_EQ(reused.notices[n].routine, fresh.notices[n].routine) << at;
        EXPECT_EQ(reused.notices[n].text, fresh.notices[n].text) << at;
        EXPECT_EQ(reused.notices[n].console, fresh.notices[n].console) << at;
      }
    }
  };
  Result shared;  // filled by the fluids of every code in turn
  for (const int code : codes) {
    Result own;
    run(code, own);
    run(code, shared);
  }
}

// Asking for derivatives changes nothing else in the result; they are there
// only when asked for, every member a code gives (ModelInfo::derivatives) is
// a number wherever the result has the species or the fluid, every other one
// NaN, and all NaN for a call without an answer.
TEST(Fluid, DerivativesOnRequest) {
  using Member = double Derivatives::*;
  using PerSpecies = std::array<double, kSpeciesCount> Derivatives::*;
  const std::pair<std::string_view, PerSpecies> per_species[] = {
      {"ln_phi", &Derivatives::ln_phi}, {"dlnf_dp", &Derivatives::dlnf_dp},
      {"dlnf_dt", &Derivatives::dlnf_dt}, {"vbar", &Derivatives::vbar}};
  const std::pair<std::string_view, Member> of_fluid[] = {
      {"z", &Derivatives::z},
      {"alpha_per_k", &Derivatives::alpha_per_k},
      {"beta_per_bar", &Derivatives::beta_per_bar},
      {"g_res_j_per_mol", &Derivatives::g_res_j_per_mol},
      {"h_res_j_per_mol", &Derivatives::h_res_j_per_mol},
      {"s_res_j_per_mol_k", &Derivatives::s_res_j_per_mol_k},
      {"cp_res_j_per_mol_k", &Derivatives::cp_res_j_per_mol_k}};
  for (const ModelInfo& m : models()) {
    if (!m.has_model) {
      EXPECT_TRUE(m.derivatives.empty());
      continue;
    }
    const auto gives = [&](std::string_view name) {
      return std::find(m.derivatives.begin(), m.derivatives.end(), name) != m.derivatives.end();
    };
    Choices c;
    if (m.code == 19) c.xs = 0.5;
    if (m.code == 20) c.xc = 0.05;
    Fluid plain{fluidsuite::Setup(m.code, c)}, asked{fluidsuite::Setup(m.code, c)};
    const double x = m.composition.empty() ? 1 : m.composition == "X(O)" ? 0.4 : 0.3;
    const Result r = plain.evaluate(2000, 1000, x);
    Result d = asked.evaluate(2000, 1000, x, {.derivatives = true});
    ASSERT_TRUE(r.ok() || r.status == Status::pure_co2_assumed) << m.code;
    EXPECT_FALSE(r.derivatives.has_value());
    ASSERT_TRUE(d.derivatives.has_value());
    EXPECT_EQ(std::memcmp(&r.ln_f, &d.ln_f, sizeof r.ln_f), 0) << m.code;
    EXPECT_EQ(std::memcmp(&r.phi, &d.phi, sizeof r.phi), 0) << m.code;
    EXPECT_EQ(std::memcmp(&r.y, &d.y, sizeof r.y), 0) << m.code;
    EXPECT_EQ(std::memcmp(&r.row.y, &d.row.y, sizeof r.row.y), 0) << m.code;
    const double rv[] = {r.v_cm3_per_mol, r.row.ln_fo2, r.row.x_o}, dv[] = {d.v_cm3_per_mol, d.row.ln_fo2, d.row.x_o};
    EXPECT_EQ(std::memcmp(rv, dv, sizeof rv), 0) << m.code;
    EXPECT_EQ(r.notices.size(), d.notices.size()) << m.code;
    for (const auto& [name, member] : per_species) {
      for (int i = 0; i < kSpeciesCount; ++i) {
        const bool has = !std::isnan(r.ln_f[i]);
        EXPECT_EQ(std::isfinite(((*d.derivatives).*member)[i]), gives(name) && has)
            << m.code << " " << name << " " << i;
      }
    }
    for (const auto& [name, member] : of_fluid)
      EXPECT_EQ(std::isfinite((*d.derivatives).*member), gives(name)) << m.code << " " << name;

    // No answer: all NaN. Not asked: none, in a reused result too.
    asked.evaluate(-5, 1000, x, d, {.derivatives = true});
    ASSERT_TRUE(d.derivatives.has_value());
    EXPECT_TRUE(std::isnan(d.derivatives->h_res_j_per_mol) && std::isnan(d.derivatives->dlnf_dp[H2O]));
    asked.evaluate(2000, 1000, x, d);
    EXPECT_FALSE(d.derivatives.has_value());
  }
}

// Threads: each its own fluids, the same chunks of nodes in the same order,
// bit-identical results to one thread. (Run under ThreadSanitizer too.)
TEST(Fluid, ThreadsGiveIdenticalResults) {
  struct Point {
    int code;
    double p, t, x;
  };
  // Chunks of nodes, each evaluated in order by a fluid of its own: codes
  // with memory (11) give the same results when the order within a chunk is
  // kept, whichever thread runs it.
  constexpr int kChunk = 500, kChunks = 200;
  const int codes[] = {0, 2, 3, 5, 6, 8, 10, 11, 13, 16, 17};
  std::mt19937_64 rng(20261220);
  std::uniform_real_distribution<double> lp(std::log(100.0), std::log(30000.0)), temp(500, 1400), xd(0, 1);
  std::vector<std::vector<Point>> chunks(kChunks);
  for (int c = 0; c < kChunks; ++c) {
    const int code = codes[c % std::size(codes)];
    for (int k = 0; k < kChunk; ++k) chunks[c].push_back({code, std::exp(lp(rng)), temp(rng), xd(rng)});
  }
  const auto run = [&](int c, std::vector<Result>& out) {
    Fluid fluid{fluidsuite::Setup(chunks[c][0].code)};
    out.resize(kChunk);
    for (int k = 0; k < kChunk; ++k) fluid.evaluate(chunks[c][k].p, chunks[c][k].t, chunks[c][k].x, out[k]);
  };
  std::vector<std::vector<Result>> serial(kChunks), parallel(kChunks);
  for (int c = 0; c < kChunks; ++c) run(c, serial[c]);
  std::vector<std::thread> pool;
  for (int w = 0; w < 8; ++w) {
    pool.emplace_back([&, w] {
      for (int c = w; c < kChunks; c += 8) run(c, parallel[c]);
    });
  }
  for (std::thread& th : pool) th.join();
  long long compared = 0;
  for (int c = 0; c < kChunks; ++c) {
    for (int k = 0; k < kChunk; ++k) {
      const Result& a = serial[c][k];
      const Result& b = parallel[c][k];
      ASSERT_EQ(a.status, b.status);
      ASSERT_EQ(std::memcmp(&a.y, &b.y, sizeof a.y), 0);
      ASSERT_EQ(std::memcmp(&a.ln_f, &b.ln_f, sizeof a.ln_f), 0);
      ASSERT_EQ(std::memcmp(&a.phi, &b.phi, sizeof a.phi), 0);
      ASSERT_EQ(std::memcmp(&a.v_cm3_per_mol, &b.v_cm3_per_mol, sizeof(double)), 0);
      ASSERT_TRUE(same_row(a.row, b.row));
      ASSERT_EQ(a.notices.size(), b.notices.size());
      for (std::size_t n = 0; n < a.notices.size(); ++n) ASSERT_EQ(a.notices[n].text, b.notices[n].text);
      // A NaN fraction is never ok.
      if (a.ok()) {
        for (const double y : a.y) ASSERT_FALSE(std::isnan(y)) << a.notices.size();
      }
      ++compared;
    }
  }
  EXPECT_EQ(compared, 100000);
}

TEST(Models, TableOfTheCodes) {
  ASSERT_EQ(models().size(), 24u);
  for (int code = 0; code < 24; ++code) {
    const ModelInfo& m = model(code);
    EXPECT_EQ(m.code, code);
    EXPECT_FALSE(m.name.empty());
    EXPECT_EQ(m.name.back() == ' ', false) << code;
    EXPECT_EQ(m.has_model, code != 14);
    EXPECT_EQ(m.citation.empty(), code == 14) << code;
  }
  EXPECT_EQ(model(5).name, "X(CO2) Holland & Powell 1991, 1998 (CORK)");
  EXPECT_NE(model(5).citation.find("Contributions to Mineralogy and Petrology 109, 265-273"),
            std::string::npos);
  EXPECT_EQ(model(5).composition, "X(CO2)");
  EXPECT_EQ(model(4).composition, "");
  EXPECT_EQ(model(12).columns, (std::vector<Species>{H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS}));
  EXPECT_EQ(model(8).choices, (std::vector<std::string_view>{"buffer", "fo2", "buffer_equation", "offset",
                                                            "dependent", "graphite_activity"}));
  EXPECT_EQ(model(19).choices, (std::vector<std::string_view>{"sulphur_buffer", "fe_s", "log_fs2", "xs"}));
  EXPECT_TRUE(model(0).choices.empty());
  EXPECT_THROW(model(24), Error);
  EXPECT_THROW(model(-1), Error);

  // Every ln f of a result refers to 1 bar, the Haar water of code 6 too.
  for (const ModelInfo& m : models()) {
    for (int i = 0; i < kSpeciesCount; ++i) EXPECT_EQ(m.standard_state_bar[i], 1.0) << m.code << " " << i;
    EXPECT_EQ(m.standard_state, "1 bar");
    EXPECT_EQ(m.fit_range.has_value(), m.code == 9);
  }
  // The atlas measures the codes that reach pure H2O or CO2.
  for (const int code : {9, 10, 11, 12, 14, 17, 19, 20}) EXPECT_TRUE(model(code).recommended.empty()) << code;
  for (const int code : {0, 1, 2, 3, 5, 6, 18, 21, 22, 23}) EXPECT_EQ(model(code).recommended.size(), 2u) << code;
}

}  // namespace
}  // namespace fluidsuite
