// The columns of a result row for each EoS code, shared by fluidcalc, which
// writes them, and fluidplot, which reads them back.
#pragma once

#include <array>
#include <string_view>

namespace fluidsuite::detail {

// What the rows of an EoS code hold: the composition label of the
// conditions prompt and the species columns after P, T, ln f(O2), X(O).
// A column of 0 is a species that is never reported ("none").
struct ColumnSet {
  std::string_view label;      // 8 characters
  std::array<int, 12> column{};  // species index, 0 for none; [0, n)
  int n = 0;                   // column count, written to the file header
  int m() const { return n - 3; }  // species cleared when the fluid is pure CO2
};
ColumnSet column_set(int eos_code);

// Species name by species index as the column announcement shows it ("H2O",
// "CO"), empty for 0.
std::string_view species_name(int species);

}  // namespace fluidsuite::detail
