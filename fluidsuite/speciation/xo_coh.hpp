// Graphite-saturated C-O-H fluid at given X(O) = n(O)/(n(O) + n(H)), and the
// fits of the graphite-saturated fluid of maximum H2O content, after
// Quorvell & Tovald (1993) as the menu names it.
//
// Species H2O, CO2, CO, CH4, H2 follow from x(CO) and x(H2) through
// 2 CO = CO2 + C, CO + H2 = H2O + C and C + 2 H2 = CH4; x(H2) is solved so the
// fractions sum to 1 at the given X(O), then the fugacity coefficients are
// updated (MRK, code 11, or the HSMRK-corrected hybrid, code 10) until y(H2O)
// settles. ln f(O2) from C + 1/2 O2 = CO. Units: P bar, T K.
#pragma once

#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

// What codes 10 and 11 keep between calls: a call whose speciation fails
// leaves the fractions it did not reach, and ln f(O2), as the call before left
// them (after a pure-CO2 row cleared its other fractions).
struct XoCohMemory {
  SpeciesArray y{};
  double lnfo2 = 0;
  // What the next call starts from: the fractions of the row just written.
  void keep(const Eval& e) {
    y = e.sp.y_sp;
    lnfo2 = e.lnfo2;
  }
};

// EoS code 9: lnf[1..2] and lnfo2 of the maximum-H2O fluid from its fits.
template <class N, class X>
void maxh2o(const ConditionsT<N, X>& c, EvalT<N, X>& e);
// EoS code 10: y_sp, phi_sp, lnf[1..2], vmol, lnfo2; Outcome::NotConverged
// when the speciation failed.
void hocgra(const Conditions& c, const BufferSettings& b, Eval& e, const XoCohMemory& mem);
// EoS code 11.
void hocmrk(const Conditions& c, const BufferSettings& b, Eval& e, const XoCohMemory& mem);

// The species sum at given X(O) as a function of x(H2), with a, b, c the
// coefficients of y2 = a y3^2, y1 = b y3 y5, y4 = c y5^2 and w = 1 - X(O):
// Newton on x(H2) from 0.01, first with the + root of the x(CO) quadratic,
// then with the - root if the first lands on x(H2) <= 0. y is written at
// every step; flag 0 on success, 1 on failure (after a notice).
void evalxh(Eval& e, double a, double b, double c, double w, double& y, int& flag);
// Residual F = sum of fractions - 1 at x(H2) = y and its derivative, with
// x(CO) from the root s (+1 or -1) of its quadratic.
void xhres(double a, double b, double c, double w, double y, double& f, double& df, double s);
// x(CO) at x(H2) = y5: the + root, the - root when the + root is not
// positive; both non-positive stops the call.
void evalxc(Eval& e, double a, double b, double c, double w, double y5, double& y3);

}  // namespace fluidsuite::detail
