#include "fluidsuite/eos/high_pressure.hpp"

#include <gtest/gtest.h>

#include "fluidsuite/core/fluid_test.hpp"

#include <cmath>
#include <sstream>

#include "fluidsuite/eos/cork.hpp"
#include "fluidsuite/eos/hsmrk.hpp"
#include "fluidsuite/eos/mrk.hpp"

namespace fluidsuite::detail {
namespace {

using Model = void (*)(const Conditions&, Eval&);

struct HighPressure : FluidTest {
  double water(Model m, double p, double t) {
    at(p, t, 0);
    m(cond, st);
    return st.res.lnf[1];
  }
};

TEST_F(HighPressure, PureWaterReferenceValues) {
  struct Case {
    double p, t, delany, hc;
  };
  for (const Case& c : {Case{20000, 1000, 11.6966, 11.6995}, Case{15000, 800, 10.4633, 10.4632}}) {
    EXPECT_NEAR(water(delany_hybrid, c.p, c.t), c.delany, 5e-5) << c.p << " bar " << c.t << " K";
    EXPECT_NEAR(water(hc_hybrid, c.p, c.t), c.hc, 5e-5) << c.p << " bar " << c.t << " K";
    EXPECT_EQ(water(dhcork, c.p, c.t), water(delany_hybrid, c.p, c.t));
  }
}

TEST_F(HighPressure, ReferencePressuresSwitchTheExtensionOn) {
  const auto hsmrk_water = [&](double p, double t) {
    at(p, t, 0);
    hsmrk_h2o_co2(cond, st);
    return st.res.lnf[1];
  };
  for (const double t : {700.0, 1000.0, 1400.0}) {
    // Delany above 10 kbar only; its term grows from zero.
    EXPECT_EQ(water(delany_hybrid, 10000, t), hsmrk_water(10000, t));
    EXPECT_EQ(water(delany_hybrid, 5000, t), hsmrk_water(5000, t));
    EXPECT_NEAR(water(delany_hybrid, 10000.01, t), hsmrk_water(10000, t), 1e-5);
    // Halbach & Chatterjee above 1 kbar: at 1 kbar the integral is empty.
    EXPECT_EQ(water(hc_hybrid, 1000, t), hsmrk_water(1000, t));
    EXPECT_EQ(water(hc_hybrid, 999, t), hsmrk_water(999, t));
    EXPECT_NE(water(hc_hybrid, 5000, t), hsmrk_water(5000, t));
  }
}

// d ln f/dP = V/RT: the Delany extension must carry a water volume close to
// the independent Halbach & Chatterjee one, and the H&C extension must
// integrate its own volume. The two fits differ by up to 6.3 % (at 12 kbar and
// 1300 K, where Delany's polynomial is 8 % below IAPWS-95 and H&C 2 %); 8 %
// still catches a wrong unit, sign or power of ten in the polynomial.
TEST_F(HighPressure, ExtensionsIntegrateWaterVolumes) {
  for (const double t : {800.0, 1000.0, 1300.0}) {
    for (const double p : {12000.0, 20000.0, 30000.0}) {
      const double h = 1;
      const double delany_v = (water(delany_h2o, p + h, t) - water(delany_h2o, p - h, t)) /
                              (2 * h) * 1.9872 * t * 41.84;
      EXPECT_NEAR(delany_v / hc_vol(p, t), 1, 0.08) << p << " bar " << t << " K";
      const double hc_v =
          (water(hc_h2o, p + h, t) - water(hc_h2o, p - h, t)) / (2 * h) * 83.144126 * t;
      EXPECT_NEAR(hc_v, hc_vol(p, t), 2e-5 * hc_v) << p << " bar " << t << " K";
    }
  }
}

// The Simpson sum against a trapezoid rule on a finer grid.
TEST_F(HighPressure, HalbachChatterjeeIntegral) {
  for (const auto& [p, t] : {std::pair{5000.0, 900.0}, {25000.0, 1200.0}}) {
    const double base = water(hc_h2o, 1000, t);
    const int n = 20000;
    const double h = (p - 1000) / n;
    double s = (hc_vol(1000, t) + hc_vol(p, t)) / 2;
    for (int k = 1; k < n; ++k) s += hc_vol(1000 + k * h, t);
    const double integral = s * h / (83.144126 * t);
    EXPECT_NEAR(water(hc_h2o, p, t) - base, integral, 1e-7 * integral) << p << " bar " << t << " K";
  }
}

// hc_vol solves its own Redlich-Kwong equation with a(T) and b(P).
TEST_F(HighPressure, HalbachChatterjeeVolumeSolvesItsEquation) {
  for (const double t : {600.0, 1000.0, 1500.0}) {
    for (const double p : {1000.0, 10000.0, 40000.0}) {
      const double v = hc_vol(p, t);
      const double a = 161600000 - 49890 * t - 7358000000 / t;
      const double b = (1 + 0.00034505 * p + 3.898e-9 * p * p - 2.7756e-15 * p * p * p) /
                       (0.063944 + 2.3776e-5 * p + 4.5717e-10 * p * p);
      const double rt = 83.144126 * t;
      EXPECT_NEAR(rt / (v - b) - a / (std::sqrt(t) * v * (v + b)), p, 1e-9 * rt / (v - b));
      EXPECT_GT(v, b);
      if (p >= 10000) {
        EXPECT_LT(v, 25);  // dense water
      }
    }
  }
}

TEST_F(HighPressure, PureCarbonDioxideIsTheEndMemberModel) {
  const auto lnf_co2 = [&](Model m, double p, double t) {
    st.res.lnf = {0, 77, 0};
    at(p, t, 1);
    m(cond, st);
    EXPECT_EQ(st.res.lnf[1], 77);  // water untouched
    return st.res.lnf[2];
  };
  for (const auto& [p, t] : {std::pair{3000.0, 700.0}, {12000.0, 1000.0}, {25000.0, 1300.0}}) {
    EXPECT_EQ(lnf_co2(dhcork, p, t), lnf_co2(cork_h2o_co2, p, t));
    EXPECT_EQ(lnf_co2(delany_hybrid, p, t), lnf_co2(hsmrk_h2o_co2, p, t));
    EXPECT_EQ(lnf_co2(hc_hybrid, p, t), lnf_co2(hsmrk_h2o_co2, p, t));
  }
}

TEST_F(HighPressure, NegativeCompositionIsPureWater) {
  for (const Model m : {Model(delany_hybrid), Model(hc_hybrid), Model(dhcork)}) {
    const double lnf = water(m, 12000, 900);
    at(12000, 900, -0.3);
    m(cond, st);
    EXPECT_EQ(st.res.lnf[1], lnf);
  }
}

// ln f_i = ln f_i(pure, high-pressure model) + [MRK mixture - MRK pure].
TEST_F(HighPressure, MixtureAddsMrkActivityTerms) {
  struct Hybrid {
    Model model, h2o, co2;
  };
  const Hybrid hybrids[] = {{delany_hybrid, delany_h2o, hsmrk_h2o_co2},
                            {hc_hybrid, hc_h2o, hsmrk_h2o_co2},
                            {dhcork, delany_h2o, cork_h2o_co2}};
  for (const Hybrid& hy : hybrids) {
    for (const auto& [p, t, x] : {std::tuple{15000.0, 800.0, 0.3}, {25000.0, 1200.0, 0.7}}) {
      at(p, t, x);
      mrk_h2o_co2(cond, st);
      const double mix1 = st.res.lnf[1], mix2 = st.res.lnf[2];
      mrk_pure(cond, st, {H2O, CO2});
      const double act1 = mix1 - st.res.lnf[1], act2 = mix2 - st.res.lnf[2];
      const double h2o = water(hy.h2o, p, t);
      at(p, t, 1);
      hy.co2(cond, st);
      const double co2 = st.res.lnf[2];

      at(p, t, x);
      hy.model(cond, st);
      EXPECT_EQ(st.res.lnf[1], h2o + act1);
      EXPECT_EQ(st.res.lnf[2], co2 + act2);
    }
  }
}

}  // namespace
}  // namespace fluidsuite::detail
