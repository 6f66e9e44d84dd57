// The gnuplot script "zizeriza.gp": the rows of "zizeriza.out" as an inline
// data block, then the drawing commands, run once for "zizeriza.svg" and once
// for "zizeriza.png". A user restyles the figure by editing the script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fluidplot/result_file.hpp"

namespace fluidplot {

// Contour levels: about ten nicely rounded values (steps of 1, 2, 2.5 or 5
// times a power of ten) strictly between lo and hi, as gnuplot reads them.
struct Levels {
  std::vector<std::string> text;
  std::string step;
};
Levels contour_levels(double lo, double hi);

// A column name in gnuplot's enhanced text: digits of formulas as
// subscripts, units spelled out ("y(H2O)" -> "y(H_2O)", "T(C)" -> "T (°C)").
std::string gnuplot_label(std::string_view name);

// Smallest and largest finite value of a column over the rows; false when
// the column has no finite value.
bool column_range(const ResultFile& f, int column, double& lo, double& hi);

// How an axis is drawn, for notices: "every pressure", or "every 4th
// pressure and the last, 251 of 1000" when it is thinned.
std::string thinning_note(const AxisNodes& a, int count, const char* what);

struct ContourPlot {
  int column = 0;  // 0-based column of zizeriza.out
  double lo = 0, hi = 0;
  Levels levels;
};
// The data block holds the grid thinned to at most f.limit nodes per axis.
std::string contour_script(const ResultFile& f, const ContourPlot& c);

// Species mole fractions against T along isobars (or against p along
// isotherms), one panel per isobar, one line per species. The data block
// holds every isobar of a grid within the limit, else the panels' only.
struct SpeciesPlot {
  bool along_isobars = true;
  bool log_scale = false;
  bool lnfo2 = false;          // ln f(O2) on the right-hand axis
  std::vector<int> columns;    // 0-based species columns drawn
  std::vector<int> panels;     // isobar (or isotherm) numbers drawn, from 0
  double ymin = 0;             // lower end of a log scale
};
std::string species_script(const ResultFile& f, const SpeciesPlot& s);

}  // namespace fluidplot
