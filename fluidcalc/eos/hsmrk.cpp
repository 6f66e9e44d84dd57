#include "fluidcalc/eos/hsmrk.hpp"

#include "fluidcalc/messages.hpp"

namespace fluidcalc {


}  // namespace fluidcalc
