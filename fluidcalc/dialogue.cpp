/*
 * Runs the console questions that choose a fluid equation of state and then fetch the conditions
 * for each calculation. rfluid comes first: it resets the shared settings, stores the chosen code
 * and asks the follow-up questions that the model's table entry calls for. conditions_prompt then
 * uses that code to decide which values to request, and reports whether to go on. Reads of numbers
 * go through guarded_read and input_retry, which turn unreadable input into a repeated prompt,
 * while the end of input stops the program.
 */
#include "fluidcalc/dialogue.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "common/format.hpp"

#include "fluidsuite/models.hpp"
#include "fluidsuite/notices.hpp"

namespace fluidcalc {

namespace {

using common::Layout;
using fluidsuite::kLn10Oxygen;
using fluidsuite::kLn10Sulphur;
using fluidsuite::ModelSettings;

[[noreturn]] void end_of_input(Console& io, const common::ReadStatus& status) {
  common::fatal(io.out, status.message());
}

void say(Console& io, const Layout& layout) { layout.write(io.out, {}); }

// Reads one guarded value until it can be read, repeating the prompt.
template <class T>
void ask_value(Console& io, const Layout& prompt, T& value) {
  // The status is also cleared by input_retry, so each pass starts from a clean state.
  int status = 0;
  do {
    say(io, prompt);
    status = guarded_read(io, {&value});
  } while (input_retry(io.out, status) == 1);
}

// Sulphur buffer of the sulphur-bearing models.
void sulphur_buffer(ModelSettings& b, Console& io) {
  // Choice 1 needs no number, so buffer_parameter keeps the 0 that rfluid gave it. For choice 2 it
  // holds the atomic Fe/S, for choice 3 the natural log of f(S2).
  static const Layout kMenu(
      R"L((" Choose a buffer:", /, "  1 - Pyrite + Pyrrhotite", /, "  2 - Pyrrhotite", /, "  3 - f(S2) "))L");
  static const Layout kFeS(R"L((" Enter atomic Fe/S of pyrrhotite: "))L");
  static const Layout kFeSRange(
      R"L((" Fe/S of pyrrhotite must be above 0 and at most 1.0038, try again..."))L");
  static const Layout kLogFS2(R"L((" Enter log10[f(S2)]: "))L");
  for (;;) {
    say(io, kMenu);
    int status = guarded_read(io, {&b.buffer_choice});
    // An out-of-range choice is turned into a failed read, so that one retry path handles both
    // cases and the menu is shown again.
    if (status == 0 && (b.buffer_choice < 1 || b.buffer_choice > 3)) status = 1;
    if (input_retry(io.out, status) == 0) break;
  }
  if (b.buffer_choice == 2) {
    for (;;) {
      ask_value(io, kFeS, b.buffer_parameter);
      // ask_value only guarantees a readable number; the range is tested here, and a rejected
      // value brings the prompt back.
      if (fluidsuite::fe_s_accepted(b.buffer_parameter)) break;
      say(io, kFeSRange);
    }
  } else if (b.buffer_choice == 3) {
    ask_value(io, kLogFS2, b.buffer_parameter);
    // The user types a base-10 log but the setting is kept as a natural log: an entry of -2 is
    // stored as about -4.6.
    b.buffer_parameter = b.buffer_parameter * kLn10Sulphur;
  }
}

// Oxygen buffer of the graphite-buffered models (codes 7 and 8).
void oxygen_buffer(Answers& a, Console& io) {
  static const Layout kModify(R"L((" Modify default buffer (max H2O) (Y/N)? "))L");
  static const Layout kMenu(
      R"L((" Select buffer: ", /, " 1 - aQFM, Holland & Powell, 298-1200K", /, " 2 - Maximum H2O content, 523-1273K, .5-30kbar", /, " 3 - constant f(O2)", /, " 4 - aQ-Ru-Cc-Tn-Gph, Holland & Powell", /, " 5 - ln(f(O2))= a + (b + c*p)/t + d/t**2 + e/t**3 "))L");
  static const Layout kCoef(R"L((" Enter a-e :"))L");
  static const Layout kLogFO2(R"L((" Enter log10[f(O2)]: "))L");
  static const Layout kOffset(R"L((" Modify calculated fO2 by a constant (Y/N)? "))L");
  static const Layout kOffsetValue(R"L((" Enter constant in units of log10(fO2): "))L");
  ModelSettings& b = a.settings;
  for (;;) {
    say(io, kModify);
    const bool modify = ask_yes(io);
    // Both fields are reset on every pass, because a bad menu answer restarts from the first
    // question. Answering no then leaves the default buffer with a zero offset.
    b.buffer_parameter = 0;
    b.buffer_choice = 2;  // maximum H2O content
    if (!modify) return;

    say(io, kMenu);
    int status = guarded_read(io, {&b.buffer_choice});
    if (input_retry(io.out, status) == 1) continue;
    if (b.buffer_choice > 5 || b.buffer_choice < 1) {
      io.out.write(fluidsuite::catalogue_warning_text(173, b.buffer_parameter, a.eos_code, "RFLUID"));
      continue;
    }
    if (b.buffer_choice == 5) {
      std::array<double, 5>& e = b.buffer_equation;
      do {
        say(io, kCoef);
        // The five coefficients are one read, so a failure on one of them asks for the whole set
        // again.
        status = guarded_read(io, {&e[0], &e[1], &e[2], &e[3], &e[4]});
      } while (input_retry(io.out, status) == 1);
    } else if (b.buffer_choice == 3) {
      ask_value(io, kLogFO2, b.buffer_parameter);
      b.buffer_parameter = b.buffer_parameter * kLn10Oxygen;
      return;  // a constant f(O2) takes no offset
    }
    // Reached by choices 1, 2, 4 and 5, where buffer_parameter is an offset to the calculated
    // value and not the fugacity itself. An unreadable constant repeats the yes/no question too,
    // giving the user a chance to decline.
    for (;;) {
      say(io, kOffset);
      if (!ask_yes(io)) return;
      say(io, kOffsetValue);
      status = guarded_read(io, {&b.buffer_parameter});
      if (input_retry(io.out, status) == 0) break;
    }
    // Converts the offset from log10 units to natural log units, so 0.5 becomes about 1.15.
    b.buffer_parameter = b.buffer_parameter * kLn10Oxygen;
    return;
  }
}

// Graphite activity and the dependent fugacities (codes 7, 8, 10, 11, 12).
// Only an accepted activity (above 0) is stored: after a failed read the
// questions are asked again with ln a(graphite) as it was.
void graphite(ModelSettings& b, Console& io) {
  static const Layout kDependent(
      R"L((" Compute f(H2) & f(O2) as the dependent fugacities", /, " (do not unless you project through carbon) (Y/N)? "))L");
  static const Layout kReduce(R"L((" Reduce graphite activity (Y/N)? "))L");
  static const Layout kActivity(R"L((" Enter activity of graphite: "))L");
  static const Layout kActivityRange(R"L((" Graphite activity must be above 0, try again..."))L");
  for (;;) {
    say(io, kDependent);
    b.dependent_h2_o2 = ask_yes(io);
    say(io, kReduce);
    // Declining leaves auxiliary at the 0 set by rfluid, which as a natural log means an activity
    // of 1.
    if (!ask_yes(io)) return;
    int status = 0;
    double activity = 0;
    for (;;) {
      say(io, kActivity);
      status = guarded_read(io, {&activity});
      // An unreadable entry leaves this inner loop to restart both questions, whereas a readable
      // but rejected one only repeats the activity prompt.
      if (status != 0 || fluidsuite::graphite_activity_accepted(activity)) break;
      say(io, kActivityRange);
    }
    if (input_retry(io.out, status) == 1) continue;  // both questions again
    // The logarithm needs an activity above 0, which the loop above has ensured. An activity of
    // 0.5 is stored as about -0.693.
    b.auxiliary = std::log(activity);
    return;
  }
}

}  // namespace

// Returns 1 when the caller must ask again and 0 when it may go on. A nonzero status is reset to 0
// after the message, so callers must use the return value, not status, to see whether the read
// failed.
int input_retry(common::Output& out, int& status) {
  static const Layout kRetry(
      R"L((/, " Your input is incorrect, probably you are using ", "a character where", /, " you should be using a number ", "or vice versa, try again...", /))L");
  if (status == 0) return 0;
  kRetry.write(out, {});
  status = 0;
  return 1;
}

int guarded_read(Console& io, std::initializer_list<common::Target> targets) {
  // Flushing first makes the prompt visible before the program waits for an answer.
  io.out.flush();
  const common::ReadStatus status = io.in.read(targets);
  // End of input must not be reported as a plain failure: the callers' retry loops would then
  // repeat forever with nothing left to read.
  if (status.code == common::ReadStatus::Code::EndOfInput) end_of_input(io, status);
  return status.ok() ? 0 : 1;
}

// Takes a whole line and looks only at its first character, so an empty line, a leading blank or
// any other letter counts as no.
bool ask_yes(Console& io) {
  io.out.flush();
  std::string line;
  if (!io.in.line(line)) {
    // line() yields only true or false, so a status is built by hand to leave through end_of_input
    // as guarded_read does.
    common::ReadStatus eof;
    eof.code = common::ReadStatus::Code::EndOfInput;
    end_of_input(io, eof);
  }
  return !line.empty() && (line[0] == 'y' || line[0] == 'Y');
}

void rfluid(Answers& a, Console& io) {
  static const Layout kTitle(R"L((" Select fluid equation of state:"))L");
  static const Layout kEntry(R"L((2X, I2, " - ", A54))L");
  static const Layout kXS(R"L((" Enter X(S), i.e., {n(S)/[n(S) + n(C)]}: "))L");
  static const Layout kXC(R"L((" Enter X(C), i.e., {n(C)/[n(S)+n(C)+n(O)+n(H)]}: "))L");

  // These defaults must be set before the follow-up questions, since several of those leave a
  // field untouched when the user declines or the choice needs no number.
  a.settings.buffer_choice = 1;
  a.settings.auxiliary = 0;
  a.settings.buffer_parameter = 0;

  for (;;) {
    say(io, kTitle);
    for (const fluidsuite::ModelInfo& m : fluidsuite::models()) kEntry.write(io.out, {m.code, m.menu});
    int answer = 0;
    int status = guarded_read(io, {&answer});
    const std::optional<int> code = fluidsuite::menu_code(answer);
    // Marking an unknown menu number as a failure also protects the dereference below: status can
    // be 0 there only if code holds a value.
    if (status == 0 && !code) status = 1;
    if (input_retry(io.out, status) == 0) {
      a.eos_code = *code;
      break;
    }
  }

  // The graphite, X(S) and X(C) questions all store into auxiliary, so its meaning depends on the
  // model, and a later question would overwrite an earlier answer.
  const fluidsuite::Questions& asks = fluidsuite::model(a.eos_code).asks;
  if (asks.sulphur_buffer) sulphur_buffer(a.settings, io);
  if (asks.oxygen_buffer) oxygen_buffer(a, io);
  if (asks.graphite) graphite(a.settings, io);
  if (asks.xs) ask_value(io, kXS, a.settings.auxiliary);
  if (asks.xc) ask_value(io, kXC, a.settings.auxiliary);
}

// Requires an eos_code already set by rfluid. The caller owns pt_prompt_done and must keep it
// between calls, as it records that a pressure-temperature prompt has been shown.
bool conditions_prompt(Answers& a, Console& io, int& pt_prompt_done) {
  static const Layout kQuit(R"L((/, " Enter a zero for pressure to quit.", /))L");
  static const Layout kPT(R"L((/, " Enter p(bar), T(K): "))L");
  static const Layout kPTXS(R"L((/, " Enter p(bar), T(K), X(O), X(S): "))L");
  static const Layout kPTXC(R"L((/, " Enter p(bar), T(K), X(O), X(C): "))L");
  static const Layout kPTX(R"L((/, " Enter p(bar), T(K), ", A8, ": "))L");

  say(io, kQuit);
  Conditions& c = a.cond;
  const fluidsuite::ModelInfo& m = fluidsuite::model(a.eos_code);
  using fluidsuite::Prompt;
  int status = 0;
  do {
    // Buffered models normally need only pressure and temperature. With buffer choice 3, the first
    // prompt relies on the f(O2) given in oxygen_buffer, and once pt_prompt_done is 1 a third
    // value is requested as well.
    const bool pt_only = m.prompt == Prompt::pt ||
                         (m.prompt == Prompt::buffered && (pt_prompt_done == 0 || a.settings.buffer_choice != 3));
    if (pt_only) {
      say(io, kPT);
      // No composition is asked for here, so xcomp is set to 1 and does not keep a value from an
      // earlier prompt.
      c.xcomp = 1;
      pt_prompt_done = 1;
      status = guarded_read(io, {&c.pres, &c.temp});
    } else if (m.prompt == Prompt::ptxs) {
      say(io, kPTXS);
      // The fourth value replaces the X(S) held in auxiliary, so it can change with every set of
      // conditions.
      status = guarded_read(io, {&c.pres, &c.temp, &c.xcomp, &a.settings.auxiliary});
    } else if (m.prompt == Prompt::ptxc) {
      say(io, kPTXC);
      status = guarded_read(io, {&c.pres, &c.temp, &c.xcomp, &a.settings.auxiliary});
    } else {
      kPTX.write(io.out, {m.prompt_label});
      status = guarded_read(io, {&c.pres, &c.temp, &c.xcomp});
      // The buffered codes reach this branch only with a constant f(O2):
      // the third value is then its log10.
      if (status == 0 && m.prompt == Prompt::buffered) a.settings.buffer_parameter = c.xcomp * kLn10Sulphur;
    }
  } while (input_retry(io.out, status) == 1);
  // False tells the caller to quit. The test is for exactly 0 and is made only after a complete
  // successful read.
  return c.pres != 0;
}

}  // namespace fluidcalc
