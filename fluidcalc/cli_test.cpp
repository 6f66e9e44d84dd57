#include "fluidcalc/cli.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/format.hpp"
#include "common/io.hpp"
#include "fluidcalc/fluidcalc.hpp"
#include "fluidcalc/formats.hpp"
#include "fluidsuite/version.h"

namespace fluidcalc {
namespace {

namespace fs = std::filesystem;

// A folder of its own for a run, removed afterwards.
struct Folder {
  Folder() {
    char tmpl[] = "/tmp/fluidcalc_cli_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~Folder() { fs::remove_all(path); }
  std::string read(const std::string& name) const {
    std::ifstream f(path + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  bool empty() const { return fs::is_empty(path); }
  std::string path;
};

struct Ran {
  int status = -1;
  std::string out, err, file;
};

Ran run(const std::vector<std::string>& args, const std::string& input = "", int cores = 1,
        const std::string& file = "zizeriza.out") {
  Folder f;
  std::istringstream in(input);
  std::ostringstream out, err;
  Environment env;
  env.cores = cores;
  env.threads_from = std::chrono::nanoseconds(0);  // threads for every model, however cheap
  Ran r;
  r.status = run_fluidcalc(args, in, out, err, common::WorkDir(f.path), env);
  r.out = out.str();
  r.err = err.str();
  r.file = f.read(file);
  return r;
}

// A bad command line: one line naming the flag and what it takes, the usage
// line, status 2, and no file made.
TEST(CommandLine, BadFlagsNameTheFlagAndWhatItTakes) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const std::vector<std::string> grid = {"--p", "1000:2000:500", "--t", "600:800:100"};
  auto with_grid = [&](std::vector<std::string> a) {
    a.insert(a.end(), grid.begin(), grid.end());
    return a;
  };
  const Case cases[] = {
      {{"--bogus"}, "fluidcalc: unknown option --bogus (fluidcalc --help lists them)"},
      {{"--code"}, "fluidcalc: --code needs a value: an EoS code 0 to 23"},
      {{"--code", "24"}, "fluidcalc: --code takes an EoS code 0 to 23, not \"24\""},
      {{"--code", "x"}, "fluidcalc: --code takes an EoS code 0 to 23, not \"x\""},
      {with_grid({"--code", "8", "--buffer", "6"}), "fluidcalc: --buffer takes an oxygen buffer 1 to 5, not \"6\""},
      {with_grid({"--code=8", "--graphite-activity=0"}),
       "fluidcalc: --graphite-activity takes the activity of graphite, above 0 and at most 1, not \"0\""},
      {with_grid({"--code=8", "--graphite-activity=1.5"}),
       "fluidcalc: --graphite-activity takes the activity of graphite, above 0 and at most 1, not \"1.5\""},
      {with_grid({"--code", "12", "--sulphur-buffer", "2", "--fe-s", "1.5"}),
       "fluidcalc: --fe-s takes the atomic Fe/S of pyrrhotite, above 0 and at most 1.0038, not 1.5"},
      {with_grid({"--code", "19", "--xs", "1.5", "--x", "0.3"}),
       "fluidcalc: --xs takes X(S) = n(S)/(n(S) + n(C)), a number from 0 to 1, not 1.5"},
      {with_grid({"--code", "0", "--buffer", "3"}), "fluidcalc: --buffer is not a choice of EoS code 0"},
      {with_grid({"--code", "12", "--sulphur-buffer", "3"}), "fluidcalc: sulphur buffer 3 (f(S2)) needs --log-fs2"},
      {with_grid({"--code", "14"}), "fluidcalc: EoS code 14 (EoS Birch & Feeblebop (1993)) has no model"},
      {with_grid({"--code", "5"}), "fluidcalc: --x is needed: EoS code 5 takes X(CO2)"},
      {{"--code", "5", "--x", "0.3", "--t", "600:800:100"}, "fluidcalc: --p is needed: MIN:MAX:STEP in bar"},
      {{"--code", "5", "--x", "0.3", "--p", "1000:2000", "--t", "600:800:100"},
       "fluidcalc: --p takes MIN:MAX:STEP, three numbers in bar, not \"1000:2000\""},
      {{"--code", "5", "--x", "0.3", "--p", "1000:2000:-5", "--t", "600:800:100"},
       "fluidcalc: --p has no nodes: the step must be positive and MAX not below MIN"},
      {{"--code", "5", "--x", "0.3", "--p", "1000:2000:500", "--t", "0:800:100"},
       "fluidcalc: --t has no nodes: temperatures must be above 0"},
      {with_grid({"--code", "5", "--x", "1/2"}),
       "fluidcalc: --x takes a number from 0 to 1, the code's composition variable, not \"1/2\""},
      {with_grid({"--code", "5", "--x", "30"}),
       "fluidcalc: --x takes a number from 0 to 1, the code's composition variable, not \"30\""},
      {with_grid({"--code", "5", "--x", "-0.2"}),
       "fluidcalc: --x takes a number from 0 to 1, the code's composition variable, not \"-0.2\""},
      {with_grid({"--code", "4", "--x", "1.5"}),
       "fluidcalc: --x takes a number from 0 to 1, the code's composition variable, not \"1.5\""},
      // Out of range, not run as something else: a negative code is no code 0.
      {with_grid({"--code", "-1"}), "fluidcalc: --code takes an EoS code 0 to 23, not \"-1\""},
      // Beyond the range of a double: said so, not taken as infinity.
      {{"--code", "5", "--x", "0.3", "--p", "1:1e999:1", "--t", "600:800:100"},
       "fluidcalc: --p takes MIN:MAX:STEP, three numbers in bar, not \"1:1e999:1\": 1e999 is beyond the range of a double"},
      {with_grid({"--code", "5", "--x", "1e999"}),
       "fluidcalc: --x takes a number from 0 to 1, the code's composition variable, not \"1e999\": 1e999 is beyond the "
       "range of a double"},
      {with_grid({"--code", "8", "--buffer", "3", "--fo2", "-1e999"}),
       "fluidcalc: --fo2 takes log10 f(O2), a number, not \"-1e999\": -1e999 is beyond the range of a double"},
      {with_grid({"--code", "8", "--graphite-activity", "1e999"}),
       "fluidcalc: --graphite-activity takes the activity of graphite, above 0 and at most 1, not \"1e999\": 1e999 is "
       "beyond the range of a double"},
      {with_grid({"--code", "8", "--buffer", "5", "--buffer-equation", "1,2,3,4,1d400"}),
       "fluidcalc: --buffer-equation takes five numbers A,B,C,D,E, not \"1,2,3,4,1d400\": 1d400 is beyond the range "
       "of a double"},
      // Each flag once: the second would win without a word.
      {with_grid({"--code", "5", "--code", "6", "--x", "0.3"}), "fluidcalc: --code is given more than once"},
      {with_grid({"--code", "0", "--x", "0.3", "-o", "a.out", "--output=b.out"}),
       "fluidcalc: --output is given more than once (-o is --output)"},
      {with_grid({"--code", "0", "--x", "0.3", "-q", "--quiet"}), "fluidcalc: --quiet is given more than once (-q is --quiet)"},
      {{"--code", "0", "--x", "0.3", "--p", "1000:2000:500", "--p", "1000:3000:500", "--t", "600:800:100"},
       "fluidcalc: --p is given more than once"},
      // A first node formed at 0, and a grid beyond 10^12 nodes in all.
      {{"--code", "0", "--x", "0.3", "--p", "1e-300:100:1", "--t", "600:800:100"},
       "fluidcalc: --p has no nodes: pressures must be above 0 (the first, (MIN - STEP) + STEP, is 0: MIN is lost "
       "below a STEP that large)"},
      {{"--code", "0", "--x", "0.3", "--p", "1:2147483647:1", "--t", "1:2147483647:1"},
       "fluidcalc: --p and --t have too many nodes: 2147483647 x 2147483647, at most 1000000000000 in one run"},
      {with_grid({"--code", "5", "--x", "0.3", "--format", "xml"}), "fluidcalc: --format takes zizeriza, csv or json, not \"xml\""},
      {with_grid({"--code", "5", "--x", "0.3", "--derivatives"}),
       "fluidcalc: --derivatives needs --format csv or json: the classic file has no columns for them"},
      {with_grid({"--code", "5", "--x", "0.3", "--format", "csv", "--derivatives=yes"}),
       "fluidcalc: --derivatives takes no value"},
      {with_grid({"--code", "5", "--x", "0.3", "--jobs", "0"}), "fluidcalc: --jobs takes a whole number from 1 to 4096, not \"0\""},
      {{"--answers", "a.in", "--code", "5"}, "fluidcalc: --answers takes its code and grid from the answers: no --code, --p or --t"},
      {{"--quiet=yes"}, "fluidcalc: --quiet takes no value"},
      // Isochores: in place of --p, csv or json, a volume or density above 0, x in 0..1.
      {{"--code", "5", "--x", "0.3", "--isochore", "40", "--p", "1:2:1", "--t", "600:800:100", "--format", "csv"},
       "fluidcalc: --isochore finds the pressures: no --p"},
      {{"--code", "5", "--x", "0.3", "--isochore", "40", "--density", "0.8", "--t", "600:800:100", "--format", "csv"},
       "fluidcalc: --isochore and --density each ask for an isochore: give one of them"},
      {{"--code", "5", "--x", "0.3", "--density", "0.8", "--t", "600:800:100"},
       "fluidcalc: --density writes csv or json rows: give --format csv or --format json"},
      {{"--code", "5", "--x", "0.3", "--isochore", "40", "--format", "json"}, "fluidcalc: --t is needed: MIN:MAX:STEP in K"},
      {{"--code", "5", "--x", "0.3", "--isochore", "-3"}, "fluidcalc: --isochore takes a molar volume above 0, in cm3/mol, not \"-3\""},
      {{"--code", "5", "--x", "0.3", "--isochore", "0"}, "fluidcalc: --isochore takes a molar volume above 0, in cm3/mol, not \"0\""},
      {{"--code", "5", "--x", "0.3", "--isochore", "1e999"},
       "fluidcalc: --isochore takes a molar volume above 0, in cm3/mol, not \"1e999\": 1e999 is beyond the range of a "
       "double"},
      {{"--code", "5", "--x", "0.3", "--density", "nan"}, "fluidcalc: --density takes a density above 0, in g/cm3, not \"nan\""},
      {{"--code", "5", "--x", "1.5", "--density", "0.8", "--t", "600:800:100", "--format", "csv"},
       "fluidcalc: --x takes a number from 0 to 1, the code's composition variable, not \"1.5\""},
      {{"--code", "5", "--density", "0.8", "--t", "600:800:100", "--format", "csv"}, "fluidcalc: --x is needed: EoS code 5 takes X(CO2)"},
      {{"--code", "5", "--x", "0.3", "--density", "0.8", "--t", "0:800:100", "--format", "csv"},
       "fluidcalc: --t has no nodes: temperatures must be above 0"},
      {{"--code", "8", "--isochore", "40", "--t", "600:800:100", "--format", "csv"},
       "fluidcalc: EoS code 8 has no isochore: --isochore takes the codes 0, 1, 2, 3, 4, 5, 6, 13, 15, 18, 21, 22, 23"},
  };
  for (const Case& c : cases) {
    Folder f;
    std::istringstream in;
    std::ostringstream out, err;
    const int status = run_fluidcalc(c.args, in, out, err, common::WorkDir(f.path), Environment{});
    EXPECT_EQ(status, 2) << c.line;
    EXPECT_EQ(err.str(), c.line + "\n" + usage_line() + "\n");
    EXPECT_EQ(out.str(), "") << c.line;
    EXPECT_TRUE(f.empty()) << c.line;
  }
  Folder f;
  std::istringstream in;
  std::ostringstream out, err;
  Environment env;
  env.jobs = "many";
  EXPECT_EQ(run_fluidcalc(with_grid({"--code", "0", "--x", "0.5"}), in, out, err, common::WorkDir(f.path), env), 2);
  EXPECT_EQ(err.str(), "fluidcalc: FLUIDCALC_JOBS takes a whole number from 1 to 4096, not \"many\"\n" + usage_line() + "\n");
}

// A descriptor of its own, closed at the end.
struct Fd {
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

const std::string kScript = "0\n1000 800 0.3\n1000 2000 500 0.3\n600 800 100\n";
const std::string kOldResult = "an earlier run's result\n";

// An input that is no file of answers (a folder, a device without end, a
// descriptor not open for reading, a file that is not there) is said with
// the reason, status 1, before any output is opened: the result file of an
// earlier run stays as it was.
TEST(CommandLineFiles, AnswersThatCannotBeReadEmptyNothing) {
  struct Case {
    std::string answers, reason;
  } cases[] = {
      {"missing.in", "No such file or directory"},
      {"adir", "Is a directory"},
      {"/dev/zero", "it is a device, not a file, a pipe or a terminal"},
      {"/dev/urandom", "it is a device, not a file, a pipe or a terminal"},
  };
  for (const Case& c : cases) {
    Folder f;
    fs::create_directory(f.path + "/adir");
    write_file(f.path + "/zizeriza.out", kOldResult);
    std::istringstream in;
    std::ostringstream out, err;
    const int status = run_fluidcalc(std::vector<std::string>{"--answers", c.answers}, in, out, err, common::WorkDir(f.path), Environment{});
    EXPECT_EQ(status, 1) << c.answers;
    EXPECT_EQ(err.str(), "fluidcalc: cannot read " + c.answers + ": " + c.reason + "\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(f.read("zizeriza.out"), kOldResult) << c.answers;
  }
}

// A script of answers shows none of its prompts, only the message that ends
// it: the last line of what the dialogue wrote, after any number of answers
// asked again.
TEST(CommandLineFiles, AnswersThatStopShowTheirLastLine) {
  struct Case {
    std::string script, shown;
  } cases[] = {
      {"0\n1000 800 0.3\n1000 2000 500 0.3\n", " input error: end of input\n"},
      {"x\ny\n0\n1000 800 0.3\n1000 2000 x 0.3\n", " input error: \"x\" is not a number\n"},
      {std::string(3000000, '7') + "\n", " input error: end of input\n"},  // a line beyond 1 MiB, cut
  };
  for (const Case& c : cases) {
    Folder f;
    write_file(f.path + "/run.in", c.script);
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(run_fluidcalc(std::vector<std::string>{"--answers", "run.in"}, in, out, err, common::WorkDir(f.path),
                            Environment{}),
              1);
    EXPECT_EQ(out.str(), c.shown);
    EXPECT_EQ(err.str(), "");
  }
}

// Standard input of the dialogue likewise, with the dialogue's own message;
// the null device is an input that ends at once.
TEST(CommandLineFiles, StandardInputThatCannotBeRead) {
  struct Case {
    std::string what;
    int flags;
    std::string console;
    int status;
  } cases[] = {
      {"folder", O_RDONLY | O_DIRECTORY, " input error: cannot read standard input: Is a directory\n", 1},
      {"/dev/zero", O_RDONLY, " input error: cannot read standard input: it is a device, not a file, a pipe or a terminal\n", 1},
      {"file", O_WRONLY, " input error: cannot read standard input: Bad file descriptor\n", 1},
      {"/dev/null", O_RDONLY, "", 1},
  };
  for (const Case& c : cases) {
    Folder f;
    write_file(f.path + "/zizeriza.out", kOldResult);
    write_file(f.path + "/file", kScript);
    const std::string path = c.what == "folder" ? f.path : c.what == "file" ? f.path + "/file" : c.what;
    Fd fd(::open(path.c_str(), c.flags));
    ASSERT_GE(fd.fd, 0) << path;
    std::istringstream in;  // what the descriptor would give: nothing
    std::ostringstream out, err;
    Environment env;
    env.in_fd = fd.fd;
    EXPECT_EQ(run_fluidcalc(std::vector<std::string>{}, in, out, err, common::WorkDir(f.path), env), c.status) << c.what;
    if (c.console.empty()) {
      // Read as it is: the dialogue starts, and the file is this run's.
      EXPECT_NE(out.str().find(" input error: end of input\n"), std::string::npos) << out.str();
      EXPECT_EQ(f.read("zizeriza.out"), "");
    } else {
      EXPECT_EQ(out.str(), c.console);
      EXPECT_EQ(f.read("zizeriza.out"), kOldResult) << c.what;
    }
    EXPECT_EQ(err.str(), "");
  }
}

// An output that is the file an input is read from (however named: a link
// too), or the file standard output or error already writes, is refused
// before it is emptied.
TEST(CommandLineFiles, OutputThatIsAnInputOrTheConsoleIsRefused) {
  Folder f;
  write_file(f.path + "/run.in", kScript);
  fs::create_symlink("run.in", f.path + "/link.out");
  const auto run_in = [&](const std::vector<std::string>& args, Environment env, std::string& err_text) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = run_fluidcalc(args, in, out, err, common::WorkDir(f.path), env);
    EXPECT_EQ(out.str(), "");
    err_text = err.str();
    return status;
  };
  std::string err;
  for (const char* o : {"run.in", "link.out"}) {
    EXPECT_EQ(run_in({"--answers", "run.in", "-o", o}, Environment{}, err), 1);
    EXPECT_EQ(err, "fluidcalc: cannot write " + std::string(o) + ": it is the file of --answers\n");
    EXPECT_EQ(f.read("run.in"), kScript);
  }
  // A result file passed for the answers by mistake.
  write_file(f.path + "/zizeriza.out", kOldResult);
  EXPECT_EQ(run_in({"--answers", "zizeriza.out"}, Environment{}, err), 1);
  EXPECT_EQ(err, "fluidcalc: cannot write zizeriza.out: it is the file of --answers\n");
  EXPECT_EQ(f.read("zizeriza.out"), kOldResult);

  // -o naming the file standard output (or error) writes: two writers.
  Fd console(::open((f.path + "/console.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666));
  Environment env;
  env.out_fd = console.fd;
  env.err_fd = console.fd;
  const std::vector<std::string> grid = {"--code", "0", "--x", "0.3", "--p", "1000:2000:500", "--t", "600:800:100"};
  std::vector<std::string> args = grid;
  args.insert(args.end(), {"-o", "console.txt"});
  EXPECT_EQ(run_in(args, env, err), 1);
  EXPECT_EQ(err, "fluidcalc: cannot write console.txt: it is standard output\n");
  env.out_fd = -1;
  EXPECT_EQ(run_in(args, env, err), 1);
  EXPECT_EQ(err, "fluidcalc: cannot write console.txt: it is standard error\n");
  EXPECT_EQ(f.read("console.txt"), "");
  // A terminal or the null device may be both.
  Fd null(::open("/dev/null", O_WRONLY));
  env.out_fd = null.fd;
  args = grid;
  args.insert(args.end(), {"-o", "/dev/null", "--format", "csv", "--quiet"});
  EXPECT_EQ(run_in(args, env, err), 0);
  EXPECT_EQ(err, "");

  // The dialogue: its standard input or output as zizeriza.out, said in its
  // own way.
  for (const bool as_input : {true, false}) {
    write_file(f.path + "/zizeriza.out", kOldResult);
    Fd same(::open((f.path + "/zizeriza.out").c_str(), as_input ? O_RDONLY : (O_WRONLY | O_APPEND)));
    Environment d;
    (as_input ? d.in_fd : d.out_fd) = same.fd;
    std::istringstream in(kScript);
    std::ostringstream out, errs;
    EXPECT_EQ(run_fluidcalc(std::vector<std::string>{}, in, out, errs, common::WorkDir(f.path), d), 1);
    EXPECT_EQ(out.str(), std::string(" cannot write zizeriza.out: it is standard ") + (as_input ? "input" : "output") + "\n");
    EXPECT_EQ(f.read("zizeriza.out"), kOldResult);
  }
}

// A file of the command line that cannot be written is said on standard
// error, with the path as given and the reason; nothing goes to standard
// output.
TEST(CommandLineFiles, FileErrorsNameThePathAndTheReason) {
  const std::vector<std::string> grid = {"--code", "0", "--x", "0.3", "--p", "1000:2000:500", "--t", "600:800:100"};
  struct Case {
    std::vector<std::string> tail;
    std::string line;
  } cases[] = {
      {{"-o", "adir/missing/x.json", "--format", "json"}, "fluidcalc: cannot write adir/missing/x.json: No such file or directory"},
      {{"-o", "adir/"}, "fluidcalc: cannot write adir/: Is a directory"},
      {{"-o", "adir"}, "fluidcalc: cannot write adir: Is a directory"},
      {{"-o", "/dev/full", "--format", "csv"}, "fluidcalc: cannot write /dev/full: No space left on device"},
  };
  for (const Case& c : cases) {
    Folder f;
    fs::create_directory(f.path + "/adir");
    std::vector<std::string> args = grid;
    args.insert(args.end(), c.tail.begin(), c.tail.end());
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(run_fluidcalc(args, in, out, err, common::WorkDir(f.path), Environment{}), 1) << c.line;
    EXPECT_EQ(err.str(), c.line + "\n");
    EXPECT_EQ(out.str(), "") << c.line;
  }
  // CSV on a standard output that is full: said, not only status 1.
  Folder f;
  Fd full(::open("/dev/full", O_WRONLY));
  common::FdWriteBuf buf(full.fd);
  std::ostream out(&buf);
  std::istringstream in;
  std::ostringstream err;
  std::vector<std::string> args = grid;
  args.insert(args.end(), {"--format", "csv"});
  EXPECT_EQ(run_fluidcalc(args, in, out, err, common::WorkDir(f.path), Environment{}), 1);
  EXPECT_EQ(err.str(), "fluidcalc: cannot write standard output: No space left on device\n");
}

TEST(CommandLine, HelpAndModelList) {
  const Ran help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* flag : {"--code", "--buffer", "--fo2", "--buffer-equation", "--offset", "--dependent",
                           "--graphite-activity", "--sulphur-buffer", "--fe-s", "--log-fs2", "--xs", "--xc",
                           "--p", "--t", "--x", "--isochore", "--density", "--format", "-o FILE", "--jobs",
                           "--quiet", "--list-models", "--answers", "--help", "--version"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
  // The suite's one version, whatever else the command line holds after it.
  const Ran version = run({"--version", "--code", "99"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "fluidcalc " FLUIDSUITE_VERSION_STRING "\n");
  EXPECT_EQ(run({"--version=1"}).status, 2);
  const Ran list = run({"--list-models"});
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.out.find(" 12  X(O)   X(O)-f(S2) GCOHS-fluid hybrid-EoS Quorvell & Tovald 1993  "
                          "[--sulphur-buffer --fe-s --log-fs2 --dependent --graphite-activity]\n"),
            std::string::npos) << list.out;
}

// One grid set up three ways: the dialogue, the same answers as a script,
// the command line.
struct Way {
  std::string name;
  std::vector<std::string> flags;  // after --code ... the grid flags are added
  std::string dialogue;            // up to the grid prompts
  double x;
};

std::string text(double v) { return common::shortest(v); }

std::vector<Way> every_code_three_ways() {
  std::vector<Way> w;
  for (const int code : {0, 1, 2, 3, 5, 6, 13, 15, 16, 18, 21, 22, 23}) {
    const std::string c = std::to_string(code);
    w.push_back({"code" + c, {"--code", c}, c + "\n1000 800 0.3\n", code == 16 ? 0.6 : 0.3});
  }
  w.push_back({"code4", {"--code", "4"}, "4\n2000 800\n", 0.5});
  w.push_back({"code7", {"--code", "7"}, "7\nn\nn\nn\n2000 900\n", 1});
  w.push_back({"code8_qfm", {"--code", "8", "--buffer", "1", "--offset", "-2"}, "8\ny\n1\ny\n-2\nn\nn\n2000 900\n", 1});
  w.push_back({"code8_fo2", {"--code", "8", "--buffer", "3", "--fo2", "-20"}, "8\ny\n3\n-20\nn\nn\n2000 900\n", 1});
  w.push_back({"code9", {"--code", "9"}, "9\n2000 900\n", 1});
  w.push_back({"code10", {"--code", "10", "--graphite-activity", "0.5"}, "10\nn\ny\n0.5\n2000 900 0.3\n", 1.0 / 3.0});
  w.push_back({"code11", {"--code", "11", "--dependent", "h2,o2"}, "11\ny\nn\n2000 900 0.3\n", 1.0 / 3.0});
  w.push_back({"code12", {"--code", "12", "--sulphur-buffer", "3", "--log-fs2", "-2"}, "12\n3\n-2\nn\nn\n2000 900 0.3\n", 0.4});
  w.push_back({"code17", {"--code", "17", "--sulphur-buffer", "2", "--fe-s", "0.9"}, "17\n2\n0.9\n2000 900 0.3\n", 0.3});
  w.push_back({"code19", {"--code", "19", "--xs", "0.3"}, "19\n1\n0.3\n2000 900 0.4 0.3\n", 0.4});
  w.push_back({"code20", {"--code", "20", "--xc", "0.05"}, "20\n1\n0.05\n2000 900 0.3 0.05\n", 0.3});
  return w;
}

// The run's part of a dialogue's console: what follows the grid prompts.
std::string run_part(const std::string& console) {
  const std::string prompt = " enter tmin, tmax, dt\n";
  const std::size_t at = console.rfind(prompt);
  return at == std::string::npos ? "" : console.substr(at + prompt.size());
}

// The same grid by the dialogue, by --answers and by flags, with one job and
// with eight, gives the same zizeriza.out, and the same rows and warnings on
// the console in the same order; the dialogue itself is byte-identical on one
// job and on eight. Grids drawn at random, down to 300 K (out-of-range and
// failed nodes included).
TEST(CommandLine, DialogueAnswersAndFlagsAgree) {
  std::mt19937_64 rng(20261220);
  for (const Way& way : every_code_three_ways()) {
    const bool slow = way.name == "code4" || way.name == "code19" || way.name == "code20" || way.name == "code21";
    for (int g = 0; g < (slow ? 1 : 3); ++g) {
      std::uniform_real_distribution<double> u(0, 1);
      const int np = slow ? 2 : 1 + static_cast<int>(u(rng) * 5), nt = slow ? 1 : 1 + static_cast<int>(u(rng) * 5);
      const double pmin = 100 + u(rng) * 5000, dp = 100 + u(rng) * 4000;
      const double tmin = (slow ? 900 : 300) + u(rng) * 600, dt = 20 + u(rng) * 180;
      const double pmax = pmin + dp * (np - 1) + dp / 2, tmax = tmin + dt * (nt - 1) + dt / 2;
      const std::string p = text(pmin) + ":" + text(pmax) + ":" + text(dp);
      const std::string t = text(tmin) + ":" + text(tmax) + ":" + text(dt);
      const std::string script = way.dialogue + text(pmin) + " " + text(pmax) + " " + text(dp) + " " + text(way.x) +
                                 "\n" + text(tmin) + " " + text(tmax) + " " + text(dt) + "\n";
      SCOPED_TRACE(way.name + " " + p + " " + t);

      const Ran one = run({}, script, 1), eight = run({}, script, 8);
      ASSERT_NE(one.file, "");
      EXPECT_EQ(eight.status, one.status);
      EXPECT_EQ(eight.out, one.out);
      EXPECT_EQ(eight.file, one.file);

      Folder f;
      const std::string answers = f.path + "/answers.in";
      std::ofstream(answers) << script;
      const Ran scripted = run({"--answers", answers, "--jobs", "8"}, "", 8);
      EXPECT_EQ(scripted.status, one.status);
      EXPECT_EQ(scripted.file, one.file);
      EXPECT_EQ(scripted.out, run_part(one.out));

      std::vector<std::string> flags = way.flags;
      for (const std::string& a : {std::string("--p"), p, std::string("--t"), t, std::string("--x"), text(way.x)})
        flags.push_back(a);
      for (const char* jobs : {"1", "8"}) {
        std::vector<std::string> args = flags;
        args.push_back("--jobs");
        args.push_back(jobs);
        const Ran flagged = run(args, "", 8);
        EXPECT_EQ(flagged.status, one.status) << jobs;
        EXPECT_EQ(flagged.file, one.file) << jobs;
        EXPECT_EQ(flagged.out, run_part(one.out)) << jobs;
        EXPECT_EQ(flagged.err, "") << jobs;
      }
    }
  }
}

// What the rows say about themselves: the dialogue's composition clamped as it
// always was, the statuses and the standard state in CSV and JSON, and the
// console's full warnings where the library sums them up.
TEST(CommandLine, RowsSayWhatTheyAre) {
  // The dialogue takes X(CO2) 30 as 1, in the classic file and in CSV.
  const std::string dialogue = "5\n2000 800 0.3\n1000 3000 1000 ";
  const Ran thirty = run({}, dialogue + "30\n800 900 100\n"), one = run({}, dialogue + "1\n800 900 100\n");
  EXPECT_EQ(thirty.status, 0);
  EXPECT_EQ(thirty.file, one.file);
  Folder f;
  std::ofstream(f.path + "/a.in") << dialogue + "30\n800 900 100\n";
  const Ran csv = run({"--answers", f.path + "/a.in", "--format", "csv"});
  EXPECT_NE(csv.out.find("\r\n1000,800,1,ok,"), std::string::npos) << csv.out;

  // Codes 7 and 8 beyond graphite saturation: a status of their own.
  const Ran co2 = run({"--code", "8", "--p", "2000:2000:1", "--t", "1073.15:1073.15:1", "--format", "csv"});
  EXPECT_NE(co2.out.find("2000,1073.15,1,pure CO2 assumed,"), std::string::npos) << co2.out;

  // JSON names the standard state of every ln f and phi.
  const Ran json = run({"--code", "6", "--x", "0", "--p", "2000:2000:1", "--t", "800:800:1", "--format", "json"});
  EXPECT_NE(json.out.find("\"standard_state\": \"1 bar\""), std::string::npos) << json.out;

  // A code 20 node the fallback solved: one summary in CSV, every warning on the console.
  const std::vector<std::string> node = {"--code", "20", "--xc", "0.05", "--x", "0.3", "--p", "2000:2000:1",
                                         "--t", "1073.15:1073.15:1"};
  std::vector<std::string> as_csv = node;
  as_csv.insert(as_csv.end(), {"--format", "csv"});
  const Ran summed = run(as_csv);
  EXPECT_NE(summed.out.find("\"the nested Newton scheme failed here: "), std::string::npos) << summed.out;
  EXPECT_EQ(summed.out.find("ier =501"), std::string::npos);
  EXPECT_NE(summed.err.find("ier =501"), std::string::npos);  // the console of a CSV run
  const Ran classic = run(node);
  std::size_t lines = 0;
  for (std::size_t at = classic.out.find("ier =501"); at != std::string::npos; at = classic.out.find("ier =501", at + 1))
    ++lines;
  EXPECT_GT(lines, 10u) << classic.out;
}

}  // namespace
}  // namespace fluidcalc
