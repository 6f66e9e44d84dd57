// What one evaluation of a model gives.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fluidsuite/export.h"
#include "fluidsuite/species.hpp"

namespace fluidsuite {

// How an evaluation ended. Only ok is the model's answer to the question
// asked; new statuses are appended (the values are stable: Python keeps them
// as numbers).
enum class Status {
  ok,              // the model's answer
  not_converged,   // the model's iteration gave up: no answer
  no_composition,  // no composition meets the conditions asked (codes 19, 20)
  outside_model,   // conditions or a composition where the model gives no answer (P or T not
                   // above 0, x outside 0..1, code 9 outside its fits' range, ...)
  stopped,         // a fatal condition of the model ended the evaluation
  no_root,         // an isochore: the model gives the asked volume at no pressure
  pure_co2_assumed,  // codes 7, 8: the buffer's f(O2) is beyond graphite saturation, so the
                     // model assumed pure CO2; the values are those of pure CO2
};
// The statuses are 0 .. kStatusCount - 1, in the order above.
inline constexpr int kStatusCount = static_cast<int>(Status::pure_co2_assumed) + 1;
// "ok", "not converged", "no composition", "outside the model", "stopped",
// "no root", "pure CO2 assumed".
FLUIDSUITE_API std::string_view status_name(Status s);

// An immutable text whose copies share one string: copying it costs a
// reference count, not its characters, so a notice raised at a million
// points (a range notice along a grid, kept in a million Results) holds its
// text once. It reads as the std::string it holds: str(), or implicitly as
// const std::string& and std::string_view; equal texts compare equal whether
// or not they share their string. Copies may be read and dropped on any
// threads at once.
class SharedText {
 public:
  SharedText() noexcept = default;
  SharedText(std::string s)  // NOLINT: a text is made from a string where one is written
      : s_(s.empty() ? nullptr : std::make_shared<const std::string>(std::move(s))) {}
  SharedText(std::string_view s) : SharedText(std::string(s)) {}  // NOLINT
  SharedText(const char* s) : SharedText(std::string(s)) {}       // NOLINT
  SharedText(const SharedText&) noexcept = default;
  SharedText(SharedText&&) noexcept = default;
  // Taking the string another text already shares costs nothing.
  SharedText& operator=(const SharedText& o) noexcept {
    if (s_ != o.s_) s_ = o.s_;
    return *this;
  }
  SharedText& operator=(SharedText&&) noexcept = default;

  const std::string& str() const noexcept { return s_ ? *s_ : empty_string(); }
  operator const std::string&() const noexcept { return str(); }  // NOLINT
  operator std::string_view() const noexcept { return str(); }    // NOLINT
  const char* c_str() const noexcept { return str().c_str(); }
  const char* data() const noexcept { return str().data(); }
  std::size_t size() const noexcept { return s_ ? s_->size() : 0; }
  bool empty() const noexcept { return !s_; }
  std::string::const_iterator begin() const noexcept { return str().begin(); }
  std::string::const_iterator end() const noexcept { return str().end(); }
  // Whether the two hold the very same string (equal texts need not).
  bool shares(const SharedText& o) const noexcept { return s_ == o.s_; }

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
    return a.s_ == b.s_ || a.str() == b.str();
  }
  friend bool operator==(const SharedText& a, const std::string& b) noexcept { return a.str() == b; }
  friend bool operator==(const SharedText& a, std::string_view b) noexcept { return a.str() == b; }
  friend bool operator==(const SharedText& a, const char* b) noexcept { return a.str() == b; }
  template <class Stream>
  friend auto operator<<(Stream& os, const SharedText& t) -> decltype(os << t.str()) {
    return os << t.str();
  }

 private:
  static const std::string& empty_string() noexcept {
    static const std::string empty;
    return empty;
  }
  std::shared_ptr<const std::string> s_;
};

// A warning or message raised by an evaluation. Its texts are shared by its
// copies (SharedText): the same notice of many points or Results is one
// string.
struct Notice {
  int code = 0;           // catalogue number (35, 175, 222, 403, 678, ...); 0 for a model's own message
  SharedText routine;     // the routine that raised it ("BRMRK", "evalxh", ...)
  SharedText text;        // as the fluidcalc console prints it, line breaks included
  bool console = true;    // false: the library's own notice, which fluidcalc does not print
  // Where the notice sums up many warnings of the model (codes 19, 20 after
  // the fallback solved the node): those warnings' console text, which
  // fluidcalc prints in its place; empty otherwise.
  SharedText summarises;

  // What the fluidcalc console shows for this notice (when `console`).
  const std::string& console_text() const { return summarises.empty() ? text.str() : summarises.str(); }
};

// The values of the row fluidcalc writes for a node after P and T, exactly as
// it writes them: the ln f(O2) column (0 for models without one), X(O) of the
// mole fractions the classic row carries, and the species columns of the code
// (0 where a column names no species). Kept so the programs and the file
// reader stay exact; use the fields of Result for the fluid's properties.
struct Row {
  double ln_fo2 = 0;
  double x_o = 0;
  std::array<double, 12> y{};
  int n = 0;  // number of species columns
};

// The gas constant of the derivative quantities, J/(mol K).
inline constexpr double kGasConstant = 8.3144126;

// The derivatives of one evaluation (Fluid::evaluate with
// Request{.derivatives = true}), at fixed composition, and the departures of
// the fluid from the ideal-gas mixture of the same composition at the same T
// and P. Exact derivatives of what the model computes, by forward-mode
// automatic differentiation of its kernels: every solve and branch as the
// model runs them (the volume solves of HSMRK and of the Haar water stop
// short of the root: their derivatives are those of the volume they
// return), the cubic roots and the volumes of code 4 by the implicit
// function at the root, the Romberg estimate of code 4 by its limits and
// by T (the derivative of the estimate itself, not of the exact integral).
//
// The molecular codes (0-6, 13, 15, 18, 21-23) give them of the model at its
// composition. The speciation codes (7, 8, 10-12, 16, 17, 19, 20) give them
// of the mixture of their species at the fractions y they found, held fixed,
// with the fugacity coefficients and volume of the model's own mixture
// rule: what a Gibbs-energy minimiser takes. Their loops stop once y(H2O)
// settles, with the coefficients and volume of the pass before, so ln_phi
// and the volume behind z differ from the Result's phi and
// v_cm3_per_mol by what that last pass changes (docs/accuracy.md). Code 9
// (fits of ln f, no fractions) gives dlnf_dp, dlnf_dt and vbar alone.
// ModelInfo::derivatives lists what each code gives; every other value is
// NaN, as is everything when the evaluation is not ok, but for
// pure_co2_assumed: the derivatives of that pure CO2 (NaN where codes 7 and 8
// assume it after a speciation that did not settle, whose values belong to
// no one fluid).
//
// R is kGasConstant for every code. Where a model's kernels hold another
// gas constant (83.14 in HSMRK, 0.008314 kJ/(mol K) in CORK), its volume is
// that R' T d ln f/dP, and the sum of y vbar differs from it by R/R' - 1.
struct Derivatives {
  // Per species (index with Species), NaN for a species without ln f:
  std::array<double, kSpeciesCount> ln_phi;   // ln phi the derivatives belong to
  std::array<double, kSpeciesCount> dlnf_dp;  // d ln f/dP, 1/bar
  std::array<double, kSpeciesCount> dlnf_dt;  // d ln f/dT, 1/K
  std::array<double, kSpeciesCount> vbar;     // partial molar volume R T d ln f/dP, cm3/mol
  double z;             // compressibility factor P V/(R T)
  double alpha_per_k;   // thermal expansivity (dV/dT)/V, 1/K
  double beta_per_bar;  // compressibility -(dV/dP)/V, 1/bar
  // Departures from the ideal-gas mixture, y the mole fractions:
  double g_res_j_per_mol;     // G = R T sum y ln phi, J/mol
  double h_res_j_per_mol;     // H = -R T^2 sum y d ln phi/dT, J/mol
  double s_res_j_per_mol_k;   // S = (H - G)/T = -dG/dT, J/(mol K)
  double cp_res_j_per_mol_k;  // Cp = dH/dT, J/(mol K)
};

struct Result {
  Status status = Status::ok;
  int message_code = 0;  // stopped: the number of the stop's message (403, 999, ...), 0 if it has none

  // Per species (index with Species): mole fraction (0 for a species the
  // fluid does not hold; NaN where the model gives no composition), ln f with
  // f in bar on a standard state of 1 bar for every code (NaN where the model
  // does not compute it), and the fugacity coefficient f/(y P). A status
  // other than ok has NaN values, but for pure_co2_assumed, which keeps the
  // values of the pure CO2 the model assumed.
  std::array<double, kSpeciesCount> y{};
  std::array<double, kSpeciesCount> ln_f{};
  std::array<double, kSpeciesCount> phi{};
  double v_cm3_per_mol = 0;  // molar volume of the fluid, NaN where the model computes none
  // Density of the fluid, g/cm3: the molar mass of its mole fractions y
  // (molar_mass_g_per_mol) over v_cm3_per_mol; NaN where either is NaN.
  double density_g_cm3 = 0;
  double ln_fo2 = 0;         // ln f(O2), NaN for models without oxygen fugacity
  double ln_fs2 = 0;         // ln f(S2) of the sulphur buffer, NaN where there is none
  double x_o = 0;            // X(O) = n(O)/(n(O) + n(H)) of the fluid

  std::vector<Notice> notices;
  Row row;
  // Only when asked for (Request::derivatives).
  std::optional<Derivatives> derivatives;

  bool ok() const { return status == Status::ok; }
};

}  // namespace fluidsuite
