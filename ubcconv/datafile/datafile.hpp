// Entries of the thermodynamic data file ("new.dat") as both converters write
// them, and the recasting of element amounts into oxide-component amounts.
//
// An entry is a header record, a composition record of twelve oxide amounts,
// four thermodynamic records of 18 values, and optional extra records of
// disorder or transition values. Amount arrays are indexed from 1; index 0 is
// unused.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/io.hpp"

namespace datafile {

// A constant held in single precision and widened: sp(298.15f).
constexpr double sp(float x) { return static_cast<double>(x); }

// Number of places of an entry's composition: the elements Na, Mg, Al, Si,
// K, Ca, Ti, Mn, Fe, O, H, C, which become Na2O, MgO, Al2O3, SiO2, K2O, CaO,
// TiO2, MnO, FeO, O2, H2O, CO2.
inline constexpr int kPlaces = 12;
using Places = std::array<double, kPlaces + 1>;

// Place numbers of the twelve elements.
enum Place : int { kNa = 1, kMg, kAl, kSi, kK, kCa, kTi, kMn, kFe, kO, kH, kC };

// Lower-case element symbols of the places, "na" .. "c".
extern const std::array<std::string_view, kPlaces + 1> kPlaceSymbols;

// Place of an element symbol (case ignored, blanks removed), 0 for none.
int place_of(std::string_view symbol);

// Reference temperature of the standard state, 298.15 K in single precision.
inline constexpr double kTref = sp(298.15f);

// Entropy of formation from the elements: s - sum(s_elem(i) * amt(i)),
// the sum taken on its own first.
double entropy_of_formation(double s, const Places& amt, const Places& s_elem);

// Element amounts to oxide-component amounts, in place: Na, K, Al and H are
// halved, and the O place receives the oxygen left over after all other
// oxides, as O2.
void to_oxide_components(Places& amt);

// A value of an entry that new.dat could only show as NaN or Infinity (an
// input of 1e308 and more, or a sum that overflows): "ENTRY: value 1 of its
// thermodynamic record is Infinity; new.dat takes no such value", the entry
// named by its abbreviation and name; "" when every value is finite. The
// records are named as given ("thermodynamic", "transition 1", ...).
struct Record {
  std::string_view name;
  std::span<const double> values;
};
std::string nonfinite_value(std::string_view abbr, std::string_view name, const Places& oxides,
                            std::initializer_list<Record> records);

// Header record of a data bank conversion: (A8, 4(I2), 1X, A20).
void write_header(common::Output& out, std::string_view abbr, int n_trans, int has_dis,
                  std::string_view name);

// Header record of a transition data conversion: (A8, 4(I2), 1X, A16, 1X, A40).
void write_transition_header(common::Output& out, std::string_view abbr, int code,
                             std::string_view name, std::string_view formula);

// Composition record: (12(F5.2, 1X)) of places 1..12.
void write_composition(common::Output& out, const Places& oxides);

// Real-valued records, five values a line: (5(G13.7, 1X)).
void write_values(common::Output& out, std::span<const double> values);

}  // namespace datafile
