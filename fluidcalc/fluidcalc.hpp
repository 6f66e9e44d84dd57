// The fluidcalc program: dialogue, conditions and grid prompts, grid loop,
// rows to the console and to "zizeriza.out".
#pragma once

#include <iosfwd>

#include "common/io.hpp"
#include "common/read.hpp"
#include "fluidsuite/grid.hpp"

#include "fluidcalc/dialogue.hpp"
#include "fluidcalc/state/models.hpp"

namespace fluidcalc {

// Runs the whole program on the given console and working folder; returns
// the exit status (0 normal end, 1 fatal stop).
int run_fluidcalc(std::istream& in, std::ostream& out, const common::WorkDir& dir);

// A run as the dialogue and the prompts set it up.
struct Run {
  Answers answers;
  fluidsuite::Grid grid;
  double x = 0;  // the composition variable of the grid prompt
};

// The dialogue, the conditions prompt and the grid prompts, then the three
// header records of the result file. False when there is no grid to run: a
// zero pressure at the conditions prompt, or an axis without nodes.
bool prepare_run(Console& io, common::Output& file, Run& run);

// The grid loop, temperature outer and pressure inner, each advanced by
// repeated addition of its step; one row per node to the console and the
// file, the node's notices before it. A model's stop ends the run (FatalStop).
void run_grid(const Run& run, common::Output& console, common::Output& file);

}  // namespace fluidcalc
