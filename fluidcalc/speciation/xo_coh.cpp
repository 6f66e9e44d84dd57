/*
 * Hands the maximum-H2O model and both X(O) COH models to model_missing, each with a label that
 * ends in its routine name.
 */
#include "fluidcalc/speciation/xo_coh.hpp"

#include "fluidcalc/messages.hpp"

namespace fluidcalc {

void maxh2o(FluidState& st, double&) { model_missing(st, "maximum-H2O fluid (maxh2o)"); }
void hocgra(FluidState& st, double&) { model_missing(st, "X(O) COH fluid, hybrid (hocgra)"); }
void hocmrk(FluidState& st, double&) { model_missing(st, "X(O) COH fluid, MRK (hocmrk)"); }

}  // namespace fluidcalc
