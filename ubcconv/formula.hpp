// Reading the phase lines of a UBC-layout data bank: cutting a line into
// phase name, formula and abbreviation, and turning a formula with element
// terms and repeat groups, such as k(1)[al(1)si(3)](1)o(8), into element
// amounts. Columns are numbered from 1.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/io.hpp"

namespace ubcconv {

inline constexpr int kLineWidth = 100;     // columns of a data bank line
inline constexpr int kFormulaWidth = 80;   // columns of the formula field
inline constexpr int kMaxElements = 40;    // size of the element table
inline constexpr int kSymbolWidth = 8;
inline constexpr int kNameWidth = 20;
inline constexpr int kAbbrWidth = 8;

// The element table of the data bank header: symbols of 8 characters,
// blank padded, compared byte for byte.
struct ElementTable {
  int n_elem = 0;
  std::array<std::string, kMaxElements + 1> elem_sym;  // [1..40]
  ElementTable() { elem_sym.fill(std::string(kSymbolWidth, ' ')); }
};

// Element amounts indexed like the element table, [1..40].
using Amounts = std::array<double, kMaxElements + 1>;

// Blank-padded to `width` columns, or cut to them.
std::string fit(std::string_view text, std::size_t width);

// First column c in start..end whose character is not a blank, 0 if none.
int first_nonblank(std::string_view line, int start, int end);

// First column c in start..end-len(text)+1 where text begins, 0 if none.
int find_text(std::string_view line, std::string_view text, int start, int end);

// Adds the element amounts of an 80-column formula field to amt. A formula
// that cannot be read writes its message to console and stops the program.
void parse_formula(std::string_view field, const ElementTable& table, Amounts& amt,
                   common::Output& console);

// Cuts a 100-column line into name, formula and (mode 1) abbreviation, and
// sets amt from the formula. A line that cannot be read writes its message
// to console and stops the program; over-long names and abbreviations are
// cut after a notice.
void split_line(std::string_view line, int mode, const ElementTable& table, Amounts& amt,
                std::string& name, std::string& abbr, common::Output& console);

}  // namespace ubcconv
