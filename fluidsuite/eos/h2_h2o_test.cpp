#include "fluidsuite/eos/h2_h2o.hpp"

#include <gtest/gtest.h>

#include "fluidsuite/core/fluid_test.hpp"

#include <cmath>
#include <limits>
#include <sstream>

#include "fluidsuite/eos/hsmrk.hpp"

namespace fluidsuite::detail {
namespace {

using H2H2o = FluidTest;

using Model = void (*)(const Conditions&, Eval&);

TEST(H2H2oLnK, At800K) {
  EXPECT_NEAR(h2h2o_lnk(800), 30.58809444, 5e-9);
  EXPECT_NEAR(h2h2o_lowt_lnk(800), 30.58809369, 5e-9);
}

// The H2 fraction is bounded; the H2O fraction comes from the unbounded value.
TEST_F(H2H2o, CompositionBounds) {
  struct Case {
    Model model;
    double x, y_h2, y_h2o;
  };
  const double lo_s = static_cast<double>(1e-10f);
  for (const Case& c : {Case{h2h2o, 0, 1e-10, 1}, Case{h2h2o, 1, 0.9999999999, 0},
                        Case{h2h2o, 1e-12, 1e-10, 1 - 1e-12}, Case{h2h2o, 0.4, 0.4, 0.6},
                        Case{h2h2o_lowt, 0, lo_s, 1}, Case{h2h2o_lowt, 1, 1, 0},
                        Case{h2h2o_lowt, 0.99999999999, 0.99999999999, 1 - 0.99999999999},
                        Case{h2h2o_lowt, 0.4, 0.4, 0.6}}) {
    at(2000, 800, c.x);
    c.model(cond, st);
    const double lnfo2 = st.lnfo2;
    EXPECT_EQ(st.sp.y_sp[H2], c.y_h2) << c.x;
    EXPECT_EQ(st.sp.y_sp[H2O], c.y_h2o) << c.x;
    EXPECT_TRUE(std::isfinite(st.res.lnf[2])) << c.x;
    if (c.y_h2o == 0) {
      EXPECT_EQ(st.res.lnf[1], -std::numeric_limits<double>::infinity());
      EXPECT_EQ(lnfo2, -std::numeric_limits<double>::infinity());
    } else {
      EXPECT_TRUE(std::isfinite(st.res.lnf[1]) && std::isfinite(lnfo2)) << c.x;
    }
  }
}

// H2O carries the HSMRK/MRK ratio of pure water on top of its MRK mixture
// coefficient; H2 keeps the plain MRK mixture value; f(O2) is that of
// H2 + 1/2 O2 = H2O; the volume adds the HSMRK excess of water.
TEST_F(H2H2o, HybridIdentities) {
  for (const auto& [p, t] : {std::pair{500.0, 600.0}, {2000.0, 800.0}, {10000.0, 1200.0}}) {
    for (const double x : {0.05, 0.5, 0.95}) {
      CapturedFluid pure;
      pure.at(p, t);
      hsmrk_pure(pure.cond, pure.st, {H2O}, {1});
      const double ratio = pure.st.sp.phi_sp[H2O] / pure.st.hyb.phi_mrk_pure[1];
      const double dv = pure.st.hyb.dv_hs_mrk[1];  // HSMRK minus MRK volume of water

      CapturedFluid mixture;
      mixture.at(p, t);
      Eval& mix = mixture.st;
      mix.sp.y_sp[H2O] = 1 - x;
      mix.sp.y_sp[H2] = x;
      mrk_mix(mixture.cond, mix, {H2O, H2});

      at(p, t, x);
      h2h2o(cond, st);
      const double lnfo2 = st.lnfo2;
      EXPECT_DOUBLE_EQ(st.sp.phi_sp[H2O], mix.sp.phi_sp[H2O] * ratio) << p << " " << t << " " << x;
      EXPECT_EQ(st.sp.phi_sp[H2], mix.sp.phi_sp[H2]);
      EXPECT_NEAR(st.res.lnf[1], std::log(p * (1 - x) * mix.sp.phi_sp[H2O] * ratio), 1e-12);
      EXPECT_NEAR(st.res.lnf[2], std::log(p * x * mix.sp.phi_sp[H2]), 1e-12);
      EXPECT_NEAR(st.res.lnf[1] - st.res.lnf[2] - 0.5 * lnfo2, h2h2o_lnk(t), 1e-10);
      EXPECT_NEAR(st.res.vmol, mix.res.vmol + dv * (1 - x), 1e-10);
      EXPECT_NE(ratio, 1);
    }
  }
}

// The low-temperature variant shares the ratio and differs in the mixture:
// its own a(T) of water and its equilibrium constant.
TEST_F(H2H2o, LowTemperatureVariantUsesItsOwnMixture) {
  for (const auto& [p, t] : {std::pair{1000.0, 500.0}, {3000.0, 700.0}}) {
    CapturedFluid pure;
    pure.at(p, t);
    hsmrk_pure(pure.cond, pure.st, {H2O}, {1});
    const double ratio = pure.st.sp.phi_sp[H2O] / pure.st.hyb.phi_mrk_pure[1];

    CapturedFluid mixture;
    mixture.at(p, t);
    Eval& mix = mixture.st;
    mix.sp.y_sp[H2O] = 0.7;
    mix.sp.y_sp[H2] = 0.3;
    mrk_mix_lowt(mixture.cond, mix, {H2O, H2});

    at(p, t, 0.3);
    h2h2o_lowt(cond, st);
    const double lnfo2 = st.lnfo2;
    EXPECT_DOUBLE_EQ(st.sp.phi_sp[H2O], mix.sp.phi_sp[H2O] * ratio);
    EXPECT_EQ(st.sp.phi_sp[H2], mix.sp.phi_sp[H2]);
    EXPECT_NEAR(st.res.lnf[1] - st.res.lnf[2] - 0.5 * lnfo2, h2h2o_lowt_lnk(t), 1e-10);

    h2h2o(cond, st);
    const double lnfo2_13 = st.lnfo2;
    EXPECT_GT(std::fabs(lnfo2 - lnfo2_13), 1e-4);
  }
}

// The attraction parameter backed out of the mixture volume is the
// low-temperature a(T) of water, and for H2O-CO2 the mixing rule with the
// full-precision cross term.
TEST_F(H2H2o, LowTemperatureMixtureParameters) {
  constexpr double r = 83.1441;
  const auto a_back = [&](double b) {
    const double v = st.res.vmol, p = cond.pres, t = cond.temp;
    return (r * t / (v - b) - p) * std::sqrt(t) * v * (v + b);
  };
  for (const double t : {400.0, 600.0, 900.0}) {
    at(2000, t, 0);
    st.sp.y_sp[H2O] = 1;
    mrk_mix_lowt(cond, st, {H2O});
    const double a1 = 393056894.9 - 1273025.84 * t + 2049.9788 * t * t - 1.1223505 * t * t * t;
    EXPECT_NEAR(a_back(14.600000381469727) / a1, 1, 1e-7) << t;

    st.sp.y_sp[H2O] = 0.4;
    st.sp.y_sp[CO2] = 0.6;
    mrk_mix_lowt(cond, st, {H2O, CO2});
    const double a2 = 92935540 - 82130.73 * t + 21.29 * t * t;
    const double a12 = 79267647 + 6912.824964 * t * t * std::sqrt(t) *
                                      std::exp(6032 / t - 11.218 - 2782000 / (t * t) +
                                               470800000 / (t * t * t));
    const double a_m = 0.16 * a1 + 0.36 * a2 + 0.24 * a12;
    const double b_m = 0.4 * 14.600000381469727 + 0.6 * 29.700000762939453;
    EXPECT_NEAR(a_back(b_m) / a_m, 1, 1e-7) << t;
  }
}

// Thermodynamic consistency of the mixture: sum of y_i d ln f_i/dP = V/RT.
TEST_F(H2H2o, LowTemperatureMixtureIsConsistent) {
  for (const auto& [p_node, t_node] : {std::pair{500.0, 450.0}, {2000.0, 700.0}, {8000.0, 1000.0}}) {
    const double p = p_node, t = t_node;  // copies for the lambda: clang before 16 cannot capture bindings
    const double dp = 1e-4 * p;
    const auto lnf_sum = [&](double pp) {
      at(pp, t, 0);
      st.sp.y_sp[H2O] = 0.6;
      st.sp.y_sp[H2] = 0.4;
      mrk_mix_lowt(cond, st, {H2O, H2});
      return 0.6 * st.res.lnf[1] + 0.4 * std::log(st.sp.phi_sp[H2] * 0.4 * pp);
    };
    const double slope = (lnf_sum(p + dp) - lnf_sum(p - dp)) / (2 * dp);
    lnf_sum(p);
    EXPECT_NEAR(slope * 83.1441 * t / st.res.vmol, 1, 1e-6) << p << " " << t;
  }
}

// An absent species: coefficient 1 in both mixture kernels, its ln f left alone.
TEST_F(H2H2o, AbsentSpeciesHasUnitCoefficient) {
  at(2000, 800, 0);
  st.sp.y_sp[H2O] = 0;
  st.sp.y_sp[CO2] = 1;
  st.res.lnf[1] = 42;
  mrk_mix_lowt(cond, st, {H2O, CO2});
  EXPECT_EQ(st.res.lnf[1], 42);
  EXPECT_EQ(st.sp.phi_sp[H2O], 1);
  EXPECT_TRUE(std::isfinite(st.res.lnf[2]));
  mrk_mix(cond, st, {H2O, CO2});
  EXPECT_EQ(st.res.lnf[1], 42);
  EXPECT_EQ(st.sp.phi_sp[H2O], 1);
}

}  // namespace
}  // namespace fluidsuite::detail
