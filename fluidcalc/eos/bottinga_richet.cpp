/*
 * Answers EoS code 4 by calling model_missing with the equation's name.
 */
#include "fluidcalc/eos/bottinga_richet.hpp"

#include "fluidcalc/messages.hpp"

namespace fluidcalc {

void brmrk(FluidState& st) { model_missing(st, "Bottinga & Richet"); }

}  // namespace fluidcalc
