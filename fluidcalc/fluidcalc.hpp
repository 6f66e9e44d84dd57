// The fluidcalc program: dialogue, conditions and grid prompts, grid loop,
// rows to the console and to "zizeriza.out".
#pragma once

#include <iosfwd>

#include "common/io.hpp"

namespace fluidcalc {

// Runs the whole program on the given console and working folder; returns
// the exit status (0 normal end, 1 fatal stop).
int run_fluidcalc(std::istream& in, std::ostream& out, const common::WorkDir& dir);

}  // namespace fluidcalc
