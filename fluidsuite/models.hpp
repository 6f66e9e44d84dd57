// The table of the 24 EoS codes.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "fluidsuite/species.hpp"

namespace fluidsuite {

struct ModelInfo {
  int code = 0;
  std::string_view name;         // the menu text
  std::string_view citation;     // the papers the model follows, in full
  std::string_view composition;  // the composition variable: "X(CO2)", "X(O)", "X(H2)", or "" (none)
  std::vector<Species> columns;  // the species columns of fluidcalc's rows, in order
  std::vector<std::string_view> choices;  // the Choices it uses ("buffer", "fo2", ...)
  bool has_model = true;         // false for code 14
};

// Codes 0 to 23 in order.
std::span<const ModelInfo> models();
// One code's entry; Error outside 0..23.
const ModelInfo& model(int code);

}  // namespace fluidsuite
