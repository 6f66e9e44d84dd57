// Kerrick & Jacobs hard-sphere MRK (HSMRK) for H2O, CO2, CH4 and H2O-CO2
// mixtures, and the hybrid MRK/HSMRK model.
#pragma once

#include "fluidcalc/eos/mrk.hpp"

namespace fluidcalc {

// HSMRK codes: 1 H2O, 2 CO2, 3 CH4.
void hsmrk_pure(FluidState& st, SpeciesList mrk_list, std::span<const int> hs_list);
inline void hsmrk_pure(FluidState& st, std::initializer_list<int> mrk_list,
                       std::initializer_list<int> hs_list) {
  hsmrk_pure(st, SpeciesList(mrk_list.begin(), mrk_list.size()),
             std::span<const int>(hs_list.begin(), hs_list.size()));
}
void hsmrk_vol_pure(FluidState& st, double b, double c, double d, double e, double& z, double& v);
double hsmrk_lnphi_pure(double rt15, double b, double z, double c, double d, double e, double v);
void hsmrk_vol_mix(FluidState& st, double b_m, double c_m, double d_m, double e_m, double& z);
double hsmrk_lnphi_mix(const FluidState& st, double rt15, double c_ij, double d_ij, double e_ij,
                       double x_i, double x_j, double b_m, double z, double c_m, double d_m,
                       double e_m, double b_i, double c_i, double d_i, double e_i);
// EoS code 1.
void hsmrk_h2o_co2(FluidState& st);
// EoS code 2.
void mrk_hsmrk_hybrid(FluidState& st);

}  // namespace fluidcalc
