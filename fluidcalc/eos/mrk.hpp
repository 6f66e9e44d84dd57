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
// The constants that distinguish one MRK mixture kernel from another.
struct MrkMixConstants {
  double r;              // gas constant, cm3 bar/(mol K)
  double a_h2o;          // a of H2O at the current temperature
  double a12_factor;     // factor of the H2O-CO2 cross term's temperature function
  bool absent_forgets;   // a species of zero fraction resets its remembered ln f to 0
};
// The MRK mixture with given constants, root storage and remembered ln f.
void mrk_mix_with(FluidState& st, SpeciesList list, const MrkMixConstants& k, CubicResult& roots,
                  SpeciesArray& last_lnf);

// EoS code 0: two-component H2O-CO2 MRK.
void mrk_h2o_co2(FluidState& st);

}  // namespace fluidcalc
