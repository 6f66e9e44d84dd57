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
template <class N>
struct HsPointT {
  N p = 0, t = 0, sqrt_t = 0;
  static constexpr double hs_r = 83.14;
  template <class X>
  static HsPointT at(const ConditionsT<N, X>& c) { return {c.pres, c.temp, sqrt(c.temp)}; }
};
using HsPoint = HsPointT<double>;

// MRK for the species of mrk_list, then HSMRK on top for the HSMRK codes of
// hs_list (1 H2O, 2 CO2, 3 CH4): phi_sp and v_sp of those replaced, the MRK
// coefficient and the HSMRK-MRK volume difference kept in hyb, lnf[1..2] of
// H2O and CO2. vmol stays the last MRK volume.
template <class N, class X>
void hsmrk_pure(const ConditionsT<N, X>& c, EvalT<N, X>& e, SpeciesList mrk_list, std::span<const int> hs_list);
template <class N, class X>
void hsmrk_pure(const ConditionsT<N, X>& c, EvalT<N, X>& e, std::initializer_list<int> mrk_list,
                std::initializer_list<int> hs_list) {
  hsmrk_pure(c, e, SpeciesList(mrk_list.begin(), mrk_list.size()),
             std::span<const int>(hs_list.begin(), hs_list.size()));
}
// Newton solve of the pure-species volume from v (in) to v (out); z = PV/RT.
// On Jets the derivatives follow the iteration as it runs (it stops at a
// step below 0.01 cm3/mol, short of the root: its result is the model's).
template <class N>
void hsmrk_vol_pure(const HsPointT<N>& hs, double b, const N& c, const N& d, const N& e, N& z, N& v);
template <class N>
N hsmrk_lnphi_pure(const N& rt15, double b, const N& z, const N& c, const N& d, const N& e, const N& v);
// Mixture volume into vmol, from the MRK volume at the composition of `c` as start.
template <class N, class X>
void hsmrk_vol_mix(const ConditionsT<N, X>& c, EvalT<N, X>& e, const X& b_m, const N& c_m, const N& d_m,
                   const N& e_m, N& z);
template <class N, class X>
N hsmrk_lnphi_mix(const N& v, const N& rt15, const N& c_ij, const N& d_ij, const N& e_ij, const X& x_i,
                  const X& x_j, const X& b_m, const N& z, const N& c_m, const N& d_m, const N& e_m,
                  double b_i, const N& c_i, const N& d_i, const N& e_i);
// EoS code 1. Sets volume.
template <class N, class X>
void hsmrk_h2o_co2(const ConditionsT<N, X>& c, EvalT<N, X>& e);
// EoS code 2: ln f = ln phi(HSMRK, pure) + ln P + the MRK excess. Sets volume.
template <class N, class X>
void mrk_hsmrk_hybrid(const ConditionsT<N, X>& c, EvalT<N, X>& e);

// The pressure-explicit side of code 1, for isochores: P_HS (bar) at molar
// volume v (cm3/mol) of the fluid at the temperature and X(CO2) of `c` (its
// pressure is not read), with the end members and the mixture's c, d, e as
// hsmrk_h2o_co2 forms them.
double hsmrk_h2o_co2_pressure(const Conditions& c, double v);

}  // namespace fluidsuite::detail
