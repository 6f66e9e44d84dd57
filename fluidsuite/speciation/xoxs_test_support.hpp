// Shared pieces of the X(O)-X(S)/X(C) fluid tests: one model call on a fresh
// state, atom counts, and the physical checks of a result.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fluidsuite/speciation/graphite_buffered.hpp"
#include "fluidsuite/speciation/xoxs.hpp"
#include "fluidsuite/core/fluid_test.hpp"

namespace fluidsuite::detail::xoxs_test {

struct Node {
  int code;
  double xo, xaux, p, t;
};

// One model call on a fresh record, with its notices.
struct ModelCall : CapturedFluid {
  bool given_xs = true;  // code 19; code 20 gives X(C)

  explicit ModelCall(const Node& n, int buffer = 1, double buf_param = 0) {
    given_xs = n.code == 19;
    buf.buf_choice = buffer;
    buf.buf_param = buf_param;
    buf.xaux = n.xaux;
    at(n.p, n.t, n.xo);
  }
  xoxs::Problem problem() const { return {cond, buf, given_xs}; }
  void run() { xoxsrk(cond, buf, given_xs, st); }
  bool meets_conditions() const { return xoxs::meets_conditions(problem(), st.sp.y_sp); }
  std::string console_text() const { return printed(); }
};

inline int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (auto i = s.find(what); i != std::string::npos; i = s.find(what, i + 1)) ++n;
  return n;
}

struct Atoms {
  double sum, n_o, n_h, n_c, n_s, n;
};
inline Atoms atoms(const SpeciesArray& y) {
  return {y[1] + y[2] + y[3] + y[4] + y[5] + y[6] + y[8] + y[9],
          y[1] + 2 * y[2] + y[3] + 2 * y[8] + y[9],
          2 * y[1] + 4 * y[4] + 2 * y[5] + 2 * y[6],
          y[2] + y[3] + y[4] + y[9],
          y[6] + y[8] + y[9],
          3 * y[1] + 3 * y[2] + 2 * y[3] + 5 * y[4] + 2 * y[5] + 3 * y[6] + 3 * y[8] + 3 * y[9]};
}

// Coefficients of the species relations at pure-species fugacity coefficients.
inline xoxs::Coef point_coefficients(const Node& n) {
  ModelCall r(n);
  xoxs::Problem pr = r.problem();
  xoxs::Setup s;
  double h = 0;
  xoxs::set_up(pr, r.st, h, s);
  return xoxs::coefficients(r.st.sp.phi_sp, s.f);
}

// The equilibria of the model, from the equilibrium constants directly, with
// the fugacity coefficients left in the state.
inline void expect_equilibria(const ModelCall& r) {
  const Eval& st = r.st;
  const auto& y = st.sp.y_sp;
  const auto& phi = st.sp.phi_sp;
  const double p = r.cond.pres, t = r.cond.temp;
  auto lnf = [&](int i) { return std::log(p * phi[i] * y[i]); };
  const double lnk_w = kKW.at(t), lnk_co2 = kKCO2.at(t), lnk_co = kKCO.at(t), lnk_ch4 = kKCH4.at(t);
  const double h = st.lnfs2;
  const double lnk_h2s = 10115.3 / t - 0.791 * std::log(t) + 0.30164;
  const double lnk_so2 = 43585.63147 / t - 8.710679055;
  const double lnk_cos = 10893.52964 / t - 9.98861373;
  const double tol = 1e-9;
  // CO + H2O = CO2 + H2
  EXPECT_NEAR(lnf(CO2) + lnf(H2) - lnf(CO) - lnf(H2O), lnk_co2 - lnk_co - lnk_w, tol);
  // CO + 3 H2 = CH4 + H2O
  EXPECT_NEAR(lnf(CH4) + lnf(H2O) - lnf(CO) - 3 * lnf(H2), lnk_w + lnk_ch4 - lnk_co, tol);
  // H2 + 1/2 S2 = H2S, CO + 1/2 S2 = COS
  EXPECT_NEAR(lnf(H2S) - lnf(H2), lnk_h2s + h, tol);
  EXPECT_NEAR(lnf(COS) - lnf(CO), lnk_cos + h, tol);
  // The model's SO2 relation: y8 = kSO2 phi2^4 phi5^2 y1^2 / (phi3^4 phi1^2 phi8 y5^2).
  const double ln_y8 = 2 * lnk_w + 4 * (lnk_co - lnk_co2) + lnk_so2 + h - std::log(p) +
                       4 * std::log(phi[CO2]) + 2 * std::log(phi[H2]) + 2 * std::log(y[H2O]) -
                       4 * std::log(phi[CO]) - 2 * std::log(phi[H2O]) - std::log(phi[SO2]) -
                       2 * std::log(y[H2]);
  EXPECT_NEAR(std::log(y[SO2]), ln_y8, tol);
  // H2 + 1/2 O2 = H2O gives the reported f(O2).
  EXPECT_NEAR(st.lnfo2, 2 * (lnf(H2O) - lnf(H2) - lnk_w), tol);
  EXPECT_DOUBLE_EQ(st.res.lnf[1], lnf(H2O));
  EXPECT_DOUBLE_EQ(st.res.lnf[2], lnf(CO2));
}

inline void expect_composition(const ModelCall& r, double tol) {
  const auto& y = r.st.sp.y_sp;
  for (const int i : xoxs::kSpecies) {
    EXPECT_GE(y[i], 0) << i;
    EXPECT_LE(y[i], 1) << i;
  }
  const Atoms a = atoms(y);
  EXPECT_NEAR(a.sum, 1, tol);
  EXPECT_NEAR(a.n_o / (a.n_o + a.n_h), r.cond.xcomp, tol);
  if (r.given_xs) {
    EXPECT_NEAR(a.n_s / (a.n_s + a.n_c), r.buf.xaux, tol);
  } else {
    EXPECT_NEAR(a.n_c / a.n, r.buf.xaux, tol);
  }
}

}  // namespace fluidsuite::detail::xoxs_test
