// Carbon-free H-O and H-O-S fluids.
#pragma once

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

// EoS code 16.
void homrk(FluidState& st, double& lnfo2);
// EoS code 17.
void hosmrk(FluidState& st, double& lnfo2, double& lnfs2);

}  // namespace fluidcalc
