// Hard-sphere modified Redlich-Kwong equation (HSMRK) for H2O, CO2, CH4 and
// H2O-CO2 mixtures, and the hybrid MRK/HSMRK model.
//
//   Kerrick, D.M. & Jacobs, G.K. (1981) A modified Redlich-Kwong equation for H2O,
//   CO2, and H2O-CO2 mixtures at elevated pressures and temperatures. American
//   Journal of Science 281, 735-767.
//
// P = RT (1 + y + y^2 - y^3)/(V (1 - y)^3) - a(V, T)/(sqrt(T) V (V + b)), the
// Carnahan-Starling hard-sphere repulsion with y = b/(4V) and the attraction
// a = c(T) + d(T)/V + e(T)/V^2; mixtures with quadratic mixing of c, d, e and
// geometric-mean cross terms. Units: P bar, T K, V cm3/mol, R 83.14 cm3 bar/(mol K).
#pragma once

#include "fluidsuite/eos/mrk.hpp"

namespace fluidsuite::detail {

// The point of an HSMRK volume solve.
struct HsPoint {
  double p = 0, t = 0, sqrt_t = 0;
  static constexpr double hs_r = 83.14;
  static HsPoint at(const Conditions& c);
};

// MRK for the species of mrk_list, then HSMRK on top for the HSMRK codes of
// hs_list (1 H2O, 2 CO2, 3 CH4): phi_sp and v_sp of those replaced, the MRK
// coefficient and the HSMRK-MRK volume difference kept in hyb, lnf[1..2] of
// H2O and CO2. vmol stays the last MRK volume.
void hsmrk_pure(const Conditions& c, Eval& e, SpeciesList mrk_list, std::span<const int> hs_list);
inline void hsmrk_pure(const Conditions& c, Eval& e, std::initializer_list<int> mrk_list,
                       std::initializer_list<int> hs_list) {
  hsmrk_pure(c, e, SpeciesList(mrk_list.begin(), mrk_list.size()),
             std::span<const int>(hs_list.begin(), hs_list.size()));
}
// Newton solve of the pure-species volume from v (in) to v (out); z = PV/RT.
void hsmrk_vol_pure(const HsPoint& hs, double b, double c, double d, double e, double& z, double& v);
double hsmrk_lnphi_pure(double rt15, double b, double z, double c, double d, double e, double v);
// Mixture volume into vmol, from the MRK volume at the composition of `c` as start.
void hsmrk_vol_mix(const Conditions& c, Eval& e, double b_m, double c_m, double d_m, double e_m,
                   double& z);
double hsmrk_lnphi_mix(double v, double rt15, double c_ij, double d_ij, double e_ij, double x_i,
                       double x_j, double b_m, double z, double c_m, double d_m, double e_m,
                       double b_i, double c_i, double d_i, double e_i);
// EoS code 1. Sets volume.
void hsmrk_h2o_co2(const Conditions& c, Eval& e);
// EoS code 2: ln f = ln phi(HSMRK, pure) + ln P + the MRK excess. Sets volume.
void mrk_hsmrk_hybrid(const Conditions& c, Eval& e);

// The pressure-explicit side of code 1, for isochores: P_HS (bar) at molar
// volume v (cm3/mol) of the fluid at the temperature and X(CO2) of `c` (its
// pressure is not read), with the end members and the mixture's c, d, e as
// hsmrk_h2o_co2 forms them.
double hsmrk_h2o_co2_pressure(const Conditions& c, double v);

}  // namespace fluidsuite::detail
