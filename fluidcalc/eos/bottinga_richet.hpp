// Bottinga & Richet volume-dependent Redlich-Kwong for pure CO2.
#pragma once

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

// EoS code 4.
void brmrk(FluidState& st);

// Volume of CO2 at (p, t) by Newton iteration from the MRK volume at the
// current conditions; also left in vmol.
void brvol(FluidState& st, double p, double t, double& v_out);

// V dP/dV at the current temperature by a forward difference.
double br_vdpdv(const FluidState& st, double v);

// Pressure of the equation at v, with the range constants chosen for
// `range_v` (a difference quotient keeps those of its base point).
double br_pressure(double rt, double sqrt_t, double v, double range_v);

using BrIntegrand = double (*)(const FluidState&, double);

// Romberg integral of func from a to b into ss.
void qromb(FluidState& st, BrIntegrand func, double a, double b, double& ss);
// Stage n of the extended trapezoid rule (2^(n-1) intervals); s in/out.
void trap_refine(const FluidState& st, BrIntegrand func, double a, double b, double& s, int n);
// Neville interpolation through (xa[1..n], ya[1..n]) evaluated at x.
void polint(FluidState& st, const double* xa, const double* ya, int n, double x, double& y,
            double& dy);

}  // namespace fluidcalc
