// The species of the fluids, in the order every per-species array of the
// library uses.
#pragma once

#include <span>
#include <string_view>

#include "fluidsuite/export.h"

namespace fluidsuite {

// Index into the per-species arrays of a Result: r.y[fluidsuite::H2O].
enum Species : int { H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS };
inline constexpr int kSpeciesCount = 9;

// "H2O", "CO2", "CO", "CH4", "H2", "H2S", "O2", "SO2", "COS".
FLUIDSUITE_API std::string_view species_name(Species s);

// X(O) = n(O)/(n(O) + n(H)) of a fluid of the mole fractions y, in species
// order; not-a-number (0/0) for a fluid without O or H.
inline double x_o_of(std::span<const double, kSpeciesCount> y) {
  const double o = y[H2O] + 2 * y[CO2] + y[CO] + 2 * y[O2] + 2 * y[SO2] + y[COS];
  const double h = 2 * (y[H2O] + y[H2] + y[H2S]) + 4 * y[CH4];
  return o / (o + h);
}

}  // namespace fluidsuite
