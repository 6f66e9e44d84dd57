// Compensated Redlich-Kwong equation (CORK) for H2O, CO2 and H2O-CO2.
//
//   Holland, T. & Powell, R. (1991) A Compensated-Redlich-Kwong (CORK) equation for
//   volumes and fugacities of CO2 and H2O in the range 1 bar to 50 kbar and
//   100-1600 C. Contributions to Mineralogy and Petrology 109, 265-273.
//   Holland, T.J.B. & Powell, R. (1998) An internally consistent thermodynamic data
//   set for phases of petrological interest. Journal of Metamorphic Geology 16, 309-343.
//
// V = V_MRK + virial terms above P0 (2 kbar for H2O, 5 kbar for CO2); the
// mixture with asymmetric, pressure-dependent interaction energies W(P, T).
// Units inside: P kbar, V kJ/kbar (= 10 cm3/mol), R 0.008314 kJ/(mol K);
// the routines take and give P in bar and ln f of f in bar.
#pragma once

#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

// The pressures (kbar) above which the virial terms join the MRK part: H2O,
// and CO2 (the latter also in the models that take CO2 from CORK).
inline constexpr double kCorkH2oVirialKbar = 2;
inline constexpr double kCorkCo2VirialKbar = 5;

// Pure CO2: ln f and V (kJ/kbar). A cubic without a positive root stops the call.
template <class N, class X>
void crkco2(EvalT<N, X>& e, const N& p, const N& t, N& lnf_out, N& v_out);
// Pure H2O, gas or liquid below the critical temperature: ln f and V (kJ/kbar).
template <class N>
void crkh2o(const N& p, const N& t, N& v_out, N& lnf_out);
// EoS code 5. Sets volume (cm3/mol).
template <class N, class X>
void cork_h2o_co2(const ConditionsT<N, X>& c, EvalT<N, X>& e);

}  // namespace fluidsuite::detail
