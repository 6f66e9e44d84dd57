// Water by the Helmholtz-energy formulation of Haar, Gallagher & Kell, and the
// TRKMRK H2O-CO2 hybrid (Haar water, CORK CO2, MRK mixing).
//
//   Haar, L., Gallagher, J.S. & Kell, G.S. (1984) NBS/NRC Steam Tables:
//   Thermodynamic and Transport Properties and Computer Programs for Vapor and
//   Liquid States of Water in SI Units. Hemisphere, Washington DC.
//
// A = A_base(rho, T) + A_residual(rho, T): a hard-sphere base with a virial-like
// correction and 36 residual terms g tau^-l (1 - exp(-rho))^k, plus one term for
// the cold dense liquid; rho is solved at given P by Newton steps limited to 0.1
// g/cm3, stopping at 5 % agreement in pressure and density.
// Units: rho g/cm3, P bar, T K, R 4.6152 bar cm3/(g K). ln f(H2O) refers to a
// standard state of 1 atm (the base term's ln(rho R T/1.01325)), not 1 bar.
#pragma once

#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

// The standard state of ln f(H2O): 1 atm, in bar.
inline constexpr double kHaarStandardStateBar = 1.01325;

template <class N>
void haar_psat(const N& t, N& psat_out);
// Pure water at (pres, temp): lnf[1] and vmol. The density solve starts from
// the MRK volume at the composition of `c` (the MRK mixture inside TRKMRK).
// On Jets the derivatives follow the solve as it runs: it stops at 5 %
// agreement, and its result, not the root, is the model's.
template <class N, class X>
void haar_h2o(const ConditionsT<N, X>& c, EvalT<N, X>& e);
// The same, also giving the number of density updates the solver took.
template <class N, class X>
void haar_h2o(const ConditionsT<N, X>& c, EvalT<N, X>& e, int& steps);
// EoS code 6. Sets volume.
template <class N, class X>
void trkmrk(const ConditionsT<N, X>& c, EvalT<N, X>& e);

}  // namespace fluidsuite::detail
