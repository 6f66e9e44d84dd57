// Cubic root solver and the modified Redlich-Kwong kernels.
#pragma once

#include <initializer_list>
#include <span>

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

using SpeciesList = std::span<const int>;

// Real roots of x^3 + a2 x^2 + a1 x + a0 = 0 into r (xmin, xmax in/out).
void cubic_roots(double a2, double a1, double a0, CubicResult& r);

// Pure-species MRK for each listed species at (pres, temp).
void mrk_pure(FluidState& st, SpeciesList list);
inline void mrk_pure(FluidState& st, std::initializer_list<int> list) {
  mrk_pure(st, SpeciesList(list.begin(), list.size()));
}
// MRK mixture of the listed species with mole fractions y_sp.
void mrk_mix(FluidState& st, SpeciesList list);
inline void mrk_mix(FluidState& st, std::initializer_list<int> list) {
  mrk_mix(st, SpeciesList(list.begin(), list.size()));
}
// EoS code 0: two-component H2O-CO2 MRK.
void mrk_h2o_co2(FluidState& st);

}  // namespace fluidcalc
