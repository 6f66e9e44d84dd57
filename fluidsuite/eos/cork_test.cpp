#include "fluidsuite/eos/cork.hpp"

#include <gtest/gtest.h>

#include "fluidsuite/core/fluid_test.hpp"

#include <cmath>
#include <sstream>

namespace fluidsuite::detail {
namespace {

struct Cork : FluidTest {
  double h2o(double p, double t, double* v = nullptr) {
    double v_out = -1, lnf = 0;
    crkh2o(p, t, v_out, lnf);
    if (v) *v = v_out;
    return lnf;
  }
  double co2(double p, double t) {
    double lnf = 0;
    double v = 0;
    crkco2(st, p, t, lnf, v);
    return lnf;
  }
  void mix(double p, double t, double x) {
    cond.pres = p;
    cond.temp = t;
    cond.xcomp = x;
    cork_h2o_co2(cond, st);
  }
};

TEST_F(Cork, PureSpeciesReferenceValues) {
  double v = 0;
  EXPECT_NEAR(h2o(8000, 600, &v), 7.62229074, 5e-9);
  EXPECT_NEAR(v, 1.70618637, 5e-9);
  EXPECT_NEAR(co2(8000, 600), 12.87410345, 5e-9);
  // Liquid water above the saturation pressure, with the gas-liquid correction.
  EXPECT_NEAR(h2o(1500, 500), 3.73889439, 5e-9);
}

TEST_F(Cork, MixtureReferenceValues) {
  mix(2000, 800, 0.3);
  EXPECT_NEAR(st.res.lnf[1], 6.44397396, 5e-9);
  EXPECT_NEAR(st.res.lnf[2], 7.34338583, 5e-9);
}

// d ln f/dP = V/RT (P in kbar, V in kJ/kbar): the virial compensation terms
// and the MRK fugacity formula must integrate the volume that crkh2o reports.
// The liquid correction depends on T only, so it holds below 695 K as well.
TEST_F(Cork, WaterFugacityIntegratesReportedVolume) {
  for (const double t : {500.0, 600.0, 680.0, 800.0, 1200.0}) {
    for (const double p : {2500.0, 5000.0, 8000.0, 20000.0, 40000.0}) {
      double v = 0;
      h2o(p, t, &v);
      const double h = 0.5;  // bar
      const double dlnf_dpk = (h2o(p + h, t) - h2o(p - h, t)) / (2 * h) * 1000;
      EXPECT_NEAR(dlnf_dpk * 0.008314 * t, v, 2e-6 * v) << p << " bar " << t << " K";
    }
  }
}

// The volume implied by ln f (below the virial range) must solve the MRK
// equation with the right a(T), and be the branch the phase calls for.
TEST_F(Cork, ImpliedVolumeSolvesTheMrkEquation) {
  const auto a_co2 = [](double t) { return 659.8 + 0.21078 * t - 0.00063976 * t * t; };
  const auto a_gas = [](double t) {
    return 16138.87 - 69.66291 * t + 0.1161905 * t * t - 6.8133e-5 * t * t * t;
  };
  const auto a_liq = [](double t) {
    return -1449.009 + 12.70068 * t - 0.02208648 * t * t + 1.3183e-5 * t * t * t;
  };
  const auto a_high = [](double t) {
    return 1036.975 + 0.5306079 * t - 0.0007394203 * t * t + 1.7791e-7 * t * t * t;
  };
  struct Case {
    bool water;
    double p, t;
    double (*a)(double);
    double vmin, vmax;  // where the chosen root must lie, kJ/kbar
  };
  const Case cases[] = {
      {false, 100, 400, +a_co2, 20, 40},   {false, 1000, 500, +a_co2, 3.5, 6},
      {false, 4000, 1000, +a_co2, 4, 6},   {true, 100, 600, +a_gas, 30, 50},  // gas below Psat
      {true, 2, 400, +a_gas, 1400, 1700},  {true, 10, 400, +a_liq, 1.5, 2.5},
      {true, 1500, 500, +a_liq, 1.5, 2.5}, {true, 1000, 675, +a_high, 2, 5},
      {true, 1000, 900, +a_high, 4, 9},
  };
  for (const Case& c : cases) {
    const auto lnf = [&](double p) { return c.water ? h2o(p, c.t) : co2(p, c.t); };
    const double h = c.p * 1e-4;
    const double rt = 0.008314 * c.t;
    const double v = (lnf(c.p + h) - lnf(c.p - h)) / (2 * h) * 1000 * rt;
    const double b = c.water ? 1.465 : 3.057;
    const double a = c.a(c.t);
    const double repulsion = rt / (v - b);  // the scale of the two cancelling terms
    const double pk = repulsion - a / (std::sqrt(c.t) * v * (v + b));
    EXPECT_NEAR(pk, c.p / 1000, 2e-6 * repulsion) << c.p << " bar " << c.t << " K";
    EXPECT_GT(v, c.vmin) << c.p << " bar " << c.t << " K";
    EXPECT_LT(v, c.vmax) << c.p << " bar " << c.t << " K";
  }
}

// From 673 to 695 K gas and liquid share one a(T), and the correction at the
// saturation pressure makes coexisting gas and liquid equal in fugacity.
TEST_F(Cork, GasAndLiquidFugacitiesMeetAtSaturation) {
  for (const double t : {675.0, 685.0, 692.0}) {
    const double psat = 1000 * (-0.013627 + 7.29395e-7 * t * t - 2.34622e-9 * t * t * t +
                                4.83607e-15 * t * t * t * t * t);
    const double gas = h2o(psat * (1 - 1e-9), t), liquid = h2o(psat * (1 + 1e-9), t);
    EXPECT_NEAR(gas, liquid, 1e-7) << t;
    // ... while the volumes jump: compare d ln f/dP on both sides.
    const double h = psat * 1e-4;
    const double v_gas = (gas - h2o(psat - h, t)) / h, v_liquid = (h2o(psat + h, t) - liquid) / h;
    EXPECT_GT(v_gas, 1.5 * v_liquid) << t;
  }
}

// Below 2 kbar the volume is the MRK root alone, and it is what ln f integrates
// there too (gas at 100 bar and 600 K, liquid at 1500 bar and 500 K).
TEST_F(Cork, WaterVolumeBelowTwoKbarIsTheMrkRoot) {
  for (const auto& [p, t] : {std::pair{100.0, 600.0}, {1500.0, 500.0}, {1000.0, 900.0}, {1999.0, 800.0}}) {
    double v = -1;
    h2o(p, t, &v);
    const double h = 0.01;
    const double dlnf_dpk = (h2o(p + h, t) - h2o(p - h, t)) / (2 * h) * 1000;
    EXPECT_NEAR(dlnf_dpk * 0.008314 * t, v, 2e-6 * v) << p << " bar " << t << " K";
  }
}

// CO2 likewise: the volume is RT d(ln f)/dP, with and without the virial terms.
TEST_F(Cork, CarbonDioxideFugacityIntegratesReportedVolume) {
  for (const double t : {600.0, 900.0, 1400.0}) {
    for (const double p : {1000.0, 4000.0, 8000.0, 30000.0}) {
      double lnf = 0, v = 0, up = 0, down = 0, unused = 0;
      crkco2(st, p, t, lnf, v);
      const double h = 0.5;
      crkco2(st, p + h, t, up, unused);
      crkco2(st, p - h, t, down, unused);
      EXPECT_NEAR((up - down) / (2 * h) * 1000 * 0.008314 * t, v, 2e-6 * v) << p << " bar " << t << " K";
    }
  }
}

// The mixture's volume is the sum of the partial volumes the mixing terms imply:
// d ln f_i/dP = V_i/RT, V = (1 - x) V_1 + x V_2.
TEST_F(Cork, MixtureVolumeIsTheSumOfPartialVolumes) {
  for (const auto& [p, t] : {std::pair{3000.0, 700.0}, {10000.0, 1000.0}}) {
    for (const double x : {0.2, 0.7}) {
      const double h = 0.5;
      mix(p + h, t, x);
      const auto up = st.res.lnf;
      mix(p - h, t, x);
      const auto down = st.res.lnf;
      mix(p, t, x);
      const double rt = 83.14 * t;  // cm3 bar, as CORK's 0.008314 kJ
      const double v = ((1 - x) * (up[1] - down[1]) + x * (up[2] - down[2])) / (2 * h) * rt;
      EXPECT_NEAR(st.volume, v, 1e-4 * v) << p << " " << t << " " << x;
    }
  }
}

// Above 5 kbar CO2 gains c' p5^1.5 + d' p5^2; the MRK part is smooth, so a
// cubic extrapolation from 4996..4999 bar exposes the virial term alone.
TEST_F(Cork, CarbonDioxideVirialTermStartsAboveFiveKbar) {
  for (const double t : {600.0, 800.0, 1200.0}) {
    const double f4 = co2(4996, t), f3 = co2(4997, t), f2 = co2(4998, t), f1 = co2(4999, t);
    EXPECT_NEAR(co2(5000, t), -f4 + 4 * f3 - 6 * f2 + 4 * f1, 1e-12) << t;
    const double c = 0.001967099672 - 14.28899046 / t;
    const double d = 0.3252201107 / t - 9.564950686e-5;
    const double virial = c * std::pow(0.001, 1.5) + d * 0.001 * 0.001;
    const double mrk_part = -4 * f4 + 15 * f3 - 20 * f2 + 10 * f1;
    EXPECT_NEAR(co2(5001, t) - mrk_part, virial, 1e-11) << t;
  }
}

// The asymmetric Margules terms obey Gibbs-Duhem: (1-x) d ln g1 + x d ln g2 = 0.
TEST_F(Cork, MixingTermsObeyGibbsDuhem) {
  for (const auto& [p_node, t_node] : {std::pair{1000.0, 600.0}, {5000.0, 900.0}, {20000.0, 1300.0}}) {
    // Copies for the lambda: clang before 16 cannot capture structured bindings.
    const double p = p_node, t = t_node;
    mix(p, t, 1);
    const double co2_pure = st.res.lnf[2];
    mix(p, t, 0);
    const double h2o_pure = st.res.lnf[1];
    const auto ln_gamma = [&](double x, int i) {
      mix(p, t, x);
      return i == 1 ? st.res.lnf[1] - h2o_pure - std::log(1 - x)
                    : st.res.lnf[2] - co2_pure - std::log(x);
    };
    for (const double x : {0.1, 0.3, 0.5, 0.8}) {
      const double h = 1e-5;
      const double d1 = (ln_gamma(x + h, 1) - ln_gamma(x - h, 1)) / (2 * h);
      const double d2 = (ln_gamma(x + h, 2) - ln_gamma(x - h, 2)) / (2 * h);
      EXPECT_NEAR((1 - x) * d1 + x * d2, 0, 1e-8) << p << " " << t << " " << x;
      EXPECT_GT(ln_gamma(x, 1), 0);  // positive deviation from ideality
      EXPECT_GT(ln_gamma(x, 2), 0);
    }
  }
}

TEST_F(Cork, EndMembersSetOnlyTheirOwnFugacity) {
  st.res.lnf = {0, 111, 222};
  st.res.vmol = 333;
  mix(3000, 900, 1);
  EXPECT_EQ(st.res.lnf[2], co2(3000, 900));
  EXPECT_EQ(st.res.lnf[1], 111);
  mix(3000, 900, 0);
  EXPECT_EQ(st.res.lnf[1], h2o(3000, 900));
  EXPECT_EQ(st.res.lnf[2], co2(3000, 900));
  EXPECT_EQ(st.res.vmol, 333);
  EXPECT_EQ(cond.pres, 3000);
  EXPECT_EQ(cond.xcomp, 0);
}

// Three negative roots (negative pressure at 1100 K): no physical volume.
TEST_F(Cork, NoPositiveRootIsFatal) {
  double lnf = 0, v = 0;
  EXPECT_EQ(stop_code_of([&] { crkco2(st, -550.0, 1100.0, lnf, v); }), 999);
  const std::string text = printed();
  EXPECT_NE(text.find(" **error kolrun** unspecified error ier=999 real="), std::string::npos)
      << text;
  EXPECT_NE(text.find(" i=    3 char=CRKCO2"), std::string::npos) << text;
}

}  // namespace
}  // namespace fluidsuite::detail
