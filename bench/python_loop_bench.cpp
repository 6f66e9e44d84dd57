// The C++ side of bench/python_bench.py: the loop that Fluid.evaluate runs
// from numpy, written directly against the library. A million code-0 points
// (1 to 1000 bar by 1, 300 to 1299 K by 1, X(CO2) 0.3, pressure inner) from
// arrays made beforehand, one Result reused. Its time in ms is the mean cost
// per point in ns.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "fluidsuite/fluid.hpp"

namespace {

void loop_code0(benchmark::State& bs) {
  constexpr int n = 1000;
  std::vector<double> p, t;
  p.reserve(n * n);
  t.reserve(n * n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      p.push_back(1.0 + j);
      t.push_back(300.0 + i);
    }
  }
  fluidsuite::Fluid fluid{fluidsuite::Setup(0)};
  fluidsuite::Result r;
  for (auto _ : bs) {
    for (std::size_t k = 0; k < p.size(); ++k) {
      fluid.evaluate(p[k], t[k], 0.3, r);
      benchmark::DoNotOptimize(r);
    }
  }
  bs.SetItemsProcessed(static_cast<std::int64_t>(bs.iterations()) * n * n);
}
BENCHMARK(loop_code0)->Name("python_loop/code0_1000x1000")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
