// Graphite-saturated C-O-H fluid at a given oxygen fugacity, and the pieces
// the other graphite models share: oxygen buffers, the equilibrium constants
// of the graphite-gas reactions, and the hybrid set-up step.
//
// The fluid H2O-CO2-CO-CH4-H2 in equilibrium with graphite at f(O2) of a
// buffer: C + O2 = CO2, C + 1/2 O2 = CO, H2 + 1/2 O2 = H2O, C + 2 H2 = CH4,
// with the mole fractions summing to 1. Fugacity coefficients by MRK (code 7,
// see mrk.hpp) or by MRK corrected with the HSMRK/MRK ratio of pure H2O, CO2
// and CH4 (code 8, see hsmrk.hpp). Buffers: quartz-fayalite-magnetite and
// quartz-rutile-calcite-titanite-graphite of
//   Holland, T.J.B. & Powell, R. (1998) An internally consistent thermodynamic
//   data set for phases of petrological interest. Journal of Metamorphic
//   Geology 16, 309-343;
// the fluid of maximum H2O content, a constant f(O2) or the user's equation.
// Units: P bar, T K, fugacities in bar, ln K of the reactions as written.
#pragma once

#include <array>

#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

// ln K = a/T + b + c/T^2 + d/T^3.
struct LnK {
  double a, b, c, d;
  double at(double t) const { return of(t); }
  Jet at(const Jet& t) const { return of(t); }
  template <class N>
  N of(const N& t) const { return a / t + b + c / (t * t) + d / (t * t * t); }
};

// Full-precision coefficients.
inline constexpr LnK kKW{30607.34044, -7.028214449, -475034.4632, 50879842.55};      // H2 + 1/2 O2 = H2O
inline constexpr LnK kKCO2{47681.676177, 0.04078341613, -134662.1904, 17015794.31};  // C + O2 = CO2
inline constexpr LnK kKCO{14062.7396777, 10.32730663, -371237.1571, 53515365.95};    // C + 1/2 O2 = CO
inline constexpr LnK kKCH4{12309.03706, -13.86241656, -879314.7005, 77541384.39};    // C + 2 H2 = CH4

// Single-precision copies held by cohgra (CO2, CO) and hocmrk (W, CO2, CO).
inline constexpr LnK kKCO2_s{sp(47681.676f), sp(0.040783416f), sp(-134662.19f), sp(17015794.f)};
inline constexpr LnK kKCO_s{sp(14062.739f), sp(10.327307f), sp(-371237.16f), sp(53515364.f)};
inline constexpr LnK kKW_s{sp(30607.34f), sp(-7.0282145f), sp(-475034.47f), sp(50879844.f)};

// Fit of ln f over P (bar) and T (K) with twenty coefficients a0..a19, the
// form of the maximum-H2O fluid:
//   a0 + T (a1 ln P + a2 + a3 P + a4 T + a5 T^2 + (a6 + a7 T)/P)
//   + P (a8 ln T + a9 + a10 P + a11 P^2) + (P/T)(a12 + a13/T + a14 P)
//   + a15 ln T + a16 ln P + a17/T^2 + a18 sqrt(T P) + a19/P^2
using MaxH2oFit = std::array<double, 20>;
double maxh2o_fit(const MaxH2oFit& a, double p, double t);
Jet maxh2o_fit(const MaxH2oFit& a, const Jet& p, const Jet& t);

// f(O2) in bar of the oxygen buffer of buf_choice (error 28 outside 1..5).
void fo2buf(const Conditions& c, const BufferSettings& b, Eval& e, double& fo2);
// Hybrid set-up: pure-species HSMRK/MRK ratios (and the pure-species
// coefficients of all nine species in phi_sp) and the four ln K, those of the
// graphite reactions with the pressure term of graphite and ln a(graphite)
// `lna`. The composition variable x is kept within 1e-10..1-1e-10.
template <class N, class X>
void hybeqk(const ConditionsT<N, X>& c, EvalT<N, X>& e, double lna, double& x, N& r_h2o, N& r_co2,
            N& r_ch4, N& lnk_w, N& lnk_co2, N& lnk_co, N& lnk_ch4);
// Hybrid fugacity coefficients: the MRK mixture of the listed species, with
// H2O, CO2 and CH4 corrected by their pure-species HSMRK/MRK ratios.
template <class N, class X>
void mrk_mix_hybrid(const ConditionsT<N, X>& c, EvalT<N, X>& e, SpeciesList list, const N& r_h2o,
                    const N& r_co2, const N& r_ch4);
// Hybrid molar volume: vmol plus the HSMRK-MRK volume differences of pure
// H2O, CO2 and CH4, each at its mole fraction.
template <class N, class X>
void add_hybrid_volume(EvalT<N, X>& e);

// EoS code 7: y_sp, phi_sp, lnf[1..2], vmol, lnfo2.
void cohgra(const Conditions& c, const BufferSettings& b, Eval& e);
// EoS code 8.
void cohhyb(const Conditions& c, const BufferSettings& b, Eval& e);

}  // namespace fluidsuite::detail
