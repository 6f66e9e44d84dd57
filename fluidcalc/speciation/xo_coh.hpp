// Graphite-saturated C-O-H fluid at given X(O), and the maximum-H2O fluid fits.
#pragma once

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

// EoS code 9.
void maxh2o(FluidState& st, double& lnfo2);
// EoS code 10.
void hocgra(FluidState& st, double& lnfo2);
// EoS code 11.
void hocmrk(FluidState& st, double& lnfo2);

// The species sum at given X(O) as a function of x(H2), with a, b, c the
// coefficients of y2 = a y3^2, y1 = b y3 y5, y4 = c y5^2 and w = 1 - X(O):
// Newton on x(H2) from 0.01, first with the + root of the x(CO) quadratic,
// then with the - root if the first lands on x(H2) <= 0. y is written at
// every step; flag 0 on success, 1 on failure (after a console notice).
void evalxh(FluidState& st, double a, double b, double c, double w, double& y, int& flag);
// Residual F = sum of fractions - 1 at x(H2) = y and its derivative, with
// x(CO) from the root s (+1 or -1) of its quadratic.
void xhres(double a, double b, double c, double w, double y, double& f, double& df, double s);
// x(CO) at x(H2) = y5: the + root, the - root when the + root is not
// positive; both non-positive stops the run.
void evalxc(FluidState& st, double a, double b, double c, double w, double y5, double& y3);

}  // namespace fluidcalc
