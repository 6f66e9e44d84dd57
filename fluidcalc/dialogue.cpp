#include "fluidcalc/dialogue.hpp"

#include <cmath>
#include <string>

#include "common/format.hpp"

#include "fluidcalc/messages.hpp"
#include "fluidcalc/state/dispatch.hpp"

namespace fluidcalc {

namespace {

// ln 10 as the oxygen-fugacity entries use it (single precision) and as the
// sulphur-fugacity entries do.
constexpr double kLn10O2 = 2.3025851249694824;
constexpr double kLn10S2 = 2.302585093;

using common::Layout;

[[noreturn]] void end_of_input(FluidState& st, const common::ReadStatus& status) {
  common::fatal(*st.console, status.message());
}

void say(FluidState& st, const Layout& layout) { layout.write(*st.console, {}); }

// Reads one guarded value until it can be read, repeating the prompt.
template <class T>
void ask_value(FluidState& st, common::FreeFormReader& in, const Layout& prompt, T& value) {
  int status = 0;
  do {
    say(st, prompt);
    status = guarded_read(st, in, {&value});
  } while (input_retry(st, status) == 1);
}

// Sulphur buffer of the sulphur-bearing models.
void sulphur_buffer(FluidState& st, common::FreeFormReader& in) {
  static const Layout kMenu(
      R"L((" Choose a buffer:", /, "  1 - Pyrite + Pyrrhotite", /, "  2 - Pyrrhotite", /, "  3 - f(S2) "))L");
  static const Layout kFeS(R"L((" Enter atomic Fe/S of pyrrhotite: "))L");
  static const Layout kFeSRange(
      R"L((" Fe/S of pyrrhotite must be above 0 and at most 1.0038, try again..."))L");
  static const Layout kLogFS2(R"L((" Enter log10[f(S2)]: "))L");
  BufferSettings& b = st.buf;
  for (;;) {
    say(st, kMenu);
    int status = guarded_read(st, in, {&b.buf_choice});
    if (status == 0 && (b.buf_choice < 1 || b.buf_choice > 3)) status = 1;
    if (input_retry(st, status) == 0) break;
  }
  if (b.buf_choice == 2) {
    // The pyrrhotite buffer takes the log of 1 - 1.9962 r/(r + 1): it needs
    // a positive Fe/S at most about 1.0038.
    for (;;) {
      ask_value(st, in, kFeS, b.buf_param);
      const double r = b.buf_param;
      if (r > 0 && 1 - 1.9962 * r / (r + 1) >= 0) break;
      say(st, kFeSRange);
    }
  } else if (b.buf_choice == 3) {
    ask_value(st, in, kLogFS2, b.buf_param);
    b.buf_param = b.buf_param * kLn10S2;
  }
}

// Oxygen buffer of the graphite-buffered models (codes 7 and 8).
void oxygen_buffer(FluidState& st, common::FreeFormReader& in) {
  static const Layout kModify(R"L((" Modify default buffer (max H2O) (Y/N)? "))L");
  static const Layout kMenu(
      R"L((" Select buffer: ", /, " 1 - aQFM, Holland & Powell, 298-1200K", /, " 2 - Maximum H2O content, 523-1273K, .5-30kbar", /, " 3 - constant f(O2)", /, " 4 - aQ-Ru-Cc-Tn-Gph, Holland & Powell", /, " 5 - ln(f(O2))= a + (b + c*p)/t + d/t**2 + e/t**3 "))L");
  static const Layout kCoef(R"L((" Enter a-e :"))L");
  static const Layout kLogFO2(R"L((" Enter log10[f(O2)]: "))L");
  static const Layout kOffset(R"L((" Modify calculated fO2 by a constant (Y/N)? "))L");
  static const Layout kOffsetValue(R"L((" Enter constant in units of log10(fO2): "))L");
  BufferSettings& b = st.buf;
  for (;;) {
    say(st, kModify);
    const bool modify = ask_yes(st, in);
    b.buf_param = 0;
    b.buf_choice = 2;  // maximum H2O content
    if (!modify) return;

    say(st, kMenu);
    int status = guarded_read(st, in, {&b.buf_choice});
    if (input_retry(st, status) == 1) continue;
    if (b.buf_choice > 5 || b.buf_choice < 1) {
      warn(st, 173, b.buf_param, st.eos_code, "RFLUID");
      continue;
    }
    if (b.buf_choice == 5) {
      do {
        say(st, kCoef);
        status = guarded_read(st, in, {&b.buf_coef[1], &b.buf_coef[2], &b.buf_coef[3],
                                       &b.buf_coef[4], &b.buf_coef[5]});
      } while (input_retry(st, status) == 1);
    } else if (b.buf_choice == 3) {
      ask_value(st, in, kLogFO2, b.buf_param);
      b.buf_param = b.buf_param * kLn10O2;
      return;  // a constant f(O2) takes no offset
    }
    for (;;) {
      say(st, kOffset);
      if (!ask_yes(st, in)) return;
      say(st, kOffsetValue);
      status = guarded_read(st, in, {&b.buf_param});
      if (input_retry(st, status) == 0) break;
    }
    b.buf_param = b.buf_param * kLn10O2;
    return;
  }
}

// Graphite activity and the dependent fugacities (codes 7, 8, 10, 11, 12).
void graphite(FluidState& st, common::FreeFormReader& in) {
  static const Layout kDependent(
      R"L((" Compute f(H2) & f(O2) as the dependent fugacities", /, " (do not unless you project through carbon) (Y/N)? "))L");
  static const Layout kReduce(R"L((" Reduce graphite activity (Y/N)? "))L");
  static const Layout kActivity(R"L((" Enter activity of graphite: "))L");
  static const Layout kActivityRange(R"L((" Graphite activity must be above 0, try again..."))L");
  BufferSettings& b = st.buf;
  for (;;) {
    say(st, kDependent);
    b.dep_h2_o2 = ask_yes(st, in) ? 1 : 0;
    say(st, kReduce);
    if (!ask_yes(st, in)) return;
    int status = 0;
    for (;;) {
      say(st, kActivity);
      status = guarded_read(st, in, {&b.xaux});
      if (status != 0 || b.xaux > 0) break;
      say(st, kActivityRange);
    }
    if (input_retry(st, status) == 1) continue;  // both questions again
    b.xaux = std::log(b.xaux);
    return;
  }
}

}  // namespace

int input_retry(FluidState& st, int& status) {
  static const Layout kRetry(
      R"L((/, " Your input is incorrect, probably you are using ", "a character where", /, " you should be using a number ", "or vice versa, try again...", /))L");
  if (status == 0) return 0;
  say(st, kRetry);
  status = 0;
  return 1;
}

int guarded_read(FluidState& st, common::FreeFormReader& in,
                 std::initializer_list<common::Target> targets) {
  st.console->flush();
  const common::ReadStatus status = in.read(targets);
  if (status.code == common::ReadStatus::Code::EndOfInput) end_of_input(st, status);
  return status.ok() ? 0 : 1;
}

bool ask_yes(FluidState& st, common::FreeFormReader& in) {
  st.console->flush();
  std::string line;
  if (!in.line(line)) {
    common::ReadStatus eof;
    eof.code = common::ReadStatus::Code::EndOfInput;
    end_of_input(st, eof);
  }
  return !line.empty() && (line[0] == 'y' || line[0] == 'Y');
}

void rfluid(FluidState& st, common::FreeFormReader& in) {
  static const Layout kTitle(R"L((" Select fluid equation of state:"))L");
  static const Layout kEntry(R"L((2X, I2, " - ", A54))L");
  static const Layout kXS(R"L((" Enter X(S), i.e., {n(S)/[n(S) + n(C)]}: "))L");
  static const Layout kXC(R"L((" Enter X(C), i.e., {n(C)/[n(S)+n(C)+n(O)+n(H)]}: "))L");

  st.buf.buf_choice = 1;
  st.buf.xaux = 0;
  st.buf.buf_param = 0;

  for (;;) {
    say(st, kTitle);
    for (int i = 0; i < 24; ++i) kEntry.write(*st.console, {i, kEosMenu[i]});
    int status = guarded_read(st, in, {&st.eos_code});
    // Codes below 0 are taken (they run as code 0); above 23 is no code.
    if (status == 0 && st.eos_code > 23) status = 1;
    if (input_retry(st, status) == 0) break;
  }

  const int code = st.eos_code;
  if (code == 9) return;
  if (code == 12 || code == 17 || code == 19 || code == 20) sulphur_buffer(st, in);
  if (code == 7 || code == 8) oxygen_buffer(st, in);

  switch (code) {
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
      graphite(st, in);
      break;
    case 19:
      ask_value(st, in, kXS, st.buf.xaux);
      break;
    case 20:
      ask_value(st, in, kXC, st.buf.xaux);
      break;
    default:
      break;
  }
}

bool conditions_prompt(FluidState& st, common::FreeFormReader& in, std::string_view label,
                       int& pt_prompt_done) {
  static const Layout kQuit(R"L((/, " Enter a zero for pressure to quit.", /))L");
  static const Layout kPT(R"L((/, " Enter p(bar), T(K): "))L");
  static const Layout kPTXS(R"L((/, " Enter p(bar), T(K), X(O), X(S): "))L");
  static const Layout kPTXC(R"L((/, " Enter p(bar), T(K), X(O), X(C): "))L");
  static const Layout kPTX(R"L((/, " Enter p(bar), T(K), ", A8, ": "))L");

  say(st, kQuit);
  Conditions& c = st.cond;
  const int code = st.eos_code;
  int status = 0;
  do {
    if (code == 4 || code == 9 ||
        ((code == 7 || code == 8) && (pt_prompt_done == 0 || st.buf.buf_choice != 3))) {
      say(st, kPT);
      c.xcomp = 1;
      pt_prompt_done = 1;
      status = guarded_read(st, in, {&c.pres, &c.temp});
    } else if (code == 19) {
      say(st, kPTXS);
      status = guarded_read(st, in, {&c.pres, &c.temp, &c.xcomp, &st.buf.xaux});
    } else if (code == 20) {
      say(st, kPTXC);
      status = guarded_read(st, in, {&c.pres, &c.temp, &c.xcomp, &st.buf.xaux});
    } else {
      kPTX.write(*st.console, {label});
      status = guarded_read(st, in, {&c.pres, &c.temp, &c.xcomp});
      // Codes 7 and 8 reach this branch only with a constant f(O2) buffer:
      // the third value is then its log10.
      if (status == 0 && (code == 7 || code == 8)) st.buf.buf_param = c.xcomp * kLn10S2;
    }
  } while (input_retry(st, status) == 1);
  return c.pres != 0;
}

}  // namespace fluidcalc
