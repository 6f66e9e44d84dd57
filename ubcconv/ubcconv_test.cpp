/*
 * Checks the data bank converter from end to end: small banks are built as text, converted, and
 * the exit status, console text and new.dat compared, in many places character by character. Tests
 * usually go through run(), which works in a temporary folder and hands everything back in memory.
 * Those that need a refusing stream or a signal at a chosen point of the bank set up the streams
 * themselves. A plain entry takes six lines of new.dat, so line counts show how many entries were
 * written.
 */
#include "ubcconv/ubcconv.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <vector>

#include "common/test_support.hpp"
#include "common/process.hpp"

namespace ubcconv {
namespace {

using common::testing::FileSizeLimit;
using common::testing::SignalAt;

namespace fs = std::filesystem;

// What one run left behind. A missing new.dat and an empty one both give an empty newdat;
// newdat_exists tells them apart. The initial status -1 is none of the program's exit statuses.
struct Outcome {
  int status = -1;
  std::string console;
  std::string newdat;
  bool newdat_exists = false;
};

// Runs the whole program in a fresh folder on the given bank and answer.
Outcome run(const std::string& bank, const std::string& answer, bool write_bank = true) {
  // The test's name keeps different tests out of each other's folder. Runs within one test share a
  // folder, so they must follow one another.
  const fs::path dir = fs::temp_directory_path() /
                       ("ubcconv_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Clears what an aborted run may have left; an old new.dat would make newdat_exists true for a
  // run that never created one.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The temporary stream is destroyed at the end of the statement, which closes the file, so the
  // bank is complete on disk before the program opens it.
  if (write_bank) std::ofstream(dir / "ubcformat", std::ios::binary) << bank;
  std::istringstream in(answer);
  std::ostringstream out;
  Outcome r;
  r.status = run_ubcconv(in, out, common::WorkDir(dir.string()));
  r.console = out.str();
  r.newdat_exists = fs::exists(dir / "new.dat");
  if (r.newdat_exists) {
    // Binary mode keeps the bytes as written, since tests compare this text exactly.
    std::ifstream f(dir / "new.dat", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    r.newdat = ss.str();
  }
  fs::remove_all(dir);
  return r;
}

// A count, the symbols, then one atomic weight per symbol in the same order. Symbols are split 7
// and 5 over their two lines, weights 6 and 6, so the reader has to go by the count and not by the
// line breaks.
const std::string kHeader12 =
    "  12\n"
    "na mg al si k ca ti\n"
    "mn fe o h c\n"
    "22.99 24.305 26.98 28.09 39.10 40.08\n"
    "47.9 54.94 55.85 16.0 1.008 12.011\n";

// A property line: key in columns 1-5, values in 15-column fields.
std::string prop(const std::string& key, std::initializer_list<const char*> values) {
  std::string s = key;
  // "st" becomes "st" and three blanks, so the first value field covers columns 6 to 20.
  s.resize(5, ' ');
  for (const char* v : values) {
    std::string f(v);
    // Right-aligns the value: "10.0" gets 11 blanks before it. A value may have at most 15
    // characters, as the unsigned difference would wrap to a huge count for a longer one.
    s += std::string(15 - f.size(), ' ') + f;
  }
  return s + "\n";
}

// A newline at the end of the text adds no empty last element, so the size is the number of lines
// written; empty lines in between do count.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream is(text);
  for (std::string l; std::getline(is, l);) v.push_back(l);
  return v;
}

// Reading ends at the first word that is not a number, so a stray word shortens the result and a
// comparison with the full list fails.
std::vector<double> numbers(const std::string& line) {
  std::vector<double> v;
  std::istringstream is(line);
  for (double x; is >> x;) v.push_back(x);
  return v;
}

// Holds only for banks that begin with kHeader12, since the symbols appear in header order,
// whatever the answer. The answer is not echoed, so the next console line is the program's own.
const std::string kPrompt = " enter:  na mg al si k ca ti mn fe o h c\n";

// The values differ within a record, so the expected lists show which field went to which place;
// 99.0 marks fields that must not be stored. The last keys hold 99.0 or the word "x": storing the
// one would spoil a record, and parsing the other as a number would end the run with status 1.
TEST(Driver, PropertyKeysFillTheirPlaces) {
  const std::string bank = kHeader12 + "*mineral\n" + "test phase   si(1)o(2)   tp\n" +
                           prop("st", {"-1000.0", "-2000.0", "10.0", "2.0"}) +
                           prop("c1", {"4.0", "8.0", "6.0", "10.0", "99.0"}) +
                           prop("c2", {"9.0", "5.0", "7.0", "99.0", "99.0"}) +
                           prop("v", {"11.0", "16.0", "13.0", "15.0"}) +
                           prop("t2", {"34.0", "99.0", "35.0", "36.0", "99.0"}) +
                           prop("d1", {"21.0", "22.0", "23.0", "25.0", "99.0"}) +
                           prop("d2", {"26.0", "27.0", "28.0", "29.0", "99.0"}) +
                           prop("t1", {"3.0", "7.0", "1.0", "2.0", "8.0"}) +
                           prop("t4", {"4.0", "99.0", "5.0", "6.0", "99.0"}) +
                           prop("t3", {"13.0", "17.0", "11.0", "12.0", "18.0"}) +
                           prop("cx", {"99.0", "99.0", "99.0", "99.0", "99.0"}) +
                           prop("tx", {"99.0", "99.0", "99.0", "99.0", "99.0"}) +
                           prop("a", {"x"}) + prop("zz", {"x"}) + prop("sx", {"x"}) + "*stop\n";
  const Outcome r = run(bank, "na mg al si k ca ti mn fe o h c\n");
  ASSERT_EQ(r.status, 0) << r.console;
  const auto l = lines_of(r.newdat);
  // Header, composition, four lines of thermodynamic values, two of disorder, and two for each of
  // the two transitions.
  ASSERT_EQ(l.size(), 1u + 1 + 4 + 2 + 2 + 2);
  EXPECT_EQ(l[0], "tp       6 0 2 1 test phase          ");
  // The composition counts oxides: si(1)o(2) is one SiO2 in place 4, and its oxygen leaves no
  // amount of its own.
  EXPECT_EQ(numbers(l[1]), (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  std::vector<double> th;
  for (int i = 2; i <= 5; ++i)
    for (double x : numbers(l[static_cast<std::size_t>(i)])) th.push_back(x);
  ASSERT_EQ(th.size(), 18u);
  // The Gibbs energy th[0] has its own test, so the list starts with the third and fourth "st"
  // values. Then "c1" and "c2" interleave: 4, 6, 8 and 10 come from "c1", 5, 7 and 9 from "c2".
  // The "v" values are multiplied by the fourth "st" value, 2.0, and scaled: 11 * 2 * 1e-5 =
  // 2.2e-4, likewise 13 and 16, while 15 * 2 * 1e-8 = 3e-7.
  const std::vector<double> want = {10, 2, 4, 5, 6, 7, 8, 9, 10, 0, 2.2e-4, 0, 2.6e-4, 0, 3e-7, 3.2e-4, 0};
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_DOUBLE_EQ(th[k + 1], want[k]) << "value " << k + 2;
  std::vector<double> dis = numbers(l[6]), d2 = numbers(l[7]);
  dis.insert(dis.end(), d2.begin(), d2.end());
  // The "d1" and "d2" lines overwrote places 5 and 6 of the "t2" line.
  EXPECT_EQ(dis, (std::vector<double>{21, 22, 23, 34, 25, 26, 27, 28, 29}));
  std::vector<double> t1 = numbers(l[8]), t1b = numbers(l[9]);
  t1.insert(t1.end(), t1b.begin(), t1b.end());
  // The "t1" values go to places 3, 7, 1, 2 and 8; values 1, 3 and 4 of "t4" go to places 4, 5 and
  // 6. Coming after a "t1" line, "t4" fills the transition and not the disorder record, as "t2"
  // did.
  EXPECT_EQ(t1, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
  std::vector<double> t2 = numbers(l[10]), t2b = numbers(l[11]);
  t2.insert(t2.end(), t2b.begin(), t2b.end());
  // "t3" opens a second transition with the same places as "t1". Nothing fills places 4 to 6 here,
  // and their zeros show that the first transition's values do not carry over.
  EXPECT_EQ(t2, (std::vector<double>{11, 12, 13, 0, 0, 0, 17, 18, 0}));
}

TEST(Driver, DisorderAfterTransitionLine) {
  // d1 value 4 goes to place 5 of the disorder record, d2 value 1 to place 6,
  // overwriting what a t2 line before any t1 put there.
  const std::string bank = kHeader12 + "*mineral\nq   si(1)o(2)   q\n" +
                           prop("t2", {"34.0", "99.0", "35.0", "36.0", "99.0"}) +
                           prop("d1", {"21.0", "22.0", "23.0", "25.0", "99.0"}) + "*end\n";
  const Outcome r = run(bank, "si o\n");
  ASSERT_EQ(r.status, 0);
  const auto l = lines_of(r.newdat);
  // No transition was opened, so only the two disorder lines follow the six of a plain entry.
  ASSERT_EQ(l.size(), 8u);
  std::vector<double> dis = numbers(l[6]), d2 = numbers(l[7]);
  dis.insert(dis.end(), d2.begin(), d2.end());
  EXPECT_EQ(dis, (std::vector<double>{21, 22, 23, 34, 25, 36, 0, 0, 0}));
}

TEST(Driver, GibbsEnergyFromEnthalpyAndEntropy) {
  // Quartz in the system "mg si o": each element goes to its own place, so
  // the entropy of formation uses Si and O and the oxides are SiO2 alone.
  const std::string bank = "   3\no si mg\n16.0 28.09 24.305\n*mineral\n" +
                           std::string("quartz   si(1)o(2)   q\n") +
                           prop("st", {"-856288.0", "-910700.0", "41.46", "2.2688"}) + "*stop\n";
  const Outcome r = run(bank, "mg si o\n");
  ASSERT_EQ(r.status, 0) << r.console;
  // Entropy of formation is S less the entropies of the elements: 41.46 - (18.81 + 2 * 102.575) =
  // -182.5. G is then about -910700 + 298.15 * 182.5 = -856287.6, some 0.4 above the bank's value.
  // The constants pass through float on purpose: plain doubles would shift G by about 0.001 and
  // fail the 1e-9 check below.
  const double ds = 41.46 - (static_cast<double>(18.81f) * 1 + static_cast<double>(102.575f) * 2);
  const double g = -910700.0 - static_cast<double>(298.15f) * ds;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", g - -856288.0);
  const auto l = lines_of(r.newdat);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(numbers(l[1]), (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The tolerance leaves room for rounding in new.dat; the console line carries enough digits for
  // the much closer check.
  EXPECT_NEAR(numbers(l[2])[0], g, 0.05);
  const auto con = lines_of(r.console);
  ASSERT_EQ(con.size(), 2u);
  EXPECT_EQ(con[1].substr(0, 9), " q       ");
  EXPECT_NEAR(std::stod(con[1].substr(9)), g - -856288.0, 1e-9);
}

// A value new.dat could only hold as NaN or Infinity stops the run before the
// entry; the entries before it stay.
TEST(Driver, ValueThatWouldBeWrittenAsInfinityIsRefused) {
  // 1e999 exceeds the range of a double. It gets through reading as infinity, makes the Gibbs
  // energy infinite, and is caught only when quartz is written out at the end of the bank.
  const std::string bank = "   3\no si mg\n16.0 28.09 24.305\n*mineral\n" + std::string("periclase   mg(1)o(1)   per\n") +
                           prop("st", {"-569000.0", "-601000.0", "26.9", "1.125"}) +
                           std::string("quartz   si(1)o(2)   q\n") + prop("st", {"-856288.0", "1e999", "41.46", "2.2688"}) +
                           "*stop\n";
  const Outcome r = run(bank, "mg si o\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lines_of(r.console).back(),
            " entry q (quartz): value 1 of its thermodynamic record is Infinity; new.dat takes no such value");
  EXPECT_EQ(lines_of(r.newdat).size(), 6u);  // periclase alone
  EXPECT_EQ(r.newdat.find("Infinity"), std::string::npos);
}

// Standard output on a full disk: new.dat is written, but the console output
// was lost, so the run ends with status 1.
TEST(Driver, ConsoleThatRefusesOutputEndsWithStatus1) {
  const fs::path dir = fs::temp_directory_path() / "ubcconv_test_console_refuses";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "ubcformat", std::ios::binary)
      << "   3\no si mg\n16.0 28.09 24.305\n*mineral\nquartz   si(1)o(2)   q\n" +
             prop("st", {"-856288.0", "-910700.0", "41.46", "2.2688"}) + "*stop\n";
  std::istringstream in("mg si o\n");
  std::ostringstream out;
  // With badbit set, each later write to the stream fails, so no full disk is needed.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(run_ubcconv(in, out, common::WorkDir(dir.string())), 1);
  EXPECT_GT(fs::file_size(dir / "new.dat"), 0u);
  fs::remove_all(dir);
}

TEST(Driver, GibbsCheckBoundary) {
  // o(0): no element entropy, S = 0, so G = H exactly.
  auto bank = [](const char* gbank) {
    return kHeader12 + "*mineral\nzero   o(0)   z\n" + prop("st", {gbank, "1000.0", "0.0", "1.0"}) + "*stop\n";
  };
  // G is 1000 here, so 900.0 in the bank differs by exactly 100 and still passes, while 899.99
  // differs by 100.01 and is reported.
  const Outcome exact = run(bank("900.0"), "o\n");
  EXPECT_EQ(exact.console, kPrompt + " z          100.000000000000     \n");
  const Outcome over = run(bank("899.99"), "o\n");
  EXPECT_EQ(over.console, kPrompt +
                              " something fishy for:z       \n"
                              " g calculated from h =   1000.00000000000     \n"
                              " therm(1) =   899.990000000000      delta =   100.010000000000     \n");
  // A bank value of 0 counts as not given: the calculated G is shown instead of a suspicious
  // difference of 1000.
  const Outcome zero = run(bank("0.0"), "o\n");
  EXPECT_EQ(zero.console, kPrompt + " calculated g(   1000.00000000000     ) for z       \n");
}

TEST(Driver, NoBlankFirstEntryAndLastPendingWritten) {
  const std::string bank = kHeader12 + "*mineral\nquartz   si(1)o(2)   q\n" +
                           prop("st", {"-856288.0", "-910700.0", "41.46", "2.2688"}) +
                           "periclase   mg(1)o(1)   per\n" +
                           prop("st", {"-569196.0", "-601500.0", "26.94", "1.1248"});
  const Outcome r = run(bank, "mg si o\n");  // the bank ends without a stop marker
  ASSERT_EQ(r.status, 0);
  const auto l = lines_of(r.newdat);
  // Two entries of six lines. A phase is written when the next one is accepted: doing so before
  // the first would put a blank entry in front, and skipping the phase still pending at the end of
  // the bank would lose periclase.
  ASSERT_EQ(l.size(), 12u);
  EXPECT_EQ(l[0].substr(0, 8), "q       ");
  EXPECT_EQ(l[6].substr(0, 8), "per     ");
  EXPECT_EQ(numbers(l[7]), (std::vector<double>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Driver, HeaderSymbolsAndNumbers) {
  // Nine elements on two lines; a long symbol keeps 8 characters; the
  // atomic weights run over two lines and the body starts after them.
  const std::string bank =
      "   9\n"
      "  o si   mg al ca aluminium1 fe\n"
      "k na\n"
      "16.0 28.09 24.305\n26.98 40.08 0 55.85 39.1 22.99\n"
      "*mineral\n"
      "odd   aluminiu(1)o(1)   odd\n" +
      prop("st", {"0.0", "-100.0", "1.0", "1.0"}) + "*stop\n";
  // The answer is cut to 8 characters like the header symbol, so both meet as "aluminiu", the form
  // the mineral's formula uses.
  const Outcome r = run(bank, "aluminium1 o\n");
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(lines_of(r.newdat)[0].substr(0, 8), "odd     ");
}

TEST(Driver, SymbolRunningToColumn100IsNotTaken) {
  // "o" stands in column 1 and the blanks run to column 98, so "si" fills columns 99 and 100.
  const std::string bank = "   2\no" + std::string(97, ' ') + "si\n16.0 28.09\n*mineral\nq   si(1)o(2)   q\n*stop\n";
  const Outcome r = run(bank, "si o\n");
  EXPECT_EQ(r.status, 1);
  // Only "o" was stored; "si" of the answer is not in the table.
  EXPECT_NE(r.console.find("  symbol in question is: si      \n"), std::string::npos) << r.console;
}

TEST(Driver, SystemAnswers) {
  const std::string bank = kHeader12 + "*mineral\nquartz   si(1)o(2)   q\n" +
                           prop("st", {"-856288.0", "-910700.0", "41.46", "2.2688"}) +
                           "diopside   ca(1)mg(1)si(2)o(6)   di\n" +
                           prop("st", {"0", "-3200583.0", "142.5", "6.619"}) + "*stop\n";
  // Repeated words still select; the element outside excludes diopside.
  const Outcome twice = run(bank, "si si o\n");
  ASSERT_EQ(twice.status, 0);
  EXPECT_EQ(lines_of(twice.newdat).size(), 6u);
  // A comma joins words into an unknown symbol.
  const Outcome comma = run(bank, "si,o\n");
  EXPECT_EQ(comma.status, 1);
  // The answer is read as a formula with the amount 1 put behind each word, hence "si,o(1)" in the
  // message.
  EXPECT_EQ(comma.console, kPrompt +
                               " one of the elemental symbols could not be recognized.\n"
                               "  symbol in question is: si,o    \n"
                               " and is contained in the line: \n " +
                               fit("si,o(1)", 80) + "\n");
  const Outcome empty = run(bank, "\n");
  EXPECT_EQ(empty.status, 1);
  // An answer without words leaves the formula reader nothing to find, so its message for a bad
  // bank line appears, with "system" in place of that line.
  EXPECT_EQ(empty.console, kPrompt + " error in thermodynamic data bank.  line in error is\n " +
                               fit("system", 100) + "\n in particular, no formula was found.\n");
  const Outcome none = run(bank, "");
  EXPECT_EQ(none.status, 1);
  // Here not even an empty line arrives, which is an input error and not a missing formula.
  EXPECT_EQ(none.console, kPrompt + " input error: end of input\n");
  EXPECT_EQ(none.newdat, "");
}

TEST(Driver, Limits) {
  std::string h41 = "  41\n";
  const Outcome big = run(h41, "");
  EXPECT_EQ(big.status, 1);
  // The count is refused before any symbol is read; otherwise this one-line bank would fail with
  // the end of input instead.
  EXPECT_EQ(big.console, " more than 40 elements in the data bank header\n");

  // Sixteen symbols, 7 + 7 + 2: one more than a system may hold, but well within the 40 of a
  // header. No mineral follows, so the system limit alone decides the result.
  std::string bank16 = "  16\nna mg al si k ca ti\nmn fe o h c s f\ncl n\n";
  for (int i = 0; i < 16; ++i) bank16 += "1.0 ";
  bank16 += "\n*mineral\n*stop\n";
  const Outcome sys = run(bank16, "na mg al si k ca ti mn fe o h c s f cl n\n");
  EXPECT_EQ(sys.status, 1);
  EXPECT_EQ(sys.console, kPrompt + " more than 15 elements in the system\n");
  const Outcome fifteen = run(bank16, "na mg al si k ca ti mn fe o h c s f cl\n");
  EXPECT_EQ(fifteen.status, 0) << fifteen.console;

  // "t1", "t3" and "t5" each open a transition, so the second "t1" asks for a fourth, beyond
  // kMaxTrans.
  const std::string tr = kHeader12 + "*mineral\nquartz   si(1)o(2)   q\n" +
                         prop("st", {"-856288.0", "-910700.0", "41.46", "2.2688"}) +
                         "tridymite   si(1)o(2)   trd\n" + prop("t1", {"1"}) + prop("t3", {"1"}) +
                         prop("t5", {"1"}) + prop("t1", {"1"}) + "*stop\n";
  const Outcome four = run(tr, "si o\n");
  EXPECT_EQ(four.status, 1);
  EXPECT_NE(four.console.find(" more than 3 transitions in one phase\n"), std::string::npos);
  // Quartz was written out when tridymite was accepted; tridymite is lost.
  EXPECT_EQ(lines_of(four.newdat).size(), 6u);
}

TEST(Driver, BadInput) {
  const std::string bank = kHeader12 + "*mineral\nquartz   si(1)o(2)   q\n" +
                           prop("st", {"-856288.0", "-910700.0", "41.46", "2.2688"}) +
                           "coesite   si(1)o(2)   coe\n" + prop("st", {"0", "-905.5x", "40.0", "2.0"});
  const Outcome r = run(bank, "si o\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find(" input error: \"-905.5x\" is not a number\n"), std::string::npos) << r.console;
  // Accepting coesite wrote quartz out before the bad "st" line was read.
  EXPECT_EQ(lines_of(r.newdat).size(), 6u);

  // Seven of the twelve symbols, then the bank ends. The header is read before the prompt is
  // shown, so the console holds the error alone.
  const Outcome truncated = run("  12\nna mg al si k ca ti\n", "");
  EXPECT_EQ(truncated.status, 1);
  EXPECT_EQ(truncated.console, " input error: end of input\n");
  const Outcome count = run("  1x\n", "");
  EXPECT_EQ(count.status, 1);
  EXPECT_EQ(count.console, " input error: \"1x\" is not an integer\n");
}

TEST(Driver, MissingBank) {
  const Outcome r = run("", "si o\n", false);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.console, " input error: cannot open ubcformat\n");
  // A bank that cannot be opened stops the run before new.dat is created.
  EXPECT_FALSE(r.newdat_exists);
}

TEST(Driver, ByteOrderMarkOnAnswerOrBank) {
  const std::string bank = kHeader12 + "*mineral\nquartz   si(1)o(2)   q\n" +
                           prop("st", {"-856288.0", "-910700.0", "41.46", "2.2688"}) + "*stop\n";
  // The UTF-8 byte order mark. Left in, it would stand before the element count of the bank, or
  // become part of the answer's first symbol and make it unknown.
  const std::string mark = "\xEF\xBB\xBF";
  const Outcome plain = run(bank, "si o\n");
  ASSERT_EQ(plain.status, 0);
  for (const Outcome& r : {run(mark + bank, "si o\n"), run(bank, mark + "si o\n")}) {
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(r.console, plain.console);
    EXPECT_EQ(r.newdat, plain.newdat);
  }
}


TEST(Driver, SignalKeepsTheEntriesWrittenAndDropsThePendingOne) {
  const std::string quartz = "quartz   si(1)o(2)   q\n" + prop("st", {"-856288.0", "-910700.0", "41.46", "2.2688"});
  const std::string periclase = "periclase   mg(1)o(1)   per\n" + prop("st", {"-569196.0", "-601500.0", "26.94", "1.1248"});
  const std::string forsterite = "forsterite   mg(2)si(1)o(4)   fo\n" +
                                 prop("st", {"-2053600.0", "-2174420.0", "94.01", "4.366"}) +
                                 prop("c1", {"238.64", "-2001.3", "0.0", "-116240000.0", "0.0"});
  const std::string head = kHeader12 + "*mineral\n";
  // A normal run over just the two phases that should survive; the interrupted conversion must
  // match both of its outputs exactly.
  const Outcome want = run(head + quartz + periclase + "*stop\n", "mg si o\n");
  ASSERT_EQ(want.status, 0);
  for (int sig : {SIGINT, SIGTERM}) {
    // Forsterite is pending when the signal comes, its "c1" line unread.
    const std::string bank = head + quartz + periclase + forsterite + quartz + "*stop\n";
    // Only forsterite has a "c1" line, so the first match lies right behind its "st" line.
    const std::size_t at = bank.find("c1   ");
    SignalAt buf(bank, at, sig);
    std::istream bank_in(&buf);
    common::LineInput lines(bank_in);
    std::istringstream answer_in("mg si o\n");
    common::LineInput answer(answer_in);
    std::ostringstream con, nd;
    common::Output console(con), newdat(nd, "new.dat");
    Converter cv(lines, console, newdat);
    // The order is fixed: ask_system looks symbols up in the table filled here, and convert_bank
    // selects minerals by the amounts ask_system sets.
    read_bank_header(cv);
    ask_system(cv, answer);
    // Has to come before the bank is read up to the signal: by default an uncaught SIGINT or
    // SIGTERM would end the test program itself.
    common::catch_interrupts();
    convert_bank(cv);
    common::release_interrupts();
    // Moves text the outputs may still hold into nd and con before they are compared.
    newdat.flush();
    console.flush();
    EXPECT_EQ(cv.interrupted, sig);
    // Going on past the signal would have added forsterite and the second quartz and given 4.
    EXPECT_EQ(cv.entries, 2);
    EXPECT_EQ(nd.str(), want.newdat);
    EXPECT_EQ(con.str(), want.console);
  }
}

TEST(Driver, RefusedDataFileStopsTheConversionAtOnce) {
  std::string bank = kHeader12 + "*mineral\n";
  // 2000 equal phases are enough to tell a stop at an early refusal from one noticed only at the
  // end of the bank.
  for (int k = 0; k < 2000; ++k) bank += "quartz   si(1)o(2)   q\n" + prop("st", {"-856288.0", "-910700.0", "41.46", "2.2688"});
  std::istringstream bank_in(bank), answer_in("si o\n");
  common::LineInput lines(bank_in), answer(answer_in);
  std::ostringstream con, nd;
  nd.setstate(std::ios::badbit);
  common::Output console(con), newdat(nd, "new.dat");
  // Lets the failure of new.dat be reported on the console, where its message is checked below.
  newdat.set_console(&console);
  Converter cv(lines, console, newdat);
  read_bank_header(cv);
  ask_system(cv, answer);
  // Called directly, the fatal stop surfaces as an exception; run_ubcconv would return status 1
  // instead.
  EXPECT_THROW(convert_bank(cv), common::FatalStop);
  const auto l = lines_of(con.str());
  EXPECT_EQ(l.back(), " cannot write new.dat");
  EXPECT_LT(cv.entries, 1000);  // it did not go on to the end of the bank
}

// A file size limit stops a write part way, as a full disk does.

TEST(Driver, FullDiskLeavesWholeEntries) {
  const std::string quartz = "quartz   si(1)o(2)   q\n" + prop("st", {"-856288.0", "-910700.0", "41.46", "2.2688"});
  // Measures one entry. The entries of the long bank are all equal to it, so a complete new.dat is
  // this text repeated.
  const Outcome one = run(kHeader12 + "*mineral\n" + quartz + "*stop\n", "si o\n");
  ASSERT_EQ(one.status, 0);
  std::string bank = kHeader12 + "*mineral\n";
  for (int k = 0; k < 2000; ++k) bank += quartz;
  Outcome r;
  {
    // The inner block ends the limit object's life right after the run; r is declared outside to
    // outlast it.
    FileSizeLimit lim(100000);
    if (!lim.ok()) GTEST_SKIP() << "cannot set a file size limit";
    r = run(bank, "si o\n");
  }
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lines_of(r.console).back(), " cannot write new.dat");
  // Division drops a partial entry, so a file ending inside one fails the final comparison: with
  // entries of 500 bytes, 99900 bytes would give n = 199 and an expected text of only 99500.
  const std::size_t n = r.newdat.size() / one.newdat.size();
  // With n = 0 the expected text would be empty and an empty new.dat would pass.
  EXPECT_GT(n, 0u);
  std::string whole;
  for (std::size_t k = 0; k < n; ++k) whole += one.newdat;
  EXPECT_EQ(r.newdat, whole);
}

}  // namespace
}  // namespace ubcconv
