// Graphite-saturated C-O-H-S fluid at given X(O) and f(S2), and the sulphur
// buffers and equilibrium constants.
#pragma once

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

// h = 1/2 ln f(S2) of the sulphur buffer, and ln K of H2S, SO2, COS.
void sulfeq(FluidState& st, double& hlnfs2, double& lnk_h2s, double& lnk_so2, double& lnk_cos);
// EoS code 12.
void cohsgr(FluidState& st, double& lnfo2, double& lnfs2);

}  // namespace fluidcalc
