/*
 * Checks the transition data converter at three depths: the element list and formula parser called
 * directly, the whole program run in a temporary folder, and the entry loop run on streams in
 * memory. The folder runs hand a gott.dat text to run() and compare exit status, console text,
 * new.dat and junk; the memory runs let a test send a signal in mid-read or refuse writes. The
 * quartz entry kQuartz is the common base: it gives ten lines in new.dat, so tests that append a
 * failing entry expect exactly those ten to remain.
 */
#include "transconv/transconv.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#include "common/test_support.hpp"
#include "common/process.hpp"

namespace transconv {
namespace {

using common::testing::FileSizeLimit;
using common::testing::SignalAt;

TEST(ElementList, TwelveSymbolsInPlaceOrder) {
  const ElementList l = load_element_list(kElementText);
  const ElementList want = {"na", "mg", "al", "si", "k ", "ca", "ti", "mn", "fe", "o ", "h ", "c "};
  EXPECT_EQ(l, want);
  // Leading blanks and runs of blanks separate symbols without making empty ones, and a lone "o"
  // is padded to "o " so that it compares equal to a two-character field.
  EXPECT_EQ(load_element_list("   o  si"), (ElementList{"o ", "si"}));
  EXPECT_EQ(load_element_list(""), ElementList{});
}

struct Parsed {
  ShortFormula f;
  std::string console;
  bool stopped = false;
};

Parsed parse(const std::string& formula) {
  const ElementList l = load_element_list(kElementText);
  std::ostringstream os;
  Parsed p;
  {
    common::Output con(os);
    try {
      p.f = parse_short_formula(formula, l, con);
    } catch (const common::FatalStop& s) {
      p.stopped = true;
      EXPECT_EQ(s.status, 1);
    }
    // The text must be flushed before os.str() is taken below, also after a stop, since the fatal
    // message is part of what the tests compare.
    con.flush();
  }
  p.console = os.str();
  return p;
}

TEST(ShortFormula, AmountsNoticesAndFlag) {
  using datafile::Places;
  struct Case {
    const char* formula;
    std::vector<std::pair<int, double>> amounts;
    int error;
    const char* console;
  };
  // Amounts are pairs of list place and coefficient: si is place 4 and o is place 10, so si(1)o(2)
  // gives {4, 1} and {10, 2}. A symbol that comes twice adds up, as o(1)si(1)o(1) shows with 2 at
  // place 10.
  const std::vector<Case> cases = {
      {"si(1)o(2)", {{4, 1}, {10, 2}}, 0, ""},
      {"ca(1)mg(1)si(2)o(6)", {{6, 1}, {2, 1}, {4, 2}, {10, 6}}, 0, ""},
      {"  k(1) al(3)  si(3)o(12)h(2)", {{5, 1}, {3, 3}, {4, 3}, {10, 12}, {11, 2}}, 0, ""},
      {"o(1)si(1)o(1)", {{10, 2}, {4, 1}}, 0, ""},
      {"o (2)", {{10, 2}}, 0, ""},            // symbol taken as "o "
      {"fe(-2)", {{9, -2}}, 0, ""},
      {"mg(1234)", {{2, 123}}, 0, "  whopper\n"},  // first three characters, above 99
      {"mg(99)", {{2, 99}}, 0, ""},
      {"mg( 7)", {{2, 7}}, 0, ""},
      {"", {}, 0, ""},
      {"mg(1)xy(2)si(1)", {{2, 1}}, 1, ""},  // unknown symbol ends the formula
      {"Si(1)", {}, 1, ""},
      {"xyz(1)", {}, 1, ""},                 // "xy" is not a symbol
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.formula);
    EXPECT_FALSE(p.stopped) << c.formula;
    EXPECT_EQ(p.console, c.console) << c.formula;
    EXPECT_EQ(p.f.error, c.error) << c.formula;
    Places want{};
    for (auto [k, v] : c.amounts) want[static_cast<std::size_t>(k)] += v;
    // Comparing the full range of places also catches an amount put where the case lists none; the
    // comparison can be exact because the coefficients are small integers.
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(p.f.amt[k], want[k]) << c.formula << " place " << k;
  }
}

// These formulas stop the program, unlike an unknown symbol, which only sets the flag. In the
// first two cases the quoted coefficient begins with the bracket: the character right after "si",
// a blank or the "o", was passed over in the bracket's place. An empty coefficient gives the same
// message as a missing ")".
TEST(ShortFormula, FatalCases) {
  struct Case {
    const char* formula;
    const char* console;
  };
  const std::vector<Case> cases = {
      {"si (1)", " input error: \"(1\" is not an integer\n"},   // blank inside a term
      {"sio(2)", " input error: \"(2\" is not an integer\n"},   // "si" then a coefficient "(2"
      {"si(1.5)", " input error: \"1.5\" is not an integer\n"},
      {"si(1)o(2", " bad format 2\n"},
      {"o()", " bad format 2\n"},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.formula);
    EXPECT_TRUE(p.stopped) << c.formula;
    EXPECT_EQ(p.console, c.console) << c.formula;
  }
}

// The status starts at -1, which is not one of the program's exit codes. newdat_exists is kept
// apart because a missing new.dat and an empty one both read back as an empty string.
struct Outcome {
  int status = -1;
  std::string console, newdat, junk;
  bool newdat_exists = false;
};

// Runs the program on a folder of its own, named after the running test; a null gott means that no
// gott.dat is created. Several runs within one test use the same folder in turn, which works
// because it is emptied before and removed after each run.
Outcome run(const std::string* gott) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() /
                       (std::string("transconv_test_") +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the input is complete on disk
  // before the program opens it. Binary mode keeps carriage returns and the byte order mark as
  // given.
  if (gott) std::ofstream(dir / "gott.dat", std::ios::binary) << *gott;
  std::istringstream in;
  std::ostringstream out;
  Outcome r;
  r.status = run_transconv(in, out, common::WorkDir(dir.string()));
  r.console = out.str();
  auto slurp = [&](const char* name) {
    std::ifstream f(dir / name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  };
  r.newdat_exists = fs::exists(dir / "new.dat");
  r.newdat = slurp("new.dat");
  r.junk = slurp("junk");
  fs::remove_all(dir);
  return r;
}

// The order of an entry: name, abbreviation, formula, sixteen numbers x1 to x16 that may run over
// several lines, the count of transitions, then ten numbers for each transition.
const std::string kQuartz =
    "quartz alpha-beta transition\n"
    "qzxyzw\n"
    "si(1)o(2)\n"
    "-910.7 41.46 0 0 0 2.2688 80.01 -240.276 -3546684.0 491568384.0\n"
    "0.0 12.0 0.0 -0.5 3.0 2.5\n"
    "2\n"
    "848.0 1.0 0.5 4 5 6 7 8 9 10\n"
    "1000.0 -2.0 0.25 4 5 6 7 8 9 10\n";

// A last line without a newline still counts, and an empty text gives no lines, so back() may be
// used only where some output is certain.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream is(text);
  for (std::string l; std::getline(is, l);) v.push_back(l);
  return v;
}

TEST(Entries, QuartzWithTwoTransitions) {
  const Outcome r = run(&kQuartz);
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(r.console, std::string(16, ' ') + "qzxyz   " + "si(1)o(2)" + std::string(31, ' ') + "\n");
  const auto l = lines_of(r.newdat);
  // One header, one composition line, four lines for the 18 thermodynamic values at five a line,
  // and two lines of five for each of the two transitions.
  ASSERT_EQ(l.size(), 1u + 1 + 4 + 4);
  // The abbreviation qzxyzw is cut to five characters and the name to sixteen, while the formula
  // is padded to forty.
  EXPECT_EQ(l[0], "qzxyz    1 0 5 0 quartz alpha-bet si(1)o(2)" + std::string(31, ' '));
  EXPECT_EQ(l[1], " 0.00  0.00  0.00  1.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00 ");
  // G = 1000*H - 298.15*(S - (18.81 + 2*102.6)), single-precision constants.
  const double ds = 41.46 - (static_cast<double>(18.81f) * 1 + static_cast<double>(102.6f) * 2);
  const double g = 1000 * -910.7 - static_cast<double>(298.15f) * ds;
  // G is about -856272.7 and seven significant digits leave one decimal, so the tolerance of 0.05
  // is half a unit of the last printed digit.
  EXPECT_NEAR(std::stod(l[2].substr(0, 13)), g, 0.05);
  // x2, x14/10, x6, x7 / x11, x8, x9, x10, x12 / 0, 0, x15, 0, 0 / 0, 0, -x16/10
  EXPECT_EQ(l[2].substr(13), "  41.46000     -.5000000E-01  2.268800      80.01000     ");
  EXPECT_EQ(l[3], " 0.000000     -240.2760     -3546684.     0.4915684E+09  12.00000     ");
  EXPECT_EQ(l[4], " 0.000000      0.000000      3.000000      0.000000      0.000000     ");
  EXPECT_EQ(l[5], " 0.000000      0.000000     -.2500000     ");
  // Slopes 1/(0.5/10) = 20 and -2/(0.25/10) = -80.
  EXPECT_EQ(l[6], " 848.0000      20.00000      1.000000      4.000000      5.000000     ");
  // The slope takes second place and the entropy change follows it; the volume change 0.5 itself
  // is not written. The ninth input number moves ahead of the sixth, so 9 opens the second line.
  EXPECT_EQ(l[7], " 9.000000      6.000000      7.000000      8.000000      10.00000     ");
  EXPECT_EQ(l[8].substr(0, 28), " 1000.000     -80.00000     ");
  // Only the second transition, with slope -80, brings the "neg clap" notice; the first has a
  // slope of +20.
  EXPECT_EQ(r.junk, " qzxyz    neg clap\n qzxyz    >1 clap trans\n");
}

// Input may end only between entries. Blank lines after the last entry are a normal end, whereas
// an entry that has begun and lacks its remaining lines is fatal, with the entries before it kept.
TEST(Entries, EndOfInput) {
  const std::string blank_tail = kQuartz + "\n   \n\t\n";
  const Outcome ok = run(&blank_tail);
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(lines_of(ok.newdat).size(), 10u);

  const std::string cut = kQuartz + "second\nsec\n";
  const Outcome c = run(&cut);
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(lines_of(c.newdat).size(), 10u);
  EXPECT_EQ(lines_of(c.console).back(), " input error: end of input");

  const std::string numbers = kQuartz.substr(0, kQuartz.size() - 1) + " junk\nx\n";  // junk is ignored
  const Outcome n = run(&numbers);
  EXPECT_EQ(n.status, 1);  // "x" starts an entry that ends at once
  EXPECT_EQ(lines_of(n.console).back(), " input error: end of input");

  const Outcome missing = run(nullptr);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.console, " input error: cannot open gott.dat\n");
  // A missing input must be noticed before new.dat is created.
  EXPECT_FALSE(missing.newdat_exists);
}

// The count 4 exceeds kMaxTrans. No transition numbers follow it here, so the refusal has to come
// from the count itself; an attempt to read them first would report the end of the input instead.
TEST(Entries, FourTransitions) {
  const std::string four = kQuartz + "cristobalite\ncrs\nsi(1)o(2)\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n4\n";
  const Outcome r = run(&four);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lines_of(r.console).back(), " more than 3 transitions in an entry");
  EXPECT_EQ(lines_of(r.newdat).size(), 10u);
}

// A value new.dat could only hold as NaN or Infinity (an input beyond what
// its sums can take) stops the run before the entry: the entries before it
// stay, none holds such a value.
TEST(Entries, ValueThatWouldBeWrittenAsInfinityIsRefused) {
  // The value number in a message is the place in the written record, not in the input: x15 is
  // written thirteenth, and the slope is second in its transition. 1000 * 1e306 and -1e308 /
  // (1e-300 / 10) both exceed the range of a double, while 1e999 is already Infinity when read.
  struct Case {
    std::string numbers;
    std::string message;
  } cases[] = {
      {"1e306 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n0\n",  // G = 1000 H overflows
       " entry pe (periclase): value 1 of its thermodynamic record is Infinity; new.dat takes no such value"},
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 1e999 16\n0\n",
       " entry pe (periclase): value 13 of its thermodynamic record is Infinity; new.dat takes no such value"},
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n1\n1 -1e308 1e-300 4 5 6 7 8 9 10\n",  // slope dS/(dV/10)
       " entry pe (periclase): value 2 of its transition 1 record is -Infinity; new.dat takes no such value"},
  };
  for (const Case& c : cases) {
    const std::string gott = kQuartz + "periclase\npe\nmg(1)o(1)\n" + c.numbers;
    const Outcome r = run(&gott);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(lines_of(r.console).back(), c.message);
    EXPECT_EQ(lines_of(r.newdat).size(), 10u);
    EXPECT_EQ(r.newdat.find("Infinity"), std::string::npos);
  }
}

TEST(Entries, NonNumericField) {
  const std::string bad = "phase\nab\no(1)\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 1/2 16\n0\n";
  const Outcome r = run(&bad);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lines_of(r.console).back(), " input error: \"1/2\" is not a number");
  // The bad field is the fifteenth of sixteen, and still no header or composition line may appear:
  // an entry reaches new.dat whole or not at all.
  EXPECT_EQ(r.newdat, "");
}

TEST(Entries, BlankLinesEndTheInputOnlyWhenNothingFollows) {
  const std::string numbers = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n0\n";
  // Blank name and tab abbreviation; the blank lines after the formula are
  // passed over by the read of the numbers, however many there are.
  for (int extra : {0, 1, 4, 5000}) {
    std::string gott = "   \n\t\nsi(1)o(2)\n";
    for (int k = 0; k < extra; ++k) gott += k % 2 ? " \t\n" : "\n";
    const std::string text = gott + numbers + " \t\n";
    const Outcome r = run(&text);
    ASSERT_EQ(r.status, 0) << extra << r.console;
    EXPECT_EQ(r.console, std::string(16, ' ') + "\t       si(1)o(2)" + std::string(31, ' ') + "\n");
    const auto l = lines_of(r.newdat);
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], "\t        1 0 0 0                  si(1)o(2)" + std::string(31, ' '));
    // G = 1000 * 1 - 298.15 * (2 - 224.01) = 67192.28, followed by x2, x14/10 = 1.4, x6 and x7.
    EXPECT_EQ(l[2], " 67192.28      2.000000      1.400000      6.000000      7.000000     ");
  }
  // A carriage return inside a blank line is not a separator: the numbers'
  // read stops there, however far down it lies.
  const std::string cr = "\n\n\n\n \r \n\n" + numbers;
  const Outcome c = run(&cr);
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(lines_of(c.console).back(), " input error: \"\r\" is not a number");
  // Blank lines to the end, carriage returns and all: a normal end.
  const std::string tail = kQuartz + "\n \r\n\t\r\r\n\r\n";
  const Outcome t = run(&tail);
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(lines_of(t.newdat).size(), 10u);
}

// The mark is three bytes at the front of the file. Left in the name, it would take three of the
// sixteen columns in the header, so the output is compared with that of the unmarked input.
TEST(Entries, ByteOrderMarkIsNotPartOfTheFirstName) {
  const std::string marked = "\xEF\xBB\xBF" + kQuartz;
  const Outcome plain = run(&kQuartz);
  const Outcome r = run(&marked);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, plain.console);
  EXPECT_EQ(r.newdat, plain.newdat);
  EXPECT_EQ(r.junk, plain.junk);
}


struct Converted {
  Conversion done;
  std::string console, newdat, junk;
};

// Takes a stream rather than a text, so that a test can supply a buffer that acts while it is
// being read. The strings are collected after the inner block, when the three Outputs are gone and
// can write nothing more.
Converted convert(std::istream& is) {
  std::ostringstream con, nd, jk;
  Converted c;
  {
    common::Output console(con), newdat(nd, "new.dat"), junk(jk, "junk");
    c.done = convert_entries(is, console, newdat, junk);
  }
  c.console = con.str();
  c.newdat = nd.str();
  c.junk = jk.str();
  return c;
}

TEST(Entries, SignalEndsTheConversionAfterTheEntryInHand) {
  const std::string forsterite = "forsterite\nfo\nmg(2)si(1)o(4)\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n0\n";
  const std::string two = kQuartz + forsterite;
  std::istringstream whole(two);
  const Converted want = convert(whole);
  ASSERT_EQ(want.done.entries, 2);
  for (int sig : {SIGINT, SIGTERM}) {
    // The signal comes while the numbers of the second entry are read.
    common::catch_interrupts();
    // The name, abbreviation and formula lines of the second entry take 29 bytes, so offset 40
    // falls inside its line of numbers. Two more quartz entries follow, so a conversion that
    // missed the signal would count four entries instead of two.
    SignalAt buf(two + kQuartz + kQuartz, kQuartz.size() + 40, sig);
    std::istream is(&buf);
    const Converted got = convert(is);
    common::release_interrupts();
    EXPECT_EQ(got.done.interrupted, sig);
    EXPECT_EQ(got.done.entries, 2);
    EXPECT_EQ(got.console, want.console);
    EXPECT_EQ(got.newdat, want.newdat);
    EXPECT_EQ(got.junk, want.junk);
  }
  // No signal, no stop.
  common::catch_interrupts();
  std::istringstream again(two);
  EXPECT_EQ(convert(again).done.interrupted, 0);
  common::release_interrupts();
}

TEST(Entries, RefusedDataFileStopsTheConversionAtOnce) {
  std::string gott;
  for (int k = 0; k < 400; ++k) gott += kQuartz;  // far more than one buffer of entries
  std::istringstream is(gott);
  std::ostringstream con, nd, jk;
  nd.setstate(std::ios::badbit);
  common::Output console(con), newdat(nd, "new.dat"), junk(jk, "junk");
  newdat.set_console(&console);
  EXPECT_THROW(convert_entries(is, console, newdat, junk), common::FatalStop);
  const auto l = lines_of(con.str());
  EXPECT_EQ(l.back(), " cannot write new.dat");
  // A converted entry prints one console line, so a run through the whole input would leave about
  // 400.
  EXPECT_LT(l.size(), 200u);  // it did not go on to the end of the input
}

// A file size limit stops a write part way, as a full disk does.

TEST(Entries, FullDiskLeavesWholeEntries) {
  const Outcome one = run(&kQuartz);
  ASSERT_EQ(one.status, 0);
  std::string gott;
  for (int k = 0; k < 400; ++k) gott += kQuartz;
  Outcome r;
  {
    // The limit also applies to the gott.dat that run() writes: 400 entries of 199 bytes are 79600
    // and fit, while 400 entries of 688 bytes in new.dat would need 275200 and do not. A change to
    // kQuartz or to the count must keep the limit between the two.
    FileSizeLimit lim(100000);
    if (!lim.ok()) GTEST_SKIP() << "cannot set a file size limit";
    r = run(&gott);
  }
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lines_of(r.console).back(), " cannot write new.dat");
  // The division rounds down, so a partial entry at the end of new.dat would make it longer than
  // the n whole copies it is compared with.
  const std::size_t n = r.newdat.size() / one.newdat.size();
  EXPECT_GT(n, 0u);
  std::string whole, notices;
  for (std::size_t k = 0; k < n; ++k) whole += one.newdat;
  EXPECT_EQ(r.newdat, whole);
  // The notices of the entries in new.dat, and whole ones of the entries
  // converted after them, until the refusal was seen.
  for (std::size_t k = 0; k < n; ++k) notices += one.junk;
  EXPECT_EQ(r.junk.substr(0, notices.size()), notices);
  EXPECT_EQ(r.junk.size() % one.junk.size(), 0u);
}

}  // namespace
}  // namespace transconv
