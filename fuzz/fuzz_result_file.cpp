// fluidplot's reader of "zizeriza.out": the whole input is the file. It is
// read once with the program's drawing limit and once with a limit of 5
// nodes an axis, so that small inputs reach the thinning; both must read the
// same rows, or refuse the file with the same message. What is kept must fit
// the limit whatever the header's counts, and every node a picture draws must
// find its row. The scripts of both kinds of picture are written from the
// narrow read, and the whole program runs on the file in a folder of its own
// for each of the three drawings (no gnuplot): a script exactly when the run
// ends with status 0.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/io.hpp"
#include "fluidplot/fluidplot.hpp"
#include "fluidplot/result_file.hpp"
#include "fluidplot/script.hpp"
#include "fuzz/workdir.hpp"

namespace {

using fluidplot::ResultFile;

constexpr int kNarrow = 5;

struct Read {
  bool ok = false;
  ResultFile f;
  std::vector<std::string> error;
};

Read read(const std::string& text, int limit) {
  Read r;
  std::istringstream is(text);
  try {
    r.f = fluidplot::read_result_file(is, limit);
    r.ok = true;
  } catch (const fluidplot::ReadError& e) {
    if (e.lines.empty()) __builtin_trap();
    r.error = e.lines;
  }
  return r;
}

bool rising_within(const std::vector<int>& v, int count) {
  if (v.empty() || v.front() != 0 || v.back() != count - 1) return false;
  for (std::size_t k = 1; k < v.size(); ++k)
    if (v[k] <= v[k - 1]) return false;
  return true;
}

void check(const ResultFile& f) {
  const std::size_t width = static_cast<std::size_t>(4 + f.cols.n);
  if (f.nt < 1 || f.np < 1 || f.rows < 1 || f.rows > f.nodes()) __builtin_trap();
  const std::size_t most = static_cast<std::size_t>(f.limit + fluidplot::kMaxPanels);
  if (f.keep_t.size() > most || f.keep_p.size() > most) __builtin_trap();
  if (!rising_within(f.keep_t, f.nt) || !rising_within(f.keep_p, f.np)) __builtin_trap();
  if (f.t_acc.size() > static_cast<std::size_t>(f.nt) || f.p_acc.size() > static_cast<std::size_t>(f.np))
    __builtin_trap();
  if (f.stats.size() != width) __builtin_trap();
  for (const fluidplot::ColumnStats& s : f.stats) {
    if (s.missing() > f.rows || (s.any && !(s.lo <= s.hi))) __builtin_trap();
  }
  // Every kept node the file reaches has its row, in row order.
  std::size_t found = 0;
  long long last_line = 0;
  for (int it : f.keep_t) {
    for (int ip : f.keep_p) {
      const fluidplot::Row* r = f.row(it, ip);
      const bool reached = static_cast<long long>(it) * f.np + ip < f.rows;
      if ((r != nullptr) != reached) __builtin_trap();
      if (!r) continue;
      ++found;
      if (r->v.size() != width || r->text.size() != width || r->cell.size() != width) __builtin_trap();
      if (r->line <= last_line) __builtin_trap();
      last_line = r->line;
    }
  }
  if (found != f.kept.size()) __builtin_trap();
  if (f.torn_line && f.torn_line <= last_line) __builtin_trap();
  // The drawn nodes and the panels are kept ones.
  for (const auto& [count, keep] : {std::pair{f.nt, &f.keep_t}, std::pair{f.np, &f.keep_p}}) {
    for (const fluidplot::AxisNodes& a : {fluidplot::thinned_axis(count, f.limit), fluidplot::panel_axis(count)}) {
      if (a.index.size() > static_cast<std::size_t>(std::max(f.limit, fluidplot::kMaxPanels))) __builtin_trap();
      for (int i : a.index)
        if (!std::binary_search(keep->begin(), keep->end(), i)) __builtin_trap();
    }
  }
}

void same_rows(const ResultFile& a, const ResultFile& b) {
  if (a.rows != b.rows || a.torn_line != b.torn_line || a.nodes() != b.nodes()) __builtin_trap();
  for (std::size_t c = 0; c < a.stats.size(); ++c) {
    const fluidplot::ColumnStats &x = a.stats[c], &y = b.stats[c];
    if (x.missing() != y.missing() || x.any != y.any || x.lo != y.lo || x.hi != y.hi) __builtin_trap();
  }
  const fluidplot::Row *x = a.row(0, 0), *y = b.row(0, 0);
  if (!x || !y || x->text != y->text) __builtin_trap();
}

// A script of the narrow read: at most 5 x 5 nodes, or 16 panels of 5.
void scripts(const ResultFile& f) {
  constexpr std::size_t kMost = 1 << 20;
  fluidplot::ContourPlot c;
  c.column = 2;
  if (fluidplot::column_range(f, c.column, c.lo, c.hi) && c.lo < c.hi) {
    c.levels = fluidplot::contour_levels(c.lo, c.hi);
    if (fluidplot::contour_script(f, c).size() > kMost) __builtin_trap();
  }
  fluidplot::SpeciesPlot sp;
  for (int k = 4; k < 4 + f.cols.n; ++k) {
    double lo = 0, hi = 0;
    if (!f.cols.species[k - 4].empty() && fluidplot::column_range(f, k, lo, hi)) sp.columns.push_back(k);
  }
  sp.lnfo2 = true;
  sp.log_scale = true;
  sp.ymin = 1e-8;
  for (bool iso : {true, false}) {
    sp.along_isobars = iso;
    sp.panels = fluidplot::panel_axis(iso ? f.np : f.nt).index;
    if (fluidplot::species_script(f, sp).size() > kMost) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Read wide = read(text, fluidplot::kAxisLimit);
  const Read narrow = read(text, kNarrow);
  if (wide.ok != narrow.ok || wide.error != narrow.error) __builtin_trap();
  if (wide.ok) {
    check(wide.f);
    check(narrow.f);
    same_rows(wide.f, narrow.f);
    scripts(narrow.f);
  }

  fuzz::write_file("zizeriza.out", text);
  for (const char* answers : {"1\n3\n4\n5\n6\n7\n8\n", "2\ny\ny\n", "3\nn\nn\n"}) {
    fuzz::remove_file("zizeriza.gp");
    std::istringstream in(answers);
    std::ostringstream out;
    const int status = fluidplot::run_fluidplot(in, out, common::WorkDir(fuzz::work_folder()), {});
    if (status != 0 && status != 1) __builtin_trap();
    if (!wide.ok && status != 1) __builtin_trap();
    const bool script = !fuzz::read_file("zizeriza.gp").empty();
    if (script != (status == 0)) __builtin_trap();
  }
  return 0;
}
