// The table of the 24 EoS codes.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "fluidsuite/species.hpp"

namespace fluidsuite {

// Where a model's ln phi of a pure end member stays within kRecommendedLnPhi
// of the reference equation of state (IAPWS-95 for H2O, Span & Wagner 1996 for
// CO2) at every reference point the reference is validated at: the widest
// P-T rectangle of the accuracy atlas (docs/accuracy.md). A result outside it
// carries a notice.
struct RecommendedRange {
  Species species;
  double p_min_bar, p_max_bar;
  double t_min_kelvin, t_max_kelvin;
};
inline constexpr double kRecommendedLnPhi = 0.05;

struct ModelInfo {
  int code = 0;
  std::string_view name;         // the menu text
  std::string_view citation;     // the papers the model follows, in full
  std::string_view composition;  // the composition variable: "X(CO2)", "X(O)", "X(H2)", or "" (none)
  std::vector<Species> columns;  // the species columns of fluidcalc's rows, in order
  std::vector<std::string_view> choices;  // the Choices it uses ("buffer", "fo2", ...)
  bool has_model = true;         // false for code 14
  // The pressure, in bar, ln f of each species refers to: 1, but 1.01325
  // (1 atm) for the Haar water of code 6.
  std::array<double, kSpeciesCount> standard_state_bar{};
  std::string_view standard_state;  // the same in words: "1 bar", "1 atm for H2O, 1 bar for CO2"
  // Per end member the atlas measured (none for models it cannot reach).
  std::vector<RecommendedRange> recommended;
};

// Codes 0 to 23 in order.
std::span<const ModelInfo> models();
// One code's entry; Error outside 0..23.
const ModelInfo& model(int code);

}  // namespace fluidsuite
