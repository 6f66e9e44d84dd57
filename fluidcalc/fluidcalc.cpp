#include "fluidcalc/fluidcalc.hpp"

#include <cmath>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "common/format.hpp"
#include "common/read.hpp"

#include "fluidcalc/dialogue.hpp"
#include "fluidcalc/state/dispatch.hpp"
#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

namespace {

constexpr std::string_view kResultFile = "zizeriza.out";


void announce_columns(common::Output& console, const ColumnSet& cs) {
  std::string line = " p(bar) T(C) ln(fO2) X(O)";
  for (int k = 0; k < cs.n; ++k) {
    line += ' ';
    if (cs.column[k] == 0) {
      line += '0';
    } else {
      line += "y(";
      line += species_name(cs.column[k]);
      line += ')';
    }
  }
  console.write(" Properties in the file will be:\n");
  console.write(line);
  console.put('\n');
}

}  // namespace

bool prepare_run(FluidState& st, common::FreeFormReader& in, common::Output& console,
                 common::Output& file, ColumnSet& cs, Grid& grid) {
  common::freeform(console, {"Output will be written to file zizeriza.out"});
  st.buf.xaux = 0;
  st.sp.y_sp.fill(0);

  rfluid(st, in);
  cs = column_set(st.eos_code);
  announce_columns(console, cs);

  int pt_prompt_done = 0;
  if (!conditions_prompt(st, in, cs.label, pt_prompt_done)) return false;  // zero pressure: quit

  double pmax = 0, tmax = 0;
  common::freeform(console, {"enter pmin, pmax, dp, xo"});
  console.flush();
  in.read_or_stop(console, {&grid.pmin, &pmax, &grid.dp, &st.cond.xcomp});
  common::freeform(console, {"enter tmin, tmax, dt"});
  console.flush();
  in.read_or_stop(console, {&grid.tmin, &tmax, &grid.dt});

  const AxisCount t_axis = axis_count(grid.tmin, tmax, grid.dt);
  const AxisCount p_axis = axis_count(grid.pmin, pmax, grid.dp);
  grid.nt = t_axis.count;
  grid.np = p_axis.count;

  common::freeform(file, {cs.n});
  common::freeform(file, {grid.dt, grid.dp, grid.tmin, grid.pmin});
  common::freeform(file, {grid.nt, grid.np});

  using Fault = AxisCount::Fault;
  if (t_axis.fault == Fault::NoNodes || p_axis.fault == Fault::NoNodes)
    common::freeform(console, {"grid has no nodes: steps must be positive and maxima not below minima"});
  if (t_axis.fault == Fault::TooMany || p_axis.fault == Fault::TooMany)
    common::freeform(console, {"grid has too many nodes: at most 2147483647 along each axis"});
  return grid.nt > 0 && grid.np > 0;
}

void run_grid(FluidState& st, const ColumnSet& cs, const Grid& grid, common::Output& console,
              common::Output& file, double& lnfo2, double& lnfs2) {
  static const common::Layout kRow("(20(G12.6,1X))");
  common::Value row[16] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                           0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  const std::span<const common::Value> values(row, static_cast<std::size_t>(4 + cs.n));
  SpeciesArray& y = st.sp.y_sp;
  Conditions& c = st.cond;
  std::string line;  // one row, formatted once for both outputs
  line.reserve(256);

  // Both coordinates advance by repeated addition of the step to the value
  // held in the state.
  c.temp = grid.tmin - grid.dt;
  for (int i = 0; i < grid.nt; ++i) {
    c.temp = c.temp + grid.dt;
    c.pres = grid.pmin - grid.dp;
    for (int j = 0; j < grid.np; ++j) {
      c.pres = c.pres + grid.dp;
      eos_dispatch(st, lnfo2, lnfs2);

      clear_pure_co2(y, cs);
      const double xo_out = xo_fraction(y);

      row[0] = c.pres;
      row[1] = c.temp - sp(273.15f);
      row[2] = lnfo2;
      row[3] = xo_out;
      for (int k = 0; k < cs.n; ++k) row[4 + k] = cs.column[k] == 0 ? 0.0 : y[cs.column[k]];
      // The same bytes go to both: formatted once.
      line.clear();
      kRow.write(line, values);
      console.write(line);
      file.write(line);
      if (file.failed()) file.flush_or_stop();  // a full disk: stop, do not compute on
    }
  }
}

void clear_pure_co2(SpeciesArray& y, const ColumnSet& cs) {
  if (y[CO2] != 1) return;
  for (int pos = 3; pos <= cs.m(); ++pos)
    if (cs.column[pos - 1] != 0) y[cs.column[pos - 1]] = 0;
  y[H2O] = 0;
}

double xo_fraction(const SpeciesArray& y) {
  const double o = y[H2O] + 2 * y[CO2] + y[CO] + 2 * y[O2] + 2 * y[SO2] + y[COS];
  const double h = 2 * (y[H2O] + y[H2] + y[H2S]) + 4 * y[CH4];
  return o / (o + h);
}

AxisCount axis_count(double min, double max, double step) {
  using Fault = AxisCount::Fault;
  if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(step) || step <= 0 ||
      max < min)
    return {0, Fault::NoNodes};
  const double q = (max - min) / step + 1;
  if (!std::isfinite(q) || q >= 2147483648.0) return {0, Fault::TooMany};
  return {static_cast<int>(q), Fault::None};  // q >= 1: truncation toward zero
}

int run_fluidcalc(std::istream& in, std::ostream& out, const common::WorkDir& dir) {
  common::Output console(out);
  common::OutputFile file;
  common::LineInput lines(in);
  common::FreeFormReader reader(lines);

  FluidState st(console);
  double lnfo2 = 0;
  double lnfs2 = kLnfs2Start;
  int status = 0;
  try {
    file = common::create_output(dir, kResultFile, console);
    ColumnSet cs;
    Grid grid;
    if (prepare_run(st, reader, console, *file.out, cs, grid))
      run_grid(st, cs, grid, console, *file.out, lnfo2, lnfs2);
    file.out->flush_or_stop();  // reports a file that lost output
  } catch (const common::FatalStop& stop) {
    // Keep the rows written so far; say so when even they were lost.
    status = stop.status;
    common::flush_after_stop({file.out.get()});
  }
  // A console that refused its output (a full disk) lost part of the run.
  if (!console.flush()) status = 1;
  return status;
}

}  // namespace fluidcalc
