// Result files made for the tests in fluidcalc's layout: the free-form
// header, then rows (20(G12.6,1X)) of the code 7 to 11 columns (n = 8) at the
// coordinates fluidcalc forms by repeated addition of the steps.
#pragma once

#include <cmath>
#include <string>

#include "common/format.hpp"

namespace fluidplot::testing {

struct Grid {
  double tmin = 673.15, dt = 50;  // K
  double pmin = 1000, dp = 500;   // bar
  int nt = 2, np = 2;
  long long rows = -1;            // rows written; all when negative
};

// The header of the grid.
inline std::string grid_header(const Grid& g) {
  std::string s;
  common::freeform(s, {8});
  common::freeform(s, {g.dt, g.dp, g.tmin, g.pmin});
  common::freeform(s, {g.nt, g.np});
  return s;
}

// Species that vary over the grid, so that every column has a range.
inline std::string grid_file(const Grid& g) {
  static const common::Layout kRow("(20(G12.6,1X))");
  std::string s = grid_header(g);
  const long long rows = g.rows < 0 ? static_cast<long long>(g.nt) * g.np : g.rows;
  long long k = 0;
  double temp = g.tmin - g.dt;
  for (int i = 0; i < g.nt && k < rows; ++i) {
    temp = temp + g.dt;
    double pres = g.pmin - g.dp;
    for (int j = 0; j < g.np && k < rows; ++j, ++k) {
      pres = pres + g.dp;
      const double h2o = 0.5 + 0.4 * std::sin(0.01 * i + 0.02 * j);
      const double co2 = 0.9 * (1 - h2o), ch4 = 0.1 * (1 - h2o);
      kRow.write(s, {pres, temp - static_cast<double>(273.15f), -30.0 + 0.01 * i - 0.001 * j, 0.4, h2o, co2, 0.0,
                     ch4, 0.0, 0.0, 0.0, 0.0});
    }
  }
  return s;
}

}  // namespace fluidplot::testing
