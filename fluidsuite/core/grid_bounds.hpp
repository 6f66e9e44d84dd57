// How far the parallel grid runner's workers may compute ahead of the caller,
// in bytes of notices (the bound in nodes is the runner's own). The library's
// tests run grids with small bounds, to have chunks end early at every node.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "fluidsuite/grid.hpp"

namespace fluidsuite::detail {

struct AheadBounds {
  // Results not yet handed on hold at most about this much of notices (plus
  // a node's for each worker).
  std::size_t ahead_bytes = std::size_t{64} << 20;
  // A chunk ends once its results hold this much, the nodes it has left
  // becoming a chunk of their own.
  std::size_t chunk_bytes = std::size_t{4} << 20;
  // Chunks kept for their storage keep at most this much of notices in all,
  // and none of them keep_bytes or more.
  std::size_t spare_bytes = std::size_t{16} << 20;
  std::size_t keep_bytes = std::size_t{2} << 20;
};

// fluidsuite::run_grid of `jobs` threads with the given bounds (and what
// `request` asks of every node).
std::int64_t run_grid(const Setup& setup, const Grid& grid, double x, int jobs, const Sink& sink, const Tick& tick,
                      std::chrono::nanoseconds threads_from, const AheadBounds& bounds, Request request = {});

}  // namespace fluidsuite::detail
