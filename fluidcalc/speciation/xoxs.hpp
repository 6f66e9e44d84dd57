// C-O-H-S fluid at given X(O) and X(S) or X(C).
#pragma once

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

// EoS codes 19 and 20.
void xoxsrk(FluidState& st, double& lnfo2, double& lnfs2);

}  // namespace fluidcalc
