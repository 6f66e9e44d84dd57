/*
 * Hands EoS codes 19 and 20 to model_missing under one shared label.
 */
#include "fluidcalc/speciation/xoxs.hpp"

#include "fluidcalc/messages.hpp"

namespace fluidcalc {

void xoxsrk(FluidState& st, double&, double&) { model_missing(st, "X(O)-X(S)/X(C) COHS fluid (xoxsrk)"); }

}  // namespace fluidcalc
