/*
 * The entry point passes the state and model name to model_missing.
 */
#include "fluidcalc/eos/saxena_fei.hpp"

#include "fluidcalc/messages.hpp"

namespace fluidcalc {

void saxfei(FluidState& st) { model_missing(st, "Saxena & Fei"); }

}  // namespace fluidcalc
