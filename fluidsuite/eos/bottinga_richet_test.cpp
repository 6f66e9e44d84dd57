#include "fluidsuite/eos/bottinga_richet.hpp"

#include <gtest/gtest.h>

#include "fluidsuite/core/fluid_test.hpp"

#include <cmath>
#include <sstream>
#include <string>

namespace fluidsuite::detail {
namespace {

struct BottingaRichet : FluidTest {
  BrmrkMemory mem;
  void at(double p, double t) { CapturedFluid::at(p, t, 1); }
};

// The equation written out with explicit constants of one volume range.
double p_br(double rt, double t, double v, double c0, double c1) {
  const double v0 = 37.29999923706055;  // 37.3 in single precision
  const double b = (std::log(v / v0) + c0) / c1;
  const double q = v0 / v;
  const double a = 72760000 + 65660000 * (std::pow(q, 3) - std::pow(q, 6));
  return rt / (v - b) - a / ((v + b) * v * std::sqrt(t));
}

struct Point {
  double p, t, v_p, v_tol, lnf, lnf_tol;
};

// One, two and three pieces of the volume integral.
TEST_F(BottingaRichet, VolumesAndFugacities) {
  for (const Point& c : {Point{2000, 800, 59.6386, 5e-5, 8.188, 5e-4},
                         Point{10000, 1000, 36.3168, 5e-5, 12.59, 5e-3},
                         Point{100, 600, 488.59, 5e-3, 4.585, 5e-4}}) {
    at(c.p, c.t);
    brmrk(cond, st, mem);
    EXPECT_NEAR(st.res.vmol, c.v_p, c.v_tol) << c.p << " " << c.t;
    EXPECT_NEAR(st.res.lnf[2], c.lnf, c.lnf_tol) << c.p << " " << c.t;
  }
  at(2000, 800);
  double v_ref = 0;
  brvol(cond, st, 1, 800, v_ref);
  EXPECT_NEAR(v_ref, 66537, 0.5);
  EXPECT_EQ(st.res.vmol, v_ref);
  EXPECT_EQ(printed(), "");
}

// At 1 bar the integral from 1 bar is empty: f = 1 bar, not a Romberg failure.
TEST_F(BottingaRichet, OneBarIsTheReferenceState) {
  at(1, 800);
  brmrk(cond, st, mem);
  EXPECT_EQ(st.res.lnf[2], 0);
  EXPECT_NEAR(st.res.vmol, 66537, 0.5);
}

// The volume solves the equation at the pressure asked for, also when the
// shared pressure its MRK start value comes from is another one.
TEST_F(BottingaRichet, VolumeSolvesTheEquation) {
  struct Case {
    double p_shared, p, t;
  };
  for (const Case& c : {Case{2000, 1, 800}, Case{40000, 1, 1500}, Case{500, 500, 400},
                        Case{3000, 3000, 1200}, Case{20000, 20000, 1500}}) {
    at(c.p_shared, c.t);
    double v = 0;
    brvol(cond, st, c.p, c.t, v);
    EXPECT_EQ(st.res.vmol, v);
    double c0 = 7.352629, c1 = 0.241413;
    if (v <= 47.22) {
      c0 = 1.856669;
      c1 = 0.0637935;
    } else if (v < 180) {
      c0 = 11.707864;
      c1 = 0.363955;
    }
    EXPECT_NEAR(p_br(83.143 * c.t, c.t, v, c0, c1), c.p, 1e-5 * c.p) << c.p << " " << c.t;
  }
}

// ln f is the integral of V dP over RT: its slope in P is V/RT, on either
// side of the volume boundary at 47.22 where the integral is split. (Above
// 180 the whole integral is one Romberg piece whose stopping test can pass
// early, by some 1e-5 of the integral, so the difference quotient of two
// such results is not a fair measure of its slope.)
TEST_F(BottingaRichet, FugacitySlopeIsVolumeOverRT) {
  for (const auto& [p, t] : {std::pair{700.0, 600.0}, {2000.0, 800.0}, {6000.0, 900.0},
                             {10000.0, 1000.0}, {30000.0, 1400.0}}) {
    const double dp = 1e-3 * p;
    at(p + dp, t);
    brmrk(cond, st, mem);
    const double up = st.res.lnf[2];
    at(p - dp, t);
    brmrk(cond, st, mem);
    const double down = st.res.lnf[2];
    at(p, t);
    brmrk(cond, st, mem);
    const double slope = (up - down) / (2 * dp);
    const double expect = st.res.vmol / (10 * Conditions::r_joule * t);
    EXPECT_NEAR(slope / expect, 1, 2e-4) << p << " " << t << " V " << st.res.vmol;
  }
}

TEST_F(BottingaRichet, MixtureIsResetToPureCo2OnceWithWarning) {
  at(2000, 800);
  brmrk(cond, st, mem);
  const double pure = st.res.lnf[2], v = st.res.vmol;
  EXPECT_EQ(printed(), "");

  at(2000, 800);
  cond.xcomp = 0.5;
  st.res.lnf[1] = -3.25;
  brmrk(cond, st, mem);
  EXPECT_EQ(printed(),
            "\n **warning kol035** BRMRK  is only for pure fluids\n XCO2 will be reset to: 1.00\n\n");
  EXPECT_TRUE(mem.composition_reset);
  EXPECT_EQ(st.res.lnf[2], pure);
  EXPECT_EQ(st.res.vmol, v);
  EXPECT_EQ(st.res.lnf[1], -3.25);  // H2O is not this model's

  brmrk(cond, st, mem);  // the model knows it is pure CO2 now: no second warning
  EXPECT_EQ(printed(),
            "\n **warning kol035** BRMRK  is only for pure fluids\n XCO2 will be reset to: 1.00\n\n");
}

// A difference quotient keeps the range constants of its base point: at
// 47.22 (below the single-precision boundary) both evaluations use those of
// the dense range, although 47.22 + h lies above the boundary.
TEST_F(BottingaRichet, DifferenceQuotientKeepsTheConstantsOfItsBasePoint) {
  ASSERT_LT(47.22, static_cast<double>(47.22f));
  ASSERT_GT(47.22 + 0.001, static_cast<double>(47.22f));
  at(2000, 800);
  const double h = static_cast<double>(0.001f);
  const double rt_s = static_cast<double>(83.143f) * 800;
  const double low = 47.22 * (p_br(rt_s, 800, 47.22 + h, 1.856669, 0.0637935) -
                              p_br(rt_s, 800, 47.22, 1.856669, 0.0637935)) /
                     h;
  const double mixed = 47.22 * (p_br(rt_s, 800, 47.22 + h, 11.707864, 0.363955) -
                                p_br(rt_s, 800, 47.22, 1.856669, 0.0637935)) /
                       h;
  const double got = br_vdpdv(800, 47.22);
  EXPECT_NEAR(got / low, 1, 1e-6);
  EXPECT_GT(std::fabs(got / mixed - 1), 1e-2);
  EXPECT_LT(got, 0);
}

double cube(double x) { return x * x * x; }
double square(double x) { return x * x; }
double expo(double x) { return std::exp(x); }
double not_a_number(double) { return std::nan(""); }

// Stage n is the trapezoid rule on 2^(n-1) intervals: for x^2 on [0, 1]
// that is 1/3 + 1/(6 N^2).
TEST_F(BottingaRichet, TrapezoidStages) {
  double s = 0;
  for (int n = 1; n <= 12; ++n) {
    trap_refine(square, 0, 1, s, n);
    const double intervals = std::ldexp(1.0, n - 1);
    EXPECT_NEAR(s, 1.0 / 3.0 + 1.0 / (6 * intervals * intervals), 1e-15) << n;
  }
}

TEST_F(BottingaRichet, RombergIntegrals) {
  double ss = 0;
  qromb(st, cube, 1, 3, ss);
  EXPECT_NEAR(ss, 20, 1e-12);
  qromb(st, expo, 0, 2, ss);
  EXPECT_NEAR(ss, std::exp(2.0) - 1, 1e-8 * (std::exp(2.0) - 1));
  qromb(st, expo, 2, 0, ss);  // reversed limits
  EXPECT_NEAR(ss, 1 - std::exp(2.0), 1e-8 * (std::exp(2.0) - 1));
}

// Neville's algorithm reproduces a polynomial through its points exactly,
// and the last correction is the change made by the highest order.
TEST_F(BottingaRichet, PolintReproducesPolynomials) {
  const double xa[] = {0, 1, 0.25, 0.0625, 0.015625, 0.00390625};
  double ya[6];
  for (int i = 1; i <= 5; ++i) ya[i] = 2 - 3 * xa[i] + 0.5 * xa[i] * xa[i] * xa[i];
  double y = 0, dy = 0;
  polint(st, xa, ya, 5, 0, y, dy);
  EXPECT_NEAR(y, 2, 1e-12);
  EXPECT_NEAR(dy, 0, 1e-12);  // a cubic needs no fourth-order term
  polint(st, xa, ya, 4, 0.5, y, dy);
  EXPECT_NEAR(y, 2 - 1.5 + 0.0625, 1e-12);
  polint(st, xa, ya, 1, 0.5, y, dy);  // a single point: its value
  EXPECT_EQ(y, ya[1]);
}

void expect_stop(int code, const std::string& text, auto&& call) {
  Report report;
  Eval e(report);
  EXPECT_EQ(stop_code_of([&] { call(e); }), code) << text;
  EXPECT_EQ(report.text(), text);
}

TEST_F(BottingaRichet, FatalStops) {
  double xa[42], ya[42];
  for (int i = 0; i < 42; ++i) xa[i] = ya[i] = i;
  double y = 0, dy = 0;
  expect_stop(409, " **error kol409** ugabugga polint k=          41\n",
              [&](Eval& e) { polint(e, xa, ya, 41, 0, y, dy); });
  const double same[] = {0, 1, 1};
  expect_stop(498, " **error kol498** polint\n", [&](Eval& e) { polint(e, same, ya, 2, 0, y, dy); });
  expect_stop(410, " **error kol410** didnt converge in qromb\n",
              [&](Eval& e) { qromb(e, not_a_number, 0, 1, y); });
  at(2000, 800);
  double v = 0;
  expect_stop(403, " **error kol403** too many iterations in brvol\n",
              [&](Eval& e) { brvol(cond, e, std::nan(""), 800, v); });
}

}  // namespace
}  // namespace fluidsuite::detail
