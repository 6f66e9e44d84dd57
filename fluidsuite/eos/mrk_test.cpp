#include "fluidsuite/eos/mrk.hpp"

#include <gtest/gtest.h>

#include "fluidsuite/core/fluid_test.hpp"
#include "fluidsuite/eos/h2_h2o.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>

namespace fluidsuite::detail {
namespace {

using Fixture = FluidTest;

TEST(CubicRoots, ThreeRealRootsComeSmallestLargestMiddle) {
  CubicResult r;
  cubic_roots(-6, 11, -6, r);  // (x-1)(x-2)(x-3)
  // The solver's 2 pi/3 is 2.094395102497915, 1e-10 above the true value.
  EXPECT_EQ(r.nroot, 3);
  EXPECT_NEAR(r.root[1], 1, 1e-9);
  EXPECT_NEAR(r.root[2], 3, 1e-9);
  EXPECT_NEAR(r.root[3], 2, 1e-9);
  EXPECT_EQ(r.xmin, r.root[1]);
  EXPECT_EQ(r.xmax, r.root[2]);
}

TEST(CubicRoots, OneRealRootLeavesExtremesAlone) {
  CubicResult r;
  r.xmin = -7;
  r.xmax = 7;
  cubic_roots(0, 1, 1, r);  // x^3 + x + 1
  EXPECT_EQ(r.nroot, 1);
  EXPECT_NEAR(r.root[1], -0.6823278038280193, 1e-13);
  EXPECT_EQ(r.xmin, -7);
  EXPECT_EQ(r.xmax, 7);
}

TEST(CubicRoots, DegenerateCasesGiveFiniteRoots) {
  CubicResult r;
  cubic_roots(-6, 12, -8, r);  // (x-2)^3: triple root
  EXPECT_EQ(r.nroot, 3);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(r.root[k], 2);
  EXPECT_EQ(r.xmin, 2);
  EXPECT_EQ(r.xmax, 2);

  cubic_roots(0, 1, 0, r);  // x^3 + x: R = 0 with one real root
  EXPECT_EQ(r.nroot, 1);
  EXPECT_EQ(r.root[1], 0);

  cubic_roots(-4, 5, -2, r);  // (x-1)^2 (x-2): a double root, no NaN from rounding
  EXPECT_EQ(r.nroot, 3);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(std::isfinite(r.root[k]));
  EXPECT_NEAR(r.xmax, 2, 1e-7);
  EXPECT_EQ(r.root[2], r.xmax);
}

// The chosen volume solves the MRK equation, and ln f obeys d ln f/dP = V/(RT):
// this catches a wrong term or coefficient in the fugacity formula.
TEST_F(Fixture, PureSpeciesVolumeAndFugacityAreConsistent) {
  constexpr double r = 83.1441;
  for (const int i : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    for (const auto& [p, t] : {std::pair{500.0, 700.0}, {2000.0, 800.0}, {10000.0, 1200.0}}) {
      at(p, t);
      mrk_pure(cond, st, {i});
      const double v = st.sp.v_sp[i];
      EXPECT_EQ(st.res.vmol, v);
      const double h = p * 1e-5;
      at(p + h, t);
      mrk_pure(cond, st, {i});
      const double up = std::log(st.sp.phi_sp[i] * (p + h));
      at(p - h, t);
      mrk_pure(cond, st, {i});
      const double down = std::log(st.sp.phi_sp[i] * (p - h));
      EXPECT_NEAR((up - down) / (2 * h), v / (r * t), 1e-6 * v / (r * t)) << "species " << i;
    }
  }
}

TEST_F(Fixture, PureEndMembersSetOnlyTheirOwnSpecies) {
  at(2000, 800);
  st.sp.y_sp[1] = 0.25;
  st.sp.y_sp[2] = 0.75;
  st.res.lnf[1] = 123;
  cond.xcomp = 1;
  mrk_h2o_co2(cond, st);
  EXPECT_EQ(st.sp.y_sp[1], 0.25);
  EXPECT_EQ(st.sp.y_sp[2], 0.75);
  EXPECT_EQ(st.res.lnf[1], 123);
  EXPECT_EQ(st.res.vmol, st.sp.v_sp[2]);
  EXPECT_NEAR(st.res.lnf[2], std::log(st.sp.phi_sp[2] * 2000), 1e-12);
}

TEST_F(Fixture, MixtureOfH2OAndCO2) {
  at(2000, 800);
  cond.xcomp = 0.3;
  mrk_h2o_co2(cond, st);
  EXPECT_EQ(st.sp.y_sp[2], 0.3);
  EXPECT_EQ(st.sp.y_sp[1], 0.7);
  // ln f = ln(y phi P) for both components.
  EXPECT_NEAR(st.res.lnf[1], std::log(0.7 * st.sp.phi_sp[1] * 2000), 1e-12);
  EXPECT_NEAR(st.res.lnf[2], std::log(0.3 * st.sp.phi_sp[2] * 2000), 1e-12);
  // Gibbs-Duhem at constant P, T: x1 d ln phi1 + x2 d ln phi2 = 0.
  auto lnphi = [&](double x) {
    cond.xcomp = x;
    mrk_h2o_co2(cond, st);
    return std::pair{std::log(st.sp.phi_sp[1]), std::log(st.sp.phi_sp[2])};
  };
  const double h = 1e-5;
  const auto [a1, a2] = lnphi(0.3 + h);
  const auto [b1, b2] = lnphi(0.3 - h);
  EXPECT_NEAR(0.7 * (a1 - b1) / (2 * h) + 0.3 * (a2 - b2) / (2 * h), 0, 1e-6);
}

TEST_F(Fixture, AbsentSpeciesHasUnitCoefficientAndLeavesItsLnf) {
  at(2000, 800);
  st.sp.y_sp[1] = 0;
  st.sp.y_sp[2] = 1;
  st.res.lnf[1] = 123;
  mrk_mix(cond, st, {1, 2});
  EXPECT_EQ(st.sp.phi_sp[1], 1);
  EXPECT_EQ(st.res.lnf[1], 123);
  EXPECT_NEAR(st.res.lnf[2], std::log(st.sp.phi_sp[2] * 2000), 1e-12);
}

TEST_F(Fixture, MixtureKernelDiffersSlightlyFromPureKernelForPureWater) {
  at(2000, 800);
  mrk_pure(cond, st, {1});
  const double pure = st.sp.phi_sp[1];
  st.sp.y_sp[1] = 1;
  mrk_mix(cond, st, {1});
  const double mix = st.sp.phi_sp[1];
  EXPECT_NE(pure, mix);  // single-precision coefficients and R of the mixture kernel
  EXPECT_NEAR(mix / pure, 1, 1e-6);
}

// The mixture kernel's kept terms give the bits a call without them gives,
// however the calls come: temperatures, fractions, species lists and
// constants that repeat or change from one call to the next, a temperature
// seen before coming back, fractions of 0, not-a-number. A stale term shows.
TEST(MrkCache, KeptTermsGiveTheBitsOfACallWithoutThem) {
  static constexpr int kTwo[] = {H2O, CO2}, kCoh[] = {H2O, CO2, CO, CH4, H2}, kHo[] = {H2O, H2, O2},
                       kWater[] = {H2O}, kAll[] = {H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS};
  const SpeciesList lists[] = {kTwo, kCoh, kHo, kWater, kAll};
  const double temperatures[] = {300, 650.5, 800, 1000, 1273.15, 2500, std::nan("")};
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  std::mt19937_64 rng(28);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Notice> notices;
  Report report(notices);
  MrkCache cache;
  Eval kept(report), plain(report);
  kept.mrk = &cache;
  SpeciesList list = kTwo;
  double t = 800;
  bool lowt = false;
  SpeciesArray y{};
  y[H2O] = 0.7;
  y[CO2] = 0.3;
  int compared = 0;
  for (int k = 0; k < 20000; ++k) {
    if (u(rng) < 0.05) list = lists[rng() % std::size(lists)];
    if (u(rng) < 0.2) t = temperatures[rng() % std::size(temperatures)];
    if (u(rng) < 0.05) lowt = !lowt;
    if (u(rng) < 0.3) {
      y = SpeciesArray{};
      for (const int i : list) y[i] = u(rng) < 0.2 ? 0 : u(rng);
    }
    const Conditions c{std::exp(u(rng) * 10), t, 0};
    kept.sp.y_sp = plain.sp.y_sp = y;
    if (lowt) {
      const MrkMixConstants<double> constants = mrk_mix_lowt_constants(t);
      mrk_mix_with(c, kept, list, constants);
      mrk_mix_with(c, plain, list, constants);
    } else {
      mrk_mix(c, kept, list);
      mrk_mix(c, plain, list);
    }
    ASSERT_EQ(bits(kept.res.vmol), bits(plain.res.vmol)) << "call " << k;
    for (const int i : list) {
      ASSERT_EQ(bits(kept.sp.phi_sp[i]), bits(plain.sp.phi_sp[i])) << "call " << k << ", species " << i;
      if (i <= CO2 && y[i] > 0) {
        ASSERT_EQ(bits(kept.res.lnf[i]), bits(plain.res.lnf[i])) << "call " << k;
      }
    }
    compared += std::isfinite(plain.res.vmol);
  }
  EXPECT_GT(compared, 10000);
}

}  // namespace
}  // namespace fluidsuite::detail
