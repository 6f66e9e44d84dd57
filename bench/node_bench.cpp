// Cost of one grid node of every EoS code: the model call alone, through the
// dispatcher, at a few representative conditions; and the model calls of a
// whole grid, to set against the end-to-end time of the same grid.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

#include "fluidcalc/fluidcalc.hpp"
#include "fluidcalc/state/dispatch.hpp"

namespace {

// Discards everything: models that print notices do not time the console.
struct NullBuf : std::streambuf {
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct Setting {
  int code;
  double xcomp;
  int buf_choice = 1;
  double buf_param = 0;
  double xaux = 0;
};

// A fluid state as the dialogue leaves it for the setting; messages are
// discarded.
struct Bench {
  NullBuf null;
  std::ostream os{&null};
  common::Output console{os};
  fluidcalc::FluidState st{console};
  double lnfo2 = 0, lnfs2 = fluidcalc::kLnfs2Start;
  explicit Bench(const Setting& s) {
    st.eos_code = s.code;
    st.buf.buf_choice = s.buf_choice;
    st.buf.buf_param = s.buf_param;
    st.buf.xaux = s.xaux;
  }
  void at(double p, double t, double xcomp) {
    st.cond.pres = p;
    st.cond.temp = t;
    st.cond.xcomp = xcomp;
    fluidcalc::eos_dispatch(st, lnfo2, lnfs2);
    if (console.buffer().size() > 4096) console.buffer().clear();
  }
};

void node(benchmark::State& bs, Setting s, double p, double t) {
  Bench b(s);
  for (auto _ : bs) {
    b.at(p, t, s.xcomp);
    benchmark::DoNotOptimize(b.st.res);
    benchmark::DoNotOptimize(b.st.sp.y_sp);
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
        benchmark::DoNotOptimize(b.st.sp.y_sp);
      }
    }
  }
  bs.SetItemsProcessed(static_cast<std::int64_t>(bs.iterations()) * n * n);
}

int register_all() {
  for (const Setting& s : kSettings) {
    for (const auto& pt : kPoints) {
      const std::string name = "node/code" + std::to_string(s.code) + "/" + pt.name;
      benchmark::RegisterBenchmark(name.c_str(), node, s, pt.p, pt.t);
    }
  }
  // The middle of bench/grid.sh's code-0 grid.
  benchmark::RegisterBenchmark("node/code0/grid_mid", node, Setting{0, 0.3}, 500.0, 800.0);
  benchmark::RegisterBenchmark("grid/code0_1000x1000_model_only", grid_code0)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  return 0;
}
const int kRegistered = register_all();

}  // namespace
