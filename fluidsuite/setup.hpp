// The choice of a model and of everything the fluidcalc dialogue asks for it.
#pragma once

#include <array>
#include <optional>

#include "fluidsuite/error.hpp"
#include "fluidsuite/export.h"

namespace fluidsuite {

// What a user chooses besides the EoS code. An omitted choice takes the
// dialogue's default; a choice the code does not use is an Error. Values typed
// in log10 units are taken as the dialogue takes them.
struct Choices {
  // Codes 7 and 8, the oxygen buffer: 1 aQFM (Holland & Powell), 2 the fluid
  // of maximum H2O content (default), 3 a constant f(O2), 4 aQ-Ru-Cc-Tn-Gph
  // (Holland & Powell), 5 ln f(O2) = a + (b + c P)/T + d/T^2 + e/T^3.
  std::optional<int> buffer;
  std::optional<double> fo2;     // buffer 3: log10 f(O2), f in bar
  std::optional<double> ln_fo2;  // buffer 3: the same as a natural logarithm, taken as it is
  std::optional<std::array<double, 5>> buffer_equation;  // buffer 5: a, b, c, d, e (P bar, T K)
  std::optional<double> offset;  // buffers 1, 2, 4, 5: added to log10 f(O2) of the buffer (default 0)
  // Codes 7, 8, 10, 11, 12: true makes f(H2) and f(O2) the dependent
  // fugacities in place of f(H2O) and f(CO2) (default false).
  std::optional<bool> dependent;
  std::optional<double> graphite_activity;  // codes 7, 8, 10, 11, 12: above 0, at most 1 (default 1)
  // Codes 12, 17, 19, 20, the sulphur buffer: 1 pyrite + pyrrhotite (default),
  // 2 pyrrhotite of atomic Fe/S fe_s, 3 a given f(S2).
  std::optional<int> sulphur_buffer;
  std::optional<double> fe_s;     // sulphur buffer 2: atomic Fe/S, above 0 and at most about 1.0038
  std::optional<double> log_fs2;  // sulphur buffer 3: log10 f(S2), f in bar
  std::optional<double> xs;       // code 19 (required): X(S) = n(S)/(n(S) + n(C)), 0 to 1
  std::optional<double> xc;       // code 20 (required): X(C) = n(C)/(n(S) + n(C) + n(O) + n(H)), 0 to 1
};

// The settings as the models take them (natural logarithms).
struct ModelSettings {
  int buffer_choice = 1;    // oxygen buffer 1..5 (codes 7, 8) or sulphur buffer 1..3
  double buffer_parameter = 0;  // ln f(O2), the ln f(O2) offset, Fe/S or ln f(S2)
  double auxiliary = 0;     // ln a(graphite), X(S) (code 19) or X(C) (code 20)
  bool dependent_h2_o2 = false;
  std::array<double, 5> buffer_equation{};
};

// log10 of a fugacity as the dialogue types it becomes the models' natural
// logarithm with ln 10 as the dialogue has always taken it: in single
// precision for f(O2), as 2.302585093 for f(S2) (and for the log10 f(O2) of a
// repeated constant-f(O2) conditions prompt).
inline constexpr double kLn10Oxygen = 2.3025851249694824;
inline constexpr double kLn10Sulphur = 2.302585093;

// An atomic Fe/S of pyrrhotite the sulphur buffer can take: it takes the log
// of 1 - 1.9962 r/(r + 1), so r above 0 and at most about 1.0038.
FLUIDSUITE_API bool fe_s_accepted(double fe_s);
// A graphite activity the dialogue takes: above 0 (its logarithm is stored).
FLUIDSUITE_API bool graphite_activity_accepted(double activity);
// One Setup and the command line take: at most 1 too, since above it
// graphite would grow from the fluid.
FLUIDSUITE_API bool graphite_activity_in_range(double activity);

// The code the fluidcalc dialogue runs for a menu answer: codes below 0 run
// as code 0, as its menu has always taken them; none above kLastCode. (Setup
// itself takes 0 to kLastCode only.)
FLUIDSUITE_API std::optional<int> menu_code(int answer);

// An EoS code 0..23 with its choices, checked when it is made: a setup that
// cannot be run throws Error naming the choice, the value and what it takes:
// a code below 0 or above 23, code 14 (which has no model), a buffer outside
// its menu, a graphite activity not above 0 or above 1, an Fe/S out of range,
// a number that is not finite, X(S) or X(C) outside 0..1, a choice missing or
// not used by the code.
class FLUIDSUITE_API Setup {
 public:
  explicit Setup(int code, const Choices& choices = {});
  // A setup from settings already in the models' units, as the fluidcalc
  // dialogue leaves them (it has checked them itself, and mapped a menu answer
  // below 0 to code 0); only the code is checked.
  static Setup from_settings(int code, const ModelSettings& settings);

  int code() const { return code_; }
  const Choices& choices() const { return choices_; }
  const ModelSettings& settings() const { return settings_; }

 private:
  Setup() = default;
  int code_ = 0;
  Choices choices_;
  ModelSettings settings_;
};

}  // namespace fluidsuite
