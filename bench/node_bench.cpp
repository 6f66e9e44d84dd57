// Cost of one grid node of every EoS code: the model call alone, through the
// dispatcher, at a few representative conditions.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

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

void node(benchmark::State& bs, Setting s, double p, double t) {
  NullBuf null;
  std::ostream os(&null);
  common::Output console(os);
  fluidcalc::FluidState st(console);
  st.eos_code = s.code;
  st.buf.buf_choice = s.buf_choice;
  st.buf.buf_param = s.buf_param;
  st.buf.xaux = s.xaux;
  double lnfo2 = 0, lnfs2 = -11511.774172453499;
  for (auto _ : bs) {
    st.cond.pres = p;
    st.cond.temp = t;
    st.cond.xcomp = s.xcomp;
    fluidcalc::eos_dispatch(st, lnfo2, lnfs2);
    benchmark::DoNotOptimize(st.res);
    console.buffer().clear();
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

int register_all() {
  for (const Setting& s : kSettings) {
    for (const auto& pt : kPoints) {
      const std::string name = "node/code" + std::to_string(s.code) + "/" + pt.name;
      benchmark::RegisterBenchmark(name.c_str(), node, s, pt.p, pt.t);
    }
  }
  return 0;
}
const int kRegistered = register_all();

}  // namespace
