#include "fluidcalc/eos/h2_h2o.hpp"

#include "fluidcalc/messages.hpp"

namespace fluidcalc {

void h2h2o(FluidState& st, double&) { model_missing(st, "H2-H2O hybrid"); }
void h2h2o_lowt(FluidState& st, double&) { model_missing(st, "low-T H2-H2O hybrid"); }

}  // namespace fluidcalc
