#include "fluidsuite/table/columns.hpp"

#include "fluidsuite/table/models.hpp"

namespace fluidsuite::detail {

ColumnSet column_set(int eos_code) {
  const ModelSpec& m = model_spec(eos_code);
  ColumnSet cs;
  cs.label = m.label;
  cs.column = m.column;
  cs.n = m.n;
  return cs;
}

std::string_view species_name(int species) {
  static constexpr std::array<std::string_view, 11> kName = {"",    "H2O", "CO2", "CO",  "CH4", "H2",
                                                             "H2S", "O2",  "SO2", "COS", "UNK"};
  return species >= 0 && species <= 10 ? kName[species] : std::string_view{};
}

}  // namespace fluidsuite::detail
