// The row writer against a baseline built on snprintf, in the same run, on
// the same values; and the free-form writer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "common/format.hpp"
#include "common/io.hpp"

namespace {

// A code-8 row: P, T(C), ln f(O2), X(O), eight species columns (two of them
// tiny, two zero columns).
const std::vector<double> kRow8 = {2000.0,    726.85,    -33.4716,   0.384562,
                                   0.912345,  0.0456789, 1.23456e-4, 0.0345678,
                                   7.65432e-3, 0.0,      0.0,        0.0};
// A code-0 row: P, T(C), ln f(O2) = 0, X(O), three zero columns.
const std::vector<double> kRow0 = {1000.0, 526.8500061035156, 0.0, 0.481481481481, 0.0, 0.0, 0.0};

const common::Layout& row_layout() {
  static const common::Layout k("(20(G12.6,1X))");
  return k;
}

void write_layout(std::string& out, const std::vector<double>& row) {
  common::Value v[16] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                         0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (std::size_t k = 0; k < row.size(); ++k) v[k] = row[k];
  row_layout().write(out, std::span<const common::Value>(v, row.size()));
}

// G12.6 the usual way: snprintf rounds to six significant digits (exactly,
// as glibc does), which decides the form; a fixed-point value is then
// written by snprintf with the matching number of decimals, an exponent
// value is assembled from the same digits.
void g12_6_snprintf(std::string& out, double v) {
  char buf[64];
  if (!std::isfinite(v)) {
    std::snprintf(buf, sizeof buf, "%12s", std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity"));
    out += buf;
    return;
  }
  if (v == 0) {
    std::snprintf(buf, sizeof buf, "%8.5f    ", v);
    out += buf;
    return;
  }
  std::snprintf(buf, sizeof buf, "%.5e", v);
  const char* ep = std::strchr(buf, 'e');
  const int e = std::atoi(ep + 1) + 1;  // exponent of the 0.ddd form
  if (e >= 0 && e <= 6) {
    char f[64];
    int n = std::snprintf(f, sizeof f, "%#.*f", 6 - e, v);
    const char* s = f;
    if (n > 8 && f[0] == '-' && f[1] == '0') {  // "-.ddd": the 0 gives way
      f[1] = '-';
      ++s;
      --n;
    }
    if (n > 8) {
      out += "************";
      return;
    }
    out.append(static_cast<std::size_t>(8 - n), ' ');
    out.append(s, static_cast<std::size_t>(n));
    out += "    ";
    return;
  }
  const bool neg = v < 0;
  const char* m = buf + (neg ? 1 : 0);  // "d.ddddd"
  char digits[7] = {m[0], m[2], m[3], m[4], m[5], m[6], 0};
  const int mag = std::abs(e);
  if (mag > 999) {
    out += "************";
    return;
  }
  char field[64];
  if (mag <= 99) {
    std::snprintf(field, sizeof field, neg ? "-.%sE%c%02d" : "0.%sE%c%02d", digits, e < 0 ? '-' : '+', mag);
  } else {
    std::snprintf(field, sizeof field, neg ? "-.%s%c%03d" : "0.%s%c%03d", digits, e < 0 ? '-' : '+', mag);
  }
  std::snprintf(buf, sizeof buf, "%12s", field);
  out += buf;
}

void write_snprintf(std::string& out, const std::vector<double>& row) {
  for (const double v : row) {
    g12_6_snprintf(out, v);
    out += ' ';
  }
  out += '\n';
}

// Values over the whole range of magnitudes, at and beside the rounding
// boundaries of six digits, of both signs.
std::vector<double> check_values() {
  std::vector<double> vals = {0.0, -0.0, 99999.95, 999999.5, 0.0999999996, 0.09999995, -0.5,
                              -0.0999999, 1e-100, 9.999995e99, -1.234565e-120, NAN, INFINITY,
                              -INFINITY};
  std::uint64_t x = 0x9e3779b97f4a7c15ULL;
  for (int k = 0; k < 20000; ++k) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    const double frac = static_cast<double>(x >> 11) / 9007199254740992.0;
    const int e10 = static_cast<int>(x % 241) - 120;
    double m = 1 + 9 * frac;
    if (k % 3 == 0) m = std::round(m * 1e5) / 1e5 + 5e-6;  // near a last-digit tie
    const double v = m * std::pow(10.0, e10);
    vals.push_back(k % 2 ? -v : v);
  }
  return vals;
}

// The baseline is only a fair comparison when it writes the same bytes.
bool baseline_agrees(benchmark::State& bs) {
  static const std::string mismatch = [] {
    for (const double v : check_values()) {
      std::string a, b;
      write_layout(a, {v});
      write_snprintf(b, {v});
      if (a != b) return "baseline differs from the layout writer: \"" + a + "\" vs \"" + b + "\"";
    }
    return std::string();
  }();
  if (mismatch.empty()) return true;
  bs.SkipWithError(mismatch.c_str());
  return false;
}

void row_layout_bench(benchmark::State& bs, const std::vector<double>* row) {
  std::string out;
  out.reserve(256);
  for (auto _ : bs) {
    out.clear();
    write_layout(out, *row);
    benchmark::DoNotOptimize(out.data());
  }
}

void row_snprintf_bench(benchmark::State& bs, const std::vector<double>* row) {
  if (!baseline_agrees(bs)) return;
  std::string out;
  out.reserve(256);
  for (auto _ : bs) {
    out.clear();
    write_snprintf(out, *row);
    benchmark::DoNotOptimize(out.data());
  }
}

BENCHMARK_CAPTURE(row_layout_bench, code8, &kRow8)->Name("row/layout/code8");
BENCHMARK_CAPTURE(row_snprintf_bench, code8, &kRow8)->Name("row/snprintf/code8");
BENCHMARK_CAPTURE(row_layout_bench, code0, &kRow0)->Name("row/layout/code0");
BENCHMARK_CAPTURE(row_snprintf_bench, code0, &kRow0)->Name("row/snprintf/code0");

// Discards what reaches it, as the console redirected to /dev/null.
struct NullBuf : std::streambuf {
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// What the grid loop does per node: the row to the console and to the file,
// through their buffered outputs.
void row_pair_output(benchmark::State& bs) {
  NullBuf null;
  std::ostream os(&null);
  common::Output console(os), file(os, "zizeriza.out");
  common::Value v[16] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                         0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (std::size_t k = 0; k < kRow0.size(); ++k) v[k] = kRow0[k];
  const std::span<const common::Value> values(v, kRow0.size());
  for (auto _ : bs) {
    row_layout().write(console, values);
    row_layout().write(file, values);
  }
}
BENCHMARK(row_pair_output)->Name("row/layout_console_and_file/code0");

void freeform_record(benchmark::State& bs) {
  std::string out;
  out.reserve(256);
  for (auto _ : bs) {
    out.clear();
    common::freeform(out, {1.0, 100.0, 600.0, 1000.0});
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(freeform_record)->Name("freeform/four_reals");

void freeform_message(benchmark::State& bs) {
  std::string out;
  out.reserve(256);
  for (auto _ : bs) {
    out.clear();
    common::freeform(out, {"**warning kol222** routine cohhyb, specified fO2 (", 6.49275e-13, 7});
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(freeform_message)->Name("freeform/text_real_int");

}  // namespace
