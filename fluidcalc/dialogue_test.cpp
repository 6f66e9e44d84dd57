/*
 * Runs the fluidcalc dialogue on scripted input and checks what it prints, what it leaves in
 * Answers and how much input it takes. A Session joins string streams to the real reader and
 * console and puts a SENTINEL line after the script, so reading that line next proves that the
 * answers were used up exactly. A table of scripts covers the paths through rfluid, transcripts
 * pin the wording and order of the prompts, and further tests cover conditions_prompt and the end
 * of input. Numbers are compared with EXPECT_EQ, so they must agree to the last bit.
 */
#include "fluidcalc/dialogue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "common/io.hpp"
#include "common/read.hpp"

namespace fluidcalc {
namespace {

// ln 10 rounded to single precision, which the dialogue applies to a typed log10 f(O2). It differs
// from kLn10S2 in the eighth digit, enough to fail an exact comparison if the two are swapped.
constexpr double kLn10O2 = 2.3025851249694824;
// Scales log10 f(S2) in the dialogue, and also the log(fo2) typed at the conditions prompt.
constexpr double kLn10S2 = 2.302585093;

const std::string kRetry =
    "\n Your input is incorrect, probably you are using a character where\n"
    " you should be using a number or vice versa, try again...\n\n";
// Printed for an integer outside the oxygen buffer list; input that is not a number gets kRetry
// instead.
const std::string kWarn173 = "\n **warning kol173** invalid buffer choice \n\n";
const std::string kEof = " input error: end of input\n";

// A console fed from a script; the sentinel line after the script shows
// whether the dialogue consumed exactly its answers.
struct Session {
  // The script needs its own final newline, or SENTINEL would join the last answer.
  explicit Session(const std::string& script)
      : in(script + "SENTINEL\n"), console(out), lines(in), reader(lines), io{reader, console} {}
  // Flushes first, because text still held by the console is not yet in out. The result is
  // everything printed since the start, not just the newest part.
  std::string text() {
    console.flush();
    return out.str();
  }
  // Console text after the EoS menu (title and 24 entries).
  std::string after_menu() {
    // The search runs backwards, so after a rejected code the text starts behind the last menu
    // shown. The entry is padded with blanks, hence the second search for its line end. If the
    // entry is absent, the expectation fails but the function goes on: npos + 1 wraps to 0 and the
    // whole text is returned.
    std::string t = text();
    const std::string last = "  23 - Toop-Samis Silicate Melt";
    std::size_t at = t.rfind(last);
    EXPECT_NE(at, std::string::npos);
    at = t.find('\n', at);
    return t.substr(at + 1);
  }
  // Takes the next unread line, so call it once, after the dialogue has finished.
  std::string rest() {
    std::string l;
    reader.line(l);
    return l;
  }
  // Members are built in the order declared here, and each one refers to an earlier one: console
  // to out, lines to in, reader to lines, io to reader and console. Keep that order.
  std::istringstream in;
  std::ostringstream out;
  common::Output console;
  common::LineInput lines;
  common::FreeFormReader reader;
  Console io;
  Answers st;
};

// Moves on by one character after a hit, so overlapping matches would count too.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The second text check also proves that status 0 printed nothing, since text() is cumulative.
TEST(InputRetry, MessageOnlyForNonZeroStatus) {
  Session s("");
  int status = 0;
  EXPECT_EQ(input_retry(s.console, status), 0);
  EXPECT_EQ(s.text(), "");
  status = 7;
  EXPECT_EQ(input_retry(s.console, status), 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(s.text(), kRetry);
}

// An entry line is a seven-character number field and 54 characters of text, cut or padded to fit.
// Entry 23 has 24 characters of text and so ends in 30 blanks.
TEST(Rfluid, MenuLayout) {
  Session s("0\n");
  rfluid(s.st, s.io);
  const std::string t = s.text();
  std::istringstream lines(t);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, " Select fluid equation of state:");
  std::getline(lines, line);
  EXPECT_EQ(line, "   0 - X(CO2) Modified Redlich-Kwong (MRK/DeSantis/Holloway) ");
  // Reads entries 1 to 8 and keeps just the last, so the check below is on entry 8.
  for (int i = 1; i <= 8; ++i) std::getline(lines, line);
  // 55 characters of text: the last one falls outside the 54 shown.
  EXPECT_EQ(line, "   8 - f(O2/CO2)-f(S2) Graphite buffered COHS hybrid-EoS flui");
  for (int i = 9; i <= 12; ++i) std::getline(lines, line);
  EXPECT_EQ(line, "  12 - X(O)-f(S2) GCOHS-fluid hybrid-EoS Quorvell & Tovald 19");
  for (int i = 13; i <= 23; ++i) std::getline(lines, line);
  EXPECT_EQ(line, "  23 - Toop-Samis Silicate Melt" + std::string(30, ' '));
  EXPECT_FALSE(std::getline(lines, line));  // code 0 asks nothing more
  EXPECT_EQ(s.rest(), "SENTINEL");
}

// Answers typed after the menu and what the dialogue leaves in the state.
struct DialogueCase {
  const char* name;
  // One answer per line, each with its newline; an empty line is itself an answer at a Y/N
  // question but is skipped where a number is read.
  const char* script;
  int eos_code;
  int buf_choice;
  // Natural logarithm for a fugacity or an offset typed as log10, but the plain Fe/S ratio when
  // sulphur buffer 2 is chosen.
  double buf_param;
  // ln of the graphite activity, so 0 stands for activity 1. For codes 19 and 20 it is the second
  // composition variable as typed.
  double xaux;
  int dep_h2_o2;
  int retries;   // input_retry messages
  // Goes above 1 only when the EoS code itself was rejected; later mistakes do not bring the menu
  // back.
  int menus;     // times the EoS menu was shown
  int warn173;
};

class RfluidPaths : public ::testing::TestWithParam<DialogueCase> {};

// Both the message counts and the sentinel matter: a wrong branch can leave the right settings and
// still ask a different number of questions.
TEST_P(RfluidPaths, LeavesSettings) {
  const DialogueCase& c = GetParam();
  Session s(c.script);
  rfluid(s.st, s.io);
  const std::string t = s.text();
  EXPECT_EQ(s.st.eos_code, c.eos_code);
  EXPECT_EQ(s.st.settings.buffer_choice, c.buf_choice);
  EXPECT_EQ(s.st.settings.buffer_parameter, c.buf_param);
  EXPECT_EQ(s.st.settings.auxiliary, c.xaux);
  EXPECT_EQ(s.st.settings.dependent_h2_o2, c.dep_h2_o2);
  EXPECT_EQ(count(t, kRetry), c.retries);
  EXPECT_EQ(count(t, " Select fluid equation of state:\n"), c.menus);
  EXPECT_EQ(count(t, kWarn173), c.warn173);
  EXPECT_EQ(s.rest(), "SENTINEL") << "answers left unread or read too far";
}

// In code12_bad_buffers_then_pyrrhotite, the answers 4, 0 and z each cost one retry message, then
// buffer 2 takes Fe/S 0.9, y sets the dependent flag, and y with 0.5 stores ln 0.5. In
// code8_buffer0_then_qfm, 0 gives the kol173 warning instead and returns to the Y/N question, so a
// new y must come before the 1. Codes 7 and 8 start from buffer 2, the other codes from buffer 1.
INSTANTIATE_TEST_SUITE_P(
    Dialogue, RfluidPaths,
    ::testing::Values(
        DialogueCase{"code0", "0\n", 0, 1, 0, 0, 0, 0, 1, 0},
        DialogueCase{"code24_rejected", "24\n5\n", 5, 1, 0, 0, 0, 1, 2, 0},
        DialogueCase{"letter_then_empty_lines", "x\n\n\n6\n", 6, 1, 0, 0, 0, 1, 2, 0},
        DialogueCase{"fraction_is_not_a_code", "2.5\n2\n", 2, 1, 0, 0, 0, 1, 2, 0},
        DialogueCase{"negative_code_runs_as_code_0", "-3\n", 0, 1, 0, 0, 0, 0, 1, 0},
        DialogueCase{"code9_asks_nothing", "9\n", 9, 1, 0, 0, 0, 0, 1, 0},
        DialogueCase{"code4_asks_nothing", "4\n", 4, 1, 0, 0, 0, 0, 1, 0},
        DialogueCase{"code13_asks_nothing", "13\n", 13, 1, 0, 0, 0, 0, 1, 0},
        DialogueCase{"code7_default_buffer", "7\nn\nn\nn\n", 7, 2, 0, 0, 0, 0, 1, 0},
        DialogueCase{"code8_empty_answers", "8\n\n\n\n", 8, 2, 0, 0, 0, 0, 1, 0},
        DialogueCase{"code8_constant_fo2", "8\ny\n3\n-20\nn\nn\n", 8, 3, -20 * kLn10O2, 0, 0,
                     0, 1, 0},
        DialogueCase{"code8_buffer6_warns", "8\ny\n6\nn\nn\nn\n", 8, 2, 0, 0, 0, 0, 1, 1},
        DialogueCase{"code8_buffer0_then_qfm", "8\nY\n0\ny\n1\nn\nn\nn\n", 8, 1, 0, 0, 0, 0,
                     1, 1},
        DialogueCase{"code8_letter_at_buffer", "8\ny\nq\nn\nn\nn\n", 8, 2, 0, 0, 0, 1, 1, 0},
        DialogueCase{"code8_qfm_offset", "8\ny\n1\ny\n0.5\nn\nn\n", 8, 1, 0.5 * kLn10O2, 0, 0,
                     0, 1, 0},
        DialogueCase{"code8_offset_letter_asks_again", "8\ny\n4\ny\nabc\nn\nn\nn\n", 8, 4, 0,
                     0, 0, 1, 1, 0},
        DialogueCase{"code7_dependent_and_activity", "7\nn\ny\ny\n0.5\n", 7, 2, 0,
                     std::log(0.5), 1, 0, 1, 0},
        DialogueCase{"code10_activity_letter", "10\nn\ny\nabc\ny\nn\n", 10, 1, 0, 0, 1, 1, 1,
                     0},
        // A rejected activity is never used: after a failed read the
        // questions come again, and answered N the activity is still 1.
        DialogueCase{"code10_rejected_activity_then_letter", "10\nn\ny\n-1\nabc\nn\nn\n", 10, 1, 0,
                     0, 0, 1, 1, 0},
        DialogueCase{"code11_activity_not_positive", "11\nn\ny\n0\n-1\n0.25\n", 11, 1, 0,
                     std::log(0.25), 0, 0, 1, 0},
        DialogueCase{"code12_fs2", "12\n3\n-2\nn\nn\n", 12, 3, -2 * kLn10S2, 0, 0, 0, 1, 0},
        DialogueCase{"code12_bad_buffers_then_pyrrhotite", "12\n4\n0\nz\n2\n0.9\ny\ny\n0.5\n",
                     12, 2, 0.9, std::log(0.5), 1, 3, 1, 0},
        DialogueCase{"code17_pyrite", "17\n1\n", 17, 1, 0, 0, 0, 0, 1, 0},
        DialogueCase{"code17_fes_letter", "17\n2\nx\n1.0\n", 17, 2, 1.0, 0, 0, 1, 1, 0},
        DialogueCase{"code19_xs", "19\n1\n0.3\n", 19, 1, 0, 0.3, 0, 0, 1, 0},
        DialogueCase{"code20_xc_letter", "20\n3\n-1\nq\n0.1\n", 20, 3, -1 * kLn10S2, 0.1, 0, 1,
                     1, 0}),
    [](const ::testing::TestParamInfo<DialogueCase>& info) { return std::string(info.param.name); });

// The five coefficients are spread over three lines with a comma, blanks and an empty line between
// them, and are still taken by one read. The activity 2 shows that there is no upper limit of 1.
TEST(Rfluid, OxygenBufferUserEquationTranscript) {
  Session s("8\ny\n5\n1, 2\n\n3 4 5\ny\n-1\ny\ny\n2\n");
  rfluid(s.st, s.io);
  EXPECT_EQ(s.after_menu(),
            " Modify default buffer (max H2O) (Y/N)? \n"
            " Select buffer: \n"
            " 1 - aQFM, Holland & Powell, 298-1200K\n"
            " 2 - Maximum H2O content, 523-1273K, .5-30kbar\n"
            " 3 - constant f(O2)\n"
            " 4 - aQ-Ru-Cc-Tn-Gph, Holland & Powell\n"
            " 5 - ln(f(O2))= a + (b + c*p)/t + d/t**2 + e/t**3 \n"
            " Enter a-e :\n"
            " Modify calculated fO2 by a constant (Y/N)? \n"
            " Enter constant in units of log10(fO2): \n"
            " Compute f(H2) & f(O2) as the dependent fugacities\n"
            " (do not unless you project through carbon) (Y/N)? \n"
            " Reduce graphite activity (Y/N)? \n"
            " Enter activity of graphite: \n");
  EXPECT_EQ(s.st.settings.buffer_choice, 5);
  // Coefficients a to e are stored in the order typed, a at index 0.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(s.st.settings.buffer_equation[i - 1], i);
  EXPECT_EQ(s.st.settings.buffer_parameter, -1 * kLn10O2);
  EXPECT_EQ(s.st.settings.dependent_h2_o2, 1);
  EXPECT_EQ(s.st.settings.auxiliary, std::log(2.0));
  EXPECT_EQ(s.rest(), "SENTINEL");
}

// After the warning the dialogue returns to the Y/N question, not to the buffer list, so the
// following n leaves default buffer 2 in force.
TEST(Rfluid, Buffer6WarnsAndAsksAgain) {
  Session s("8\ny\n6\nn\nn\nn\n");
  rfluid(s.st, s.io);
  const std::string menu =
      " Select buffer: \n"
      " 1 - aQFM, Holland & Powell, 298-1200K\n"
      " 2 - Maximum H2O content, 523-1273K, .5-30kbar\n"
      " 3 - constant f(O2)\n"
      " 4 - aQ-Ru-Cc-Tn-Gph, Holland & Powell\n"
      " 5 - ln(f(O2))= a + (b + c*p)/t + d/t**2 + e/t**3 \n";
  EXPECT_EQ(s.after_menu(),
            " Modify default buffer (max H2O) (Y/N)? \n" + menu + kWarn173 +
                " Modify default buffer (max H2O) (Y/N)? \n"
                " Compute f(H2) & f(O2) as the dependent fugacities\n"
                " (do not unless you project through carbon) (Y/N)? \n"
                " Reduce graphite activity (Y/N)? \n");
}

// 1.0039 and 0 lie outside the Fe/S range and repeat that one prompt, while 1.0038 is accepted
// because the upper limit is inclusive. The x at the activity prompt is a failed read and goes
// further back, to the dependent-fugacity question.
TEST(Rfluid, SulphurThenGraphiteTranscript) {
  Session s("12\n2\n1.0039\n0\n1.0038\nn\ny\nx\nn\nn\n");
  rfluid(s.st, s.io);
  const std::string range = " Fe/S of pyrrhotite must be above 0 and at most 1.0038, try again...\n";
  const std::string dependent =
      " Compute f(H2) & f(O2) as the dependent fugacities\n"
      " (do not unless you project through carbon) (Y/N)? \n"
      " Reduce graphite activity (Y/N)? \n";
  EXPECT_EQ(s.after_menu(),
            " Choose a buffer:\n"
            "  1 - Pyrite + Pyrrhotite\n"
            "  2 - Pyrrhotite\n"
            "  3 - f(S2) \n"
            " Enter atomic Fe/S of pyrrhotite: \n" + range +
                " Enter atomic Fe/S of pyrrhotite: \n" + range +
                " Enter atomic Fe/S of pyrrhotite: \n" + dependent +
                " Enter activity of graphite: \n" + kRetry + dependent);
  EXPECT_EQ(s.st.settings.buffer_parameter, 1.0038);
  // The two final n answers leave activity 1, whose logarithm is 0.
  EXPECT_EQ(s.st.settings.auxiliary, 0);
}

// The activity is stored as a logarithm, so 0 and negative values are refused. Only the activity
// prompt is repeated, not the two questions before it.
TEST(Rfluid, GraphiteActivityAboveZeroOnly) {
  Session s("10\nn\ny\n0\n-0.5\n1e-3\n");
  rfluid(s.st, s.io);
  const std::string range = " Graphite activity must be above 0, try again...\n";
  EXPECT_EQ(s.after_menu(),
            " Compute f(H2) & f(O2) as the dependent fugacities\n"
            " (do not unless you project through carbon) (Y/N)? \n"
            " Reduce graphite activity (Y/N)? \n"
            " Enter activity of graphite: \n" + range + " Enter activity of graphite: \n" +
                range + " Enter activity of graphite: \n");
  EXPECT_EQ(s.st.settings.auxiliary, std::log(1e-3));
}

// Codes 19 and 20 ask for a second composition where codes 10 to 12 ask the graphite questions.
// Buffer 1 needs no value of its own, so X(S) follows at once.
TEST(Rfluid, SecondCompositionPrompts) {
  Session s19("19\n1\n0.4\n");
  rfluid(s19.st, s19.io);
  EXPECT_EQ(s19.after_menu(),
            " Choose a buffer:\n  1 - Pyrite + Pyrrhotite\n  2 - Pyrrhotite\n  3 - f(S2) \n"
            " Enter X(S), i.e., {n(S)/[n(S) + n(C)]}: \n");
  Session s20("20\n3\n-1.5\n0.2\n");
  rfluid(s20.st, s20.io);
  EXPECT_EQ(s20.after_menu(),
            " Choose a buffer:\n  1 - Pyrite + Pyrrhotite\n  2 - Pyrrhotite\n  3 - f(S2) \n"
            " Enter log10[f(S2)]: \n"
            " Enter X(C), i.e., {n(C)/[n(S)+n(C)+n(O)+n(H)]}: \n");
  EXPECT_EQ(s20.st.settings.buffer_parameter, -1.5 * kLn10S2);
  EXPECT_EQ(s20.st.settings.auxiliary, 0.2);
}

// Settings from an earlier run must not survive: code 0 asks nothing further, so only a reset
// inside rfluid can clear these values.
TEST(Rfluid, StartsFromDefaults) {
  Session s("0\n");
  s.st.settings.buffer_choice = 4;
  s.st.settings.buffer_parameter = 9;
  s.st.settings.auxiliary = 3;
  rfluid(s.st, s.io);
  EXPECT_EQ(s.st.settings.buffer_choice, 1);
  EXPECT_EQ(s.st.settings.buffer_parameter, 0);
  EXPECT_EQ(s.st.settings.auxiliary, 0);
}

// Every prompt of the dialogue meets the end of the input: a fatal stop with
// the input-error text, never a loop.
TEST(Rfluid, EndOfInputAtEveryPrompt) {
  // Some scripts stop right before a prompt; others give a bad answer first (x, buffer 9, Fe/S 5,
  // activity 0), so the input ends at the repeated prompt. With "1 2 3" it ends inside the read of
  // five coefficients.
  const char* scripts[] = {
      "",           "\n\n",          "x\n",           "8\n",          "8\ny\n",
      "8\ny\n5\n",  "8\ny\n5\n1 2 3\n", "8\ny\n1\n",   "8\ny\n1\ny\n", "8\ny\n3\n",
      "8\ny\n9\n",  "12\n",          "12\n2\n",       "12\n2\n5\n",   "12\n3\n",
      "10\n",       "10\nn\n",       "10\nn\ny\n",    "10\nn\ny\n0\n", "19\n1\n",
      "20\n1\n"};
  // Built without Session, whose SENTINEL line would be read as one more answer before the input
  // ended.
  for (const char* script : scripts) {
    std::istringstream in(script);
    std::ostringstream out;
    common::Output console(out);
    common::LineInput lines(in);
    common::FreeFormReader reader(lines);
    Console io{reader, console};
    Answers st;
    EXPECT_THROW(rfluid(st, io), common::FatalStop) << script;
    console.flush();
    const std::string t = out.str();
    // Stops here on short output, since the unsigned subtraction below would wrap around.
    ASSERT_GE(t.size(), kEof.size());
    EXPECT_EQ(t.substr(t.size() - kEof.size()), kEof) << script;
  }
}

// ---- conditions prompt ----

const std::string kQuit = "\n Enter a zero for pressure to quit.\n\n";

// Commas and blanks both separate the numbers. The flag stays 0 with this three-value prompt.
TEST(ConditionsPrompt, CompositionLabelPrompt) {
  Session s("1000, 800,0.3\n");
  s.st.eos_code = 0;
  int done = 0;
  EXPECT_TRUE(conditions_prompt(s.st, s.io, done));
  EXPECT_EQ(s.text(), kQuit + "\n Enter p(bar), T(K),  X(CO2) : \n");
  EXPECT_EQ(s.st.cond.pres, 1000);
  EXPECT_EQ(s.st.cond.temp, 800);
  EXPECT_EQ(s.st.cond.xcomp, 0.3);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(s.rest(), "SENTINEL");
}

// Codes 7 and 8 join the pure-fluid codes 4 and 9 here because buffer 2 leaves no composition to
// type. The stale xcomp of 0.4 must become 1.
TEST(ConditionsPrompt, PressureTemperatureOnlyCodes) {
  for (int code : {4, 9, 7, 8}) {
    Session s("a b\n\n2000 900\n");
    s.st.eos_code = code;
    s.st.settings.buffer_choice = 2;
    s.st.cond.xcomp = 0.4;
    int done = 0;
    EXPECT_TRUE(conditions_prompt(s.st, s.io, done));
    // The line about quitting is printed once per call; a retry repeats just the prompt itself.
    EXPECT_EQ(s.text(), kQuit + "\n Enter p(bar), T(K): \n" + kRetry + "\n Enter p(bar), T(K): \n")
        << code;
    EXPECT_EQ(s.st.cond.xcomp, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(s.st.cond.temp, 900);
    EXPECT_EQ(s.st.settings.buffer_parameter, 0);
  }
}

// The first prompt asks for p and T alone. A failed read already counts as that first time, so the
// repeated prompt also wants log(fo2).
TEST(ConditionsPrompt, ConstantFo2RetryAsksForLogFo2) {
  Session s("x\n2000 900 -20\n");
  s.st.eos_code = 8;
  s.st.settings.buffer_choice = 3;
  s.st.settings.buffer_parameter = 5;
  int done = 0;
  EXPECT_TRUE(conditions_prompt(s.st, s.io, done));
  EXPECT_EQ(s.text(),
            kQuit + "\n Enter p(bar), T(K): \n" + kRetry + "\n Enter p(bar), T(K), log(fo2): \n");
  // The typed -20 stays in xcomp as log10, while buffer_parameter gets -20 * 2.302585093 =
  // -46.05170186 in place of the old 5.
  EXPECT_EQ(s.st.cond.xcomp, -20);
  EXPECT_EQ(s.st.settings.buffer_parameter, -20 * kLn10S2);
}

// The fourth number replaces the auxiliary value that the dialogue had set.
TEST(ConditionsPrompt, SecondCompositionCodesOverwriteXaux) {
  Session s19("1000 800 0.4 0.25\n");
  s19.st.eos_code = 19;
  s19.st.settings.auxiliary = 0.9;
  int done = 0;
  EXPECT_TRUE(conditions_prompt(s19.st, s19.io, done));
  EXPECT_EQ(s19.text(), kQuit + "\n Enter p(bar), T(K), X(O), X(S): \n");
  EXPECT_EQ(s19.st.settings.auxiliary, 0.25);
  EXPECT_EQ(s19.st.cond.xcomp, 0.4);

  // The read carries on to the second line, fails at q, and then starts again with all four values
  // from the third.
  Session s20("1000 800\n0.4 q\n1000 800 0.3 0.05\n");
  s20.st.eos_code = 20;
  EXPECT_TRUE(conditions_prompt(s20.st, s20.io, done));
  EXPECT_EQ(s20.text(), kQuit + "\n Enter p(bar), T(K), X(O), X(C): \n" + kRetry +
                            "\n Enter p(bar), T(K), X(O), X(C): \n");
  EXPECT_EQ(s20.st.settings.auxiliary, 0.05);
  EXPECT_EQ(s20.rest(), "SENTINEL");
}

// The comparison is with exactly 0 and has no tolerance: -0.0 equals 0 and quits, while 1e-300 is
// taken as a pressure.
TEST(ConditionsPrompt, ZeroPressureQuits) {
  Session s("0 800 0.5\n");
  int done = 0;
  EXPECT_FALSE(conditions_prompt(s.st, s.io, done));
  Session neg("-0.0 800 0.5\n");
  EXPECT_FALSE(conditions_prompt(neg.st, neg.io, done));
  Session tiny("1e-300 800 0.5\n");
  EXPECT_TRUE(conditions_prompt(tiny.st, tiny.io, done));
}

// "1000" ends in the middle of a read, "x" at the prompt repeated after the retry message.
TEST(ConditionsPrompt, EndOfInputIsFatal) {
  for (const char* script : {"", "1000\n", "x\n"}) {
    std::istringstream in(script);
    std::ostringstream out;
    common::Output console(out);
    common::LineInput lines(in);
    common::FreeFormReader reader(lines);
    Console io{reader, console};
    Answers st;
    int done = 0;
    EXPECT_THROW(conditions_prompt(st, io, done), common::FatalStop);
    console.flush();
    const std::string t = out.str();
    EXPECT_EQ(t.substr(t.size() - kEof.size()), kEof) << script;
  }
}

}  // namespace
}  // namespace fluidcalc
