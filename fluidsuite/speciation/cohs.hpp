// Graphite-saturated C-O-H-S fluid at given X(O) and f(S2), and the sulphur
// buffers and equilibrium constants, after Quorvell & Tovald (1993) as the
// menu names it.
//
// Nine species H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS from x(CO) and x(H2)
// through the graphite, water, methane and sulphur equilibria at f(S2) of a
// sulphur buffer (pyrite + pyrrhotite, pyrrhotite of given Fe/S, or a given
// f(S2)); the hybrid (HSMRK-corrected MRK) fugacity coefficients are updated
// until y(H2O) settles. Units: P bar, T K; lnfs2 holds 1/2 ln f(S2).
#pragma once

#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

// h = 1/2 ln f(S2) of the sulphur buffer, and ln K of H2S, SO2, COS.
void sulfeq(const Conditions& c, const BufferSettings& b, double& hlnfs2, double& lnk_h2s,
            double& lnk_so2, double& lnk_cos);

// Newton solve for x(H2) = y5 and x(CO) = y3 of the nine-species fluid at
// fixed species coefficients a..g (y2 = a y3^2, y1 = b y3 y5, y4 = c y5^2,
// y6 = d y5, y9 = e y3, y8 = f y3^2, y7 = g y3^2): the species sum and
// n(O)/(n(O)+n(H)) = xo. y5 carries the start value in. ier 0 on success,
// 2 when 1001 steps did not converge (last iterate left).
void cohsnt(double a, double b, double c, double d, double e, double f, double g, double xo,
            double& y5, double& y3, int& ier);

// EoS code 12: y_sp, phi_sp, lnf[1..2], vmol, lnfo2, lnfs2.
void cohsgr(const Conditions& c, const BufferSettings& b, Eval& e);

}  // namespace fluidsuite::detail
