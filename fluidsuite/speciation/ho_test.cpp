#include "fluidsuite/speciation/ho.hpp"

#include <gtest/gtest.h>

#include "fluidsuite/core/fluid_test.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "fluidsuite/eos/hsmrk.hpp"
#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/speciation/cohs.hpp"

namespace fluidsuite::detail {
namespace {

// H2 + 1/2 O2 = H2O, full precision, and the single-precision copy of the
// H-O-S model; the sulphur reactions.
double lnk4(double a, double b, double c, double d, double t) {
  return a / t + b + c / (t * t) + d / (t * t * t);
}
double lnk_w(double t) { return lnk4(30607.34044, -7.028214449, -475034.4632, 50879842.55, t); }
double lnk_w_single(double t) {
  return lnk4(sp(30607.34f), sp(-7.0282145f), sp(-475034.47f), sp(50879844.f), t);
}
double lnk_h2s(double t) { return 10115.3 / t - 0.791 * std::log(t) + 0.30164; }
double lnk_so2(double t) { return 43585.63147 / t - 8.710679055; }

struct Fixture : FluidTest {
  void set(double p, double t, double xo, int buffer = 1, double param = 0) {
    at(p, t, xo);
    buf.buf_choice = buffer;
    buf.buf_param = param;
  }
};

// The MRK mixture at the reported fractions with the pure-fluid HSMRK/MRK
// ratio on H2O: what the coefficients of a converged result must be, to
// within one more pass. Returns the mixture state.
void expect_coefficients_of(const Conditions& c, const Eval& st, std::initializer_list<int> species,
                            double tol) {
  CapturedFluid pure_call, mix_call;
  hsmrk_pure(c, pure_call.st, {H2O}, {1});
  const Eval& pure = pure_call.st;
  Eval& mix = mix_call.st;
  mix.sp.y_sp = st.sp.y_sp;
  mrk_mix(c, mix, species);
  mix.sp.phi_sp[H2O] *= pure.sp.phi_sp[H2O] / pure.hyb.phi_mrk_pure[1];
  for (const int i : species) {
    if (st.sp.y_sp[i] > 0) {
      EXPECT_NEAR(st.sp.phi_sp[i] / mix.sp.phi_sp[i], 1, tol) << "phi of species " << i;
    }
  }
  EXPECT_NEAR(st.res.vmol / (mix.res.vmol + pure.hyb.dv_hs_mrk[1] * st.sp.y_sp[H2O]), 1, tol);
}

const std::vector<double> kPressures = {1000, 5000, 10000, 20000};
const std::vector<double> kTemperatures = {600, 900, 1200, 1400};

TEST_F(Fixture, HomrkMeetsBalanceAndWaterEquilibrium) {
  // X(O) from hydrogen-rich to nearly pure O2, 1/3 + 1e-6 just on the oxygen
  // side (where at high T the H2 of dissociation outweighs the excess O2).
  const std::vector<double> xs = {1e-6, 0.05, 0.2, 0.3, 1.0 / 3.0 + 1e-6, 0.334, 0.34,
                                  0.4,  0.5,  0.7, 0.9, 0.999};
  int reduced_route = 0, direct_route = 0, reduced_route_oxygen_side = 0;
  for (const double p : kPressures) {
    for (const double t : kTemperatures) {
      for (const double xo : xs) {
        SCOPED_TRACE(::testing::Message() << "P " << p << " T " << t << " X(O) " << xo);
        set(p, t, xo);
        homrk(cond, st);
        const double lnfo2 = st.lnfo2;
        EXPECT_EQ(printed(), "");
        const auto& y = st.sp.y_sp;
        const auto& phi = st.sp.phi_sp;
        // y(H2) closes the sum with the O2 of the last inner step's start, so
        // where there is next to no H2 it may lie below zero by the inner
        // loop's error
        EXPECT_GT(y[H2O], 0);
        EXPECT_GE(y[H2], -2e-6);
        EXPECT_GE(y[O2], 0);
        EXPECT_NEAR(y[H2O] + y[H2] + y[O2], 1, 1e-12);
        const double n_o = y[H2O] + 2 * y[O2], n_h = 2 * y[H2O] + 2 * y[H2];
        EXPECT_NEAR(n_o / (n_o + n_h), xo, 1e-6 * xo);
        auto lnf = [&](int i) { return std::log(y[i] * phi[i] * p); };
        EXPECT_NEAR(st.res.lnf[1], lnf(H2O), 1e-12);
        // H2 + 1/2 O2 = H2O. The fractions carry the inner loop's error on
        // y(H2O) (1e-6 relative) in absolute terms, and the lesser of H2 and
        // O2 may be no more than that error, so the lesser one is checked as
        // a fraction against what the greater one implies.
        if (y[H2] > y[O2]) {
          const double y7_eq = std::exp(2 * (lnf(H2O) - lnf(H2) - lnk_w(t))) / (phi[O2] * p);
          EXPECT_NEAR(y[O2], y7_eq, 2e-6);
        } else {
          const double y5_eq = std::exp(lnf(H2O) - lnk_w(t) - 0.5 * lnf(O2)) / (phi[H2] * p);
          EXPECT_NEAR(y[H2], y5_eq, 2e-6);
        }
        if (y[O2] < y[H2]) {
          ++reduced_route;
          EXPECT_NEAR(lnfo2, 2 * (lnf(H2O) - lnf(H2) - lnk_w(t)), 1e-9);
          if (xo > 1.0 / 3.0) ++reduced_route_oxygen_side;
        } else {
          ++direct_route;
          EXPECT_NEAR(lnfo2, lnf(O2), 1e-12);
        }
        expect_coefficients_of(cond, st, {H2O, H2, O2}, 5e-3);
      }
    }
  }
  EXPECT_GT(direct_route, 0);
  EXPECT_GT(reduced_route, 0);
  EXPECT_GT(reduced_route_oxygen_side, 0);
}

TEST_F(Fixture, HomrkReducedRouteOnTheOxygenSide) {
  // 1 kbar, 1400 K, 1e-7 above X(O) = 1/3: dissociation gives y(H2) > y(O2)
  set(1000, 1400, 1.0 / 3.0 + 1e-7);
  homrk(cond, st);
  const double lnfo2 = st.lnfo2;
  const auto& y = st.sp.y_sp;
  const auto& phi = st.sp.phi_sp;
  EXPECT_GT(y[O2], 1e-9);
  EXPECT_LT(y[O2], y[H2]);
  // about twice as much H2 as O2: water dissociation dominates the excess O
  EXPECT_NEAR(y[H2] / y[O2], 2, 0.1);
  EXPECT_NEAR(lnfo2,
              2 * (std::log(y[H2O] * phi[H2O] * 1000) - std::log(y[H2] * phi[H2] * 1000) -
                   lnk_w(1400)),
              1e-12);
}

TEST_F(Fixture, HomrkClampsAndMovesXo) {
  set(2000, 1000, 1e-12);
  homrk(cond, st);
  EXPECT_EQ(st.sp.y_sp[H2O], 2 * sp(1e-10f) / (1 - sp(1e-10f)));  // the H2O + H2 limit

  // just above 1/3: moved to the single-precision 0.3333334 (the value the
  // stop record of HomrkInnerFailureStops shows); the call runs without notice
  set(2000, 1000, 0.33333335);
  homrk(cond, st);

  // exactly 1/3 stays: the start estimate is pure H2O and the hydrogen-side
  // step keeps it there
  set(2000, 1000, 1.0 / 3.0);
  homrk(cond, st);
  EXPECT_NEAR(st.sp.y_sp[H2O], 1, 1e-15);
  EXPECT_EQ(printed(), "");
}

TEST_F(Fixture, HomrkInnerFailureStops) {
  // Pure O2: y(H2O) = 0 makes the relative test 0/0.
  set(1000, 600, 1.0);
  EXPECT_EQ(stop_code_of([&] { homrk(cond, st); }), 0);
  EXPECT_EQ(printed(),
            "  no convergence in inner loop of homrk\n"
            "    1000.00000000000        600.000000000000        1.00000000000000     \n"
            "    0.00000000000000     \n");

  notices.clear();
  set(500, 1600, 1.0 / 3.0 + 1e-8);  // moved to 0.3333334
  EXPECT_EQ(stop_code_of([&] { homrk(cond, st); }), 0);
  EXPECT_EQ(printed(),
            "  no convergence in inner loop of homrk\n"
            "    500.000000000000        1600.00000000000       0.333333402872086     \n"
            "   0.999922547116498     \n");
}

TEST_F(Fixture, HomrkOuterFailureStops) {
  set(28832.5, 1300, 1.0 / 3.0 + 1e-8);
  EXPECT_EQ(stop_code_of([&] { homrk(cond, st); }), 0);
  EXPECT_EQ(printed(), "  no convergence in outer loop of homrk\n");
}

struct Buffer {
  int choice;
  double param;
};

TEST_F(Fixture, HosmrkMeetsBalanceAndEquilibria) {
  const std::vector<Buffer> buffers = {{1, 0}, {2, 0.9}, {2, 1.0}, {3, std::log(1e-3)},
                                       {3, std::log(10.0)}};
  const std::vector<double> xs = {1e-6, 0.05, 0.2, 0.3, 1.0 / 3.0, 0.334, 0.4, 0.5, 0.7, 0.9,
                                  0.999};
  int normal = 0, fallback = 0;
  for (const Buffer& b : buffers) {
    for (const double p : kPressures) {
      for (const double t : kTemperatures) {
        for (const double xo : xs) {
          // 1/3 at 1 kbar, 600 K and f(S2) = 10 bar: the outer loop oscillates (own test)
          if (b.param > 2 && xo == 1.0 / 3.0 && p == 1000 && t == 600) continue;
          SCOPED_TRACE(::testing::Message() << "buffer " << b.choice << " param " << b.param
                                            << " P " << p << " T " << t << " X(O) " << xo);
          set(p, t, xo, b.choice, b.param);
          double h = 0, k1, k2, k3;
          sulfeq(cond, buf, h, k1, k2, k3);
          hosmrk(cond, buf, st);
          const double lnfo2 = st.lnfo2;
          EXPECT_EQ(printed(), "");
          EXPECT_EQ(st.lnfs2, h);
          const auto& y = st.sp.y_sp;
          const auto& phi = st.sp.phi_sp;
          auto lnf = [&](int i) { return std::log(y[i] * phi[i] * p); };
          EXPECT_NEAR(st.res.lnf[1], lnf(H2O), 1e-12);
          const double n_o = y[H2O] + 2 * y[SO2], n_h = 2 * y[H2O] + 2 * y[H2] + 2 * y[H2S];
          if (y[H2] == 0 && y[H2S] == 0) {
            ++fallback;
            EXPECT_GT(xo, 1.0 / 3.0);
            EXPECT_EQ(y[H2O], 2 * (1 - xo) / (1 + xo));
            EXPECT_EQ(y[SO2], 1 - y[H2O]);
            EXPECT_NEAR(n_o / (n_o + n_h), xo, 1e-12);
            // ln f(O2) from 1/2 S2 + O2 = SO2
            EXPECT_NEAR(lnfo2, lnf(SO2) - lnk_so2(t) - h, 1e-12);
            expect_coefficients_of(cond, st, {H2O, H2, H2S, SO2}, 1e-12);
          } else {
            ++normal;
            for (const int i : {H2O, H2, H2S, SO2}) {
              EXPECT_GT(y[i], 0) << "species " << i;
              EXPECT_LT(y[i], 1) << "species " << i;
            }
            if (xo > 1.0 / 3.0) {
              EXPECT_GT(y[H2], 1e-5);
            }
            // The closure holds to the cubic's tolerance on y(H2O); at
            // X(O) = 1/3 the root is nearly double and y(H2O) is near 1.
            EXPECT_NEAR(y[H2O] + y[H2] + y[H2S] + y[SO2], 1, 1e-5);
            EXPECT_NEAR(n_o / (n_o + n_h), xo, 1e-5 * xo);
            EXPECT_NEAR(lnf(H2S), lnk_h2s(t) + lnf(H2) + h, 1e-9);  // H2 + 1/2 S2 = H2S
            // ln f(O2) through H2 + 1/2 O2 = H2O, and SO2 in equilibrium with it
            EXPECT_NEAR(lnfo2, 2 * (lnf(H2O) - lnf(H2) - lnk_w_single(t)), 1e-9);
            EXPECT_NEAR(lnf(SO2), lnk_so2(t) + h + lnfo2, 1e-3);  // 1/2 S2 + O2 = SO2
            // No check of the coefficients against the final fractions here:
            // y(H2O) is nearly fixed by X(O), so the pass loop, which watches
            // y(H2O) alone, can stop while H2, H2S and SO2 still move.
          }
        }
      }
    }
  }
  EXPECT_GT(normal, 100);
  EXPECT_GT(fallback, 100);
}

TEST_F(Fixture, HosmrkClampsXoWithoutMoving) {
  // The X(O) the model works at shows in the composition's own X(O).
  auto xo_of = [](const SpeciesArray& y) {
    const double n_o = y[H2O] + 2 * y[SO2], n_h = 2 * y[H2O] + 2 * y[H2] + 2 * y[H2S];
    return n_o / (n_o + n_h);
  };
  set(2000, 1000, 1e-12, 3, std::log(1e-3));
  hosmrk(cond, buf, st);
  EXPECT_NEAR(xo_of(st.sp.y_sp), sp(1e-10f), 1e-9 * sp(1e-10f));
  // 0.33333335 is not moved to 0.3333334 (5e-8 away), as homrk would move it.
  set(2000, 1000, 0.33333335, 3, std::log(1e-3));
  hosmrk(cond, buf, st);
  EXPECT_GT(st.sp.y_sp[H2], 0);
  EXPECT_NEAR(xo_of(st.sp.y_sp), 0.33333335, 1e-8);
  EXPECT_EQ(st.lnfs2, 0.5 * std::log(1e-3));
}

TEST_F(Fixture, HosmrkHydrogenSideInnerFailureGivesNaNAndGoesOn) {
  // 500 bar, 500 K, just below 1/3, pyrite + pyrrhotite: the cubic's Newton
  // steps creep along a nearly double root and run out.
  set(500, 500, 1.0 / 3.0 - 1e-8, 1, 0);
  st.lnfo2 = 7;
  hosmrk(cond, buf, st);
  EXPECT_EQ(printed(), " no convergence in inner loop of hosmrk\n");
  EXPECT_EQ(st.outcome, Outcome::NotConverged);
  for (const int i : {H2O, H2, H2S, SO2}) EXPECT_TRUE(std::isnan(st.sp.y_sp[i])) << i;
  EXPECT_TRUE(std::isnan(st.lnfo2));
  double h = 0, k1, k2, k3;
  sulfeq(cond, buf, h, k1, k2, k3);
  EXPECT_EQ(st.lnfs2, h);

  // the next node starts afresh, even from the record the failed one left
  notices.clear();
  set(2000, 1000, 0.2, 1, 0);
  hosmrk(cond, buf, st);
  EXPECT_EQ(printed(), "");
  EXPECT_TRUE(std::isfinite(st.lnfo2));
  EXPECT_NEAR(st.sp.y_sp[H2O] + st.sp.y_sp[H2] + st.sp.y_sp[H2S] + st.sp.y_sp[SO2], 1, 1e-9);
}

TEST_F(Fixture, HosmrkOuterFailureStops) {
  set(1000, 600, 1.0 / 3.0, 3, std::log(10.0));
  EXPECT_EQ(stop_code_of([&] { hosmrk(cond, buf, st); }), 0);
  EXPECT_EQ(printed(), "  no convergence in outer loop of hosmrk\n");
}

}  // namespace
}  // namespace fluidsuite::detail
