/*
 * Checks what a caller chose for an EoS code and turns it into the numbers the models read. The
 * Setup constructor checks the code first, then refuses choices the model's spec does not ask for,
 * then checks each domain and converts log10 values to natural logarithms. The first fault found
 * throws Error, so no Setup comes out of a refused choice. Ready-made ModelSettings take a shorter
 * path through from_settings, where only the code is checked. The models share the buffer and
 * auxiliary fields, so what a stored number means depends on the code.
 */
#include "fluidsuite/setup.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "common/format.hpp"

#include "fluidsuite/models.hpp"
#include "fluidsuite/table/models.hpp"

namespace fluidsuite {

namespace {

using detail::model_spec;

[[noreturn]] void refuse(const std::string& what, int code = 0) { throw Error(what, code); }

std::string text(double v) { return common::shortest(v); }

// A choice outside its domain, named with its value and what it takes.
[[noreturn]] void out_of_domain(std::string_view name, std::string_view takes, const std::string& value,
                                int code = 0) {
  refuse(std::string(name) + " takes " + std::string(takes) + ", not " + value, code);
}

void finite(std::string_view name, std::string_view takes, double v) {
  if (!std::isfinite(v)) out_of_domain(name, takes, text(v));
}

// Returns the code so that the constructor can check it in its initializer list, before model_spec
// is asked about it.
int check_code(int code) {
  if (code < 0 || code > kLastCode)
    refuse("EoS code " + std::to_string(code) + " is not one of 0 to " + std::to_string(kLastCode));
  if (code == 14) refuse("EoS code 14 (EoS Birch & Feeblebop (1993)) has no model", 999);
  return code;
}

}  // namespace

bool fe_s_accepted(double r) { return r > 0 && 1 - 1.9962 * r / (r + 1) >= 0; }

bool graphite_activity_accepted(double activity) { return activity > 0; }
bool graphite_activity_in_range(double activity) { return graphite_activity_accepted(activity) && activity <= 1; }

std::optional<int> menu_code(int answer) {
  if (answer > kLastCode) return std::nullopt;
  return answer < 0 ? 0 : answer;
}

// choices_ stays empty on this path, so choices() does not tell how these settings came about.
Setup Setup::from_settings(int code, const ModelSettings& settings) {
  Setup s;
  s.code_ = check_code(code);
  s.settings_ = settings;
  return s;
}

Setup::Setup(int code, const Choices& ch) : code_(check_code(code)), choices_(ch) {
  const detail::ModelSpec& m = model_spec(code_);
  const std::string who = "EoS code " + std::to_string(code);
  // Being given is what counts, not the value: a choice equal to its default is still refused when
  // the code does not use it.
  auto unused = [&](bool given, const char* name, const std::string& why) {
    if (given) refuse(name + std::string(why));
  };
  const bool oxygen = m.asks.oxygen_buffer;
  const bool sulphur = m.asks.sulphur_buffer;
  const bool graphite = m.asks.graphite;
  const std::string none = " is not a choice of " + who;
  if (!oxygen) {
    unused(ch.buffer.has_value(), "buffer", none);
    unused(ch.fo2 || ch.ln_fo2, "fo2", none);
    unused(ch.buffer_equation.has_value(), "buffer_equation", none);
    unused(ch.offset.has_value(), "offset", none);
  }
  if (!sulphur) {
    unused(ch.sulphur_buffer.has_value(), "sulphur_buffer", none);
    unused(ch.fe_s.has_value(), "fe_s", none);
    unused(ch.log_fs2.has_value(), "log_fs2", none);
  }
  if (!graphite) {
    unused(ch.dependent.has_value(), "dependent", none);
    unused(ch.graphite_activity.has_value(), "graphite_activity", none);
  }
  unused(ch.xs && !m.asks.xs, "xs", none);
  unused(ch.xc && !m.asks.xc, "xc", none);

  ModelSettings& s = settings_;
  if (oxygen) {
    // The default here is 2, while ModelSettings starts at 1, so a code without an oxygen buffer
    // keeps 1.
    const int b = ch.buffer.value_or(2);
    if (b < 1 || b > 5)
      out_of_domain("buffer", "1 to 5 (1 aQFM, 2 maximum H2O, 3 constant f(O2), 4 aQ-Ru-Cc-Tn-Gph, 5 an equation)",
                    std::to_string(b), 173);
    s.buffer_choice = b;
    if (b == 3) {
      unused(ch.offset.has_value(), "offset", " is not a choice of buffer 3 (constant f(O2))");
      if (ch.fo2 && ch.ln_fo2) refuse("fo2 and ln_fo2 are two forms of one choice: give one");
      if (!ch.fo2 && !ch.ln_fo2) refuse("buffer 3 (constant f(O2)) needs fo2");
      if (ch.fo2) finite("fo2", "log10 f(O2), a finite number", *ch.fo2);
      if (ch.ln_fo2) finite("ln_fo2", "ln f(O2), a finite number", *ch.ln_fo2);
      // A natural logarithm is stored untouched; a log10 value of -20 becomes about -46.0517.
      s.buffer_parameter = ch.ln_fo2 ? *ch.ln_fo2 : *ch.fo2 * kLn10Oxygen;
    } else {
      unused(ch.fo2 || ch.ln_fo2, "fo2", " is a choice of buffer 3 (constant f(O2)) only");
      if (b == 5 && !ch.buffer_equation) refuse("buffer 5 needs buffer_equation (a, b, c, d, e)");
      unused(b != 5 && ch.buffer_equation, "buffer_equation", " is a choice of buffer 5 only");
      if (ch.buffer_equation) {
        const std::array<double, 5>& q = *ch.buffer_equation;
        if (!std::all_of(q.begin(), q.end(), [](double v) { return std::isfinite(v); })) {
          std::string given;
          for (const double v : q) given += (given.empty() ? "" : ", ") + text(v);
          out_of_domain("buffer_equation", "five finite numbers a, b, c, d, e", given);
        }
        for (int k = 0; k < 5; ++k) s.buffer_equation[k] = q[k];
      }
      if (ch.offset) {
        finite("offset", "a finite number of log10 units", *ch.offset);
        // The offset uses the field that holds ln f(O2) itself for buffer 3, which is why the two
        // cannot be given together. Without an offset the field stays 0.
        s.buffer_parameter = *ch.offset * kLn10Oxygen;
      }
    }
  }
  if (sulphur) {
    const int b = ch.sulphur_buffer.value_or(1);
    if (b < 1 || b > 3)
      out_of_domain("sulphur_buffer", "1 to 3 (1 pyrite + pyrrhotite, 2 pyrrhotite of Fe/S fe_s, 3 a given f(S2))",
                    std::to_string(b));
    s.buffer_choice = b;
    unused(b != 2 && ch.fe_s, "fe_s", " is a choice of sulphur buffer 2 (pyrrhotite) only");
    unused(b != 3 && ch.log_fs2, "log_fs2", " is a choice of sulphur buffer 3 (f(S2)) only");
    if (b == 2) {
      if (!ch.fe_s) refuse("sulphur buffer 2 (pyrrhotite) needs fe_s");
      const double r = *ch.fe_s;
      if (!fe_s_accepted(r)) out_of_domain("fe_s", "the atomic Fe/S of pyrrhotite, above 0 and at most 1.0038", text(r));
      // Fe/S is stored as a plain ratio, because sulfeq works out r/(r + 1) from it.
      s.buffer_parameter = r;
    } else if (b == 3) {
      if (!ch.log_fs2) refuse("sulphur buffer 3 (f(S2)) needs log_fs2");
      finite("log_fs2", "log10 f(S2), a finite number", *ch.log_fs2);
      s.buffer_parameter = *ch.log_fs2 * kLn10Sulphur;
    }
  }
  if (graphite) {
    s.dependent_h2_o2 = ch.dependent.value_or(false);
    if (ch.graphite_activity) {
      const double a = *ch.graphite_activity;
      if (!graphite_activity_in_range(a))
        out_of_domain("graphite_activity", "the activity of graphite, above 0 and at most 1 (1 pure graphite)", text(a));
      // An omitted activity leaves auxiliary at 0, which is ln 1, the same as pure graphite.
      s.auxiliary = std::log(a);
    }
  }
  const auto fraction = [](std::string_view name, std::string_view what, double v) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well.
    if (!(v >= 0 && v <= 1)) out_of_domain(name, std::string(what) + ", a number from 0 to 1", text(v));
    return v;
  };
  if (m.asks.xs) {
    if (!ch.xs) refuse(who + " needs xs, X(S) = n(S)/(n(S) + n(C))");
    // Stored as the fraction itself, not as a logarithm like the graphite activity.
    s.auxiliary = fraction("xs", "X(S) = n(S)/(n(S) + n(C))", *ch.xs);
  }
  if (m.asks.xc) {
    if (!ch.xc) refuse(who + " needs xc, X(C) = n(C)/N");
    s.auxiliary = fraction("xc", "X(C) = n(C)/N", *ch.xc);
  }
}

}  // namespace fluidsuite
