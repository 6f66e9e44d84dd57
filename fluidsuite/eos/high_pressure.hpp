// High-pressure H2O-CO2 hybrids: pure water by Delany's Gibbs-energy
// polynomial or by the Halbach & Chatterjee volume above a reference pressure
// (HSMRK below it), pure CO2 by HSMRK or CORK, mixing by MRK.
//
//   Delany, J.M. & Helgeson, H.C. (1978) Calculation of the thermodynamic
//   consequences of dehydration in subducting oceanic crust to 100 kb and
//   >800 C. American Journal of Science 278, 638-686.
//   Halbach, H. & Chatterjee, N.D. (1982) An empirical Redlich-Kwong-type
//   equation of state for water to 1,000 C and 200 kbar. Contributions to
//   Mineralogy and Petrology 79, 337-345.
//   Kerrick & Jacobs (1981) for HSMRK and Holland & Powell (1991) for CORK: see
//   hsmrk.hpp and cork.hpp.
//
// ln f_i = ln f_i(pure) + [ln f_i(MRK, mixture) - ln f_i(MRK, pure)].
// Units: P bar, T K (Delany's polynomial in C and cal/mol), V cm3/mol.
#pragma once

#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

// The reference pressures (bar) of the two waters: HSMRK up to Delany's, and
// below Halbach & Chatterjee's; above them the waters' own equations.
inline constexpr double kDelanyRefBar = 10000;
inline constexpr double kHcRefBar = 1000;

// Pure water: HSMRK up to 10 kbar, Delany above (from the HSMRK value at 10
// kbar). lnf[1]; sets volume.
template <class N, class X>
void delany_h2o(const ConditionsT<N, X>& c, EvalT<N, X>& e);
// Molar volume of water by Halbach & Chatterjee, cm3/mol.
double hc_vol(double p, double t);
// Pure water: HSMRK below 1 kbar, above it the HSMRK value at 1 kbar plus the
// integral of the Halbach & Chatterjee volume. lnf[1]; sets volume.
template <class N, class X>
void hc_h2o(const ConditionsT<N, X>& c, EvalT<N, X>& e);
// EoS code 18.
template <class N, class X>
void delany_hybrid(const ConditionsT<N, X>& c, EvalT<N, X>& e);
// EoS code 21.
template <class N, class X>
void hc_hybrid(const ConditionsT<N, X>& c, EvalT<N, X>& e);
// EoS code 22.
template <class N, class X>
void dhcork(const ConditionsT<N, X>& c, EvalT<N, X>& e);

}  // namespace fluidsuite::detail
