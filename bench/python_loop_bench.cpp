// The C++ side of bench/python_bench.py: the loop that Fluid.evaluate runs
// from numpy, written directly against the library. A million code-0 points
// (1 to 1000 bar by 1, 300 to 1299 K by 1, X(CO2) 0.3, pressure inner) from
// arrays made beforehand, one Result reused. Its time in ms is the mean cost
// per point in ns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "fluidsuite/fluid.hpp"

namespace {

constexpr int kSide = 1000;

struct Points {
  std::vector<double> p, t;
  Points() {
    p.reserve(kSide * kSide);
    t.reserve(kSide * kSide);
    for (int i = 0; i < kSide; ++i) {
      for (int j = 0; j < kSide; ++j) {
        p.push_back(1.0 + j);
        t.push_back(300.0 + i);
      }
    }
  }
};

void loop_code0(benchmark::State& bs) {
  const Points pts;
  fluidsuite::Fluid fluid{fluidsuite::Setup(0)};
  fluidsuite::Result r;
  for (auto _ : bs) {
    for (std::size_t k = 0; k < pts.p.size(); ++k) {
      fluid.evaluate(pts.p[k], pts.t[k], 0.3, r);
      benchmark::DoNotOptimize(r);
    }
  }
  bs.SetItemsProcessed(static_cast<std::int64_t>(bs.iterations()) * kSide * kSide);
}
BENCHMARK(loop_code0)->Name("python_loop/code0_1000x1000")->Unit(benchmark::kMillisecond)->Iterations(1);

// The same loop keeping the numbers the Python call hands back: the 33 of
// each point in an array new to the call, its pages first touched here as a
// new numpy array's are (the notices not kept). The difference from the loop
// above is the cost of the memory a million results take.
void loop_code0_kept(benchmark::State& bs) {
  constexpr std::size_t kWidth = 3 + 3 * fluidsuite::kSpeciesCount + 3;
  const Points pts;
  fluidsuite::Fluid fluid{fluidsuite::Setup(0)};
  fluidsuite::Result r;
  for (auto _ : bs) {
    const std::size_t n = pts.p.size();
    std::unique_ptr<double[]> values(new double[n * kWidth]);
    for (std::size_t k = 0; k < n; ++k) {
      fluid.evaluate(pts.p[k], pts.t[k], 0.3, r);
      double* v = values.get() + k * kWidth;
      v[0] = pts.p[k];
      v[1] = pts.t[k];
      v[2] = 0.3;
      v = std::copy(r.y.begin(), r.y.end(), v + 3);
      v = std::copy(r.ln_f.begin(), r.ln_f.end(), v);
      v = std::copy(r.phi.begin(), r.phi.end(), v);
      v[0] = r.v_cm3_per_mol;
      v[1] = r.ln_fo2;
      v[2] = r.x_o;
    }
    benchmark::DoNotOptimize(values.get());
  }
  bs.SetItemsProcessed(static_cast<std::int64_t>(bs.iterations()) * kSide * kSide);
}
BENCHMARK(loop_code0_kept)->Name("python_loop/code0_1000x1000_kept")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
