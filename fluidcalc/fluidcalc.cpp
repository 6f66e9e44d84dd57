#include "fluidcalc/fluidcalc.hpp"

#include <algorithm>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "common/format.hpp"
#include "fluidsuite/fluid.hpp"

#include "fluidcalc/messages.hpp"
#include "fluidcalc/state/columns.hpp"

namespace fluidcalc {

namespace {

constexpr std::string_view kResultFile = "zizeriza.out";

void announce_columns(common::Output& console, const ModelSpec& m) {
  std::string line = " p(bar) T(C) ln(fO2) X(O)";
  for (int k = 0; k < m.n; ++k) {
    line += ' ';
    if (m.column[k] == 0) {
      line += '0';
    } else {
      line += "y(";
      line += species_name(m.column[k]);
      line += ')';
    }
  }
  console.write(" Properties in the file will be:\n");
  console.write(line);
  console.put('\n');
}

// The notice of an axis without nodes, or none.
std::string_view axis_notice(fluidsuite::AxisCount::Fault f) {
  using Fault = fluidsuite::AxisCount::Fault;
  switch (f) {
    case Fault::no_nodes: return "grid has no nodes: steps must be positive and maxima not below minima";
    case Fault::not_positive: return "grid has no nodes: pressures and temperatures must be above 0";
    case Fault::too_many: return "grid has too many nodes: at most 2147483647 along each axis";
    case Fault::none: break;
  }
  return {};
}

fluidsuite::ModelSettings model_settings(const BufferSettings& b) {
  fluidsuite::ModelSettings s;
  s.buffer_choice = b.buf_choice;
  s.buffer_parameter = b.buf_param;
  s.auxiliary = b.xaux;
  s.dependent_h2_o2 = b.dep_h2_o2 == 1;
  for (int k = 0; k < 5; ++k) s.buffer_equation[k] = b.buf_coef[k + 1];
  return s;
}

}  // namespace

bool prepare_run(Console& io, common::Output& file, Run& run) {
  common::Output& console = io.out;
  Answers& a = run.answers;
  common::freeform(console, {"Output will be written to file zizeriza.out"});

  rfluid(a, io);
  const ModelSpec& m = model_spec(a.eos_code);
  announce_columns(console, m);

  int pt_prompt_done = 0;
  if (!conditions_prompt(a, io, pt_prompt_done)) return false;  // zero pressure: quit

  double pmin = 0, pmax = 0, dp = 0, tmin = 0, tmax = 0, dt = 0;
  common::freeform(console, {"enter pmin, pmax, dp, xo"});
  console.flush();
  io.in.read_or_stop(console, {&pmin, &pmax, &dp, &run.x});
  common::freeform(console, {"enter tmin, tmax, dt"});
  console.flush();
  io.in.read_or_stop(console, {&tmin, &tmax, &dt});

  run.grid = fluidsuite::make_grid(pmin, pmax, dp, tmin, tmax, dt);
  const fluidsuite::Grid& g = run.grid;
  common::freeform(file, {m.n});
  common::freeform(file, {g.dt, g.dp, g.tmin, g.pmin});
  common::freeform(file, {g.nt, g.np});

  // One notice per fault, the temperature axis's first.
  const std::string_view t_notice = axis_notice(g.t_fault), p_notice = axis_notice(g.p_fault);
  if (!t_notice.empty()) common::freeform(console, {t_notice});
  if (!p_notice.empty() && p_notice != t_notice) common::freeform(console, {p_notice});
  return g.nt > 0 && g.np > 0;
}

void run_grid(const Run& run, common::Output& console, common::Output& file) {
  static const common::Layout kRow("(20(G12.6,1X))");
  const Answers& a = run.answers;
  if (a.eos_code == 14) {
    // No model: the first node stops the run, as the dispatcher has it.
    const double x = run.x > 1 ? 1 : run.x < 0 ? 0 : run.x;
    console.write(error_text(999, x, 0, "NOGGY"));
    throw common::FatalStop{};
  }
  fluidsuite::Fluid fluid(fluidsuite::Setup::from_settings(a.eos_code, model_settings(a.buf)));

  common::Value row[16] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                           0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  const int n = model_spec(a.eos_code).n;
  const std::span<const common::Value> values(row, static_cast<std::size_t>(4 + n));
  std::string line;  // one row, formatted once for both outputs
  line.reserve(256);
  fluidsuite::run_grid(fluid, run.grid, run.x, [&](const fluidsuite::Node& node, const fluidsuite::Result& r) {
    for (const fluidsuite::Notice& notice : r.notices)
      if (notice.console) console.write(notice.text);
    if (r.status == fluidsuite::Status::stopped) throw common::FatalStop{};
    row[0] = node.p;
    row[1] = node.t - sp(273.15f);
    row[2] = r.row.ln_fo2;
    row[3] = r.row.x_o;
    for (int k = 0; k < n; ++k) row[4 + k] = r.row.y[k];
    // The same bytes go to both: formatted once.
    line.clear();
    kRow.write(line, values);
    console.write(line);
    file.write(line);
    if (file.failed()) file.flush_or_stop();  // a full disk: stop, do not compute on
    return true;
  });
}

int run_fluidcalc(std::istream& in, std::ostream& out, const common::WorkDir& dir) {
  common::Output console(out);
  common::OutputFile file;
  common::LineInput lines(in);
  common::FreeFormReader reader(lines);
  Console io{reader, console};

  int status = 0;
  try {
    file = common::create_output(dir, kResultFile, console);
    Run run;
    if (prepare_run(io, *file.out, run)) run_grid(run, console, *file.out);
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
