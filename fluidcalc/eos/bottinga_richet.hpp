// Bottinga & Richet volume-dependent Redlich-Kwong for pure CO2.
#pragma once

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

// EoS code 4.
void brmrk(FluidState& st);

}  // namespace fluidcalc
