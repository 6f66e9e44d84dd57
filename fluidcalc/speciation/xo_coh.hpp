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

}  // namespace fluidcalc
