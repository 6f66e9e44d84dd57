/*
 * Hands EoS code 12 to model_missing with a label naming the model.
 */
#include "fluidcalc/speciation/cohs.hpp"

#include "fluidcalc/messages.hpp"

namespace fluidcalc {

void cohsgr(FluidState& st, double&, double&) { model_missing(st, "X(O)-f(S2) COHS fluid (cohsgr)"); }

}  // namespace fluidcalc
