/*
 * Hands the two graphite-buffered models, MRK and hybrid, to model_missing, each with its own
 * label.
 */
#include "fluidcalc/speciation/graphite_buffered.hpp"

#include "fluidcalc/messages.hpp"

namespace fluidcalc {

void cohgra(FluidState& st, double&) { model_missing(st, "graphite-buffered COH fluid, MRK (cohgra)"); }
void cohhyb(FluidState& st, double&) { model_missing(st, "graphite-buffered COH fluid, hybrid (cohhyb)"); }

}  // namespace fluidcalc
