// Cost of an isochore, the pressure of a molar volume, for every code that
// has one (isochore/codeN), beside the cost of evaluate at the points whose
// volumes it inverts (isochore_evaluate/codeN): 64 points drawn once, P 500
// to 20000 bar (log-uniform), T 700 to 1300 K, X 0.1 to 0.9 (code 4 pure
// CO2), each benchmark cycling through all of them. items_per_second is
// inversions (or evaluations) per second on one core; bench/isochore_table.py
// sets them side by side.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fluidsuite/isochore.hpp"
#include "fluidsuite/models.hpp"

namespace {

struct Point {
  double p, t, x, v;
};

std::vector<Point> points_of(int code) {
  std::mt19937_64 rng(1991 + code);
  std::uniform_real_distribution<double> u(0, 1);
  fluidsuite::Fluid fluid{fluidsuite::Setup(code)};
  std::vector<Point> out;
  while (out.size() < 64) {
    Point pt{500 * std::pow(40.0, u(rng)), 700 + 600 * u(rng), code == 4 ? 1 : 0.1 + 0.8 * u(rng), 0};
    const fluidsuite::Result r = fluid.evaluate(pt.p, pt.t, pt.x);
    if (!r.ok()) continue;
    pt.v = r.v_cm3_per_mol;
    out.push_back(pt);
  }
  return out;
}

void inversion(benchmark::State& bs, int code) {
  const std::vector<Point> pts = points_of(code);
  fluidsuite::Fluid fluid{fluidsuite::Setup(code)};
  fluidsuite::IsochorePoint q;
  std::size_t k = 0, missed = 0;
  for (auto _ : bs) {
    const Point& pt = pts[k++ % pts.size()];
    fluidsuite::isochore(fluid, pt.v, pt.t, pt.x, q);
    missed += !q.result.ok();
    benchmark::DoNotOptimize(q);
  }
  bs.SetItemsProcessed(static_cast<std::int64_t>(bs.iterations()));
  bs.counters["no_root"] = static_cast<double>(missed);
}

void forward(benchmark::State& bs, int code) {
  const std::vector<Point> pts = points_of(code);
  fluidsuite::Fluid fluid{fluidsuite::Setup(code)};
  fluidsuite::Result r;
  std::size_t k = 0;
  for (auto _ : bs) {
    const Point& pt = pts[k++ % pts.size()];
    fluid.evaluate(pt.p, pt.t, pt.x, r);
    benchmark::DoNotOptimize(r);
  }
  bs.SetItemsProcessed(static_cast<std::int64_t>(bs.iterations()));
}

int register_all() {
  for (const fluidsuite::ModelInfo& m : fluidsuite::models()) {
    if (!m.isochore) continue;
    const std::string c = "code" + std::to_string(m.code);
    benchmark::RegisterBenchmark(("isochore/" + c).c_str(), inversion, m.code);
    benchmark::RegisterBenchmark(("isochore_evaluate/" + c).c_str(), forward, m.code);
  }
  return 0;
}
const int kRegistered = register_all();

}  // namespace
