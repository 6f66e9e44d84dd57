/*
 * Passes EoS code 6 to model_missing under the name TRKMRK.
 */
#include "fluidcalc/eos/haar.hpp"

#include "fluidcalc/messages.hpp"

namespace fluidcalc {

void trkmrk(FluidState& st) { model_missing(st, "TRKMRK (Haar/CORK/MRK)"); }

}  // namespace fluidcalc
