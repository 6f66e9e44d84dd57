// fluidcalc's rectangular P-T grid: node counts, coordinates by repeated
// addition of the steps (temperature outer, pressure inner), and a runner that
// hands each node's result to the caller.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "fluidsuite/export.h"
#include "fluidsuite/fluid.hpp"

namespace fluidsuite {

// Node count of one axis: trunc((max - min)/step + 1), or 0 with a reason.
struct AxisCount {
  enum class Fault {
    none,
    no_nodes,      // the step is not positive, the maximum below the minimum, or a value not finite
    not_positive,  // the first node, (min - step) + step, is 0 or less: pressures and temperatures must be above 0
    too_many,      // more than 2147483647 nodes
  };
  int count = 0;
  Fault fault = Fault::none;
};
FLUIDSUITE_API AxisCount axis_count(double min, double max, double step);

// The nodes of one run at most, whatever each axis holds: 10^12 rows are tens
// of terabytes of output.
inline constexpr std::int64_t kMaxGridNodes = 1'000'000'000'000;

struct Grid {
  double pmin = 0, dp = 0, tmin = 0, dt = 0;
  int np = 0, nt = 0;
  AxisCount::Fault p_fault = AxisCount::Fault::none, t_fault = AxisCount::Fault::none;
  // The axes' counts multiply to more than kMaxGridNodes: both are 0.
  bool too_many_nodes = false;
  std::int64_t nodes() const { return static_cast<std::int64_t>(np) * nt; }
};
// The grid of pmin..pmax by dp and tmin..tmax by dt, counts as fluidcalc forms them.
FLUIDSUITE_API Grid make_grid(double pmin, double pmax, double dp, double tmin, double tmax, double dt);

// The Celsius zero of fluidcalc's rows, T(C) = T - 273.15, held in single
// precision as the rows have always been written.
inline constexpr double kRowZeroCelsius = static_cast<double>(273.15f);

struct Node {
  int it = 0, ip = 0;     // temperature and pressure index
  std::int64_t index = 0; // it * np + ip, the row's place in the file
  double p = 0, t = 0;    // bar, K
};

// Called for each node in grid order; false ends the run.
using Sink = std::function<bool(const Node&, const Result&)>;
// Called on the calling thread about ten times a second while a grid runs,
// with the number of nodes handed to the sink so far; false ends the run.
using Tick = std::function<bool(std::int64_t done)>;

// Evaluates `fluid` at every node in order, with the composition variable x
// (and what `request` asks for besides, Request{.derivatives = true}).
// Returns the number of nodes handed to the sink.
FLUIDSUITE_API std::int64_t run_grid(Fluid& fluid, const Grid& grid, double x, Request request,
                                     const Sink& sink, const Tick& tick = {});
inline std::int64_t run_grid(Fluid& fluid, const Grid& grid, double x, const Sink& sink,
                             const Tick& tick = {}) {
  return run_grid(fluid, grid, x, Request{}, sink, tick);
}

// The same grid computed on `jobs` worker threads, each with fluids of its
// own made from `setup`, the results handed to `sink` in grid order on the
// calling thread: exactly what one Fluid gives at every node in turn. A model
// whose nodes depend on every node before (codes 10 and 11) runs in order on
// the calling thread; one that remembers what the node before it did (code 4)
// has each worker's fluid go through that node first. A worker without work
// takes over the far half of what is left of the chunk that has most left,
// so a grid whose cost is uneven across rows keeps every worker busy.
//
// Handing a result from one core to another costs about what the cheapest
// models do, so the first nodes run on the calling thread and measure the
// model: below `threads_from` a node the whole grid stays there (0: threads
// whatever the cost).
inline constexpr std::chrono::nanoseconds kThreadsFrom{1000};
FLUIDSUITE_API std::int64_t run_grid(const Setup& setup, Request request, const Grid& grid, double x,
                                     int jobs, const Sink& sink, const Tick& tick = {},
                                     std::chrono::nanoseconds threads_from = kThreadsFrom);
inline std::int64_t run_grid(const Setup& setup, const Grid& grid, double x, int jobs, const Sink& sink,
                             const Tick& tick = {}, std::chrono::nanoseconds threads_from = kThreadsFrom) {
  return run_grid(setup, Request{}, grid, x, jobs, sink, tick, threads_from);
}

}  // namespace fluidsuite
