// Haar, Gallagher & Kell water and the TRKMRK H2O-CO2 hybrid.
#pragma once

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

void haar_psat(double t, double& psat_out);
void haar_h2o(FluidState& st);
// The same, also giving the number of density updates the solver took.
void haar_h2o(FluidState& st, int& steps);
// EoS code 6.
void trkmrk(FluidState& st);

}  // namespace fluidcalc
