// The row writer against a baseline built on snprintf, in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/format.hpp"

namespace {

// A code-8 row: P, T(C), ln f(O2), X(O), eight species columns.
const double kRow[] = {2000.0, 726.85, -33.4716, 0.384562, 0.912345, 0.0456789,
                       1.23456e-4, 0.0345678, 7.65432e-3, 0.0, 0.0, 0.0};

void row_layout(benchmark::State& bs) {
  static const common::Layout kLayout("(20(G12.6,1X))");
  std::string out;
  out.reserve(256);
  for (auto _ : bs) {
    out.clear();
    kLayout.write(out, {kRow[0], kRow[1], kRow[2], kRow[3], kRow[4], kRow[5], kRow[6], kRow[7],
                        kRow[8], kRow[9], kRow[10], kRow[11]});
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(row_layout);

// G12.6 the usual way: snprintf decides the exponent, then writes the field.
void g12_6_snprintf(std::string& out, double v) {
  char buf[64];
  if (v == 0) {
    out += " 0.00000    ";
    return;
  }
  std::snprintf(buf, sizeof buf, "%.5e", v);
  const int e = std::atoi(std::strchr(buf, 'e') + 1) + 1;  // exponent of 0.ddd form
  if (e >= 0 && e <= 6) {
    std::snprintf(buf, sizeof buf, "%8.*f    ", 6 - e, v);
  } else {
    const double m = std::fabs(v) / std::pow(10.0, e);
    std::snprintf(buf, sizeof buf, "%s0.%06.0fE%+03d", v < 0 ? "-" : " ", m * 1e6, e);
  }
  out += buf;
}

void row_snprintf(benchmark::State& bs) {
  std::string out;
  out.reserve(256);
  for (auto _ : bs) {
    out.clear();
    for (const double v : kRow) {
      g12_6_snprintf(out, v);
      out += ' ';
    }
    out += '\n';
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(row_snprintf);

void freeform_record(benchmark::State& bs) {
  std::string out;
  out.reserve(256);
  for (auto _ : bs) {
    out.clear();
    common::freeform(out, {1.0, 100.0, 600.0, 1000.0});
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(freeform_record);

}  // namespace
