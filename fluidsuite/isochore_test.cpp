#include "fluidsuite/isochore.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fluidsuite/batch.hpp"
#include "fluidsuite/models.hpp"

namespace fluidsuite {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<int> isochore_codes() {
  std::vector<int> codes;
  for (const ModelInfo& m : models())
    if (m.isochore) codes.push_back(m.code);
  return codes;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every value of `got` is that of `want` bit for bit, and its notices begin
// with want's.
void expect_result_of_evaluate(const Result& got, const Result& want, const std::string& at) {
  EXPECT_EQ(got.status, want.status) << at;
  EXPECT_EQ(got.message_code, want.message_code) << at;
  EXPECT_EQ(std::memcmp(&got.y, &want.y, sizeof want.y), 0) << at;
  EXPECT_EQ(std::memcmp(&got.ln_f, &want.ln_f, sizeof want.ln_f), 0) << at;
  EXPECT_EQ(std::memcmp(&got.phi, &want.phi, sizeof want.phi), 0) << at;
  for (const auto field : {&Result::v_cm3_per_mol, &Result::density_g_cm3, &Result::ln_fo2, &Result::ln_fs2,
                           &Result::x_o})
    EXPECT_TRUE(same_bits(got.*field, want.*field)) << at;
  // The row field by field: a memcmp of the whole would read its padding.
  EXPECT_TRUE(same_bits(got.row.ln_fo2, want.row.ln_fo2) && same_bits(got.row.x_o, want.row.x_o) &&
              std::memcmp(&got.row.y, &want.row.y, sizeof want.row.y) == 0 && got.row.n == want.row.n)
      << at;
  ASSERT_GE(got.notices.size(), want.notices.size()) << at;
  for (std::size_t n = 0; n < want.notices.size(); ++n) EXPECT_EQ(got.notices[n].text, want.notices[n].text) << at;
}

bool said_twice(const Result& r) {
  for (const Notice& n : r.notices)
    if (n.text.str().find("and again at") != std::string::npos) return true;
  return false;
}

// The volume of the model at (p, t, x) comes back as the pressure p, or as a
// lower one that gives the same volume with a notice naming p; where there is
// no root, the notice says why. Returns whether it came back.
bool round_trip(int code, double p, double t, double x, const std::string& where) {
  if (model(code).composition.empty()) x = 1;  // code 4: pure CO2
  Fluid fluid{fluidsuite::Setup(code)}, check{fluidsuite::Setup(code)};
  const Result fwd = fluid.evaluate(p, t, x);
  if (!fwd.ok()) return true;  // no volume to ask for
  const double v = fwd.v_cm3_per_mol;
  const std::string at = where + " code " + std::to_string(code) + " at " + std::to_string(p) + " bar " +
                         std::to_string(t) + " K x " + std::to_string(x) + " V " + std::to_string(v);
  const IsochorePoint q = isochore(fluid, v, t, x);
  if (!q.result.ok()) {
    EXPECT_EQ(q.result.status, Status::no_root) << at;
    EXPECT_TRUE(std::isnan(q.p_bar)) << at;
    EXPECT_FALSE(q.result.notices.empty()) << at;
    return false;
  }
  const Result back = check.evaluate(q.p_bar, t, x);
  EXPECT_LE(std::fabs(back.v_cm3_per_mol - v), kIsochoreTolerance * v) << at;
  expect_result_of_evaluate(q.result, back, at);
  if (std::fabs(q.p_bar / p - 1) > 1e-6) {
    // Another pressure of the same volume: a lower one, and said so, unless
    // the model's volume is not monotone where it was found.
    if (said_twice(q.result)) {
      EXPECT_LT(q.p_bar, p) << at;
    }
  }
  return true;
}

// Random points of every code with a volume: the round trip wherever the
// answer is ok, an answer at nearly every point.
TEST(Isochore, RoundTripAtRandomPointsOfEveryCode) {
  std::mt19937_64 rng(20261221);
  for (const int code : isochore_codes()) {
    const bool slow = code == 4 || code == 21;
    const int n = slow ? 30 : 300;
    int asked = 0, answered = 0;
    for (int k = 0; k < n; ++k) {
      const double p = std::exp(std::uniform_real_distribution<>(std::log(1.0), std::log(60000.0))(rng));
      const double t = std::uniform_real_distribution<>(300, 1600)(rng);
      const double x = k % 6 == 0 ? 0 : k % 6 == 1 ? 1 : std::uniform_real_distribution<>(0, 1)(rng);
      Fluid probe{fluidsuite::Setup(code)};
      if (!probe.evaluate(p, t, x).ok()) continue;
      ++asked;
      answered += round_trip(code, p, t, x, "random") ? 1 : 0;
    }
    // The rest lie where the model's volume rises with P or has holes (the
    // hard-sphere solves of Kerrick & Jacobs far outside their range).
    EXPECT_GE(answered, asked - asked / 50) << "code " << code;
  }
}

// Both sides of every pressure where a code switches equations or branches:
// the switches of the H2O end member (CORK's virial terms at 2 kbar, Halbach
// & Chatterjee from 1 kbar, Delany above 10 kbar), CORK's CO2 terms at 5
// kbar, and the gas and liquid of the MRK and CORK cubics below the critical
// temperature of water.
TEST(Isochore, RoundTripOnBothSidesOfEverySwitch) {
  struct Switch {
    int code;
    double p;
  };
  const Switch switches[] = {{5, 2000},   {5, 5000},   {6, 5000},   {18, 10000}, {22, 10000},
                             {22, 5000},  {21, 1000},  {0, 100},    {23, 100},   {5, 100},
                             {1, 100},    {13, 100},   {15, 100},   {2, 100},    {3, 5000},
                             {4, 100},    {6, 100}};
  for (const Switch& s : switches) {
    for (const double t : {500.0, 700.0, 900.0, 1300.0}) {
      for (const double x : {0.0, 0.3, 1.0}) {
        for (const double d : {-3e-2, -1e-3, -1e-6, -1e-9, 0.0, 1e-9, 1e-6, 1e-3, 3e-2}) {
          const double p = s.p * (1 + d);
          Fluid probe{fluidsuite::Setup(s.code)};
          const Result fwd = probe.evaluate(p, t, x);
          if (!fwd.ok()) continue;
          EXPECT_TRUE(round_trip(s.code, p, t, x, "switch")) << s.code << " " << p << " " << t << " " << x;
        }
      }
    }
  }
}

// Where the volume jumps up at a switch, a volume just above it is reached
// below the switch too: the lower pressure, with a notice naming both. Where
// it jumps down, the volumes in the gap have no root.
TEST(Isochore, VolumeJumpsAtSwitchingPressures) {
  struct Case {
    int code;
    double t, x, p_switch;
  };
  for (const Case c : {Case{18, 500, 0, 10000}, Case{22, 500, 0, 10000}, Case{21, 500, 0, 1000},
                       Case{18, 500, 0.3, 10000}}) {
    Fluid fluid{fluidsuite::Setup(c.code)};
    // Halbach & Chatterjee take over at 1 kbar, Delany above 10 kbar.
    const double below_p = c.code == 21 ? std::nextafter(c.p_switch, 0.0) : c.p_switch;
    const double above_p = c.code == 21 ? c.p_switch : std::nextafter(c.p_switch, kInf);
    const double below = fluid.evaluate(below_p, c.t, c.x).v_cm3_per_mol;
    const double above = fluid.evaluate(above_p, c.t, c.x).v_cm3_per_mol;
    ASSERT_GT(above, below) << c.code;  // a volume jump up
    const double v = 0.5 * (below + above);
    const IsochorePoint q = isochore(fluid, v, c.t, c.x);
    ASSERT_TRUE(q.result.ok()) << c.code;
    EXPECT_LT(q.p_bar, c.p_switch) << c.code;
    EXPECT_TRUE(said_twice(q.result)) << c.code;
    EXPECT_LE(std::fabs(q.result.v_cm3_per_mol - v), kIsochoreTolerance * v);
    // The notice gives the pressure above the switch too.
    EXPECT_NE(q.result.notices.back().text.str().find(" bar and again at 1"), std::string::npos) << q.result.notices.back().text;
  }
  // CORK water: its P^(1/4) term makes the volume rise for a while above 2 kbar.
  Fluid cork{fluidsuite::Setup(5)};
  const double v2000 = cork.evaluate(2000, 600, 0).v_cm3_per_mol;
  const double v2010 = cork.evaluate(2010, 600, 0).v_cm3_per_mol;
  ASSERT_GT(v2010, v2000);
  const double v = 0.5 * (v2000 + v2010);
  const IsochorePoint hump = isochore(cork, v, 600, 0);
  ASSERT_TRUE(hump.result.ok());
  EXPECT_LT(hump.p_bar, 2000);
  EXPECT_TRUE(said_twice(hump.result));

  // Delany's water at 1300 K: the volume drops at 10 kbar.
  Fluid delany{fluidsuite::Setup(18)};
  const double lo = delany.evaluate(10000, 1300, 0).v_cm3_per_mol;
  const double hi = delany.evaluate(std::nextafter(10000.0, kInf), 1300, 0).v_cm3_per_mol;
  ASSERT_LT(hi, lo);
  const IsochorePoint gap = isochore(delany, 0.5 * (lo + hi), 1300, 0);
  EXPECT_EQ(gap.result.status, Status::no_root);
  EXPECT_TRUE(std::isnan(gap.p_bar) && std::isnan(gap.result.v_cm3_per_mol) && std::isnan(gap.result.ln_f[H2O]));
  ASSERT_EQ(gap.result.notices.size(), 1u);
  EXPECT_NE(gap.result.notices[0].text.str().find("jumps past"), std::string::npos) << gap.result.notices[0].text;
  EXPECT_FALSE(gap.result.notices[0].console);
}

// Input that is no state: "outside the model", with a notice, NaN values.
TEST(Isochore, BadInputIsOutsideTheModel) {
  struct Case {
    int code;
    double v, rho, t, x;
    const char* says;
  };
  const Case cases[] = {
      {5, 0, kNaN, 900, 0.3, "molar volume"},       {5, -20, kNaN, 900, 0.3, "molar volume"},
      {5, kNaN, kNaN, 900, 0.3, "molar volume"},    {5, kInf, kNaN, 900, 0.3, "molar volume"},
      {5, kNaN, 0, 900, 0.3, "density"},            {5, kNaN, -1, 900, 0.3, "density"},
      {5, kNaN, kNaN, 900, 0.3, "density"},         {5, kNaN, kInf, 900, 0.3, "density"},
      {5, kNaN, 1e-320, 900, 0.3, "density"},       {5, 30, kNaN, 0, 0.3, "temperature"},
      {5, 30, kNaN, -10, 0.3, "temperature"},       {5, 30, kNaN, kNaN, 0.3, "temperature"},
      {5, 30, kNaN, kInf, 0.3, "temperature"},      {5, 30, kNaN, 900, -0.1, "composition"},
      {5, 30, kNaN, 900, 1.5, "composition"},       {13, 30, kNaN, 900, kNaN, "composition"},
      {13, kNaN, 0.5, 900, 2, "composition"},       {7, 30, kNaN, 900, 1, "no isochore"},
      {9, kNaN, 0.5, 900, 1, "no isochore"},        {20, 30, kNaN, 900, 0.3, "no isochore"},
  };
  for (const Case& c : cases) {
    Choices choices;
    if (c.code == 20) choices.xc = 0.05;
    Fluid fluid{fluidsuite::Setup(c.code, choices)};
    // A density case is the one whose rho is given (0 and below included).
    const bool by_density = !std::isnan(c.rho) || std::string(c.says) == "density";
    const IsochorePoint q = by_density ? isochore_density(fluid, c.rho, c.t, c.x) : isochore(fluid, c.v, c.t, c.x);
    const std::string at = std::to_string(c.code) + " " + c.says;
    EXPECT_EQ(q.result.status, Status::outside_model) << at;
    EXPECT_TRUE(std::isnan(q.p_bar)) << at;
    EXPECT_TRUE(std::isnan(q.result.v_cm3_per_mol) && std::isnan(q.result.density_g_cm3) &&
                std::isnan(q.result.ln_f[H2O]) && std::isnan(q.result.y[CO2]))
        << at;
    ASSERT_EQ(q.result.notices.size(), 1u) << at;
    EXPECT_NE(q.result.notices[0].text.str().find(c.says), std::string::npos) << at << ": " << q.result.notices[0].text;
  }
  // A temperature where the model answers at no pressure: its own status and notice.
  Fluid lowt{fluidsuite::Setup(15)};
  const IsochorePoint hot = isochore(lowt, 40, 1200, 0.3);
  EXPECT_EQ(hot.result.status, Status::outside_model);
  ASSERT_EQ(hot.result.notices.size(), 2u);
  EXPECT_NE(hot.result.notices[0].text.str().find("a(H2O) of code 15 is negative"), std::string::npos);
  EXPECT_NE(hot.result.notices[1].text.str().find("no answer at 1200 K at any pressure"), std::string::npos);
  EXPECT_TRUE(std::isnan(hot.p_bar) && std::isnan(hot.result.v_cm3_per_mol));
  // Code 4 has no composition variable: any x is pure CO2.
  Fluid co2{fluidsuite::Setup(4)};
  const double v = co2.evaluate(3000, 900, 1).v_cm3_per_mol;
  EXPECT_TRUE(isochore(co2, v, 900, 7).result.ok());
}

// Volumes beyond what a model reaches at a temperature, a hair outside its
// largest and smallest and in the gap between its branches: no root, with a
// notice, after a bounded search (none of these may hang).
TEST(Isochore, AdversarialVolumesHaveNoRoot) {
  for (const int code : isochore_codes()) {
    Fluid fluid{fluidsuite::Setup(code)};
    for (const double t : {350.0, 900.0}) {
      const double x = code == 4 ? 1 : 0.3;
      std::vector<double> volumes = {1e-300, 1e-3, 1, 1e12, 1e300, std::numeric_limits<double>::max()};
      // Just below the smallest volume it gives in the window, just above the largest.
      const Result top = fluid.evaluate(kIsochorePMaxBar, t, x), bottom = fluid.evaluate(kIsochorePMinBar, t, x);
      if (top.ok()) volumes.push_back(top.v_cm3_per_mol * (1 - 1e-9));
      if (bottom.ok()) volumes.push_back(bottom.v_cm3_per_mol * (1 + 1e-9));
      for (const double v : volumes) {
        const IsochorePoint q = isochore(fluid, v, t, x);
        const std::string at = "code " + std::to_string(code) + " " + std::to_string(t) + " K V " + std::to_string(v);
        if (q.result.ok()) {
          // A model whose volume is not monotone may reach it elsewhere: then truly.
          const Result back = fluid.evaluate(q.p_bar, t, x);
          EXPECT_LE(std::fabs(back.v_cm3_per_mol - v), kIsochoreTolerance * v) << at;
          continue;
        }
        EXPECT_NE(q.result.status, Status::ok) << at;
        ASSERT_FALSE(q.result.notices.empty()) << at;
        EXPECT_TRUE(std::isnan(q.p_bar)) << at;
      }
    }
  }
  // MRK water at 500 K: the volumes between its vapour and its liquid.
  Fluid mrk{fluidsuite::Setup(0)};
  const IsochorePoint gap = isochore(mrk, 60, 500, 0);
  EXPECT_EQ(gap.result.status, Status::no_root);
  EXPECT_NE(gap.result.notices.back().text.str().find("jumps past 60 cm3/mol"), std::string::npos)
      << gap.result.notices.back().text;
}

// A density is a molar volume through the molar mass of the code's fluid,
// which is that of the fractions its results carry; every result carries
// its density.
TEST(Isochore, DensityAndMolarMass) {
  std::mt19937_64 rng(5);
  for (const int code : isochore_codes()) {
    Fluid fluid{fluidsuite::Setup(code)};
    for (const double x : {0.0, 1.0, 1e-12, 1 - 1e-12, 0.25, std::uniform_real_distribution<>(0, 1)(rng)}) {
      const Result r = fluid.evaluate(3000, 1000, x);
      ASSERT_TRUE(r.ok()) << code;
      const double m = molar_mass_of(code, x);
      EXPECT_EQ(m, molar_mass_g_per_mol(r.y)) << code << " " << x;
      EXPECT_EQ(r.density_g_cm3, m / r.v_cm3_per_mol) << code;
      const IsochorePoint by_rho = isochore_density(fluid, r.density_g_cm3, 1000, x);
      const IsochorePoint by_v = isochore(fluid, m / r.density_g_cm3, 1000, x);
      ASSERT_TRUE(by_rho.result.ok()) << code << " " << x;
      EXPECT_EQ(by_rho.p_bar, by_v.p_bar) << code;
      EXPECT_NEAR(by_rho.result.density_g_cm3 / r.density_g_cm3, 1, 2 * kIsochoreTolerance) << code;
    }
  }
  EXPECT_TRUE(std::isnan(molar_mass_of(7, 0.3)));
  EXPECT_TRUE(std::isnan(molar_mass_of(5, 1.2)));
  EXPECT_DOUBLE_EQ(molar_mass_of(4, 1), 44.009);
  EXPECT_DOUBLE_EQ(molar_mass_of(0, 0), 18.015);
  // Speciated fluids and the fluid of no composition.
  Fluid cohs{fluidsuite::Setup(12)};
  const Result s = cohs.evaluate(5000, 1000, 0.4);
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.density_g_cm3, molar_mass_g_per_mol(s.y) / s.v_cm3_per_mol);
  Fluid max_h2o{fluidsuite::Setup(9)};
  EXPECT_TRUE(std::isnan(max_h2o.evaluate(5000, 1000, 1).density_g_cm3));
}

// What a fluid did before does not change an isochore, and a fluid used for
// isochores evaluates as a fresh one.
TEST(Isochore, IndependentOfTheFluidsHistory) {
  for (const int code : isochore_codes()) {
    Fluid used{fluidsuite::Setup(code)}, fresh{fluidsuite::Setup(code)};
    const double x = 0.4;
    used.evaluate(100, 2000, x);
    isochore(used, 1e-3, 900, x);
    const double v = fresh.evaluate(4000, 1000, x).v_cm3_per_mol;
    const IsochorePoint a = isochore(used, v, 1000, x), b = isochore(fresh, v, 1000, x);
    ASSERT_TRUE(a.result.ok()) << code;
    EXPECT_TRUE(same_bits(a.p_bar, b.p_bar)) << code;
    expect_result_of_evaluate(a.result, b.result, std::to_string(code));
    EXPECT_EQ(a.result.notices.size(), b.result.notices.size()) << code;
  }
}

// Fluids of one setup on several threads give the isochores of one thread
// (no state shared between them; run under ThreadSanitizer too).
TEST(Isochore, ThreadsGiveTheResultsOfOneThread) {
  for (const int code : {5, 18, 0}) {
    std::vector<double> ts;
    for (double t = 500; t <= 1400; t += 7) ts.push_back(t);
    std::vector<IsochorePoint> one(ts.size()), many(ts.size());
    Fluid fluid{fluidsuite::Setup(code)};
    for (std::size_t k = 0; k < ts.size(); ++k) isochore_density(fluid, 0.95, ts[k], 0.2, one[k]);
    std::vector<std::thread> pool;
    for (std::size_t w = 0; w < 4; ++w)
      pool.emplace_back([&, w] {
        Fluid own{fluidsuite::Setup(code)};
        for (std::size_t k = w; k < ts.size(); k += 4) isochore_density(own, 0.95, ts[k], 0.2, many[k]);
      });
    for (std::thread& th : pool) th.join();
    for (std::size_t k = 0; k < ts.size(); ++k) {
      EXPECT_TRUE(same_bits(one[k].p_bar, many[k].p_bar)) << code << " " << ts[k];
      expect_result_of_evaluate(many[k].result, one[k].result, std::to_string(code));
    }
  }
}

// Many points at once: each point's isochore, bit for bit, on one thread or
// several, inputs broadcast, the notices of the points that raise any.
TEST(IsochorePoints, ThreadsGiveEachPointsIsochore) {
  for (const int code : {5, 4, 22}) {
    std::vector<double> t, rho;
    for (int k = 0; k < 300; ++k) {
      t.push_back(400 + 3.1 * k);
      rho.push_back(0.3 + 0.004 * k);
    }
    rho[7] = -1;  // bad input among them
    const std::vector<double> x = {0.3};
    for (const int threads : {1, 4}) {
      Fluid fluid{fluidsuite::Setup(code)};
      const std::size_t n = t.size();
      std::vector<double> p(n), v(n), dens(n), lnf(n);
      std::vector<std::int8_t> status(n);
      PointArrays out;
      out.status = status.data();
      out.v_cm3_per_mol = v.data();
      out.density_g_cm3 = dens.data();
      out.ln_f[CO2] = lnf.data();
      PointNotices notices;
      ASSERT_EQ(isochore_points(fluid, rho, t, x, true, p.data(), out, &notices, threads), static_cast<std::int64_t>(n));
      Fluid one{fluidsuite::Setup(code)};
      for (std::size_t k = 0; k < n; ++k) {
        const IsochorePoint want = isochore_density(one, rho[k], t[k], 0.3);
        const std::string at = std::to_string(code) + " point " + std::to_string(k) + " threads " + std::to_string(threads);
        EXPECT_TRUE(same_bits(p[k], want.p_bar)) << at;
        EXPECT_EQ(status[k], static_cast<std::int8_t>(want.result.status)) << at;
        EXPECT_TRUE(same_bits(v[k], want.result.v_cm3_per_mol) && same_bits(dens[k], want.result.density_g_cm3) &&
                    same_bits(lnf[k], want.result.ln_f[CO2]))
            << at;
        const auto ids = notices.of(static_cast<std::int64_t>(k));
        ASSERT_EQ(ids.size(), want.result.notices.size()) << at;
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(notices.distinct[ids[i]].text, want.result.notices[i].text);
      }
      EXPECT_EQ(status[7], static_cast<std::int8_t>(Status::outside_model));
    }
  }
  Fluid fluid{fluidsuite::Setup(5)};
  const std::vector<double> two = {1, 2}, three = {1, 2, 3};
  EXPECT_THROW(isochore_points(fluid, two, three, two, false, nullptr, PointArrays{}), std::invalid_argument);
}

// Derivatives asked of isochore_points are those of evaluate at the
// pressure found; NaN where no pressure is found.
TEST(IsochorePoints, DerivativesAtThePressureFound) {
  std::vector<double> t, v;
  for (int k = 0; k < 60; ++k) {
    t.push_back(500 + 13.7 * k);
    v.push_back(25 + 0.9 * k);
  }
  v[3] = -1;
  const std::vector<double> x = {0.4};
  const std::size_t n = t.size();
  for (const int threads : {1, 3}) {
    Fluid fluid{fluidsuite::Setup(1)};
    std::vector<double> p(n), h(n), vbar(n), lnf(n);
    PointArrays out;
    out.h_res_j_per_mol = h.data();
    out.vbar[CO2] = vbar.data();
    out.ln_f[CO2] = lnf.data();
    ASSERT_EQ(isochore_points(fluid, v, t, x, false, p.data(), out, nullptr, threads), static_cast<std::int64_t>(n));
    Fluid one{fluidsuite::Setup(1)}, asked{fluidsuite::Setup(1)};
    IsochorePoint reused;  // one point's storage for all: none keeps derivatives it no longer has
    int found = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const IsochorePoint want = isochore(one, v[k], t[k], 0.4);
      isochore(asked, v[k], t[k], 0.4, reused, {.derivatives = true});
      EXPECT_TRUE(same_bits(lnf[k], want.result.ln_f[CO2])) << k;
      EXPECT_TRUE(same_bits(reused.p_bar, want.p_bar)) << k;
      if (!want.result.ok()) {
        EXPECT_TRUE(std::isnan(h[k]) && std::isnan(vbar[k])) << k;
        EXPECT_FALSE(reused.result.derivatives) << k;
        continue;
      }
      ++found;
      const Result r = one.evaluate(want.p_bar, t[k], 0.4, {.derivatives = true});
      EXPECT_TRUE(same_bits(h[k], r.derivatives->h_res_j_per_mol) && same_bits(vbar[k], r.derivatives->vbar[CO2]))
          << k;
      ASSERT_TRUE(reused.result.derivatives) << k;
      EXPECT_TRUE(same_bits(reused.result.derivatives->h_res_j_per_mol, r.derivatives->h_res_j_per_mol)) << k;
    }
    EXPECT_GT(found, 40);
  }
}

TEST(Isochore, ModelsSayWhichCodesHaveOne) {
  const std::vector<int> want = {0, 1, 2, 3, 4, 5, 6, 13, 15, 18, 21, 22, 23};
  EXPECT_EQ(isochore_codes(), want);
}

}  // namespace
}  // namespace fluidsuite
