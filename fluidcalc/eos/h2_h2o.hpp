// H2-H2O hybrids: MRK mixing with the HSMRK/MRK ratio of pure water.
#pragma once

#include "fluidcalc/eos/mrk.hpp"

namespace fluidcalc {

// EoS code 13.
void h2h2o(FluidState& st, double& lnfo2_out);
// EoS code 15.
void h2h2o_lowt(FluidState& st, double& lnfo2_out);
void mrk_mix_lowt(FluidState& st, SpeciesList list);

}  // namespace fluidcalc
