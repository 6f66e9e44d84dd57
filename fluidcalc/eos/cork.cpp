/*
 * Passes EoS code 5, and the CO2 side of dhcork, to model_missing.
 */
#include "fluidcalc/eos/cork.hpp"

#include "fluidcalc/messages.hpp"

namespace fluidcalc {

void cork_h2o_co2(FluidState& st) { model_missing(st, "CORK"); }

}  // namespace fluidcalc
