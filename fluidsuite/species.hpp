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

// Standard atomic weights, g/mol: the conventional values of the IUPAC
// Commission on Isotopic Abundances and Atomic Weights (Prohaska et al. 2022,
// Pure and Applied Chemistry 94, 573-600), which stand for the intervals of
// H, C, O and S in normal materials. The one place the library takes them from.
inline constexpr double kAtomicWeightH = 1.008;
inline constexpr double kAtomicWeightC = 12.011;
inline constexpr double kAtomicWeightO = 15.999;
inline constexpr double kAtomicWeightS = 32.06;

// Molar mass of a species, g/mol, from its formula and those atomic weights.
constexpr double molar_mass_g_per_mol(Species s) {
  constexpr double h = kAtomicWeightH, c = kAtomicWeightC, o = kAtomicWeightO, sul = kAtomicWeightS;
  switch (s) {
    case H2O: return 2 * h + o;
    case CO2: return c + 2 * o;
    case CO: return c + o;
    case CH4: return c + 4 * h;
    case H2: return 2 * h;
    case H2S: return 2 * h + sul;
    case O2: return 2 * o;
    case SO2: return sul + 2 * o;
    case COS: return c + o + sul;
  }
  return 0;
}

// Molar mass of a fluid of the mole fractions y, in species order, g/mol:
// sum of y_i M_i, from H2O on; not-a-number where a fraction is.
inline double molar_mass_g_per_mol(std::span<const double, kSpeciesCount> y) {
  double m = 0;
  for (int i = 0; i < kSpeciesCount; ++i) m += y[i] * molar_mass_g_per_mol(static_cast<Species>(i));
  return m;
}

// X(O) = n(O)/(n(O) + n(H)) of a fluid of the mole fractions y, in species
// order; not-a-number (0/0) for a fluid without O or H.
inline double x_o_of(std::span<const double, kSpeciesCount> y) {
  const double o = y[H2O] + 2 * y[CO2] + y[CO] + 2 * y[O2] + 2 * y[SO2] + y[COS];
  const double h = 2 * (y[H2O] + y[H2] + y[H2S]) + 4 * y[CH4];
  return o / (o + h);
}

}  // namespace fluidsuite
