// Haar, Gallagher & Kell water and the TRKMRK H2O-CO2 hybrid.
#pragma once

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

void haar_psat(double t, double& psat_out);
void haar_h2o(FluidState& st);
// EoS code 6.
void trkmrk(FluidState& st);

}  // namespace fluidcalc
