// The fluidcalc program: the dialogue (or a script of its answers, or the
// command line), the grid computed on worker threads and written in grid
// order, rows to the console and to "zizeriza.out" (or a CSV or JSON file).
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "common/io.hpp"
#include "common/read.hpp"
#include "fluidsuite/grid.hpp"

#include "fluidcalc/dialogue.hpp"
#include "fluidcalc/formats.hpp"

namespace fluidcalc {

// What the process around the program provides.
struct Environment {
  std::optional<std::string> jobs;  // FLUIDCALC_JOBS
  int cores = 1;                    // the processors this process may use
  bool stderr_terminal = false;     // whether a progress bar may be drawn
  // Model cost a node from which a grid uses threads (tests set 0 to have
  // threads whatever the model).
  std::chrono::nanoseconds threads_from = fluidsuite::kThreadsFrom;
  // The descriptors behind the streams in, out and err (-1 for none: string
  // streams in tests). Standard input is checked before any output is opened
  // (a folder or a device is no input), and no output file may be one of
  // them.
  int in_fd = -1, out_fd = -1, err_fd = -1;
};

// Runs the program with the arguments after its name; returns the exit
// status (0 normal end, 1 fatal stop, 2 bad command line, 130/143 interrupted).
int run_fluidcalc(std::span<const std::string> args, std::istream& in, std::ostream& out,
                  std::ostream& err, const common::WorkDir& dir, const Environment& env);
// The dialogue on one thread: what `fluidcalc` without arguments does.
int run_fluidcalc(std::istream& in, std::ostream& out, const common::WorkDir& dir);

// A run as the dialogue and the prompts set it up.
struct Run {
  Answers answers;
  fluidsuite::Grid grid;
  double x = 0;  // the composition variable of the grid prompt
  std::optional<IsochoreRun> isochore;  // the command line's --isochore or --density
};

// The dialogue, the conditions prompt and the grid prompts. False when a
// pressure of 0 at the conditions prompt asks to quit.
bool ask_run(Console& io, Run& run);

// The notices of a grid without nodes, the temperature axis's first.
void grid_notices(common::Output& console, const fluidsuite::Grid& g);

// The dialogue and the prompts, then the three header records of the result
// file and the grid's notices. False when there is no grid to run.
bool prepare_run(Console& io, common::Output& file, Run& run);

// The grid loop on one thread: one row per node to the console and the file,
// the node's notices before it. A model's stop ends the run (FatalStop).
void run_grid(const Run& run, common::Output& console, common::Output& file);

}  // namespace fluidcalc
