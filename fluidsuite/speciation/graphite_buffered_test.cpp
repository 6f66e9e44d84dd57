#include "fluidsuite/speciation/graphite_buffered.hpp"

#include <gtest/gtest.h>

#include "fluidsuite/core/fluid_test.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "fluidsuite/eos/hsmrk.hpp"
#include "fluidsuite/eos/mrk.hpp"

namespace fluidsuite::detail {
namespace {

constexpr double kLn10s = 2.3025851249694824;  // ln 10 as the dialogue stores it

struct Graphite : FluidTest {
  int code = 7;

  void at(int eos_code, int buffer, double p, double t, double buf_param = 0) {
    code = eos_code;
    buf.buf_choice = buffer;
    buf.buf_param = buf_param;
    CapturedFluid::at(p, t);
  }
  void run() {
    if (code == 7) {
      cohgra(cond, buf, st);
    } else {
      cohhyb(cond, buf, st);
    }
  }
  double buffer_lnf() {
    double f = 0;
    fo2buf(cond, buf, st, f);
    return std::log(f);
  }
};

// Pressure term of graphite in the ln K of the graphite reactions of each model.
double graphite_term_mrk(double p, double t) { return 0.06372383931 * p / t; }
double graphite_term_hybrid(double p, double t) {
  return p * ((0.058345 - 8.42e-8 * p) / t + 1.8042e-6);
}

// ln f of species i, f = y phi P.
double lnf_of(const Conditions& c, const Eval& st, int i) {
  return std::log(st.sp.y_sp[i] * st.sp.phi_sp[i] * c.pres);
}

// Residuals of the four graphite equilibria at the given ln f(O2) with the
// fugacity coefficients in st:
//   C + O2 = CO2, C + 1/2 O2 = CO, H2 + 1/2 O2 = H2O, C + 2 H2 = CH4.
struct Residuals {
  double co2, co, h2o, ch4;
};
Residuals graphite_residuals(const Conditions& c, const Eval& st, double lnfo2, double delta,
                             double ln_a) {
  const double t = c.temp;
  return {lnf_of(c, st, CO2) - (kKCO2.at(t) + delta + ln_a + lnfo2),
          lnf_of(c, st, CO) - (kKCO.at(t) + delta + ln_a + 0.5 * lnfo2),
          lnf_of(c, st, H2O) - (kKW.at(t) + lnf_of(c, st, H2) + 0.5 * lnfo2),
          lnf_of(c, st, CH4) - (kKCH4.at(t) + delta + ln_a + 2 * lnf_of(c, st, H2))};
}

// Fugacity coefficients of the final composition itself: MRK mixture, with
// the pure-species HSMRK/MRK ratios of H2O, CO2, CH4 for the hybrid model.
Eval recomputed(const Conditions& c, const Eval& st, bool hybrid) {
  Eval s = st;
  double ratio[4] = {1, 1, 1, 1};
  if (hybrid) {
    hsmrk_pure(c, s, {H2O, CO2, CH4}, {1, 2, 3});
    ratio[1] = s.sp.phi_sp[H2O] / s.hyb.phi_mrk_pure[1];
    ratio[2] = s.sp.phi_sp[CO2] / s.hyb.phi_mrk_pure[2];
    ratio[3] = s.sp.phi_sp[CH4] / s.hyb.phi_mrk_pure[3];
  }
  mrk_mix(c, s, {H2O, CO2, CO, CH4, H2});
  s.sp.phi_sp[H2O] *= ratio[1];
  s.sp.phi_sp[CO2] *= ratio[2];
  s.sp.phi_sp[CH4] *= ratio[3];
  return s;
}

// y(H2O) of the fluid that meets the four graphite equilibria at f(O2) with
// the fugacity coefficients of st held fixed: every fraction follows from
// y(H2), which closes the sum (found by bisection, the sum rising with y(H2)).
double resolved_h2o(const Conditions& c, const Eval& st, double lnfo2, double delta, double ln_a) {
  const double p = c.pres, t = c.temp;
  const auto& phi = st.sp.phi_sp;
  const double y2 = std::exp(kKCO2.at(t) + delta + ln_a + lnfo2) / (phi[CO2] * p);
  const double y3 = std::exp(kKCO.at(t) + delta + ln_a + 0.5 * lnfo2) / (phi[CO] * p);
  auto rest = [&](double y5, double& y1) {
    const double f_h2 = y5 * phi[H2] * p;
    y1 = std::exp(kKW.at(t) + 0.5 * lnfo2) * f_h2 / (phi[H2O] * p);
    const double y4 = std::exp(kKCH4.at(t) + delta + ln_a) * f_h2 * f_h2 / (phi[CH4] * p);
    return y1 + y2 + y3 + y4 + y5 - 1;
  };
  double lo = 0, hi = 1, y1 = 0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (rest(mid, y1) > 0 ? hi : lo) = mid;
  }
  rest(0.5 * (lo + hi), y1);
  return y1;
}

// ---------------------------------------------------------------- buffers

TEST_F(Graphite, BufferValuesWithTheirSinglePrecisionCoefficients) {
  // References evaluated independently with the coefficients rounded to
  // single precision where the buffers hold them so.
  struct Case {
    int buffer;
    double p, t, lnf;
  };
  const Case cases[] = {
      {1, 1000, 600, -77.55246449806772},  {1, 5000, 1000, -37.49804749385527},
      {1, 20000, 1400, -19.589288685690896}, {2, 1000, 600, -74.58120941118867},
      {2, 5000, 1000, -34.800066472600854},  {2, 20000, 1400, -8.134377811670095},
      {4, 1000, 600, -74.82916206672758},  {4, 5000, 1000, -36.79004494207982},
      {4, 20000, 1400, -19.02186035552417},
  };
  for (const Case& c : cases) {
    at(7, c.buffer, c.p, c.t);
    EXPECT_NEAR(buffer_lnf(), c.lnf, 2e-13 * std::fabs(c.lnf)) << c.buffer << " " << c.p << " " << c.t;
  }
}

TEST_F(Graphite, MaximumH2oBufferAt10kbar1000K) {
  at(8, 2, 10000, 1000);
  EXPECT_NEAR(buffer_lnf(), -33.472, 5e-4);
}

TEST_F(Graphite, UserBufferEquation) {
  at(7, 5, 1000, 500);
  buf.buf_coef = {0, 1, 2, 3, 4, 5};
  EXPECT_NEAR(buffer_lnf(), 1 + (2 + 3 * 1000.0) / 500 + 4 / 250000.0 + 5 / 125000000.0, 1e-13);
}

TEST_F(Graphite, ConstantFo2TakesNoOffset) {
  at(7, 3, 2000, 900, -20 * kLn10s);
  double f = 0;
  fo2buf(cond, buf, st, f);
  EXPECT_EQ(f, std::exp(-20 * kLn10s));
}

TEST_F(Graphite, OffsetOfOneLog10UnitMultipliesFo2ByTen) {
  buf.buf_coef = {0, 12.0, -45000.0, 0.2, 1e5, 1e7};
  for (const int buffer : {1, 2, 4, 5}) {
    at(7, buffer, 3000, 800);
    double f0 = 0, f1 = 0;
    fo2buf(cond, buf, st, f0);
    buf.buf_param = kLn10s;
    fo2buf(cond, buf, st, f1);
    EXPECT_NEAR(f1 / f0, std::exp(kLn10s), 1e-12) << buffer;  // 10 to the rounding of ln 10
    EXPECT_NEAR(f1 / f0, 10, 4e-7) << buffer;
  }
}

TEST_F(Graphite, InvalidBufferStopsWithError28NamingCohhybUnderBothCodes) {
  for (const int code : {7, 8}) {
    for (const int buffer : {0, 6, -1}) {
      notices.clear();
      at(code, buffer, 2000, 1000);
      EXPECT_EQ(stop_code_of([&] { run(); }), 28);
      char number[8];
      std::snprintf(number, sizeof number, "%3d", buffer);
      EXPECT_EQ(printed(), std::string("\n **error kol028** invalid buffer choice (") + number +
                               ") in routine: COHHYB\n\n")
          << code << " " << buffer;
    }
  }
}

// ------------------------------------------------------------ speciation

struct Point {
  double p, t;
  int buffer;
  double offset;  // log10 units
};

// Graphite-consistent points over 1-20 kbar and 600-1400 K, every buffer.
// Buffers 1, 2 and 4 lie above graphite saturation at the higher temperatures,
// so an offset brings them below it; buffer 3 is ln f(O2) itself.
const Point kPoints[] = {
    {1000, 600, 1, 0},     {5000, 600, 2, 0},      {20000, 600, 4, 0},    {20000, 1000, 1, 0},
    {20000, 1000, 4, 0},   {2000, 800, 2, -2},     {10000, 1200, 1, -2},  {1000, 1400, 4, -3},
    {15000, 1400, 2, -6},  {5000, 900, 3, -21},    {2000, 1100, 3, -17},  {20000, 1300, 3, -14},
    {8000, 700, 5, 0},     {1000, 1000, 1, -1.5},  {3000, 1400, 4, -5},
};

void set_user_buffer(BufferSettings& buf) {
  // A QFM-like line two log units down (natural-log units).
  buf.buf_coef = {0, 13.5, -46704.7, 0.219, -6145688.0, 754294016.0};
  buf.buf_coef[1] -= 2 * kLn10s;
}

TEST_F(Graphite, ConvergedSpeciationMeetsTheGraphiteEquilibria) {
  for (const int code : {7, 8}) {
    for (const double ln_a : {0.0, -0.5}) {
      for (const Point& pt : kPoints) {
        SCOPED_TRACE(testing::Message() << "code " << code << " P " << pt.p << " T " << pt.t
                                        << " buffer " << pt.buffer << " ln a " << ln_a);
        fresh();
        at(code, pt.buffer, pt.p, pt.t, pt.offset * kLn10s);
        set_user_buffer(buf);
        buf.xaux = ln_a;
        const double lnf_buffer = buffer_lnf();
        run();
        ASSERT_EQ(printed(), "");
        EXPECT_EQ(st.outcome, Outcome::Ok);
        const double lnfo2 = st.lnfo2;
        const auto& y = st.sp.y_sp;
        double sum = 0;
        for (int i = 1; i <= 5; ++i) {
          EXPECT_GT(y[i], 0);
          EXPECT_LT(y[i], 1);
          sum += y[i];
        }
        EXPECT_NEAR(sum, 1, 1e-11);
        EXPECT_NEAR(lnfo2, lnf_buffer, 1e-12);
        EXPECT_NEAR(st.res.lnf[1], lnf_of(cond, st, H2O), 1e-12);
        EXPECT_NEAR(st.res.lnf[2], lnf_of(cond, st, CO2), 1e-12);

        const double delta = code == 7 ? graphite_term_mrk(pt.p, pt.t) : graphite_term_hybrid(pt.p, pt.t);
        // With the coefficients the composition was solved with, the
        // equilibria hold to the rounding of the rounded ln K coefficients.
        const Residuals r = graphite_residuals(cond, st, lnfo2, delta, ln_a);
        EXPECT_NEAR(r.co2, 0, 1e-6);
        EXPECT_NEAR(r.co, 0, 1e-6);
        EXPECT_NEAR(r.h2o, 0, 1e-9);
        EXPECT_NEAR(r.ch4, 0, 1e-9);
        // With the coefficients of the final composition, one more solve of
        // the equilibria moves y(H2O) by no more than the loop's tolerance.
        const Eval s = recomputed(cond, st, code == 8);
        const double y1 = resolved_h2o(cond, s, lnfo2, delta, ln_a);
        EXPECT_NEAR(y1, y[H2O], 2e-3 * y[H2O]);
        // Molar volume: MRK mixture, plus the HSMRK-MRK differences of pure
        // H2O, CO2, CH4 weighted by their fractions in the hybrid model.
        double v = s.res.vmol;
        if (code == 8) v = v + st.hyb.dv_hs_mrk[1] * y[H2O] + st.hyb.dv_hs_mrk[2] * y[CO2] + st.hyb.dv_hs_mrk[3] * y[CH4];
        EXPECT_NEAR(st.res.vmol, v, 2e-3 * v);
      }
    }
  }
}

// The MRK model holds its own rounded constants: with them the equilibria
// hold to rounding, which tells the rounded set from the full one.
TEST_F(Graphite, CohgraUsesItsSinglePrecisionConstants) {
  at(7, 3, 20000, 1000, -36);
  run();
  ASSERT_EQ(printed(), "");
  const double p = 20000, t = 1000;
  const double d1 = sp(0.06372384f) * p / t, d2 = 0.06372383931 * p / t;
  const double lnfo2 = st.lnfo2;
  EXPECT_NEAR(lnf_of(cond, st, CO2), kKCO2_s.at(t) + d1 + lnfo2, 1e-12);
  EXPECT_NEAR(lnf_of(cond, st, CO), kKCO_s.at(t) + d1 + 0.5 * lnfo2, 1e-12);
  EXPECT_NEAR(lnf_of(cond, st, CH4), kKCH4.at(t) + d2 + 2 * lnf_of(cond, st, H2), 1e-12);
  EXPECT_GT(std::fabs(lnf_of(cond, st, CO2) - (kKCO2.at(t) + d1 + lnfo2)), 1e-8);
}

TEST_F(Graphite, DependentH2AndO2) {
  for (const int code : {7, 8}) {
    fresh();
    at(code, 3, 5000, 900, -45);
    buf.dep_h2_o2 = 1;
    run();
    EXPECT_NEAR(st.res.lnf[1], lnf_of(cond, st, H2), 1e-12);
    EXPECT_NEAR(st.res.lnf[2], -45, 1e-13);
    EXPECT_NEAR(st.lnfo2, -45, 1e-13);  // a logarithm, not f(O2) itself
  }
}

// ------------------------------------------------------ inconsistent f(O2)

TEST_F(Graphite, Fo2AboveGraphiteSaturationAssumesPureCo2) {
  for (const int code : {7, 8}) {
    fresh();
    at(code, 3, 2000, 1000, 0);  // f(O2) = 1 bar
    cond.xcomp = 0.25;
    for (int i = 1; i <= 5; ++i) st.sp.y_sp[i] = 0.125 * i;
    run();
    const std::string name = code == 7 ? "cohgra" : "cohhyb";
    EXPECT_EQ(printed(), " **warning kol222** routine " + name +
                             ", specified fO2 ( 1.00000    )\n"
                             " is inconsistent with graphite saturation at P(bar)= 2000.00     T(K)= 1000.00    \n"
                             " XCO2=1 assumed.\n");
    // A pure-CO2 fluid: every other fraction is cleared.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(st.sp.y_sp[i], i == CO2 ? 1 : 0) << i;
    EXPECT_EQ(st.lnfo2, 0);  // ln f(O2), not f(O2)
    EXPECT_EQ(st.res.lnf[2], std::log(st.sp.phi_sp[CO2] * 2000));
    // Pure-species start value of phi(CO2) and the molar volume of pure CO2:
    // MRK, or HSMRK in the hybrid model.
    CapturedFluid s;
    s.at(2000, 1000);
    if (code == 7) {
      mrk_pure(s.cond, s.st, {CO2});
    } else {
      hsmrk_pure(s.cond, s.st, {CO2}, {2});
    }
    EXPECT_EQ(st.sp.phi_sp[CO2], s.st.sp.phi_sp[CO2]);
    EXPECT_EQ(st.res.vmol, s.st.sp.v_sp[CO2]);
  }
}

TEST_F(Graphite, Kol222RecordWritesFo2InBar) {
  at(7, 3, 1000, 1400, std::log(3.5e-12));
  run();
  EXPECT_EQ(printed(), " **warning kol222** routine cohgra, specified fO2 (0.350000E-11)\n"
                       " is inconsistent with graphite saturation at P(bar)= 1000.00     T(K)= 1400.00    \n"
                       " XCO2=1 assumed.\n");
  EXPECT_NEAR(st.lnfo2, std::log(3.5e-12), 1e-13);
}

// -------------------------------------------------------- non-convergence
// The loop fails only far outside the range of the fits (300-400 K at
// 5-100 kbar); these points were found by search and exercise the two ways
// out.

TEST_F(Graphite, NonConvergedNearlyCarbonOxideFluidIsTakenAsPureCo2) {
  struct Case {
    int code;
    double p, t, lnf;
  };
  for (const Case& c : {Case{7, 100000, 400, -36}, Case{8, 19000, 300, -135}}) {
    fresh();
    at(c.code, 3, c.p, c.t, c.lnf);
    run();
    EXPECT_EQ(printed(), std::string("  not converging in ") + (c.code == 7 ? "cohgra" : "cohhyb") +
                             "          101\n");
    const auto& y = st.sp.y_sp;
    EXPECT_EQ(y[CO2], 1);
    EXPECT_EQ(y[H2O], 1e-20);
    EXPECT_NEAR(st.lnfo2, c.lnf, 1e-12);
    // Pure-species MRK coefficients at the end.
    CapturedFluid pure;
    pure.at(c.p, c.t);
    mrk_pure(pure.cond, pure.st, {H2O, CO2, CO, CH4, H2});
    const Eval& s = pure.st;
    EXPECT_EQ(st.res.lnf[1], std::log(c.p * s.sp.phi_sp[H2O] * 1e-20));
    EXPECT_EQ(st.res.lnf[2], std::log(c.p * s.sp.phi_sp[CO2]));
    if (c.code == 7) {
      EXPECT_EQ(st.res.vmol, s.res.vmol);
    } else {
      // The hybrid volume correction is made on this path too; it weights
      // dV(CH4) by y(CH4) of the last pass, which is not a number at this
      // point, where the uncorrected MRK volume is finite.
      EXPECT_TRUE(std::isfinite(s.res.vmol));
      EXPECT_TRUE(std::isnan(y[CH4]));
      EXPECT_TRUE(std::isnan(st.res.vmol));
    }
  }
}

TEST_F(Graphite, NonConvergedOtherFluidStopsWithError999) {
  struct Case {
    int code;
    double p, t, lnf;
    const char* text;
  };
  const Case cases[] = {
      {7, 20000, 300, -134,
       "  not converging in cohgra          101\n  icky,icky\n"
       " **error kolrun** unspecified error ier=999 real=  1.15081     i=  101 char=COHGRA\n"},
      {8, 5000, 300, -150,
       "  not converging in cohhyb          101\n  icky,icky\n"
       " **error kolrun** unspecified error ier=999 real= 0.930606     i=  101 char=COHHYB\n"},
  };
  for (const Case& c : cases) {
    fresh();
    at(c.code, 3, c.p, c.t, c.lnf);
    EXPECT_EQ(stop_code_of([&] { run(); }), 999);
    EXPECT_EQ(printed(), c.text);
  }
}

// ---------------------------------------------------------------- hybeqk

TEST_F(Graphite, HybeqkRatiosAndConstants) {
  at(8, 1, 5000, 1000);
  buf.xaux = -0.3;
  for (const double x0 : {-1.0, 2.0}) {
    double x = x0;
    double r1, r2, r4, kw, kco2, kco, kch4;
    hybeqk(cond, st, buf.xaux, x, r1, r2, r4, kw, kco2, kco, kch4);
    EXPECT_EQ(x, x0 < 0 ? 1e-10 : 0.9999999999);
    CapturedFluid pure;
    pure.at(5000, 1000);
    mrk_pure(pure.cond, pure.st, {H2O, CO2, CH4});
    const Eval& s = pure.st;
    EXPECT_DOUBLE_EQ(r1, st.sp.phi_sp[H2O] / s.sp.phi_sp[H2O]);
    EXPECT_DOUBLE_EQ(r2, st.sp.phi_sp[CO2] / s.sp.phi_sp[CO2]);
    EXPECT_DOUBLE_EQ(r4, st.sp.phi_sp[CH4] / s.sp.phi_sp[CH4]);
    const double delta = graphite_term_hybrid(5000, 1000);
    EXPECT_DOUBLE_EQ(kw, kKW.at(1000));
    EXPECT_DOUBLE_EQ(kco2, kKCO2.at(1000) + delta - 0.3);
    EXPECT_DOUBLE_EQ(kco, kKCO.at(1000) + delta - 0.3);
    EXPECT_DOUBLE_EQ(kch4, kKCH4.at(1000) + delta - 0.3);
  }
  // Code 20 hands no graphite activity.
  double x = 0.5, r1, r2, r4, kw, kco2, kco, kch4;
  hybeqk(cond, st, 0, x, r1, r2, r4, kw, kco2, kco, kch4);
  EXPECT_EQ(x, 0.5);
  EXPECT_DOUBLE_EQ(kco2, kKCO2.at(1000) + graphite_term_hybrid(5000, 1000));
}

// The ln K table against the free energies it was fitted to: graphite
// oxidation to CO2 is strongly favoured and CH4 is unstable at high T.
TEST(GraphiteConstants, SignsAndMagnitudes) {
  EXPECT_NEAR(kKCO2.at(1000), 47.6, 0.1);  // dG(CO2) ~ -396 kJ at 1000 K
  EXPECT_NEAR(kKW.at(1000), 23.2, 0.1);    // dG(H2O) ~ -193 kJ
  EXPECT_NEAR(kKCO.at(1000), 24.1, 0.1);   // dG(CO) ~ -200 kJ
  EXPECT_LT(kKCH4.at(1000), 0);            // dG(CH4) ~ +19 kJ
  EXPECT_GT(kKCH4.at(600), 0);
}

}  // namespace
}  // namespace fluidsuite::detail
