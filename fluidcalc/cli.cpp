/*
 * Turns the words after the program name into an Options, or throws a UsageError whose one-line
 * message names the flag and what it takes. parse_args works in two stages: a loop reads the flags
 * one at a time through the small parsers above it, then the checks after the loop decide the mode
 * and refuse combinations that don't fit, so the order of flags on the command line doesn't matter
 * to those checks. Nothing here opens a file or evaluates a model, and limits that depend on the
 * chosen code or on the grid's node count are left to the caller. The usage line and the help text
 * live here too and must be kept in step with the flags by hand.
 */
#include "fluidcalc/cli.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>
#include <vector>

#include "common/read.hpp"
#include "fluidsuite/models.hpp"
#include "fluidsuite/setup.hpp"

#include "fluidcalc/jobs.hpp"

namespace fluidcalc {

namespace {

// Being noreturn, it lets the callers below use a value straight after a failed check without a
// return of their own.
[[noreturn]] void refuse(const std::string& message) { throw UsageError{"fluidcalc: " + message}; }

// Built from kLastCode, so the messages follow the library's range; with a last code of 23 it
// reads "an EoS code 0 to 23".
std::string eos_codes() { return "an EoS code 0 to " + std::to_string(fluidsuite::kLastCode); }

// Quotes the offending text as typed: flag "--code" with "24" gives: --code takes an EoS code 0 to
// 23, not "24".
[[noreturn]] void bad_value(std::string_view flag, std::string_view takes, std::string_view got) {
  refuse(std::string(flag) + " takes " + std::string(takes) + ", not \"" + std::string(got) + "\"");
}

// A number of the flag's value `all` (the value itself, or one of its parts):
// beyond the range of a double (1e999) it is refused as such, not taken as
// infinity.
double number(std::string_view flag, std::string_view takes, std::string_view text, std::string_view all = {}) {
  double v = 0;
  // A lone number is its own whole value. For a part of a list both are shown: in "1:1e999:1" the
  // message quotes the whole text and then names 1e999 as the part out of range.
  if (all.empty()) all = text;
  if (!common::parse_real(text, v)) bad_value(flag, takes, all);
  if (!std::isfinite(v))
    refuse(std::string(flag) + " takes " + std::string(takes) + ", not \"" + std::string(all) + "\": " +
           std::string(text) + " is beyond the range of a double");
  return v;
}

// A fraction from 0 to 1.
double fraction(std::string_view flag, std::string_view what, std::string_view text) {
  const std::string takes = "a number from 0 to 1, " + std::string(what);
  const double v = number(flag, takes, text);
  // Both ends are allowed. A value such as 30 is refused, not clamped to 1 or read as a
  // percentage.
  if (!(v >= 0 && v <= 1)) bad_value(flag, takes, text);
  return v;
}

// The bounds lo and hi are inclusive, and v is compared with them only once the text has parsed.
int whole(std::string_view flag, std::string_view takes, std::string_view text, int lo, int hi) {
  int v = 0;
  if (common::parse_int(text, v) != common::ReadStatus::Code::Ok || v < lo || v > hi)
    bad_value(flag, takes, text);
  return v;
}

// Gives one part more than there are separators, empty parts included: "1::3" has three parts and
// an empty text has one. Callers rely on that count to check the shape of a list. The parts are
// views into s, so the text behind it must outlive them.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = s.find(sep);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

double positive(std::string_view flag, std::string_view takes, std::string_view text) {
  const double v = number(flag, takes, text);
  // Zero is refused as well as negative numbers, since a molar volume or a density of 0 has no
  // meaning.
  if (!(v > 0 && v <= std::numeric_limits<double>::max())) bad_value(flag, takes, text);
  return v;
}

// Checks the shape alone: "1000:2000" has two parts and is refused, but "1000:2000:-5" passes, and
// its step is refused later, when the grid is checked.
AxisRange axis(std::string_view flag, std::string_view unit, std::string_view text) {
  const std::string takes = "MIN:MAX:STEP, three numbers in " + std::string(unit);
  const std::vector<std::string_view> parts = split(text, ':');
  if (parts.size() != 3) bad_value(flag, takes, text);
  // Braces evaluate their items from left to right, so the first bad part is the one reported.
  return {number(flag, takes, parts[0], text), number(flag, takes, parts[1], text), number(flag, takes, parts[2], text)};
}

}  // namespace

// Returns early for help, version and the model list; otherwise the result is in the mode
// Dialogue, Answers or Flags. A missing --x is not refused here, because whether it is needed
// depends on the code.
Options parse_args(std::span<const std::string> args) {
  Options o;
  if (args.empty()) return o;
  // Set by the flags that give a code, a grid axis or an isochore, which cannot go with --answers.
  // The choice flags and --x are tested one by one after the loop instead.
  bool any_flag_mode = false;
  std::set<std::string> given;  // each flag once: a second one would silently win
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inline_value;
    // Splits --flag=value at the first '=', so "--output=a=b" names the file "a=b". Short flags
    // are not split: "-o=x" ends as an unknown option.
    if (flag.size() > 2 && flag.compare(0, 2, "--") == 0) {
      const std::size_t eq = flag.find('=');
      if (eq != std::string::npos) {
        inline_value = flag.substr(eq + 1);
        flag = flag.substr(0, eq);
      }
    }
    // Short and long spellings share one entry in the set, so "-o a --output=b" counts as a
    // repeat. The flag itself keeps the spelling typed, for the messages.
    const std::string same = flag == "-o" ? "--output" : flag == "-q" ? "--quiet" : flag == "-h" ? "--help" : flag;
    if (same.compare(0, 1, "-") == 0 && !given.insert(same).second) {
      const std::string alias = same == "--output" ? " (-o is --output)" : same == "--quiet" ? " (-q is --quiet)" : "";
      refuse(flag + " is given more than once" + alias);
    }
    // Takes the text after '=' if there was one, even an empty one, and otherwise the next
    // argument. It moves i on, so the loop doesn't read that argument as a flag; this is how
    // "--fo2 -20" gets its negative number. Call it at most once per flag.
    const auto value = [&](std::string_view takes) -> std::string {
      if (inline_value) return *inline_value;
      if (i + 1 >= args.size()) refuse(flag + " needs a value: " + std::string(takes));
      return args[++i];
    };
    const auto no_value = [&] {
      if (inline_value) refuse(flag + " takes no value");
    };
    fluidsuite::Choices& c = o.choices;
    if (flag == "--help" || flag == "-h") {
      no_value();
      // Returns at once, so later arguments are not looked at, while a bad flag before this one
      // has already been refused. --version does the same: "--version --code 99" succeeds.
      o.mode = Options::Mode::Help;
      return o;
    } else if (flag == "--version") {
      no_value();
      o.mode = Options::Mode::Version;
      return o;
    } else if (flag == "--list-models") {
      no_value();
      // Unlike --help, this lets the loop go on, so a bad flag after it is still refused.
      o.mode = Options::Mode::ListModels;
    } else if (flag == "--answers") {
      o.answers = value("a file of dialogue answers");
      o.mode = Options::Mode::Answers;
    } else if (flag == "--code") {
      // The two temporary strings live until whole returns, so passing them as views is sound
      // here; don't keep such a view beyond the call.
      o.code = whole(flag, eos_codes(), value(eos_codes()), 0, fluidsuite::kLastCode);
      any_flag_mode = true;
    } else if (flag == "--buffer") {
      c.buffer = whole(flag, "an oxygen buffer 1 to 5", value("an oxygen buffer 1 to 5"), 1, 5);
    } else if (flag == "--fo2") {
      c.fo2 = number(flag, "log10 f(O2), a number", value("log10 f(O2), a number"));
    } else if (flag == "--buffer-equation") {
      const std::string takes = "five numbers A,B,C,D,E";
      // Must be a named string: the parts below are views into it.
      const std::string text = value(takes);
      const std::vector<std::string_view> parts = split(text, ',');
      if (parts.size() != 5) bad_value(flag, takes, text);
      // Filled completely before it is stored, so a bad fifth number leaves no half-read equation
      // behind.
      std::array<double, 5> e{};
      for (int k = 0; k < 5; ++k) e[k] = number(flag, takes, parts[k], text);
      c.buffer_equation = e;
    } else if (flag == "--offset") {
      c.offset = number(flag, "a number of log10 units", value("a number of log10 units"));
    } else if (flag == "--dependent") {
      const std::string takes = "h2,o2 (f(H2) and f(O2) dependent) or h2o,co2 (the default)";
      const std::string v = value(takes);
      // Four separators are accepted, but the order and the lower case are fixed: "o2,h2" is
      // refused.
      if (v == "h2,o2" || v == "h2|o2" || v == "h2-o2" || v == "h2/o2") {
        c.dependent = true;
      } else if (v == "h2o,co2" || v == "h2o|co2" || v == "h2o-co2" || v == "h2o/co2") {
        c.dependent = false;
      } else {
        bad_value(flag, takes, v);
      }
    } else if (flag == "--graphite-activity") {
      const std::string takes = "the activity of graphite, above 0 and at most 1";
      const std::string v = value(takes);
      const double a = number(flag, takes, v);
      // The library's own test of the range is used, so 0 and 1.5 are refused here.
      if (!fluidsuite::graphite_activity_in_range(a)) bad_value(flag, takes, v);
      c.graphite_activity = a;
    } else if (flag == "--sulphur-buffer") {
      c.sulphur_buffer = whole(flag, "a sulphur buffer 1 to 3", value("a sulphur buffer 1 to 3"), 1, 3);
    } else if (flag == "--fe-s") {
      // Any finite number passes at this point; the limit on Fe/S is applied later, which is why
      // 1.5 is refused with a different message.
      c.fe_s = number(flag, "a number, the atomic Fe/S of pyrrhotite", value("a number, the atomic Fe/S of pyrrhotite"));
    } else if (flag == "--log-fs2") {
      c.log_fs2 = number(flag, "log10 f(S2), a number", value("log10 f(S2), a number"));
    } else if (flag == "--xs") {
      c.xs = number(flag, "a number, X(S)", value("a number, X(S)"));
    } else if (flag == "--xc") {
      c.xc = number(flag, "a number, X(C)", value("a number, X(C)"));
    } else if (flag == "--p") {
      o.p = axis(flag, "bar", value("MIN:MAX:STEP in bar"));
      any_flag_mode = true;
    } else if (flag == "--t") {
      o.t = axis(flag, "K", value("MIN:MAX:STEP in K"));
      any_flag_mode = true;
    } else if (flag == "--isochore") {
      o.isochore = positive(flag, "a molar volume above 0, in cm3/mol", value("a molar volume in cm3/mol"));
      any_flag_mode = true;
    } else if (flag == "--density") {
      o.density = positive(flag, "a density above 0, in g/cm3", value("a density in g/cm3"));
      any_flag_mode = true;
    } else if (flag == "--x") {
      // The range holds whatever the code is, even for one that takes no composition variable:
      // --code 4 with --x 1.5 is refused.
      o.x = fraction(flag, "the code's composition variable",
                     value("a number from 0 to 1, the code's composition variable"));
    } else if (flag == "--format") {
      const std::string v = value("zizeriza, csv or json");
      if (v == "zizeriza") {
        o.format = Format::Zizeriza;
      } else if (v == "csv") {
        o.format = Format::Csv;
      } else if (v == "json") {
        o.format = Format::Json;
      } else {
        bad_value(flag, "zizeriza, csv or json", v);
      }
    } else if (flag == "-o" || flag == "--output") {
      const std::string v = value("a file name");
      // Reached by "--output=" or by an empty argument after -o.
      if (v.empty()) bad_value(flag, "a file name", v);
      o.output = v;
    } else if (flag == "--jobs") {
      const std::string v = value("a whole number from 1 to 4096");
      const std::optional<int> jobs = parse_jobs(v);
      if (!jobs) bad_value(flag, "a whole number from 1 to 4096", v);
      o.jobs = *jobs;
    } else if (flag == "--quiet" || flag == "-q") {
      no_value();
      o.quiet = true;
    } else if (flag == "--derivatives") {
      no_value();
      o.derivatives = true;
    } else {
      // Words without a dash end here too, since there are no positional arguments.
      refuse("unknown option " + flag + " (fluidcalc --help lists them)");
    }
  }
  // Leaves before the checks on combinations: the list needs neither a code nor a grid.
  if (o.mode == Options::Mode::ListModels) return o;
  // Comes before the split by mode, so it holds for --answers as well as for a grid given by
  // flags. The classic format is the default, so leaving out --format is refused too.
  if (o.derivatives && o.format == Format::Zizeriza)
    refuse("--derivatives needs --format csv or json: the classic file has no columns for them");
  if (o.mode == Options::Mode::Answers) {
    if (any_flag_mode) refuse("--answers takes its code and grid from the answers: no --code, --p or --t");
    const fluidsuite::Choices& c = o.choices;
    // What remains allowed with --answers concerns the output and the run: --format,
    // --derivatives, -o, --jobs and --quiet.
    if (c.buffer || c.fo2 || c.buffer_equation || c.offset || c.dependent || c.graphite_activity ||
        c.sulphur_buffer || c.fe_s || c.log_fs2 || c.xs || c.xc || o.x)
      refuse("--answers takes every choice from the answers: no choice flags");
    return o;
  }
  // Any argument that gets this far rules out the dialogue, so "--quiet" alone is refused for want
  // of --code.
  o.mode = Options::Mode::Flags;
  if (!o.code) refuse("--code is needed: " + eos_codes() + " (or --answers FILE, or no arguments for the dialogue)");
  // An isochore replaces the pressure axis, so this branch must return before the check that
  // demands --p.
  if (o.isochore || o.density) {
    if (o.isochore && o.density) refuse("--isochore and --density each ask for an isochore: give one of them");
    const std::string which = o.isochore ? "--isochore" : "--density";
    if (o.p) refuse(which + " finds the pressures: no --p");
    if (!o.t) refuse("--t is needed: MIN:MAX:STEP in K");
    if (o.format == Format::Zizeriza)
      refuse(which + " writes csv or json rows: give --format csv or --format json");
    return o;
  }
  if (!o.p) refuse("--p is needed: MIN:MAX:STEP in bar");
  if (!o.t) refuse("--t is needed: MIN:MAX:STEP in K");
  return o;
}

// Ends without a newline, which whoever prints it adds; the help text opens with it.
std::string usage_line() {
  return "usage: fluidcalc [--code N (--p MIN:MAX:STEP | --isochore V | --density RHO) --t MIN:MAX:STEP [--x X]"
         " [choices] | --answers FILE]"
         " [--format zizeriza|csv|json [--derivatives]] [-o FILE] [--jobs N] [--quiet] | --list-models | --help | --version";
}

// The raw string starts with the newline that ends the usage line, and its layout is printed as it
// stands. The code range "0 to 23" is written out here, not taken from kLastCode, so a new code
// means editing this text as well.
std::string help_text() {
  return usage_line() + R"(

Without arguments fluidcalc is the dialogue: it asks for the EoS code, its
choices, the conditions and the grid, and writes zizeriza.out.

  --code N                 EoS code 0 to 23 (fluidcalc --list-models lists them)
  --p MIN:MAX:STEP         pressures, bar
  --t MIN:MAX:STEP         temperatures, K
  --x X                    the code's composition variable, 0 to 1: X(CO2), X(O) or
                           X(H2) (codes 4, 7, 8 and 9 take none; the default there is 1)
  --isochore V             in place of --p: at each temperature the pressure at
                           which the model gives the molar volume V (cm3/mol),
                           one csv or json row each (codes 0-6, 13, 15, 18, 21-23)
  --density RHO            the same for the density RHO (g/cm3)
Choices (as the dialogue asks them; an omitted one is the dialogue's default):
  --buffer 1..5            oxygen buffer of codes 7 and 8: 1 aQFM, 2 maximum H2O
                           (default), 3 constant f(O2), 4 aQ-Ru-Cc-Tn-Gph, 5 equation
  --fo2 LOG10              buffer 3: log10 f(O2)
  --buffer-equation A,B,C,D,E
                           buffer 5: ln f(O2) = A + (B + C*p)/T + D/T^2 + E/T^3
  --offset D               buffers 1, 2, 4, 5: added to log10 f(O2)
  --dependent h2,o2        codes 7, 8, 10, 11, 12: f(H2) and f(O2) as the dependent
                           fugacities (default h2o,co2)
  --graphite-activity A    codes 7, 8, 10, 11, 12: activity of graphite (default 1)
  --sulphur-buffer 1..3    codes 12, 17, 19, 20: 1 pyrite + pyrrhotite (default),
                           2 pyrrhotite, 3 given f(S2)
  --fe-s R                 sulphur buffer 2: atomic Fe/S of pyrrhotite
  --log-fs2 V              sulphur buffer 3: log10 f(S2)
  --xs X                   code 19: X(S) = n(S)/(n(S) + n(C))
  --xc X                   code 20: X(C) = n(C)/(n(S) + n(C) + n(O) + n(H))
Output:
  --format zizeriza|csv|json
                           zizeriza (default): the classic file, byte for byte as
                           the dialogue writes it; csv and json: every node's
                           status, fractions, ln f, phi, volume, ln f(O2), X(O)
                           and notices, numbers in their shortest exact text;
                           f in bar, ln f and phi on a standard state of 1 bar.
                           Only status "ok" is the model's answer: the others
                           are "not converged", "no composition", "outside the
                           model", "stopped", "no root" (an isochore) and "pure
                           CO2 assumed"
  --derivatives            csv and json: also each node's derivatives at fixed
                           composition: ln_phi_*, dlnf_dp_* (1/bar), dlnf_dt_*
                           (1/K), vbar_* (cm3/mol), z, alpha_per_k, beta_per_bar
                           and the departures g_res_j_per_mol, h_res_j_per_mol,
                           s_res_j_per_mol_k, cp_res_j_per_mol_k (an isochore's
                           at the pressure found)
  -o FILE                  the output file (default zizeriza.out for zizeriza,
                           standard output for csv and json)
  --quiet                  no rows on the console (notices still shown)
  --jobs N                 worker threads (default: the cores this process may
                           use, or FLUIDCALC_JOBS)
Other:
  --answers FILE           run a dialogue script (the lines a user would type)
                           without showing the prompts
  --list-models            the table of EoS codes
  --help                   this text
  --version                the version of fluidcalc (that of the fluidsuite library)

Exit status: 0 done, 1 a fatal stop or lost output, 2 a bad command line,
130 or 143 interrupted (SIGINT, SIGTERM).
)";
}

}  // namespace fluidcalc
