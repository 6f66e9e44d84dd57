// fluidcalc's command line. Without arguments the program is the dialogue.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "fluidsuite/setup.hpp"

#include "fluidcalc/formats.hpp"

namespace fluidcalc {

// MIN:MAX:STEP of one grid axis.
struct AxisRange {
  double min = 0, max = 0, step = 0;
};

struct Options {
  enum class Mode { Dialogue, Answers, Flags, ListModels, Help, Version };
  Mode mode = Mode::Dialogue;
  std::string answers;  // --answers FILE
  std::optional<int> code;
  fluidsuite::Choices choices;
  std::optional<AxisRange> p, t;
  std::optional<double> x;
  // The isochore along --t: a molar volume (--isochore, cm3/mol) or a
  // density (--density, g/cm3), in place of --p.
  std::optional<double> isochore, density;
  Format format = Format::Zizeriza;
  std::optional<std::string> output;  // -o FILE
  std::optional<int> jobs;
  bool quiet = false;
  bool derivatives = false;  // --derivatives: the columns of Derivatives in CSV and JSON
};

// A command line that cannot be run: one line naming the flag and what it takes.
struct UsageError {
  std::string message;
};

// Options from the arguments after the program name; throws UsageError.
Options parse_args(std::span<const std::string> args);

std::string usage_line();
std::string help_text();

}  // namespace fluidcalc
