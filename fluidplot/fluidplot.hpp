// The fluidplot program: reads "zizeriza.out" in the working folder, asks
// what to draw, writes the gnuplot script "zizeriza.gp" and has gnuplot draw
// "zizeriza.svg" and "zizeriza.png".
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "common/io.hpp"

namespace fluidplot {

inline constexpr std::string_view kResultFile = "zizeriza.out";
inline constexpr std::string_view kScriptFile = "zizeriza.gp";
inline constexpr std::string_view kSvgFile = "zizeriza.svg";
inline constexpr std::string_view kPngFile = "zizeriza.png";

// How a gnuplot run ended.
struct PlotRun {
  enum class Status { Done, NotFound, Failed };
  Status status = Status::Done;
  std::string detail;  // Failed: what went wrong
};
// Draws the pictures from the script file (its name, in the working folder).
using Plotter = std::function<PlotRun(std::string_view script)>;

// Runs "gnuplot SCRIPT" in `folder` without a shell (posix_spawnp, standard
// input from /dev/null) and waits for it. Old pictures are removed first, so
// none outlives a failed run.
PlotRun run_gnuplot(const std::string& folder, std::string_view script);

// Runs the whole program; returns the exit status (0 normal end, 1 fatal
// stop). An empty `plot` writes the script and runs nothing.
int run_fluidplot(std::istream& in, std::ostream& out, const common::WorkDir& dir, const Plotter& plot);

}  // namespace fluidplot
