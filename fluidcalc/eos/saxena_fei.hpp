// Saxena & Fei corresponding-states pseudo-virial H2O-CO2 model.
#pragma once

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

// EoS code 3.
void saxfei(FluidState& st);

}  // namespace fluidcalc
