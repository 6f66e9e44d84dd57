#include "fluidcalc/fluidcalc.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "common/format.hpp"
#include "common/process.hpp"
#include "fluidsuite/fluid.hpp"
#include "fluidsuite/isochore.hpp"
#include "fluidsuite/models.hpp"
#include "fluidsuite/notices.hpp"
#include "fluidsuite/version.h"

#include "fluidcalc/cli.hpp"
#include "fluidcalc/formats.hpp"
#include "fluidcalc/jobs.hpp"
#include "fluidcalc/progress.hpp"

namespace fluidcalc {

namespace {

constexpr std::string_view kResultFile = "zizeriza.out";

void announce_columns(common::Output& console, const fluidsuite::ModelInfo& m) {
  std::string line = " p(bar) T(C) ln(fO2) X(O)";
  for (const std::optional<fluidsuite::Species>& s : m.row_species) {
    line += ' ';
    if (!s) {
      line += '0';
    } else {
      line += "y(";
      line += fluidsuite::species_name(*s);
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

// A count of the interrupted notice as a free-form integer writes it, right
// in 12 columns, but with all its digits where they do not fit.
std::string count_text(long long n) {
  std::string s = std::to_string(n);
  if (s.size() < 12) s.insert(0, 12 - s.size(), ' ');
  return s;
}

RunInfo info_of(const Run& run) {
  return {run.answers.eos_code, run.answers.settings, run.grid, run.x, run.isochore};
}

// Where the grid's text goes.
struct Sinks {
  RowWriter& writer;          // the result file
  common::Output& data;       // the result file's output
  std::string data_name;      // its name, for the interrupted notice
  common::Output* rows;       // the rows in fluidcalc's layout on the console, or none
  common::Output& notices;    // each node's notices
  common::Output& console;    // the interrupted notice
  bool classic;               // fluidcalc's own layout: a model's stop ends the run
  common::Output* fallback = nullptr;  // the interrupted notice when the console took none
};

// A run stopped by `signal` after `rows` of `total` rows: what was written
// reaches its files, the notice the console (standard error where the
// console takes none); returns the exit status.
int report_interrupted(Sinks& out, int signal, long long rows, long long total) {
  out.data.flush_or_stop();
  if (out.rows) out.rows->flush();
  std::string notice;
  common::freeform(notice, {"interrupted: ", count_text(rows), " of ", count_text(total),
                            " rows written to " + out.data_name});
  out.console.write(notice);
  if (!out.console.flush() && out.fallback && out.fallback != &out.console) {
    out.fallback->write(notice);
    out.fallback->flush();
  }
  return common::interrupted_status(signal);
}

// Runs the grid and writes it; returns the exit status.
int execute(const Run& run, Sinks& out, int jobs, Progress* progress,
            std::chrono::nanoseconds threads_from = fluidsuite::kThreadsFrom,
            fluidsuite::Request request = {}) {
  const int code = run.answers.eos_code;
  const fluidsuite::Grid& g = run.grid;
  if (code == 14) {
    // No model: the first node stops the run, as the dispatcher has it.
    out.notices.write(fluidsuite::catalogue_error_text(999, run.x, 0, "NOGGY"));
    throw common::FatalStop{};
  }
  const fluidsuite::Setup setup = fluidsuite::Setup::from_settings(code, run.answers.settings);

  using Clock = std::chrono::steady_clock;
  auto last_flush = Clock::now();
  std::int64_t rows = 0;
  bool stopped = false, console_lost = false;
  const bool need_classic = out.rows || out.classic;
  std::string line;
  line.reserve(256);
  const auto console_failed = [&] { return (out.rows && out.rows->failed()) || out.notices.failed(); };

  const auto sink = [&](const fluidsuite::Node& node, const fluidsuite::Result& r) {
    if (progress && progress->visible()) progress->erase();
    for (const fluidsuite::Notice& n : r.notices)
      if (n.console) out.notices.write(n.console_text());
    if (r.status == fluidsuite::Status::stopped && out.classic) {
      stopped = true;
      return false;
    }
    line.clear();
    if (need_classic) classic_row(line, node, r);
    if (out.rows) out.rows->write(line);
    out.writer.row(node, r, line);
    ++rows;
    if (out.data.failed()) out.data.flush_or_stop();  // a full disk: stop, do not compute on
    if (console_failed()) {
      console_lost = true;
      return false;
    }
    return common::interrupted() == 0;
  };
  const auto tick = [&](std::int64_t done) {
    if (common::interrupted() != 0) return false;
    // The rows finished so far reach the file (and the console) once a second.
    if (Clock::now() - last_flush >= std::chrono::seconds(1)) {
      last_flush = Clock::now();
      if (progress) progress->erase();
      if (!out.data.flush()) out.data.flush_or_stop();
      if (out.rows) out.rows->flush();
      if (&out.notices != out.rows) out.notices.flush();
      if (console_failed()) {
        console_lost = true;
        return false;
      }
    }
    if (progress) progress->update(done);
    return true;
  };

  common::catch_interrupts();
  fluidsuite::run_grid(setup, request, g, run.x, jobs, sink, tick, threads_from);
  const int signal = common::interrupted();
  common::release_interrupts();
  if (progress) progress->erase();
  if (stopped) throw common::FatalStop{};
  out.writer.end();
  // A signal stops the run as asked, even where the console gave up waiting
  // for its reader meanwhile.
  if (signal != 0) return report_interrupted(out, signal, rows, g.nodes());
  if (console_lost) return 1;
  return 0;
}

// An isochore along the grid's temperatures: the points computed a block at
// a time on `jobs` threads, each with a fluid of its own (a point depends on
// nothing before it), each block written in order before the next is
// computed, so memory stays bounded however many temperatures the grid has;
// returns the exit status.
int execute_isochore(const Run& run, const IsochoreRun& iso, Sinks& out, int jobs, fluidsuite::Request request) {
  const fluidsuite::Setup setup = fluidsuite::Setup::from_settings(run.answers.eos_code, run.answers.settings);
  const fluidsuite::Grid& g = run.grid;
  const int n = g.nt;
  constexpr int kBlock = 4096;
  std::vector<double> ts;
  std::vector<fluidsuite::IsochorePoint> points(static_cast<std::size_t>(std::min(n, kBlock)));
  std::vector<char> done(points.size(), 0);
  std::atomic<int> next{0};
  const auto work = [&](fluidsuite::Fluid& fluid) {
    const int size = static_cast<int>(ts.size());
    for (int k; (k = next.fetch_add(1)) < size && common::interrupted() == 0;) {
      fluidsuite::IsochorePoint& q = points[static_cast<std::size_t>(k)];
      if (iso.density) {
        fluidsuite::isochore_density(fluid, iso.value, ts[k], run.x, q, request);
      } else {
        fluidsuite::isochore(fluid, iso.value, ts[k], run.x, q, request);
      }
      done[static_cast<std::size_t>(k)] = 1;
    }
  };
  common::catch_interrupts();
  const int workers = std::max(1, std::min(jobs, std::min(n, kBlock)));
  // Each worker's fluid, kept from block to block; the first is also this
  // thread's when no worker can be had.
  std::vector<std::unique_ptr<fluidsuite::Fluid>> fluids(static_cast<std::size_t>(workers));
  const auto run_on = [&](std::size_t w) {
    if (!fluids[w]) fluids[w] = std::make_unique<fluidsuite::Fluid>(setup);
    work(*fluids[w]);
  };
  long long rows = 0;
  double t = g.tmin - g.dt;  // the grid's temperatures, by repeated addition
  for (int first = 0; first < n && common::interrupted() == 0; first += kBlock) {
    ts.resize(static_cast<std::size_t>(std::min(kBlock, n - first)));
    for (double& tk : ts) tk = t = t + g.dt;
    std::fill(done.begin(), done.end(), 0);
    next = 0;
    std::vector<std::thread> pool;
    // A thread that cannot be made: the points go to those there are, or to
    // this one.
    try {
      for (std::size_t w = 0; workers > 1 && w < fluids.size(); ++w) pool.emplace_back(run_on, w);
    } catch (const std::system_error&) {
    }
    if (pool.empty()) run_on(0);
    for (std::thread& th : pool) th.join();
    for (std::size_t k = 0; k < ts.size() && done[k]; ++k) {
      const fluidsuite::IsochorePoint& q = points[k];
      for (const fluidsuite::Notice& note : q.result.notices)
        if (note.console) out.notices.write(note.console_text());
      const int i = first + static_cast<int>(k);
      out.writer.row({i, 0, i, q.p_bar, ts[k]}, q.result, {});
      ++rows;
      if (out.data.failed()) out.data.flush_or_stop();
    }
    if (!out.data.flush()) out.data.flush_or_stop();  // each block's rows reach the file
  }
  const int signal = common::interrupted();
  common::release_interrupts();
  out.writer.end();
  if (signal != 0) return report_interrupted(out, signal, rows, n);
  return 0;
}


// The console of a script of answers: the prompts are not shown, and only
// the last line is kept, for the message that ends the answers.
class LastLine : public std::streambuf {
 public:
  // The last line written, with its line break, or the line begun after it.
  std::string text() const { return open_.empty() ? done_ : open_; }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::string_view t(s, static_cast<std::size_t>(n));
    const std::size_t nl = t.rfind('\n');
    if (nl == std::string_view::npos) {
      open_.append(t);
    } else {
      const std::size_t prev = nl == 0 ? std::string_view::npos : t.rfind('\n', nl - 1);
      if (prev == std::string_view::npos) {
        done_ = open_;
        done_.append(t.substr(0, nl + 1));
      } else {
        done_.assign(t.substr(prev + 1, nl - prev));
      }
      open_.assign(t.substr(nl + 1));
    }
    return n;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
  }

 private:
  std::string done_, open_;
};

void list_models(std::ostream& out) {
  for (const fluidsuite::ModelInfo& m : fluidsuite::models()) {
    char head[16];
    std::snprintf(head, sizeof head, "%3d  %-7s", m.code, m.composition.empty() ? "-" : std::string(m.composition).c_str());
    out << head << m.name;
    if (!m.choices.empty()) {
      out << "  [";
      for (std::size_t k = 0; k < m.choices.size(); ++k) {
        std::string flag(m.choices[k]);
        for (char& ch : flag) ch = ch == '_' ? '-' : ch;
        out << (k ? " --" : "--") << flag;
      }
      out << "]";
    }
    out << '\n';
  }
}

// The flag name of a choice in a Setup's message.
std::string as_flags(std::string message) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"buffer_equation", "--buffer-equation"}, {"sulphur_buffer", "--sulphur-buffer"},
      {"graphite_activity", "--graphite-activity"}, {"log_fs2", "--log-fs2"}, {"fe_s", "--fe-s"},
      {"ln_fo2", "--fo2"}};
  for (const auto& [name, flag] : kNames) {
    for (std::size_t at = message.find(name); at != std::string::npos; at = message.find(name, at + flag.size()))
      message.replace(at, name.size(), flag);
  }
  for (std::string_view plain : {"buffer", "fo2", "offset", "dependent", "xs", "xc"}) {
    const std::string word = std::string(plain);
    if (message.compare(0, word.size() + 1, word + " ") == 0) message = "--" + message;
  }
  return message;
}

// A path the user gave, relative to the working folder unless absolute.
std::string in_folder(const common::WorkDir& dir, const std::string& path) {
  return !path.empty() && path[0] == '/' ? path : dir.path(path);
}

// The message of an axis of the command line without nodes, or none.
std::string axis_refusal(std::string_view flag, fluidsuite::AxisCount::Fault fault, const AxisRange& a) {
  using Fault = fluidsuite::AxisCount::Fault;
  const std::string f(flag);
  const bool p = flag == "--p";
  switch (fault) {
    case Fault::no_nodes: return "fluidcalc: " + f + " has no nodes: the step must be positive and MAX not below MIN";
    case Fault::not_positive: {
      std::string m = "fluidcalc: " + f + " has no nodes: " + (p ? "pressures" : "temperatures") + " must be above 0";
      if (a.min > 0) m += " (the first, (MIN - STEP) + STEP, is 0: MIN is lost below a STEP that large)";
      return m;
    }
    case Fault::too_many: return "fluidcalc: " + f + " has too many nodes: at most 2147483647";
    case Fault::none: break;
  }
  return {};
}

}  // namespace

bool ask_run(Console& io, Run& run) {
  common::Output& console = io.out;
  Answers& a = run.answers;
  common::freeform(console, {"Output will be written to file zizeriza.out"});
  rfluid(a, io);
  announce_columns(console, fluidsuite::model(a.eos_code));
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
  // The dialogue has always taken the composition clamped to 0..1 (the
  // library refuses a value outside).
  if (run.x > 1) {
    run.x = 1;
  } else if (run.x < 0) {
    run.x = 0;
  }
  return true;
}

void grid_notices(common::Output& console, const fluidsuite::Grid& g) {
  const std::string_view t = axis_notice(g.t_fault), p = axis_notice(g.p_fault);
  if (!t.empty()) common::freeform(console, {t});
  if (!p.empty() && p != t) common::freeform(console, {p});
  if (g.too_many_nodes)
    common::freeform(console, {"grid has too many nodes: at most " + std::to_string(fluidsuite::kMaxGridNodes) + " in all"});
}

bool prepare_run(Console& io, common::Output& file, Run& run) {
  if (!ask_run(io, run)) return false;
  const RunInfo info = info_of(run);
  make_writer(Format::Zizeriza, file, info)->begin();
  grid_notices(io.out, run.grid);
  return run.grid.nodes() > 0;
}

void run_grid(const Run& run, common::Output& console, common::Output& file) {
  const RunInfo info = info_of(run);
  const std::unique_ptr<RowWriter> writer = make_writer(Format::Zizeriza, file, info);
  Sinks out{*writer, file, std::string(kResultFile), &console, console, console, true};
  execute(run, out, 1, nullptr);
}

int run_fluidcalc(std::span<const std::string> args, std::istream& in, std::ostream& out,
                  std::ostream& err, const common::WorkDir& dir, const Environment& env) {
  Options o;
  int jobs = env.cores;
  try {
    o = parse_args(args);
    if (!o.jobs && env.jobs) {
      const std::optional<int> j = parse_jobs(*env.jobs);
      if (!j) throw UsageError{"fluidcalc: FLUIDCALC_JOBS takes a whole number from 1 to 4096, not \"" + *env.jobs + "\""};
      jobs = *j;
    }
    if (o.jobs) jobs = *o.jobs;
  } catch (const UsageError& e) {
    err << e.message << '\n' << usage_line() << '\n';
    return 2;
  }
  if (o.mode == Options::Mode::Help) {
    out << help_text();
    return out ? 0 : 1;
  }
  if (o.mode == Options::Mode::Version) {
    out << "fluidcalc " FLUIDSUITE_VERSION_STRING "\n";
    out.flush();
    return out ? 0 : 1;
  }
  if (o.mode == Options::Mode::ListModels) {
    list_models(out);
    out.flush();
    return out ? 0 : 1;
  }

  Run run;
  if (o.mode == Options::Mode::Flags) {
    try {
      const fluidsuite::Setup setup(*o.code, o.choices);
      const fluidsuite::ModelInfo& info = fluidsuite::model(setup.code());
      const AxisRange& t = *o.t;
      if (o.isochore || o.density) {
        if (!info.isochore) {
          std::string codes;
          for (const fluidsuite::ModelInfo& m : fluidsuite::models())
            if (m.isochore) codes += (codes.empty() ? "" : ", ") + std::to_string(m.code);
          throw UsageError{"fluidcalc: EoS code " + std::to_string(setup.code()) + " has no isochore: " +
                           (o.isochore ? "--isochore" : "--density") + " takes the codes " + codes};
        }
        run.isochore = IsochoreRun{o.density.has_value(), o.isochore.value_or(o.density.value_or(0))};
      }
      // An isochore has one node of pressure: the one found at each temperature.
      const AxisRange p = o.p.value_or(AxisRange{1, 1, 1});
      run.grid = fluidsuite::make_grid(p.min, p.max, p.step, t.min, t.max, t.step);
      for (const auto& [flag, fault, range] :
           {std::tuple{"--p", run.grid.p_fault, p}, std::tuple{"--t", run.grid.t_fault, t}}) {
        if (fault != fluidsuite::AxisCount::Fault::none) throw UsageError{axis_refusal(flag, fault, range)};
      }
      if (run.grid.too_many_nodes) {
        const fluidsuite::AxisCount np = fluidsuite::axis_count(p.min, p.max, p.step);
        const fluidsuite::AxisCount nt = fluidsuite::axis_count(t.min, t.max, t.step);
        throw UsageError{"fluidcalc: --p and --t have too many nodes: " + std::to_string(np.count) + " x " +
                         std::to_string(nt.count) + ", at most " + std::to_string(fluidsuite::kMaxGridNodes) +
                         " in one run"};
      }
      if (!o.x && !info.composition.empty())
        throw UsageError{"fluidcalc: --x is needed: EoS code " + std::to_string(setup.code()) + " takes " +
                         std::string(info.composition)};
      run.x = o.x.value_or(1);
      run.answers.eos_code = setup.code();
      run.answers.settings = setup.settings();
    } catch (const fluidsuite::Error& e) {
      err << "fluidcalc: " << as_flags(e.what()) << '\n' << usage_line() << '\n';
      return 2;
    } catch (const UsageError& e) {
      err << e.message << '\n' << usage_line() << '\n';
      return 2;
    }
  }

  // The data go to standard output for CSV and JSON without -o: the console
  // then shows no rows and the notices go to standard error.
  const bool dialogue = o.mode == Options::Mode::Dialogue;
  const bool data_on_stdout = o.format != Format::Zizeriza && !o.output;
  common::Output console(out);
  common::Output errors(err);
  // How failed files are told: the dialogue's classic record on the console;
  // with arguments, a line of its own on standard error with the path as
  // given and the reason.
  const common::Voice voice = dialogue ? common::Voice{&console, {}} : common::Voice{&errors, "fluidcalc"};
  if (!dialogue) console.set_voice(voice);

  // The input is known to be one before any output is opened or emptied.
  common::InputFile answers;
  std::vector<common::NotSameAs> inputs;
  if (o.mode == Options::Mode::Answers) {
    answers = common::open_input(in_folder(dir, o.answers));
    if (!answers.in) {
      err << "fluidcalc: cannot read " << o.answers << ": " << answers.error << '\n';
      return 1;
    }
    inputs.push_back({answers.fd(), "the file of --answers"});
  } else if (dialogue && env.in_fd >= 0) {
    const std::string why = common::unreadable(env.in_fd);
    if (!why.empty()) {
      common::freeform(console, {"input error: cannot read standard input: " + why});
      console.flush();
      return 1;
    }
    inputs.push_back({env.in_fd, "standard input"});
  }
  inputs.push_back({env.out_fd, "standard output"});
  inputs.push_back({env.err_fd, "standard error"});

  LastLine last;
  std::ostream hidden(&last);
  common::Output hidden_console(hidden);
  std::vector<common::OutputFile> files;
  common::Output* file = nullptr;
  common::LineInput lines(answers.in ? *answers.in : in, common::kLineLimit);
  common::FreeFormReader reader(lines);
  Console io{reader, dialogue ? console : hidden_console};
  std::unique_ptr<Progress> progress;

  int status = 0;
  try {
    common::Output* data = &console;
    std::string data_name = "standard output";
    if (data_on_stdout) {
      console.set_name(data_name);
    } else {
      const std::string name = o.output.value_or(std::string(kResultFile));
      const common::OutputSpec spec{o.output ? in_folder(dir, name) : dir.path(name), name};
      files = common::create_outputs(std::span(&spec, 1), voice, inputs);
      file = files.front().out.get();
      data = file;
      data_name = name;
    }
    bool go = true;
    if (o.mode != Options::Mode::Flags) {
      try {
        go = ask_run(io, run);
      } catch (const common::FatalStop&) {
        // Without the prompts on show, the message that ended the answers.
        if (!dialogue) {
          hidden_console.flush();
          console.write(last.text());
        }
        throw;
      }
    }
    if (go) {
      RunInfo info = info_of(run);
      info.derivatives = o.derivatives;
      const std::unique_ptr<RowWriter> writer = make_writer(o.format, *data, info);
      writer->begin();
      data->flush_or_stop();  // the header is on disk before the first node
      common::Output& notices = data_on_stdout ? errors : console;
      grid_notices(notices, run.grid);
      if (run.grid.nodes() > 0) {
        progress = std::make_unique<Progress>(err, env.stderr_terminal, run.grid.nodes());
        common::Output* rows = o.quiet || data_on_stdout ? nullptr : &console;
        Sinks sinks{*writer, *data, data_name, rows, notices, data_on_stdout ? errors : console,
                    o.format == Format::Zizeriza, &errors};
        const fluidsuite::Request request{.derivatives = o.derivatives};
        status = run.isochore ? execute_isochore(run, *run.isochore, sinks, jobs, request)
                              : execute(run, sinks, jobs, progress.get(), env.threads_from, request);
      } else {
        writer->end();
      }
    }
    if (file) file->flush_or_stop();  // reports a file that lost output
    if (data_on_stdout) console.flush_or_stop();
  } catch (const common::FatalStop& stop) {
    // Keep the rows written so far; say so when even they were lost.
    status = stop.status;
    common::flush_after_stop({file});
  }
  progress.reset();
  // A console that refused its output (a full disk, a closed pipe) lost part
  // of the run; it is said on standard error, but for a pipe whose reader
  // left on purpose (fluidcalc | head) and a write given up after a signal.
  if (!console.flush()) {
    if (status == 0) status = 1;
    const int e = console.error();
    if (!console.reported() && e != EPIPE && e != EINTR) {
      errors.write("fluidcalc: cannot write standard output" + (e ? ": " + common::reason_of(e) : std::string()) + "\n");
    }
  }
  if (!errors.flush() && status == 0) status = 1;
  return status;
}

int run_fluidcalc(std::istream& in, std::ostream& out, const common::WorkDir& dir) {
  std::ostringstream err;
  return run_fluidcalc({}, in, out, err, dir, Environment{});
}

}  // namespace fluidcalc
