// Cost of one grid node of every EoS code at a few representative conditions:
// the model call alone, through the dispatcher (node/...), the same node
// through the library's Fluid::evaluate with its whole result (evaluate/...)
// and with its derivatives too (derivatives/...); the floor of code 0's node
// (floor/...); and the model calls of a whole grid, to set against the
// end-to-end time of the same grid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include <vector>

#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/table/dispatch.hpp"
#include "fluidsuite/fluid.hpp"

namespace {

struct Setting {
  int code;
  double xcomp;
  int buf_choice = 1;
  double buf_param = 0;
  double xaux = 0;
};

// One model call through the dispatcher, its record kept from call to call
// as a grid keeps it, the settings as the dialogue leaves them; notices are
// dropped after each call.
struct Bench {
  const fluidsuite::detail::ModelSpec& spec;
  fluidsuite::detail::BufferSettings buf;
  fluidsuite::detail::ModelMemory mem;
  std::vector<fluidsuite::Notice> notices;
  fluidsuite::detail::Report report{notices};
  fluidsuite::detail::Eval e{report};
  explicit Bench(const Setting& s) : spec(fluidsuite::detail::model_spec(s.code)) {
    buf.buf_choice = s.buf_choice;
    buf.buf_param = s.buf_param;
    buf.xaux = s.xaux;
  }
  void at(double p, double t, double xcomp) {
    notices.clear();
    e.sp.y_sp = fluidsuite::detail::SpeciesArray{};
    e.lnfs2 = fluidsuite::detail::kLnfs2Start;
    fluidsuite::detail::eval_node(spec, {p, t, xcomp}, buf, mem, e);
  }
};

fluidsuite::Setup setup_of(const Setting& s) {
  fluidsuite::ModelSettings m;
  m.buffer_choice = s.buf_choice;
  m.buffer_parameter = s.buf_param;
  m.auxiliary = s.xaux;
  return fluidsuite::Setup::from_settings(s.code, m);
}

void node(benchmark::State& bs, Setting s, double p, double t) {
  Bench b(s);
  for (auto _ : bs) {
    b.at(p, t, s.xcomp);
    benchmark::DoNotOptimize(b.e);
  }
}

// The same node through the library's public call, with its result.
void evaluate(benchmark::State& bs, Setting s, double p, double t) {
  fluidsuite::Fluid fluid(setup_of(s));
  fluidsuite::Result r;
  for (auto _ : bs) {
    fluid.evaluate(p, t, s.xcomp, r);
    benchmark::DoNotOptimize(r);
  }
}

// The same with the derivatives asked for (Request::derivatives): set
// against evaluate/ of the same node, the cost of the derivatives.
void derivatives(benchmark::State& bs, Setting s, double p, double t) {
  fluidsuite::Fluid fluid(setup_of(s));
  fluidsuite::Result r;
  for (auto _ : bs) {
    fluid.evaluate(p, t, s.xcomp, r, {.derivatives = true});
    benchmark::DoNotOptimize(r);
  }
}

// The floor of code 0's node: what no evaluation of its MRK mixture can
// leave out, the volume root of the cubic and the two logarithms of ln f,
// ln((V + b)/V) and ln(RT/(V - b)); the cubic's coefficients formed before
// the loop, as the kernel forms them at the node (X(CO2) 0.3).
void floor_code0(benchmark::State& bs, double p, double t) {
  namespace fc = fluidsuite::detail;
  static constexpr int kList[] = {fc::H2O, fc::CO2};
  const fc::MrkMixConstants<double> k = fc::mrk_mix_constants(t);
  fc::MrkTemperatureTerms<double> tt;
  fc::mrk_temperature_terms(t, kList, k, tt);
  fc::SpeciesArray y{};
  y[fc::CO2] = 0.3;
  y[fc::H2O] = 1 - 0.3;
  fc::MrkMixTerms<double, double> m;
  fc::mrk_mix_terms(t, y, kList, k.r, tt, m);
  const double p_sqrt_t = p * m.sqrt_t;
  double a2 = m.minus_rt / p, a1 = m.a_m / p_sqrt_t - m.brt / p - m.b2, a0 = m.minus_ab / p_sqrt_t;
  double b = m.b_m, rt = m.rt;
  for (auto _ : bs) {
    benchmark::DoNotOptimize(a2);
    benchmark::DoNotOptimize(a1);
    benchmark::DoNotOptimize(a0);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(rt);
    fc::CubicResult roots;
    fc::cubic_roots(a2, a1, a0, roots);
    const double v = roots.nroot == 3 ? roots.root[2] : roots.root[1];
    double l = std::log((v + b) / v), l_rt = std::log(rt / (v - b));
    benchmark::DoNotOptimize(l);
    benchmark::DoNotOptimize(l_rt);
  }
}

// Codes 7 and 8 run at the maximum-H2O buffer (2), as the dialogue's default;
// the sulphur-bearing codes at pyrite + pyrrhotite (1).
const Setting kSettings[] = {
    {0, 0.3},  {1, 0.3},  {2, 0.3},        {3, 0.3},      {4, 1},     {5, 0.3},
    {6, 0.3},  {7, 0, 2}, {8, 0, 2},       {9, 0},        {10, 0.3},  {11, 0.3},
    {12, 0.3}, {13, 0.3}, {15, 0.3},       {16, 0.3},     {17, 0.3},  {18, 0.3},
    {19, 0.4, 1, 0, 0.5}, {20, 0.3, 1, 0, 0.05}, {21, 0.3}, {22, 0.3}, {23, 0.3},
};

const struct {
  const char* name;
  double p, t;
} kPoints[] = {{"2kbar_800K", 2000, 800}, {"10kbar_1000K", 10000, 1000}, {"20kbar_1200K", 20000, 1200}};

// The model calls of bench/grid.sh's code-0 grid (1 to 1000 bar by 1, 300 to
// 1299 K by 1, X(CO2) 0.3), coordinates advanced as the grid loop does. A
// million nodes: its time in ms is the mean cost per node in ns.
void grid_code0(benchmark::State& bs) {
  Bench b({0, 0.3});
  constexpr int n = 1000;
  for (auto _ : bs) {
    double t = 300 - 1.0;
    for (int i = 0; i < n; ++i) {
      t = t + 1;
      double p = 1 - 1.0;
      for (int j = 0; j < n; ++j) {
        p = p + 1;
        b.at(p, t, 0.3);
        benchmark::DoNotOptimize(b.e);
      }
    }
  }
  bs.SetItemsProcessed(static_cast<std::int64_t>(bs.iterations()) * n * n);
}

int register_all() {
  for (const Setting& s : kSettings) {
    for (const auto& pt : kPoints) {
      const std::string name = "code" + std::to_string(s.code) + "/" + pt.name;
      benchmark::RegisterBenchmark(("node/" + name).c_str(), node, s, pt.p, pt.t);
      benchmark::RegisterBenchmark(("evaluate/" + name).c_str(), evaluate, s, pt.p, pt.t);
      benchmark::RegisterBenchmark(("derivatives/" + name).c_str(), derivatives, s, pt.p, pt.t);
    }
  }
  for (const auto& pt : kPoints)
    benchmark::RegisterBenchmark((std::string("floor/code0/") + pt.name).c_str(), floor_code0, pt.p, pt.t);
  // The middle of bench/grid.sh's code-0 grid.
  benchmark::RegisterBenchmark("node/code0/grid_mid", node, Setting{0, 0.3}, 500.0, 800.0);
  benchmark::RegisterBenchmark("evaluate/code0/grid_mid", evaluate, Setting{0, 0.3}, 500.0, 800.0);
  benchmark::RegisterBenchmark("floor/code0/grid_mid", floor_code0, 500.0, 800.0);
  benchmark::RegisterBenchmark("grid/code0_1000x1000_model_only", grid_code0)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  return 0;
}
const int kRegistered = register_all();

}  // namespace
