// H2-H2O hybrids: MRK mixing with the HSMRK/MRK ratio of pure water.
#pragma once

#include "fluidcalc/eos/mrk.hpp"

namespace fluidcalc {

// EoS code 13.
void h2h2o(FluidState& st, double& lnfo2_out);
// EoS code 15.
void h2h2o_lowt(FluidState& st, double& lnfo2_out);

// MRK mixture as mrk_mix, with the low-temperature a(T) of H2O, the gas
// constant and cross-term factor in full precision, and absent species
// forgetting their last ln f.
void mrk_mix_lowt(FluidState& st, SpeciesList list);
inline void mrk_mix_lowt(FluidState& st, std::initializer_list<int> list) {
  mrk_mix_lowt(st, SpeciesList(list.begin(), list.size()));
}

// ln K of H2 + 1/2 O2 = H2O: code 13 and the single-precision fit of code 15.
double h2h2o_lnk(double t);
double h2h2o_lowt_lnk(double t);

}  // namespace fluidcalc
