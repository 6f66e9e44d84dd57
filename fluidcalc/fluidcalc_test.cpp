/*
 * Runs the whole program in process through the three-argument run_fluidcalc, then checks its exit
 * status, console text and result file. A script answers the prompts in the order they come: model
 * code, a conditions line (pressure, temperature, composition), pressure limits with the
 * composition, then temperature limits. FcRun does this in a folder it owns, while tests that need
 * a prepared zizeriza.out or a special output stream make and remove their own. Expected headers
 * are built separately by header(), so a test can cut them off by length and look at the rows
 * alone.
 */
#include "fluidcalc/fluidcalc.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "common/format.hpp"

namespace fluidcalc {
namespace {

namespace fs = std::filesystem;

// A run in a scratch folder of its own.
struct FcRun {
  // The run is complete when the constructor returns. mkdtemp writes the unique name over the X
  // characters, so the template must be a writable array and not a literal.
  explicit FcRun(const std::string& script) {
    char tmpl[] = "/tmp/fluidcalc_test_XXXXXX";
    dir = mkdtemp(tmpl);
    std::istringstream in(script);
    std::ostringstream out;
    status = run_fluidcalc(in, out, common::WorkDir(dir));
    console = out.str();
  }
  // The result file goes with the object, so file() and has_file() must be called while it lives.
  ~FcRun() { fs::remove_all(dir); }
  std::string file() const {
    std::ifstream f(dir + "/zizeriza.out", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Tells an empty result file from an absent one, since file() returns an empty string for both.
  bool has_file() const { return fs::exists(dir + "/zizeriza.out"); }
  std::string dir;
  // Stays at -1, which is no exit status of the program, until the run has returned.
  int status = -1;
  std::string console;
};

// Does what FcRun::file() does, for a test that manages its own folder.
std::string file_in(const std::string& dir) {
  std::ifstream f(dir + "/zizeriza.out", std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A final line break adds no empty element: "a\nb\n" gives two lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) v.push_back(l);
  return v;
}

// Temperature comes before pressure in both the steps and the counts, the reverse of the order in
// which the prompts ask for them.
std::string header(int n, double dt, double dp, double tmin, double pmin, int nt, int np) {
  std::string h;
  common::freeform(h, {n});
  common::freeform(h, {dt, dp, tmin, pmin});
  common::freeform(h, {nt, np});
  return h;
}

// The size test comes first because the unsigned subtraction would wrap for a tail longer than the
// text.
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(RunFluidcalc, Code0Grid) {
  // Temperatures 600, 750 and 900 K fit, as 1050 would pass the maximum of 1000; with pressures
  // 1000, 1500 and 2000 that makes nine nodes.
  FcRun r("0\n1000 800 0.3\n1000, 2000, 500, 0.3\n600 1000 150\n");
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string h = header(3, 150, 500, 600, 1000, 3, 3);
  const std::string f = r.file();
  ASSERT_EQ(f.substr(0, h.size()), h);
  const std::vector<std::string> rows = lines_of(f.substr(h.size()));
  ASSERT_EQ(rows.size(), 9u);
  const char* t_fields[] = {" 326.850    ", " 476.850    ", " 626.850    "};
  const char* p_fields[] = {" 1000.00    ", " 1500.00    ", " 2000.00    "};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Pressure runs fastest: row 5 is i = 1, j = 2, that is 750 K (476.85 C) at 2000 bar.
      const std::string& row = rows[3 * i + j];
      ASSERT_EQ(row.size(), 7u * 13u);
      EXPECT_EQ(row.substr(0, 13), std::string(p_fields[j]) + " ");
      EXPECT_EQ(row.substr(13, 13), std::string(t_fields[i]) + " ");
      EXPECT_EQ(row.substr(26, 13), " 0.00000     ");   // ln f(O2) of a binary model
      // With X(CO2) = 0.3 there are 0.7 + 2 * 0.3 = 1.3 oxygens and 2 * 0.7 = 1.4 hydrogens, and
      // O/(O+H) is 1.3/2.7.
      EXPECT_EQ(row.substr(39, 13), "0.481481     ");   // 1.3/2.7
      EXPECT_EQ(row.substr(52), " 0.00000      0.00000      0.00000     ");
    }
  }
  // The console shows the same rows after the grid prompts.
  EXPECT_TRUE(ends_with(r.console, f.substr(h.size())));
  EXPECT_NE(r.console.find(" Output will be written to file zizeriza.out\n"), std::string::npos);
  // Code 0 reports no species, so the three species columns are announced as 0 and hold zeros in
  // the rows above.
  EXPECT_NE(r.console.find(" Properties in the file will be:\n p(bar) T(C) ln(fO2) X(O) 0 0 0\n"),
            std::string::npos);
  EXPECT_NE(r.console.find(" enter pmin, pmax, dp, xo\n enter tmin, tmax, dt\n"), std::string::npos);
}

TEST(RunFluidcalc, EndMembersGiveNanOxygenFraction) {
  // The values 1.7 and -0.5 are clamped to 1 and 0 by ask_run, so they must end like the true end
  // members.
  for (const char* x : {"0", "1", "1.7", "-0.5"}) {
    FcRun r(std::string("0\n1000 800 0.5\n1000 1000 1 ") + x + "\n800 800 1\n");
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<std::string> rows = lines_of(r.file());
    // The three header records fill four lines, which puts the single node's row at index 4.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4].substr(39, 13), "         NaN ") << x;
  }
}

TEST(RunFluidcalc, AnnouncementListsColumns) {
  // Code 14 stops at the first node, after the announcement.
  FcRun r("14\n1000 800 0.5\n1000 1000 1 0.5\n800 800 1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find(" p(bar) T(C) ln(fO2) X(O) 0 0 0\n"), std::string::npos);
  EXPECT_TRUE(ends_with(r.console,
                        "\n **error kolrun** unspecified error ier=999 real= 0.500000     i=    0 "
                        "char=NOGGY \n"));
  // The header is flushed before the first node is tried, so it survives the stop.
  EXPECT_EQ(r.file(), header(3, 1, 1, 800, 1000, 1, 1));
}

TEST(RunFluidcalc, ZeroPressureQuitsWithEmptyFile) {
  FcRun r("0\n0 800 0.5\n");
  EXPECT_EQ(r.status, 0);
  // The file is created before the dialogue starts but its header is written only after it, so
  // quitting leaves the file empty.
  EXPECT_TRUE(r.has_file());
  EXPECT_EQ(r.file(), "");
  EXPECT_TRUE(ends_with(r.console, "\n Enter p(bar), T(K),  X(CO2) : \n"));
}

TEST(RunFluidcalc, GridWithoutNodes) {
  struct Case {
    const char* grid;
    int nt, np;
    double dt, dp, tmin, pmin;
    const char* notice;
  };
  const char* none = " grid has no nodes: steps must be positive and maxima not below minima\n";
  const char* many = " grid has too many nodes: at most 2147483647 along each axis\n";
  const char* positive = " grid has no nodes: pressures and temperatures must be above 0\n";
  const Case cases[] = {
      {"1000 2000 0 0.5\n600 1000 100\n", 5, 0, 100, 0, 600, 1000, none},
      {"1000 2000 500 0.5\n600 1000 -100\n", 0, 3, -100, 500, 600, 1000, none},
      {"2000 1000 500 0.5\n600 1000 100\n", 5, 0, 100, 500, 600, 2000, none},
      {"1000 2000 500 0.5\n1 1e10 1\n", 0, 3, 1, 500, 1, 1000, many},
      // Zero and negative minima give no rows.
      {"1000 2000 500 0.5\n0 1e10 1\n", 0, 3, 1, 500, 0, 1000, positive},
      {"-1000 1000 500 0.5\n600 1000 100\n", 5, 0, 100, 500, 600, -1000, positive},
      {"0 1000 500 0.5\n-100 100 100\n", 0, 0, 100, 500, -100, 0, positive},
      // So do minima whose first node forms at 0: (1e-300 - 1) + 1 is 0.
      {"1e-300 100 1 0.5\n600 1000 100\n", 5, 0, 100, 1, 600, 1e-300, positive},
      {"1000 2000 500 0.5\n4e-14 1e6 1000\n", 0, 3, 1000, 500, 4e-14, 1000, positive},
      // Each axis within its limit, more than 10^12 nodes in all: none.
      {"1 2147483647 1 0.5\n1 2147483647 1\n", 0, 0, 1, 1, 1, 1,
       " grid has too many nodes: at most 1000000000000 in all\n"},
      // One notice per axis, the temperature axis's first.
      {"1000 2000 -5 0.5\n-100 100 100\n", 0, 0, 100, -5, -100, 1000,
       " grid has no nodes: pressures and temperatures must be above 0\n"
       " grid has no nodes: steps must be positive and maxima not below minima\n"},
  };
  // These runs end normally with status 0, and the header still records the grid as asked, with a
  // count of 0 for a refused axis.
  for (const Case& c : cases) {
    FcRun r(std::string("0\n1000 800 0.5\n") + c.grid);
    EXPECT_EQ(r.status, 0) << c.grid;
    EXPECT_EQ(r.file(), header(3, c.dt, c.dp, c.tmin, c.pmin, c.nt, c.np)) << c.grid;
    // Matching from the last prompt onwards proves that the notices are complete, in order and
    // followed by no rows. Where both axes have the same fault, as in the case with pmin 0 and
    // tmin -100, the notice appears once.
    EXPECT_TRUE(ends_with(r.console, std::string(" enter tmin, tmax, dt\n") + c.notice))
        << r.console;
  }
}

TEST(RunFluidcalc, BadGridInputIsFatal) {
  struct Case {
    const char* grid;
    const char* message;
  };
  const Case cases[] = {
      {"1000 2000 abc 0.5\n", " input error: \"abc\" is not a number\n"},
      {"1000 2000 500 0.5\n600 1/2 100\n", " input error: \"1/2\" is not a number\n"},
      {"1000 2000\n", " input error: end of input\n"},
      {"1000 2000 500 0.5\n", " input error: end of input\n"},
  };
  for (const Case& c : cases) {
    FcRun r(std::string("0\n1000 800 0.5\n") + c.grid);
    EXPECT_EQ(r.status, 1) << c.grid;
    EXPECT_TRUE(ends_with(r.console, c.message)) << r.console;
    // The answers fail before the header is written, so the file stays empty.
    EXPECT_EQ(r.file(), "");
  }
}

TEST(RunFluidcalc, EndOfInputInDialogueIsFatal) {
  // In the last script "abc" answers the conditions prompt. Unlike at the grid prompts it is not
  // fatal there: the run goes on reading and stops at the end of input.
  for (const char* script : {"", "8\n", "8\ny\n", "12\n2\n", "0\n", "0\nabc\n"}) {
    FcRun r(script);
    EXPECT_EQ(r.status, 1) << script;
    EXPECT_TRUE(ends_with(r.console, " input error: end of input\n")) << r.console;
  }
}

TEST(RunFluidcalc, ResultFileThatCannotBeCreated) {
  char tmpl[] = "/tmp/fluidcalc_test_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  fs::create_directory(dir + "/zizeriza.out");  // a folder of that name
  std::istringstream in("0\n");
  std::ostringstream out;
  EXPECT_EQ(run_fluidcalc(in, out, common::WorkDir(dir)), 1);
  // Exact equality shows that the file is opened before the first prompt is written.
  EXPECT_EQ(out.str(), " cannot write zizeriza.out\n");
  fs::remove_all(dir);
}

TEST(RunFluidcalc, ResultFileThatFailsOnWriteIsReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // A working folder whose zizeriza.out is a link to a full device: the
  // rows cannot be written, and the run must not end with status 0.
  char tmpl[] = "/tmp/fluidcalc_test_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  fs::create_symlink("/dev/full", dir + "/zizeriza.out");
  std::istringstream in("0\n1000 800 0.5\n1000 2000 500 0.5\n600 1000 100\n");
  std::ostringstream out;
  EXPECT_EQ(run_fluidcalc(in, out, common::WorkDir(dir)), 1);
  // The device opens normally and refuses only the writes, so here the prompts precede the
  // message.
  EXPECT_TRUE(ends_with(out.str(), " cannot write zizeriza.out\n")) << out.str();
  fs::remove_all(dir);
}

// A full disk stops the grid once the file has refused its rows, instead of
// computing the rest of a large grid for nothing.
TEST(RunFluidcalc, FullDiskStopsTheGridEarly) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  char tmpl[] = "/tmp/fluidcalc_test_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  fs::create_symlink("/dev/full", dir + "/zizeriza.out");
  std::istringstream in("0\n1000 800 0.5\n1 1000 1 0.5\n300 399 1\n");  // 100000 nodes
  std::ostringstream out;
  EXPECT_EQ(run_fluidcalc(in, out, common::WorkDir(dir)), 1);
  const std::string text = out.str();
  EXPECT_TRUE(ends_with(text, " cannot write zizeriza.out\n"));
  // Prompts and notices are counted too, so the number of rows is below this count.
  const auto rows = std::count(text.begin(), text.end(), '\n');
  EXPECT_LT(rows, 2000);  // a buffer's worth of rows, not the whole grid
  fs::remove_all(dir);
}

// Raises SIGINT once the text written to it holds `after`: an interrupt that
// comes while the grid runs.
class InterruptAfter : public std::stringbuf {
 public:
  explicit InterruptAfter(std::string after) : after_(std::move(after)) {}

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    // The text is stored before the search, so a match completed by this very write is found.
    const std::streamsize done = std::stringbuf::xsputn(s, n);
    if (!raised_ && str().find(after_) != std::string::npos) {
      // Set before raising, so that one object sends one signal however much text follows.
      raised_ = true;
      std::raise(SIGINT);
    }
    return done;
  }

 private:
  std::string after_;
  bool raised_ = false;
};

// The interrupted notice gives its counts in full, also from 10^12 rows on,
// where a free-form integer would be asterisks.
TEST(RunFluidcalc, InterruptedNoticeCountsInFull) {
  char tmpl[] = "/tmp/fluidcalc_test_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  // A million nodes on each axis gives exactly the largest total a grid may have, so it is
  // accepted.
  std::istringstream in("0\n1000 800 0.5\n1 1e6 1 0.5\n1 1e6 1\n");  // 10^12 nodes
  // The space after the line break is the start of the first row. The prompt alone does not match,
  // so the signal cannot come before the grid has begun and interrupts are caught.
  InterruptAfter buf(" enter tmin, tmax, dt\n ");  // the first rows
  std::ostream out(&buf);
  // 130 is 128 plus 2, the number of SIGINT.
  EXPECT_EQ(run_fluidcalc(in, out, common::WorkDir(dir)), 130);
  const std::string text = buf.str();
  const std::size_t at = text.rfind(" interrupted: ");
  ASSERT_NE(at, std::string::npos) << text.substr(text.size() - 500);
  EXPECT_TRUE(ends_with(text, " of 1000000000000 rows written to zizeriza.out\n")) << text.substr(at);
  // The searched text is 14 characters long; stoul skips the padding of the count and stops at "
  // of".
  const std::size_t rows = std::stoul(text.substr(at + 14));
  EXPECT_GT(rows, 0u);
  // Each row counted in the notice must be in the file, after the four header lines.
  EXPECT_EQ(lines_of(file_in(dir)).size(), rows + 4);
  fs::remove_all(dir);
}

// Standard output on a full disk: the rows reach the file, but the run lost
// its console output and must not end with status 0.
TEST(RunFluidcalc, ConsoleThatRefusesOutputEndsWithStatus1) {
  char tmpl[] = "/tmp/fluidcalc_test_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  std::istringstream in("0\n1000 800 0.5\n1000 2000 500 0.5\n600 1000 100\n");
  std::ostringstream out;
  // With badbit set before the run, the stream refuses everything from the first prompt on.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(run_fluidcalc(in, out, common::WorkDir(dir)), 1);
  EXPECT_GT(fs::file_size(dir + "/zizeriza.out"), 0u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fluidcalc
