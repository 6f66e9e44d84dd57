// The volume-dependent Redlich-Kwong equation of Bottinga & Richet for pure CO2.
//
//   Bottinga, Y. & Richet, P. (1981) High pressure and temperature equation of
//   state and calculation of the thermodynamic properties of gaseous carbon
//   dioxide. American Journal of Science 281, 615-660.
//
// P = RT/(V - b(V)) - a(V)/((V + b(V)) V sqrt(T)), with b(V) = (ln(V/V0) + c0)/c1
// in three volume ranges and a(V) a polynomial in V0/V; V at P by Newton
// iteration, ln f = integral of V dP from 1 bar to P / RT, taken as an integral
// over volume by Romberg integration.
// Units: P bar, T K, V cm3/mol, R 83.143 cm3 bar/(mol K).
#pragma once

#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

// What the model keeps between calls: whether it has already reset a
// composition other than pure CO2 (and said so, warning 35). The grid's
// composition is set once; after the first node the model knows it is pure CO2.
struct BrmrkMemory {
  bool composition_reset = false;
};

// EoS code 4: lnf[2] and vmol. Sets volume.
void brmrk(const Conditions& c, Eval& e, BrmrkMemory& mem);

// brmrk, and ln f(CO2) and V with their derivatives by P and T: the two
// volumes by the implicit function at the roots brvol found, the integral as
// brmrk's Romberg computes it (the same stages and extrapolation, the same
// values) differentiated by its limits and by T. The Romberg estimate stops
// at |correction| < 1e-8 |value| but is off the integral by up to 1e-4 where
// the integrand falls over four decades of V: the derivatives are those of
// the estimate, which the model's ln f is.
void brmrk_jets(const Conditions& c, Eval& e, BrmrkMemory& mem, Jet& lnf, Jet& v);

// Volume of CO2 at (p, t) by Newton iteration from the MRK volume at the
// conditions `c` of the call (whatever p is); also left in vmol.
void brvol(const Conditions& c, Eval& e, double p, double t, double& v_out);

// V dP/dV at temperature t by a forward difference.
double br_vdpdv(double t, double v);

// Pressure of the equation at v, with the range constants chosen for
// `range_v` (a difference quotient keeps those of its base point).
double br_pressure(double rt, double sqrt_t, double v, double range_v);

using BrIntegrand = double (*)(double);

// Romberg integral of func from a to b into ss; stops the call when the
// extrapolation does not settle in 20 stages.
void qromb(Eval& e, BrIntegrand func, double a, double b, double& ss);
// Stage n of the extended trapezoid rule (2^(n-1) intervals); s in/out.
void trap_refine(BrIntegrand func, double a, double b, double& s, int n);
// Neville interpolation through (xa[1..n], ya[1..n]) evaluated at x.
void polint(Eval& e, const double* xa, const double* ya, int n, double x, double& y, double& dy);

}  // namespace fluidsuite::detail
