// Holland & Powell compensated Redlich-Kwong (CORK) for H2O, CO2 and H2O-CO2.
#pragma once

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

void crkco2(FluidState& st, double p, double t, double& lnf_out);
void crkh2o(FluidState& st, double p, double t, double& v_out, double& lnf_out);
// EoS code 5.
void cork_h2o_co2(FluidState& st);

}  // namespace fluidcalc
