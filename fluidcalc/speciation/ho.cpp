/*
 * Hands the H-O and H-O-S models to model_missing, each under its own label.
 */
#include "fluidcalc/speciation/ho.hpp"

#include "fluidcalc/messages.hpp"

namespace fluidcalc {

void homrk(FluidState& st, double&) { model_missing(st, "H-O fluid (homrk)"); }
void hosmrk(FluidState& st, double&, double&) { model_missing(st, "H-O-S fluid (hosmrk)"); }

}  // namespace fluidcalc
