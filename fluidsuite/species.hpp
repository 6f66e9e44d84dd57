// The species of the fluids, in the order every per-species array of the
// library uses.
#pragma once

#include <string_view>

namespace fluidsuite {

// Index into the per-species arrays of a Result: r.y[fluidsuite::H2O].
enum Species : int { H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS };
inline constexpr int kSpeciesCount = 9;

// "H2O", "CO2", "CO", "CH4", "H2", "H2S", "O2", "SO2", "COS".
std::string_view species_name(Species s);

}  // namespace fluidsuite
