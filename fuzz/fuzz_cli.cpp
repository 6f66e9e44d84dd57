// fluidcalc's command line and --answers, as the program runs them: the
// input's lines up to the first empty one are the arguments, the rest is
// both the file "run.in" of the run's folder and standard input. The runs are
// kept small by the harness (a grid of a fuzzer is no grid of millions): at
// most 16 nodes (2 for codes 19 and 20, whose rescue search is slow under the
// sanitizers) and 8 jobs; arguments that name a path outside the folder (any
// "/") are not run. Each input runs twice, on one job and on four (or with
// the --jobs it gives), and must give the same bytes. A refused command line
// (status 2) says so on standard error alone and touches no file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/io.hpp"
#include "common/read.hpp"
#include "fluidcalc/cli.hpp"
#include "fluidcalc/fluidcalc.hpp"
#include "fuzz/workdir.hpp"

namespace {

constexpr std::int64_t kMaxNodes = 16;
constexpr const char* kSentinel = "an earlier run's zizeriza.out\n";

struct Outcome {
  int status = 0;
  std::string out, err;
  std::vector<std::pair<std::string, std::string>> files;  // the folder after the run, by name
};

std::vector<std::pair<std::string, std::string>> folder_files() {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : std::filesystem::directory_iterator(fuzz::work_folder()))
    files.emplace_back(e.path().filename().string(), e.is_regular_file() ? fuzz::read_file(e.path().filename().string()) : "<folder>");
  std::sort(files.begin(), files.end());
  return files;
}

void fresh_folder(const std::string& answers) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(fuzz::work_folder())) std::filesystem::remove_all(e.path(), ec);
  fuzz::write_file("zizeriza.out", kSentinel);
  fuzz::write_file("run.in", answers);
}

Outcome run(const std::vector<std::string>& args, const std::string& input, int cores) {
  fresh_folder(input);
  std::istringstream in(input);
  std::ostringstream out, err;
  fluidcalc::Environment env;
  env.cores = cores;
  env.threads_from = std::chrono::nanoseconds(0);  // threads however cheap the model
  Outcome o;
  o.status = fluidcalc::run_fluidcalc(args, in, out, err, common::WorkDir(fuzz::work_folder()), env);
  o.out = out.str();
  o.err = err.str();
  o.files = folder_files();
  return o;
}

// The grid a script of answers sets up, or none when the script stops first.
bool answers_grid(const std::string& text, fluidsuite::Grid& grid, int& code) {
  std::istringstream is(text);
  common::LineInput lines(is, common::kLineLimit);
  common::FreeFormReader reader(lines);
  std::ostringstream hidden;
  common::Output console(hidden);
  fluidcalc::Console io{reader, console};
  fluidcalc::Run r;
  try {
    if (!fluidcalc::ask_run(io, r)) return false;
  } catch (const common::FatalStop&) {
    return false;
  }
  grid = r.grid;
  code = r.answers.eos_code;
  return true;
}

bool small(const fluidsuite::Grid& g, int code) {
  return g.nodes() <= (code == 19 || code == 20 ? 2 : kMaxNodes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  std::string input;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t nl = text.find('\n', at);
    if (nl == at) {
      input = text.substr(at + 1);
      break;
    }
    const std::size_t end = nl == std::string::npos ? text.size() : nl;
    args.push_back(text.substr(at, end - at));
    at = end == text.size() ? end : end + 1;
  }
  if (args.size() > 48) return 0;
  for (const std::string& a : args)
    if (a.find('/') != std::string::npos || a.size() > 200) return 0;

  // Only small runs: the grid of the flags, or of the answers.
  fluidcalc::Options o;
  try {
    o = fluidcalc::parse_args(args);
  } catch (const fluidcalc::UsageError&) {
  }
  if (o.jobs && *o.jobs > 8) return 0;
  if (o.mode == fluidcalc::Options::Mode::Flags && o.p && o.t && o.code) {
    const fluidsuite::Grid g = fluidsuite::make_grid(o.p->min, o.p->max, o.p->step, o.t->min, o.t->max, o.t->step);
    if (!small(g, *o.code)) return 0;
  } else if (o.mode == fluidcalc::Options::Mode::Answers || o.mode == fluidcalc::Options::Mode::Dialogue) {
    std::string script = input;
    if (o.mode == fluidcalc::Options::Mode::Answers) {
      if (o.answers != "run.in") script.clear();  // another file of the folder: the sentinel, or none
      if (o.answers == "zizeriza.out") script = kSentinel;
    }
    fluidsuite::Grid g;
    int code = 0;
    if (answers_grid(script, g, code) && !small(g, code)) return 0;
  }

  const Outcome one = run(args, input, 1);
  if (one.status != 0 && one.status != 1 && one.status != 2) __builtin_trap();
  if (one.status == 2) {
    // Refused: a message and the usage line on standard error, nothing else.
    if (!one.out.empty() || one.err.empty()) __builtin_trap();
    if (one.err.find("\nusage: fluidcalc ") == std::string::npos) __builtin_trap();
    const std::vector<std::pair<std::string, std::string>> untouched = {{"run.in", input}, {"zizeriza.out", kSentinel}};
    if (one.files != untouched) __builtin_trap();
    return 0;
  }
  // The same bytes on four jobs (or on the jobs the command line gives).
  const Outcome four = run(args, input, 4);
  if (four.status != one.status || four.out != one.out || four.err != one.err || four.files != one.files)
    __builtin_trap();
  return 0;
}
