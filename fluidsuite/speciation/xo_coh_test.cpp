#include "fluidsuite/speciation/xo_coh.hpp"

#include <gtest/gtest.h>

#include "fluidsuite/core/fluid_test.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "fluidsuite/eos/hsmrk.hpp"
#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/speciation/graphite_buffered.hpp"

namespace fluidsuite::detail {
namespace {

struct XoCoh : FluidTest {
  int code = 10;
  XoCohMemory mem;

  void at(int eos_code, double p, double t, double xo) {
    code = eos_code;
    CapturedFluid::at(p, t, xo);
  }
  void run() {
    if (code == 10) {
      hocgra(cond, buf, st, mem);
    } else {
      hocmrk(cond, buf, st, mem);
    }
  }
  void clear() { notices.clear(); }
  // A new record and nothing kept from earlier calls.
  void restart() {
    fresh();
    mem = {};
  }
};

double lnf_of(const Conditions& c, const Eval& st, int i) {
  return std::log(st.sp.y_sp[i] * st.sp.phi_sp[i] * c.pres);
}

// n(O)/(n(O) + n(H)) of the five-species fluid.
double xo_of(const SpeciesArray& y) {
  const double o = y[H2O] + 2 * y[CO2] + y[CO];
  const double h = 2 * y[H2O] + 4 * y[CH4] + 2 * y[H2];
  return o / (o + h);
}

// Pressure term of graphite and ln a(gph) in the ln K of the graphite reactions.
double graphite_term(double p, double t, double ln_a) {
  return p * ((0.058345 - 8.42e-8 * p) / t + 1.8042e-6) + ln_a;
}

// ------------------------------------------------------------- maxh2o

TEST_F(XoCoh, MaximumH2oFluidAt10kbar1000K) {
  at(9, 10000, 1000, 0.4);
  st.sp.y_sp[1] = 0.7;
  st.res.vmol = 33;
  maxh2o(cond, st);
  EXPECT_NEAR(st.res.lnf[1], 9.5637, 5e-5);
  EXPECT_NEAR(st.res.lnf[2], 9.1997, 5e-5);
  EXPECT_NEAR(st.lnfo2, -39.043, 5e-4);
  EXPECT_NEAR(st.lnfo2 / std::log(10.0), -16.956, 5e-4);
  // Nothing else is set.
  EXPECT_EQ(st.sp.y_sp[1], 0.7);
  EXPECT_EQ(st.res.vmol, 33);
}

// The three fits describe one graphite-saturated fluid: C + O2 = CO2 holds
// between its f(CO2) and f(O2) to the accuracy of the fits.
TEST_F(XoCoh, MaximumH2oFluidIsGraphiteSaturated) {
  for (const double p : {2000.0, 10000.0}) {
    for (const double t : {800.0, 1000.0, 1200.0}) {
      at(9, p, t, 0);
      maxh2o(cond, st);
      const double lnf_co2 = kKCO2.at(t) + graphite_term(p, t, 0) + st.lnfo2;
      EXPECT_NEAR(st.res.lnf[2], lnf_co2, 0.1) << p << " " << t;
    }
  }
}

// ------------------------------------------------------ evalxh, evalxc

TEST_F(XoCoh, XhresDerivativeMatchesTheResidual) {
  struct Case {
    double a, b, c, w, y, s;
  };
  const Case cases[] = {{2.5, 40, 3, 0.6, 0.02, 1}, {1e-3, 1e4, 50, 0.3, 1e-4, 1},
                        {0.8, 5, 0.2, 0.9, 0.05, -1}, {30, 200, 1e3, 0.5, 0.003, -1}};
  for (const Case& c : cases) {
    double f = 0, df = 0, fp = 0, fm = 0, dummy = 0;
    xhres(c.a, c.b, c.c, c.w, c.y, f, df, c.s);
    const double h = 1e-6 * c.y;
    xhres(c.a, c.b, c.c, c.w, c.y + h, fp, dummy, c.s);
    xhres(c.a, c.b, c.c, c.w, c.y - h, fm, dummy, c.s);
    EXPECT_NEAR(df, (fp - fm) / (2 * h), 1e-6 * std::fabs(df)) << c.a;
  }
}

// F is the species sum minus one with x(CO) from the X(O) condition.
TEST_F(XoCoh, XhresResidualIsTheSpeciesSum) {
  const double a = 2.5, b = 40, c = 3, w = 0.6, y5 = 0.02;
  double f = 0, df = 0, y3 = 0;
  xhres(a, b, c, w, y5, f, df, 1);
  evalxc(st, a, b, c, w, y5, y3);
  SpeciesArray y{};
  y[CO] = y3;
  y[H2] = y5;
  y[CO2] = a * y3 * y3;
  y[H2O] = b * y3 * y5;
  y[CH4] = c * y5 * y5;
  EXPECT_NEAR(xo_of(y), 1 - w, 1e-13);
  EXPECT_NEAR(f, y[H2O] + y[CO2] + y[CO] + y[CH4] + y[H2] - 1, 1e-14);
}

TEST_F(XoCoh, EvalxhFirstRoot) {
  double y = 0;
  int flag = 7;
  evalxh(st, 2.5, 40, 3, 0.6, y, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_GT(y, 0);
  double f = 0, df = 0;
  xhres(2.5, 40, 3, 0.6, y, f, df, 1);
  EXPECT_NEAR(f, 0, 1e-12);
  EXPECT_EQ(printed(), "");
}

TEST_F(XoCoh, EvalxhSecondRoot) {
  // The + root of the x(CO) quadratic leads to x(H2) below zero here; the
  // - root gives a positive x(H2) (a coefficient set no fluid produces).
  const double a = 4.8445310112409095, b = -16702368451.512676, c = 76.608978705083913,
               w = 0.51592706421862589;
  double y = 0;
  int flag = 7;
  evalxh(st, a, b, c, w, y, flag);
  EXPECT_EQ(printed(), "  trying 2nd root in evalxh\n");
  EXPECT_EQ(flag, 0);
  EXPECT_GT(y, 0);
  double f = 0, df = 0;
  xhres(a, b, c, w, y, f, df, -1);
  EXPECT_NEAR(f, 0, 1e-12);
}

TEST_F(XoCoh, EvalxhFailures) {
  struct Case {
    double a, b, c, w;
    const char* text;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      // Both roots converge to x(H2) <= 0.
      {1.3509133623808195e-06, 321342269993.48785, 0.0056347438280519467, 0.69090779750815501,
       "  trying 2nd root in evalxh\n  evalxh failed\n"},
      // The second root does not converge.
      {-16.553074642605164, 310542.42197743501, 2.1707818821302279e-12, 0.44980109418366915,
       "  trying 2nd root in evalxh\n  evalxh, neither root converged\n"},
      // The first root does not converge; the second is not tried.
      {nan, 1, 1, 0.5,
       "  evalxh, did not converge on root 1\n  quitting, modify evalxh to get 2nd root\n"},
  };
  for (const Case& c : cases) {
    clear();
    double y = 0;
    int flag = 0;
    evalxh(st, c.a, c.b, c.c, c.w, y, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(printed(), c.text);
  }
}

TEST_F(XoCoh, EvalxcTakesThePlusRoot) {
  double y3 = 0;
  evalxc(st, 2.5, 40, 3, 0.6, 0.02, y3);
  // 2 a w y3^2 - B y3 - 2 y5 (1 - w)(1 + 2 c y5) = 0 with B = 2u - 3uw - w, u = b y5.
  const double u = 40 * 0.02, bq = 2 * u - 3 * u * 0.6 - 0.6;
  EXPECT_NEAR(2 * 2.5 * 0.6 * y3 * y3 - bq * y3 - 2 * 0.02 * 0.4 * (1 + 2 * 3 * 0.02), 0, 1e-14);
  EXPECT_GT(y3, 0);
  EXPECT_EQ(printed(), "");
}

TEST_F(XoCoh, EvalxcChangesRoots) {
  // With a w < 0 the + root is negative and the - root positive.
  double y3 = 0;
  evalxc(st, -1, 1, 0, 0.5, -0.1, y3);
  EXPECT_EQ(printed(), "  changed roots in evalxc \n");
  const double bq = -0.55, s = bq * bq + 16 * -1 * 0.5 * -0.1 * 0.5;
  EXPECT_NEAR(y3, (bq - std::sqrt(s)) / (4 * -1 * 0.5), 1e-15);
  EXPECT_GT(y3, 0);
}

TEST_F(XoCoh, EvalxcStopsWhenBothRootsAreNegative) {
  double y3 = 0;
  EXPECT_EQ(stop_code_of([&] { evalxc(st, 1, 1, 0, 0.5, -0.01, y3); }), 0);
  EXPECT_EQ(printed(), "  changed roots in evalxc \n  both roots negative in evalxc\n");
}

// --------------------------------------------------- hocgra and hocmrk

// Points over 1-20 kbar and 600-1400 K and X(O) from near 0 to near 1;
// 1/3 is the O/(O + H) of water itself.
const double kXo[] = {0.01, 0.1, 0.25, 1.0 / 3, 0.4, 0.5, 0.6, 0.8, 0.95, 0.99};
const double kPT[][2] = {{1000, 600}, {1000, 1000}, {2000, 800}, {5000, 1400},
                         {10000, 700}, {10000, 1200}, {20000, 600}, {20000, 1000}, {20000, 1400}};

TEST_F(XoCoh, SpeciationMeetsXoClosureAndGraphiteEquilibria) {
  for (const int code : {10, 11}) {
    for (const double ln_a : {0.0, -0.4}) {
      for (const auto& pt : kPT) {
        for (const double xo : kXo) {
          const double p = pt[0], t = pt[1];
          SCOPED_TRACE(testing::Message() << "code " << code << " P " << p << " T " << t
                                          << " X(O) " << xo << " ln a " << ln_a);
          restart();
          at(code, p, t, xo);
          buf.xaux = ln_a;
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
          // x(CO) is the difference of two nearly equal terms where CO is
          // scarce (water-rich fluid at low T), which limits both to ~1e-6.
          EXPECT_NEAR(sum, 1, 5e-6);
          EXPECT_NEAR(xo_of(y), xo, 5e-6);

          // Each model's own ln K set: the MRK model holds rounded
          // coefficients for H2O, CO2 and CO.
          const double delta = code == 10 ? graphite_term(p, t, ln_a)
                                          : p * ((sp(0.058345f) - 8.42e-8 * p) / t + 1.8042e-6) + ln_a;
          const LnK& kw = code == 10 ? kKW : kKW_s;
          const LnK& kco2 = code == 10 ? kKCO2 : kKCO2_s;
          const LnK& kco = code == 10 ? kKCO : kKCO_s;
          const double lnk_co = kco.at(t) + delta;
          // 2 CO = CO2 + C
          EXPECT_NEAR(lnf_of(cond, st, CO2) - 2 * lnf_of(cond, st, CO), kco2.at(t) + delta - 2 * lnk_co,
                      1e-10);
          // CO + H2 = H2O + C
          EXPECT_NEAR(lnf_of(cond, st, H2O) - lnf_of(cond, st, CO) - lnf_of(cond, st, H2),
                      kw.at(t) - lnk_co, 1e-10);
          // C + 2 H2 = CH4
          EXPECT_NEAR(lnf_of(cond, st, CH4) - 2 * lnf_of(cond, st, H2), kKCH4.at(t) + delta, 1e-10);
          // C + 1/2 O2 = CO gives f(O2), and then C + O2 = CO2 holds too.
          EXPECT_NEAR(lnf_of(cond, st, CO), lnk_co + 0.5 * lnfo2, 1e-10);
          EXPECT_NEAR(lnf_of(cond, st, CO2), kco2.at(t) + delta + lnfo2, 1e-9);
          EXPECT_NEAR(st.res.lnf[1], lnf_of(cond, st, H2O), 1e-12);
          EXPECT_NEAR(st.res.lnf[2], lnf_of(cond, st, CO2), 1e-12);

          // With the coefficients of the final composition itself the
          // equilibria hold to the loop's tolerance on y(H2O).
          Eval s = st;
          double r[4] = {1, 1, 1, 1};
          if (code == 10) {
            hsmrk_pure(cond, s, {H2O, CO2, CH4}, {1, 2, 3});
            for (int k = 1; k <= 3; ++k) r[k] = s.sp.phi_sp[k == 3 ? CH4 : k] / s.hyb.phi_mrk_pure[k];
          }
          mrk_mix(cond, s, {H2O, CO2, CO, CH4, H2});
          s.sp.phi_sp[H2O] *= r[1];
          s.sp.phi_sp[CO2] *= r[2];
          s.sp.phi_sp[CH4] *= r[3];
          EXPECT_NEAR(lnf_of(cond, s, H2O) - lnf_of(cond, s, CO) - lnf_of(cond, s, H2),
                      kw.at(t) - lnk_co, 5e-3);
          if (code == 10) {
            const double v = s.res.vmol + st.hyb.dv_hs_mrk[1] * y[H2O] + st.hyb.dv_hs_mrk[2] * y[CO2] +
                             st.hyb.dv_hs_mrk[3] * y[CH4];
            EXPECT_NEAR(st.res.vmol, v, 2e-3 * v);
          } else {
            EXPECT_NEAR(st.res.vmol, s.res.vmol, 2e-3 * s.res.vmol);
          }
        }
      }
    }
  }
}

TEST_F(XoCoh, DependentH2AndO2) {
  for (const int code : {10, 11}) {
    restart();
    buf.dep_h2_o2 = 0;
    at(code, 5000, 1000, 0.4);
    run();
    const double lnf_o2 = st.lnfo2;
    const double lnf_h2 = lnf_of(cond, st, H2);
    restart();
    at(code, 5000, 1000, 0.4);
    buf.dep_h2_o2 = 1;
    mem.lnfo2 = 99;  // the value the previous call left
    run();
    EXPECT_NEAR(st.res.lnf[1], lnf_h2, 1e-13);
    EXPECT_NEAR(st.res.lnf[2], lnf_o2, 1e-13);
    EXPECT_EQ(st.lnfo2, st.res.lnf[2]);  // the ln f(O2) computed, not the previous value
  }
}

TEST_F(XoCoh, EndMembersOfXo) {
  // Both models work at X(O) kept within 1e-10..1-1e-10.
  for (const double xo : {0.0, 1.0}) {
    at(10, 5000, 1000, xo);
    run();
    EXPECT_NEAR(xo_of(st.sp.y_sp), xo == 0 ? 1e-10 : 0.9999999999, 1e-9);
    restart();
    at(11, 5000, 1000, xo);
    run();
    EXPECT_NEAR(xo_of(st.sp.y_sp), xo == 0 ? 1e-10 : 0.9999999999, 1e-9);
  }
  clear();
}

// An X(O) of 0 leaves no oxygen for x(CO): at 300 K the x(CO) root rounds
// to zero and the run stops.
TEST_F(XoCoh, NoPositiveXcoStopsTheRun) {
  for (const int code : {10, 11}) {
    restart();
    at(code, code == 10 ? 1000 : 2000, 300, 0);
    EXPECT_EQ(stop_code_of([&] { run(); }), 0);
    EXPECT_EQ(printed(), "  changed roots in evalxc \n  both roots negative in evalxc\n");
  }
}

// Water at 300 K: Newton on x(H2) does not settle in the first pass. hocgra
// still adds the volume correction; hocmrk returns at once. Both leave ln f(O2)
// and the fractions they did not reach as the previous call left them.
TEST_F(XoCoh, EvalxhFailureInTheModels) {
  const char* text = "  evalxh, did not converge on root 1\n  quitting, modify evalxh to get 2nd root\n";
  {
    at(10, 3000, 300, 1.0 / 3);
    for (int i = 1; i <= 5; ++i) mem.y[i] = 0.1 * i;
    mem.lnfo2 = 7;
    run();
    EXPECT_EQ(printed(), text);
    EXPECT_EQ(st.outcome, Outcome::NotConverged);
    EXPECT_EQ(st.lnfo2, 7);
    EXPECT_EQ(st.sp.y_sp[CO2], 0.2);
    // No mixture call was made: vmol is the MRK volume of the last species
    // of hybeqk's list (COS), plus the correction with the fractions held.
    const double v = st.sp.v_sp[COS] + st.hyb.dv_hs_mrk[1] * 0.1 + st.hyb.dv_hs_mrk[2] * 0.2 +
                     st.hyb.dv_hs_mrk[3] * 0.4;
    EXPECT_NEAR(st.res.vmol, v, 1e-12 * v);
  }
  {
    restart();
    at(11, 10000, 300, 1.0 / 3);
    mem.lnfo2 = 7;
    run();
    EXPECT_EQ(printed(), text);
    EXPECT_EQ(st.outcome, Outcome::NotConverged);
    EXPECT_EQ(st.lnfo2, 7);
    EXPECT_EQ(st.res.vmol, st.sp.v_sp[H2]);  // the last pure-species volume
  }
}

}  // namespace
}  // namespace fluidsuite::detail
