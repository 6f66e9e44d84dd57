/*
 * Turns formula amounts into the numbers of a data file entry and writes the entry's records in
 * fixed columns. A caller looks up places by symbol, takes the entropy of formation from the
 * element amounts, and then recasts those same amounts in place as oxides, so the entropy has to
 * come first. The finite check belongs before the writers, which print whatever they are given.
 */
#include "ubcconv/datafile/datafile.hpp"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "common/format.hpp"

namespace datafile {

const std::array<std::string_view, kPlaces + 1> kPlaceSymbols = {
    "", "na", "mg", "al", "si", "k", "ca", "ti", "mn", "fe", "o", "h", "c"};

int place_of(std::string_view symbol) {
  std::string key;
  for (char c : symbol) {
    if (c == ' ') continue;
    // tolower is undefined for negative values, which a plain char may hold; hence the cast.
    key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  // The search starts at 1, which leaves 0 free to mean that nothing matched.
  for (int j = 1; j <= kPlaces; ++j) {
    if (key == kPlaceSymbols[j]) return j;
  }
  return 0;
}

double entropy_of_formation(double s, const Places& amt, const Places& s_elem) {
  double sum = s_elem[1] * amt[1];
  for (int i = 2; i <= kPlaces; ++i) sum = sum + s_elem[i] * amt[i];
  return s - sum;
}

// The halving must come first, because the oxygen sum counts oxide units: one Al2O3 binds 3 O.
// Hematite, Fe 2 and O 3, leaves (3 - 2) / 2 = 0.5 O2; too little oxygen gives a negative amount.
// A second call on the same array would halve again.
void to_oxide_components(Places& a) {
  a[kNa] = a[kNa] / 2;
  a[kK] = a[kK] / 2;
  a[kAl] = a[kAl] / 2;
  a[kH] = a[kH] / 2;
  // Oxygen not bound in the other eleven oxides is carried as O2.
  a[kO] = (a[kO] - a[kNa] - a[kMg] - 3 * a[kAl] - 2 * a[kSi] - a[kK] - a[kCa] - 2 * a[kTi] -
           a[kMn] - a[kFe] - a[kH] - 2 * a[kC]) /
          2;
}

namespace {

std::string_view trim(std::string_view s) {
  const std::size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string_view::npos ? std::string_view{} : s.substr(a, b - a + 1);
}

}  // namespace

// Reports only the first bad value, amounts before records and records in the order given: once
// what is filled, the loop conditions stop further searching. Positions are counted from 1.
std::string nonfinite_value(std::string_view abbr, std::string_view name, const Places& oxides,
                            std::initializer_list<Record> records) {
  std::string what;
  double bad = 0;
  for (int j = 1; j <= kPlaces && what.empty(); ++j) {
    if (!std::isfinite(oxides[j])) {
      what = "amount " + std::to_string(j) + " of its composition";
      bad = oxides[j];
    }
  }
  for (const Record& r : records) {
    for (std::size_t k = 0; k < r.values.size() && what.empty(); ++k) {
      if (!std::isfinite(r.values[k])) {
        what = "value " + std::to_string(k + 1) + " of its " + std::string(r.name) + " record";
        bad = r.values[k];
      }
    }
  }
  if (what.empty()) return {};
  std::string entry(trim(abbr));
  const std::string_view n = trim(name);
  if (!n.empty()) entry += " (" + std::string(n) + ")";
  return "entry " + entry + ": " + what + " is " + common::shortest(bad) + "; new.dat takes no such value";
}

void write_header(common::Output& out, std::string_view abbr, int n_trans, int has_dis,
                  std::string_view name) {
  static const common::Layout kHeader("(A8, 4(I2), 1X, A20)");
  kHeader.write(out, {abbr, 6, 0, n_trans, has_dis, name});
}

void write_transition_header(common::Output& out, std::string_view abbr, int code,
                             std::string_view name, std::string_view formula) {
  static const common::Layout kHeader("(A8, 4(I2), 1X, A16, 1X, A40)");
  kHeader.write(out, {abbr, 1, 0, code, 0, name, formula});
}

// F5.2 has room for -9.99 to 99.99; an amount outside that prints as five asterisks.
void write_composition(common::Output& out, const Places& oxides) {
  static const common::Layout kComposition("(12(F5.2, 1X))");
  std::vector<common::Value> v;
  v.reserve(kPlaces);
  for (int j = 1; j <= kPlaces; ++j) v.emplace_back(oxides[j]);
  kComposition.write(out, std::span<const common::Value>(v));
}

// The format is used again for every five values, so 18 values give lines of 5, 5, 5 and 3.
void write_values(common::Output& out, std::span<const double> values) {
  static const common::Layout kValues("(5(G13.7, 1X))");
  std::vector<common::Value> v(values.begin(), values.end());
  kValues.write(out, std::span<const common::Value>(v));
}

}  // namespace datafile
