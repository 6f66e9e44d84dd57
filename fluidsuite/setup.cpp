#include "fluidsuite/setup.hpp"

#include <cmath>
#include <string>

#include "fluidsuite/models.hpp"
#include "fluidsuite/table/models.hpp"

namespace fluidsuite {

namespace {

using detail::model_spec;

// What the dialogue answers where a number or a menu entry cannot be taken.
constexpr const char* kRetry =
    "Your input is incorrect, probably you are using a character where you should be using a "
    "number or vice versa, try again...";

[[noreturn]] void refuse(const std::string& what, int code = 0) { throw Error(what, code); }

}  // namespace

namespace {

int check_code(int code) {
  const std::optional<int> c = menu_code(code);
  if (!c) refuse(kRetry);
  if (*c == 14) refuse("EoS code 14 (EoS Birch & Feeblebop (1993)) has no model", 999);
  return *c;
}

}  // namespace

bool fe_s_accepted(double r) { return r > 0 && 1 - 1.9962 * r / (r + 1) >= 0; }

bool graphite_activity_accepted(double activity) { return activity > 0; }

std::optional<int> menu_code(int answer) {
  if (answer > kLastCode) return std::nullopt;
  return answer < 0 ? 0 : answer;
}

Setup Setup::from_settings(int code, const ModelSettings& settings) {
  Setup s;
  s.code_ = check_code(code);
  s.settings_ = settings;
  return s;
}

Setup::Setup(int code, const Choices& ch) : code_(check_code(code)), choices_(ch) {
  const detail::ModelSpec& m = model_spec(code_);
  const std::string who = "EoS code " + std::to_string(code);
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
    const int b = ch.buffer.value_or(2);
    if (b < 1 || b > 5) refuse("**warning kol173** invalid buffer choice", 173);
    s.buffer_choice = b;
    if (b == 3) {
      unused(ch.offset.has_value(), "offset", " is not a choice of buffer 3 (constant f(O2))");
      if (ch.fo2 && ch.ln_fo2) refuse("fo2 and ln_fo2 are two forms of one choice: give one");
      if (!ch.fo2 && !ch.ln_fo2) refuse("buffer 3 (constant f(O2)) needs fo2");
      s.buffer_parameter = ch.ln_fo2 ? *ch.ln_fo2 : *ch.fo2 * kLn10Oxygen;
    } else {
      unused(ch.fo2 || ch.ln_fo2, "fo2", " is a choice of buffer 3 (constant f(O2)) only");
      if (b == 5 && !ch.buffer_equation) refuse("buffer 5 needs buffer_equation (a, b, c, d, e)");
      unused(b != 5 && ch.buffer_equation, "buffer_equation", " is a choice of buffer 5 only");
      if (ch.buffer_equation) {
        for (int k = 0; k < 5; ++k) s.buffer_equation[k] = (*ch.buffer_equation)[k];
      }
      if (ch.offset) s.buffer_parameter = *ch.offset * kLn10Oxygen;
    }
  }
  if (sulphur) {
    const int b = ch.sulphur_buffer.value_or(1);
    if (b < 1 || b > 3) refuse(kRetry);
    s.buffer_choice = b;
    unused(b != 2 && ch.fe_s, "fe_s", " is a choice of sulphur buffer 2 (pyrrhotite) only");
    unused(b != 3 && ch.log_fs2, "log_fs2", " is a choice of sulphur buffer 3 (f(S2)) only");
    if (b == 2) {
      if (!ch.fe_s) refuse("sulphur buffer 2 (pyrrhotite) needs fe_s");
      const double r = *ch.fe_s;
      if (!fe_s_accepted(r))
        refuse("Fe/S of pyrrhotite must be above 0 and at most 1.0038, try again...");
      s.buffer_parameter = r;
    } else if (b == 3) {
      if (!ch.log_fs2) refuse("sulphur buffer 3 (f(S2)) needs log_fs2");
      s.buffer_parameter = *ch.log_fs2 * kLn10Sulphur;
    }
  }
  if (graphite) {
    s.dependent_h2_o2 = ch.dependent.value_or(false);
    if (ch.graphite_activity) {
      if (!graphite_activity_accepted(*ch.graphite_activity)) refuse("Graphite activity must be above 0, try again...");
      s.auxiliary = std::log(*ch.graphite_activity);
    }
  }
  if (m.asks.xs) {
    if (!ch.xs) refuse(who + " needs xs, X(S) = n(S)/(n(S) + n(C))");
    s.auxiliary = *ch.xs;
  }
  if (m.asks.xc) {
    if (!ch.xc) refuse(who + " needs xc, X(C) = n(C)/N");
    s.auxiliary = *ch.xc;
  }
}

}  // namespace fluidsuite
