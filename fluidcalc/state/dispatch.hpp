// The EoS menu table and the dispatcher.
#pragma once

#include <array>
#include <string_view>

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

// Menu text of code n (0..23), blank-padded to 56 characters.
extern const std::array<std::string_view, 24> kEosMenu;

// Clamps xcomp, calls the model of eos_code and, for the two-component
// H2O-CO2 models, replaces ln f of an absent component by -9.9e9.
void eos_dispatch(FluidState& st, double& lnfo2, double& lnfs2);

}  // namespace fluidcalc
