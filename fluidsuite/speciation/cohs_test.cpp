#include "fluidsuite/speciation/cohs.hpp"

#include <gtest/gtest.h>

#include "fluidsuite/core/fluid_test.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "fluidsuite/eos/hsmrk.hpp"
#include "fluidsuite/eos/mrk.hpp"

namespace fluidsuite::detail {
namespace {

// Equilibrium constants written out from the reactions' tables, apart from
// the model's own coefficient code.
double lnk4(double a, double b, double c, double d, double t) {
  return a / t + b + c / (t * t) + d / (t * t * t);
}
double lnk_w(double t) { return lnk4(30607.34044, -7.028214449, -475034.4632, 50879842.55, t); }
double lnk_co2(double t) { return lnk4(47681.676177, 0.04078341613, -134662.1904, 17015794.31, t); }
double lnk_co(double t) { return lnk4(14062.7396777, 10.32730663, -371237.1571, 53515365.95, t); }
double lnk_ch4(double t) { return lnk4(12309.03706, -13.86241656, -879314.7005, 77541384.39, t); }
double lnk_h2s(double t) { return 10115.3 / t - 0.791 * std::log(t) + 0.30164; }
double lnk_so2(double t) { return 43585.63147 / t - 8.710679055; }
double lnk_cos(double t) { return 10893.52964 / t - 9.98861373; }
// Graphite: its volume and compressibility at P, and its activity.
double graphite_term(double p, double t, double ln_a) {
  return p * ((0.058345 - 8.42e-8 * p) / t + 1.8042e-6) + ln_a;
}

struct Fixture : FluidTest {
  void set(double p, double t, double xo, int buffer, double param, double ln_a = 0) {
    at(p, t, xo);
    buf.buf_choice = buffer;
    buf.buf_param = param;
    buf.xaux = ln_a;
  }
};

int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (std::size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + 1)) ++n;
  return n;
}

// Species sum and n(O)/(n(O)+n(H)) of the nine-species fluid from the
// fractions cohsnt's coefficients give.
struct Coef {
  double a, b, c, d, e, f, g, xo, start;
};
void check_balance(const Coef& k, double y5, double y3) {
  const double y2 = k.a * y3 * y3, y1 = k.b * y3 * y5, y4 = k.c * y5 * y5, y6 = k.d * y5,
               y9 = k.e * y3, y8 = k.f * y3 * y3, y7 = k.g * y3 * y3;
  const double sum = y1 + y2 + y3 + y4 + y5 + y6 + y7 + y8 + y9;
  const double n_o = y1 + 2 * y2 + y3 + 2 * y7 + 2 * y8 + y9;
  const double n_h = 2 * y1 + 4 * y4 + 2 * y5 + 2 * y6;
  EXPECT_NEAR(sum, 1, 1e-12);
  EXPECT_NEAR(n_o / (n_o + n_h), k.xo, 1e-6 * k.xo);
}

TEST(Cohsnt, SolvesSpeciesSumAndOxygenBalance) {
  const std::vector<Coef> cases = {
      // typical coefficients, hydrogen-rich, water-rich and oxygen-rich
      {0.5, 40, 3, 0.2, 0.01, 1e-6, 1e-30, 0.05, 1e-5},
      {0.5, 40, 3, 0.2, 0.01, 1e-6, 1e-30, 1.0 / 3.0, 1e-5},
      {0.5, 40, 3, 0.2, 0.01, 1e-6, 1e-30, 0.6, 1e-5},
      {20, 2, 0.01, 5, 0.3, 1e-3, 1e-20, 0.9, 1e-5},
      // b^2 < 2 c A2: the discriminant turns negative for large x(H2); the
      // start 10 lies there and is moved back inside
      {0.5, 1, 3, 0.2, 0.01, 1e-6, 1e-30, 0.2, 10},
      // oxygen-rich with a start far above the root: Newton steps below
      // zero, halved back towards the previous iterate
      {0.5, 40, 3, 0.2, 0.01, 1e-6, 1e-30, 0.6, 0.5},
  };
  for (const Coef& k : cases) {
    SCOPED_TRACE(::testing::Message() << "xo " << k.xo << " start " << k.start);
    double y5 = k.start, y3 = -1;
    int ier = -1;
    cohsnt(k.a, k.b, k.c, k.d, k.e, k.f, k.g, k.xo, y5, y3, ier);
    EXPECT_EQ(ier, 0);
    EXPECT_GT(y5, 0);
    EXPECT_GT(y3, 0);
    check_balance(k, y5, y3);
  }
}

TEST(Cohsnt, NoHydrogenFreeRootGivesIer2) {
  // X(O) = 1 has its only root at x(H2) = 0, which the relative test never
  // accepts: the steps run out and the last iterate is returned.
  double y5 = 1e-5, y3 = -1;
  int ier = 0;
  cohsnt(0.5, 40, 3, 0.2, 0.01, 1e-6, 1e-30, 1.0, y5, y3, ier);
  EXPECT_EQ(ier, 2);
  EXPECT_GE(y5, 0);
  EXPECT_LT(y5, 1e-12);
  EXPECT_GT(y3, 0);
}

TEST_F(Fixture, SulfeqBuffers) {
  double h = 0, k1 = 0, k2 = 0, k3 = 0;
  set(2000, 1000, 0.2, 1, 0);
  sulfeq(cond, buf, h, k1, k2, k3);
  // pyrite + pyrrhotite, single-precision coefficients
  EXPECT_NEAR(h, 10.24535 + 0.005388049 * 1000 - 15035.91 / 1000 + 0.03453878 * 2000 / 1000, 2e-6);
  EXPECT_DOUBLE_EQ(k1, lnk_h2s(1000));
  EXPECT_DOUBLE_EQ(k2, lnk_so2(1000));
  EXPECT_DOUBLE_EQ(k3, lnk_cos(1000));

  // pyrrhotite Fe/S = 1: N = 1/2, the root of 1 - 0.9981
  set(2000, 1000, 0.2, 2, 1.0);
  sulfeq(cond, buf, h, k1, k2, k3);
  EXPECT_NEAR(h,
              45.2458 * std::sqrt(0.0019) + 197.6309 * 0.5 - 94.33691 +
                  (80624.79 + 0.2273782 * 2000 - 197630.9 * 0.5) / 1000,
              2e-4);  // the single-precision 1.9962 moves the small root
  set(2000, 1000, 0.2, 2, 0.9);
  sulfeq(cond, buf, h, k1, k2, k3);
  const double n = 0.9 / 1.9;
  EXPECT_NEAR(h,
              45.2458 * std::sqrt(1 - 1.9962 * n) + 197.6309 * n - 94.33691 +
                  (80624.79 + 0.2273782 * 2000 - 197630.9 * n) / 1000,
              1e-4);

  // given ln f(S2), and any other choice treated alike
  for (const int choice : {3, 7}) {
    set(2000, 1000, 0.2, choice, -13.8);
    sulfeq(cond, buf, h, k1, k2, k3);
    EXPECT_EQ(h, -6.9);
  }
}

// Checks one converged cohsgr result against the reactions, with f = y phi P
// and the coefficients the model returns.
void check_cohs_point(const Conditions& c, const Eval& st, double xo, double ln_a, double h) {
  const double p = c.pres, t = c.temp;
  const double lnfo2 = st.lnfo2, lnfs2 = st.lnfs2;
  const auto& y = st.sp.y_sp;
  const auto& phi = st.sp.phi_sp;
  double sum = 0;
  for (int i = 1; i <= 9; ++i) {
    EXPECT_GT(y[i], 0) << "species " << i;
    EXPECT_LT(y[i], 1) << "species " << i;
    sum += y[i];
  }
  // x(CO) comes from a quadratic root that cancels digits when CO is scarce
  EXPECT_NEAR(sum, 1, 1e-9);
  const double n_o = y[H2O] + 2 * y[CO2] + y[CO] + 2 * y[O2] + 2 * y[SO2] + y[COS];
  const double n_h = 2 * y[H2O] + 4 * y[CH4] + 2 * y[H2] + 2 * y[H2S];
  EXPECT_NEAR(n_o / (n_o + n_h), xo, 1e-6 * xo + 1e-11);

  auto lnf = [&](int i) { return std::log(y[i] * phi[i] * p); };
  const double dg = graphite_term(p, t, ln_a);
  const double lno2 = lnf(O2);
  EXPECT_NEAR(lnfo2, lno2, 1e-9);
  EXPECT_EQ(lnfs2, h);
  EXPECT_NEAR(lnf(CO2), lnk_co2(t) + dg + lno2, 1e-9);              // C + O2 = CO2
  EXPECT_NEAR(lnf(CO), lnk_co(t) + dg + 0.5 * lno2, 1e-9);          // C + 1/2 O2 = CO
  EXPECT_NEAR(lnf(H2O), lnk_w(t) + lnf(H2) + 0.5 * lno2, 1e-9);     // H2 + 1/2 O2 = H2O
  EXPECT_NEAR(lnf(CH4), lnk_ch4(t) + dg + 2 * lnf(H2), 1e-9);       // C + 2 H2 = CH4
  EXPECT_NEAR(lnf(H2S), lnk_h2s(t) + lnf(H2) + h, 1e-9);            // H2 + 1/2 S2 = H2S
  EXPECT_NEAR(lnf(SO2), lnk_so2(t) + h + lno2, 1e-9);               // 1/2 S2 + O2 = SO2
  EXPECT_NEAR(lnf(COS), lnk_cos(t) + lnf(CO) + h, 1e-9);            // CO + 1/2 S2 = COS
  EXPECT_NEAR(st.res.lnf[1], lnf(H2O), 1e-12);
  EXPECT_NEAR(st.res.lnf[2], lnf(CO2), 1e-12);

  // The coefficients belong to the composition found: the MRK mixture at the
  // final fractions, with the pure-fluid HSMRK/MRK ratio on H2O, CO2, CH4
  // (to within what one more pass would change: the loop watches y(H2O) only).
  CapturedFluid pure_call, mix_call;
  hsmrk_pure(c, pure_call.st, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3});
  const Eval& pure = pure_call.st;
  Eval& mix = mix_call.st;
  mix.sp.y_sp = y;
  mrk_mix(c, mix, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  mix.sp.phi_sp[H2O] *= pure.sp.phi_sp[H2O] / pure.hyb.phi_mrk_pure[1];
  mix.sp.phi_sp[CO2] *= pure.sp.phi_sp[CO2] / pure.hyb.phi_mrk_pure[2];
  mix.sp.phi_sp[CH4] *= pure.sp.phi_sp[CH4] / pure.hyb.phi_mrk_pure[3];
  for (int i = 1; i <= 9; ++i) {
    EXPECT_NEAR(phi[i] / mix.sp.phi_sp[i], 1, 5e-3) << "phi of species " << i;
  }
  const double v = mix.res.vmol + pure.hyb.dv_hs_mrk[1] * y[H2O] + pure.hyb.dv_hs_mrk[2] * y[CO2] +
                   pure.hyb.dv_hs_mrk[3] * y[CH4];
  EXPECT_NEAR(st.res.vmol / v, 1, 5e-3);
}

struct Buffer {
  int choice;
  double param;
};

TEST_F(Fixture, CohsgrMeetsEveryEquilibriumOverConditions) {
  const std::vector<Buffer> buffers = {{1, 0}, {2, 0.9}, {2, 1.0}, {3, std::log(1e-3)},
                                       {3, std::log(10.0)}};
  for (const Buffer& b : buffers) {
    for (const double p : {1000.0, 5000.0, 10000.0, 20000.0}) {
      for (const double t : {600.0, 900.0, 1200.0, 1400.0}) {
        for (const double xo : {1e-6, 0.1, 1.0 / 3.0, 0.5, 0.9, 0.99}) {
          for (const double ln_a : {0.0, std::log(0.5)}) {
            if (ln_a != 0 && (b.choice != 1 || xo == 0.99)) continue;
            SCOPED_TRACE(::testing::Message() << "buffer " << b.choice << " param " << b.param
                                              << " P " << p << " T " << t << " X(O) " << xo
                                              << " ln a " << ln_a);
            notices.clear();
            set(p, t, xo, b.choice, b.param, ln_a);
            double h = 0, k1, k2, k3;
            sulfeq(cond, buf, h, k1, k2, k3);
            cohsgr(cond, buf, st);
            EXPECT_EQ(printed(), "");
            check_cohs_point(cond, st, xo, ln_a, h);
          }
        }
      }
    }
  }
}

TEST_F(Fixture, CohsgrDependentH2AndO2) {
  set(5000, 1000, 0.3, 3, std::log(1e-2));
  cohsgr(cond, buf, st);
  const double lnfh2_0 = st.res.lnf[1], lnfo2_0 = st.lnfo2;

  buf.dep_h2_o2 = 1;
  st.lnfo2 = 123.0;  // a previous node's value must not survive
  cohsgr(cond, buf, st);
  const auto& y = st.sp.y_sp;
  const auto& phi = st.sp.phi_sp;
  const double p = cond.pres;
  EXPECT_NEAR(st.res.lnf[1], std::log(y[H2] * phi[H2] * p), 1e-12);
  EXPECT_NEAR(st.res.lnf[2], std::log(y[O2] * phi[O2] * p), 1e-9);
  EXPECT_EQ(st.lnfo2, st.res.lnf[2]);
  EXPECT_EQ(st.lnfo2, lnfo2_0);
  EXPECT_NE(lnfh2_0, st.res.lnf[1]);  // the first call reported ln f(H2O)
}

// The result of a call at X(O) = x on a fresh record.
struct Fresh {
  CapturedFluid f;
  Fresh(const Fixture& from, double x) {
    f.cond = from.cond;
    f.cond.xcomp = x;
    f.buf = from.buf;
    cohsgr(f.cond, f.buf, f.st);
  }
};

TEST_F(Fixture, CohsgrClampsXoAndResetsHydrogenStart) {
  // X(O) 0 and 1 work as 1e-10 and 1 - 1e-10: the same result, bit for bit.
  for (const double xo : {0.0, 1.0}) {
    set(2000, 1000, xo, 1, 0);
    st.sp.y_sp[H2] = 0.7;  // the start value is 1e-5 whatever the state holds
    cohsgr(cond, buf, st);
    const Fresh clamped(*this, xo == 0 ? 1e-10 : 0.9999999999);
    const Eval& e = clamped.f.st;
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(st.sp.y_sp[i], e.sp.y_sp[i]) << xo << " species " << i;
    EXPECT_EQ(st.res.lnf[1], e.res.lnf[1]) << xo;
    EXPECT_EQ(st.res.lnf[2], e.res.lnf[2]) << xo;
    EXPECT_EQ(st.lnfo2, e.lnfo2) << xo;
    EXPECT_EQ(st.res.vmol, e.res.vmol) << xo;
  }
  // the two calls agree with fresh ones: nothing but the state's inputs carries over
  set(2000, 1000, 0.4, 1, 0);
  cohsgr(cond, buf, st);
  const Fresh again(*this, 0.4);
  EXPECT_EQ(st.lnfo2, again.f.st.lnfo2);
  EXPECT_EQ(st.sp.y_sp[H2O], again.f.st.sp.y_sp[H2O]);
}

TEST_F(Fixture, CohsgrWarns501WhenInnerSolveFails) {
  // Nearly pure CO2 with much COS at high f(S2): the Newton solve runs out.
  set(10000, 600, 0.999, 3, std::log(10.0));
  cohsgr(cond, buf, st);
  const std::string s = printed();
  EXPECT_GE(count(s, "ier =501"), 1);
  EXPECT_EQ(count(s, "\n **warning unspecified** ier =501 routine COHSGR r = 0.999000     int =  "
                     "       2\n\n"),
            count(s, "ier =501"));
  EXPECT_EQ(count(s, "ier =502"), 0);
  double sum = 0;
  for (int i = 1; i <= 9; ++i) sum += st.sp.y_sp[i];
  EXPECT_NEAR(sum, 1, 1e-12);  // the last iterate still closes the sum
}

TEST_F(Fixture, CohsgrPassLoopEndsAfterPass1000) {
  // Hydrogen-rich fluid at 500 bar, 1500 K: y(H2O) near 1e-17 never meets
  // the relative test. Passes 101..1000 warn, then the last pass stands.
  set(500, 1500, 1e-10, 1, 0);
  cohsgr(cond, buf, st);
  const double lnfo2 = st.lnfo2;
  const std::string s = printed();
  EXPECT_EQ(count(s, "ier =502"), 900);
  EXPECT_EQ(count(s, "\n **warning unspecified** ier =502 routine COHSGR r = 0.100000E-09 int =  "
                     "       0\n\n"),
            900);
  const auto& y = st.sp.y_sp;
  const auto& phi = st.sp.phi_sp;
  const double p = cond.pres, t = cond.temp;
  double sum = 0;
  for (int i = 1; i <= 9; ++i) sum += y[i];
  EXPECT_NEAR(sum, 1, 1e-12);
  // the reported fractions are those of the coefficients left in phi_sp
  EXPECT_NEAR(std::log(y[H2O] * phi[H2O] * p),
              lnk_w(t) + std::log(y[H2] * phi[H2] * p) + 0.5 * lnfo2, 1e-9);
  EXPECT_NEAR(std::log(y[O2] * phi[O2] * p), lnfo2, 1e-9);
}

}  // namespace
}  // namespace fluidsuite::detail
