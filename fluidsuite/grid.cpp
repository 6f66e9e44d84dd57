#include "fluidsuite/grid.hpp"

#include <cmath>

namespace fluidsuite {

AxisCount axis_count(double min, double max, double step) {
  using Fault = AxisCount::Fault;
  if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(step) || step <= 0 ||
      max < min)
    return {0, Fault::no_nodes};
  if (min <= 0) return {0, Fault::not_positive};
  const double q = (max - min) / step + 1;
  if (!std::isfinite(q) || q >= 2147483648.0) return {0, Fault::too_many};
  return {static_cast<int>(q), Fault::none};  // q >= 1: truncation toward zero
}

Grid make_grid(double pmin, double pmax, double dp, double tmin, double tmax, double dt) {
  Grid g;
  g.pmin = pmin;
  g.dp = dp;
  g.tmin = tmin;
  g.dt = dt;
  const AxisCount p = axis_count(pmin, pmax, dp), t = axis_count(tmin, tmax, dt);
  g.np = p.count;
  g.nt = t.count;
  g.p_fault = p.fault;
  g.t_fault = t.fault;
  return g;
}

std::int64_t run_grid(Fluid& fluid, const Grid& grid, double x, const Sink& sink) {
  if (grid.np <= 0 || grid.nt <= 0) return 0;
  Node n;
  Result r;
  std::int64_t handed = 0;
  // Both coordinates advance by repeated addition of the step.
  double t = grid.tmin - grid.dt;
  for (int i = 0; i < grid.nt; ++i) {
    t = t + grid.dt;
    double p = grid.pmin - grid.dp;
    for (int j = 0; j < grid.np; ++j) {
      p = p + grid.dp;
      fluid.evaluate(p, t, x, r);
      n.it = i;
      n.ip = j;
      n.index = static_cast<std::int64_t>(i) * grid.np + j;
      n.p = p;
      n.t = t;
      ++handed;
      if (!sink(n, r)) return handed;
    }
  }
  return handed;
}

}  // namespace fluidsuite
