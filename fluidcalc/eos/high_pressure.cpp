#include "fluidcalc/eos/high_pressure.hpp"

#include "fluidcalc/messages.hpp"

namespace fluidcalc {

void delany_hybrid(FluidState& st) { model_missing(st, "Delany/HSMRK/MRK hybrid"); }
void hc_hybrid(FluidState& st) { model_missing(st, "Halbach & Chatterjee hybrid"); }
void dhcork(FluidState& st) { model_missing(st, "DHCORK hybrid"); }

}  // namespace fluidcalc
