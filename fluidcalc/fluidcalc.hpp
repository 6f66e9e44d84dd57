// The fluidcalc program: dialogue, conditions and grid prompts, grid loop,
// rows to the console and to "zizeriza.out".
#pragma once

#include <array>
#include <iosfwd>
#include <string_view>

#include "common/io.hpp"
#include "common/read.hpp"

#include "fluidcalc/state/columns.hpp"
#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

// 1/2 ln f(S2) handed to the models before a sulphur-bearing model sets it.
inline constexpr double kLnfs2Start = -11511.774172453499;

// Runs the whole program on the given console and working folder; returns
// the exit status (0 normal end, 1 fatal stop).
int run_fluidcalc(std::istream& in, std::ostream& out, const common::WorkDir& dir);

// A fluid reported as pure CO2 (y(CO2) exactly 1) has its other fractions
// cleared: H2O and the species at column positions 3 to m. Models that fall
// back to pure CO2 leave an earlier node's fractions behind.
void clear_pure_co2(SpeciesArray& y, const ColumnSet& cs);

// X(O) = n(O)/(n(O) + n(H)) of the fluid; 0/0 (NaN) for a fluid without O or H.
double xo_fraction(const SpeciesArray& y);

// Node count along one grid axis: trunc((max - min)/step + 1), or 0 with a
// reason when the axis has no usable nodes.
struct AxisCount {
  enum class Fault { None, NoNodes, TooMany };
  int count = 0;
  Fault fault = Fault::None;
};
AxisCount axis_count(double min, double max, double step);

// The grid of a run: minima, steps and node counts (0 when an axis has no
// usable nodes).
struct Grid {
  double pmin = 0, dp = 0, tmin = 0, dt = 0;
  int nt = 0, np = 0;
};

// The dialogue, the conditions prompt and the grid prompts, then the three
// header records of the result file. False when there is no grid to run: a
// zero pressure at the conditions prompt, or an axis without nodes.
bool prepare_run(FluidState& st, common::FreeFormReader& in, common::Output& console,
                 common::Output& file, ColumnSet& cs, Grid& grid);

// The grid loop, temperature outer and pressure inner, each advanced by
// repeated addition of its step; one row per node to the console and the file.
void run_grid(FluidState& st, const ColumnSet& cs, const Grid& grid, common::Output& console,
              common::Output& file, double& lnfo2, double& lnfs2);

}  // namespace fluidcalc
