// High-pressure H2O-CO2 hybrids: Delany water, Halbach & Chatterjee water,
// and DHCORK.
#pragma once

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

void delany_h2o(FluidState& st);
double hc_vol(double p, double t);
void hc_h2o(FluidState& st);
// EoS code 18.
void delany_hybrid(FluidState& st);
// EoS code 21.
void hc_hybrid(FluidState& st);
// EoS code 22.
void dhcork(FluidState& st);

}  // namespace fluidcalc
