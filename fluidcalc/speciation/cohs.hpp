// Graphite-saturated C-O-H-S fluid at given X(O) and f(S2), and the sulphur
// buffers and equilibrium constants.
#pragma once

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

// h = 1/2 ln f(S2) of the sulphur buffer, and ln K of H2S, SO2, COS.
void sulfeq(FluidState& st, double& hlnfs2, double& lnk_h2s, double& lnk_so2, double& lnk_cos);

// Newton solve for x(H2) = y5 and x(CO) = y3 of the nine-species fluid at
// fixed species coefficients a..g (y2 = a y3^2, y1 = b y3 y5, y4 = c y5^2,
// y6 = d y5, y9 = e y3, y8 = f y3^2, y7 = g y3^2): the species sum and
// n(O)/(n(O)+n(H)) = xo. y5 carries the start value in. ier 0 on success,
// 2 when 1001 steps did not converge (last iterate left).
void cohsnt(double a, double b, double c, double d, double e, double f, double g, double xo,
            double& y5, double& y3, int& ier);

// EoS code 12.
void cohsgr(FluidState& st, double& lnfo2, double& lnfs2);

}  // namespace fluidcalc
