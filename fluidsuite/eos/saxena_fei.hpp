// The corresponding-states pseudo-virial H2O-CO2 model of Saxena & Fei.
//
//   Saxena, S.K. & Fei, Y. (1987) High pressure and high temperature fluid
//   fugacities. Geochimica et Cosmochimica Acta 51, 783-791.
//
// Z = A + B Pr + C Pr^2 + D Pr^3 of the reduced pressure Pr = P/Pc, with A..D
// functions of the reduced temperature; RT ln f is anchored at 5000 bar by a
// fitted function of T and integrated with Z d ln P from there. The pure
// species mix ideally. Meant for P >= 5000 bar.
// Units: P bar, T K, R 8.3144126 J/(mol K), V cm3/mol.
#pragma once

#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

// EoS code 3: lnf[1..2], phi_sp of H2O and CO2. Sets volume.
template <class N, class X>
void saxfei(const ConditionsT<N, X>& c, EvalT<N, X>& e);

}  // namespace fluidsuite::detail
