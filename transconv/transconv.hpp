// The transition data converter: copies the phases of "gott.dat" into data
// file entries in "new.dat", deriving the Gibbs energy from enthalpy and
// entropy and the Clapeyron slope of every phase transition; doubtful
// transitions are noted in "junk".
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "common/io.hpp"
#include "ubcconv/datafile/datafile.hpp"

namespace transconv {

inline constexpr int kFieldWidth = 80;
inline constexpr int kMaxTrans = 3;

// The elements a formula may use, in place order.
inline constexpr std::string_view kElementText = "na mg al si k ca ti mn fe o h c";

// Symbols of one or two characters, blank padded to two.
using ElementList = std::vector<std::string>;

// The blank-separated symbols of an 80-column text, at most twelve.
ElementList load_element_list(std::string_view text);

struct ShortFormula {
  datafile::Places amt{};  // amounts by element list position, [1..12]
  int error = 0;           // 1 when a symbol was not in the list
};

// Reads a formula such as si(1)o(2) from an 80-column field: one- or
// two-character symbols and integer coefficients of up to three digits. A
// symbol not in the list ends the formula with the error flag set; a missing
// ")" or a coefficient that is not an integer stops the program after its
// message on console.
ShortFormula parse_short_formula(std::string_view field, const ElementList& elements,
                                 common::Output& console);

struct Conversion {
  long long entries = 0;  // entries written to new.dat
  int interrupted = 0;    // the signal that cut the conversion short, 0 if none
};

// Converts the entries of gott to new.dat, one after the other as they are
// read, notices to junk; each entry and each notice is marked as a complete
// record. Between entries it stops when common::interrupted() says so, and
// after the entry in hand when new.dat or junk refused its text (the message
// and FatalStop).
Conversion convert_entries(std::istream& gott, common::Output& console, common::Output& newdat,
                           common::Output& junk);
// The same on an input held whole in memory.
Conversion convert_entries(const std::string& gott, common::Output& console, common::Output& newdat,
                           common::Output& junk);

// Runs the whole program on the given console and working folder; returns
// the exit status (0 normal end, 1 fatal stop, 130 or 143 when SIGINT or
// SIGTERM stopped the conversion).
int run_transconv(std::istream& in, std::ostream& out, const common::WorkDir& dir);

}  // namespace transconv
