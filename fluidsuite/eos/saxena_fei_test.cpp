#include "fluidsuite/eos/saxena_fei.hpp"

#include <gtest/gtest.h>

#include "fluidsuite/core/fluid_test.hpp"

#include <cmath>
#include <sstream>
#include <string>

namespace fluidsuite::detail {
namespace {

struct SaxenaFei : FluidTest {
  void run(double p, double t, double x) {
    cond.pres = p;
    cond.temp = t;
    cond.xcomp = x;
    saxfei(cond, st);
  }
};

constexpr const char* kNotice =
    " this version of saxfei is invalid at pressures less than 5000 bars.\n";

TEST_F(SaxenaFei, MixtureAt10000Bar1000K) {
  run(10000, 1000, 0.3);
  EXPECT_NEAR(st.res.lnf[2], 11.2513363, 5e-8);
  EXPECT_NEAR(st.res.lnf[1], 9.2510219, 5e-8);
  EXPECT_NEAR(std::exp(st.res.lnf[2]) / (0.3 * 10000), 25.660909, 5e-7);
  EXPECT_NEAR(std::exp(st.res.lnf[1]) / (0.7 * 10000), 1.4878862, 5e-8);
  EXPECT_EQ(printed(), "");
}

// Ideal mixing of the pure-species coefficients: ln f_i - ln x_i does not
// depend on the composition, and the end members give 0 for the absent one.
TEST_F(SaxenaFei, IdealMixingAndEndMembers) {
  for (const auto& [p, t] : {std::pair{5000.0, 700.0}, {12000.0, 1200.0}, {30000.0, 1600.0}}) {
    run(p, t, 1);
    const double lnf_co2 = st.res.lnf[2];
    EXPECT_EQ(st.res.lnf[1], 0);
    run(p, t, 0);
    const double lnf_h2o = st.res.lnf[1];
    EXPECT_EQ(st.res.lnf[2], 0);
    for (const double x : {1e-6, 0.25, 0.5, 0.9}) {
      run(p, t, x);
      EXPECT_NEAR(st.res.lnf[2] - std::log(x), lnf_co2, 1e-12) << p << " " << t << " " << x;
      EXPECT_NEAR(st.res.lnf[1] - std::log(1 - x), lnf_h2o, 1e-12) << p << " " << t << " " << x;
    }
  }
}

// Sets the fugacities and the pure species' coefficients, with ideal mixing
// ln f_i = ln(phi_i x_i P), and leaves the other fields alone.
TEST_F(SaxenaFei, SetsOnlyFugacitiesAndCoefficients) {
  st.res.vmol = 12.5;
  st.sp.y_sp[1] = 0.125;
  st.sp.phi_sp[3] = 3.5;
  run(8000, 900, 0.4);
  EXPECT_EQ(st.res.vmol, 12.5);
  EXPECT_EQ(st.sp.y_sp[1], 0.125);
  EXPECT_EQ(st.sp.phi_sp[3], 3.5);
  EXPECT_EQ(st.res.lnf[2], std::log(st.sp.phi_sp[2] * 0.4 * 8000));
  EXPECT_EQ(st.res.lnf[1], std::log(0.6 * st.sp.phi_sp[1] * 8000));
}

// At the anchor pressure the integral vanishes: ln f is the fitted R T ln f
// at 5000 bar over R T, for both pure species.
TEST_F(SaxenaFei, AnchorPressureGivesTheFittedFugacity) {
  constexpr double r = 8.3144126;
  for (const double t : {600.0, 1000.0, 1500.0}) {
    run(5000, t, 1);
    EXPECT_NEAR(st.res.lnf[2], 1000 * (8.3481 * std::log(t) + 0.06702 * t - 40.468) / (r * t),
                1e-5)
        << t;
    run(5000, t, 0);
    EXPECT_NEAR(st.res.lnf[1], 1000 * (19.4831 * std::log(t) + 0.06497 * t - 130.517) / (r * t),
                1e-5)
        << t;
  }
  EXPECT_EQ(printed(), "");
}

TEST_F(SaxenaFei, LowPressureNoticeOncePerPointSameFormulas) {
  run(4999, 1000, 0.3);
  const double lnf1 = st.res.lnf[1], lnf2 = st.res.lnf[2];
  EXPECT_EQ(printed(), kNotice);
  run(4999, 1000, 0.3);
  EXPECT_EQ(printed(), std::string(kNotice) + kNotice);
  EXPECT_EQ(st.res.lnf[1], lnf1);
  EXPECT_EQ(st.res.lnf[2], lnf2);
  EXPECT_TRUE(std::isfinite(lnf1) && std::isfinite(lnf2));

  // Exactly 5000 bar is in range: no further notice.
  run(5000, 1000, 0.3);
  EXPECT_EQ(printed(), std::string(kNotice) + kNotice);
  // Same formulas below the limit: ln f keeps rising smoothly with P.
  EXPECT_GT(st.res.lnf[2], lnf2);
  EXPECT_LT(st.res.lnf[2] - lnf2, 1e-3);
}

}  // namespace
}  // namespace fluidsuite::detail
