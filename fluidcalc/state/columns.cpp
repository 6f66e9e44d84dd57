/*
 * Maps an EoS code to the label, species list and column count of its results, and a species
 * number to its name. Both are plain lookups that keep no state.
 */
#include "fluidcalc/state/columns.hpp"

#include <initializer_list>

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

ColumnSet column_set(int eos_code) {
  ColumnSet cs;
  // n is given apart from the list because it is larger than the species count: six species go
  // with 8 for codes 7 to 11, and nine with 12 for code 12.
  auto set = [&cs](std::string_view label, std::initializer_list<int> species, int n) {
    cs.label = label;
    int k = 0;
    for (int s : species) cs.column[k++] = s;
    cs.n = n;
  };
  switch (eos_code) {
    case 7:
    case 8:
      set("log(fo2)", {H2O, CO2, CO, CH4, H2, H2S}, 8);
      break;
    case 9:
    case 10:
    case 11:
      set("  X(O)  ", {H2O, CO2, CO, CH4, H2, H2S}, 8);
      break;
    case 12:
      set("  X(O)  ", {H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS}, 12);
      break;
    case 16:
      set("  X(O)  ", {H2O, H2, O2}, 6);
      break;
    case 17:
      set("  X(O)  ", {H2O, H2, H2S, SO2}, 7);
      break;
    case 13:
    case 15:
      set(" X(H2)  ", {}, 3);
      break;
    // Codes below 19 without a case, such as 0 to 6, get the X(CO2) label and no species.
    default:
      if (eos_code >= 19) {
        set("  X(O)  ", {H2O, CO2, CO, CH4, H2, H2S, SO2, COS}, 11);
      } else {
        set(" X(CO2) ", {}, 3);
      }
      break;
  }
  return cs;
}

std::string_view species_name(int species) {
  static constexpr std::array<std::string_view, 11> kName = {"",    "H2O", "CO2", "CO",  "CH4", "H2",
                                                             "H2S", "O2",  "SO2", "COS", "UNK"};
  // Numbers outside 0 to 10 give an empty view, the same as species 0.
  return species >= 0 && species <= 10 ? kName[species] : std::string_view{};
}

}  // namespace fluidcalc
