#include "fluidcalc/eos/mrk.hpp"

#include "fluidcalc/messages.hpp"

namespace fluidcalc {


}  // namespace fluidcalc
