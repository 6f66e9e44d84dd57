// What one evaluation of a model gives.
#pragma once

#include <array>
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

// A warning or message raised by an evaluation.
struct Notice {
  int code = 0;           // catalogue number (35, 175, 222, 403, 678, ...); 0 for a model's own message
  std::string routine;    // the routine that raised it ("BRMRK", "evalxh", ...)
  std::string text;       // as the fluidcalc console prints it, line breaks included
  bool console = true;    // false: the library's own notice, which fluidcalc does not print
  // Where the notice sums up many warnings of the model (codes 19, 20 after
  // the fallback solved the node): those warnings' console text, which
  // fluidcalc prints in its place; empty otherwise.
  std::string summarises;

  // What the fluidcalc console shows for this notice (when `console`).
  const std::string& console_text() const { return summarises.empty() ? text : summarises; }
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

  bool ok() const { return status == Status::ok; }
};

}  // namespace fluidsuite
