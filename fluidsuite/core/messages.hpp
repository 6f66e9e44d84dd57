// The numbered message catalogue of fluidcalc, as text: every model reports
// through these layouts, the programs print the text unchanged.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/format.hpp"

#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

// The console text of the fatal message `code` ("**error kol028**", or the
// unspecified "**error kolrun**" line for any other code).
std::string error_text(int code, double real_value, int int_value, std::string_view text);
// The console text of the warning `code` (35, 173, 175, or the unspecified warning).
std::string warning_text(int code, double real_value, int int_value, std::string_view text);
// One free-form record as text.
std::string freeform_text(std::initializer_list<common::Value> items);

// Records the fatal message of `code` and ends the call.
[[noreturn]] void error(Report& r, int code, double real_value, int int_value, std::string_view text);
// Records the warning of `code`; the model goes on.
void warn(Report& r, int code, double real_value, int int_value, std::string_view text);
// A model's own notice, one free-form record, under the routine's name.
void notice(Report& r, std::string_view routine, std::initializer_list<common::Value> items);
// A model's own fatal message (Bottinga & Richet solvers, evalxc, homrk,
// hosmrk): one free-form record, then the call ends. `code` is the message's
// catalogue number where it has one (403, 409, ...), otherwise 0.
[[noreturn]] void stop_with(Report& r, int code, std::string_view routine,
                            std::initializer_list<common::Value> items);

// The same into the report of a call, on either number type.
template <class N, class X>
[[noreturn]] void error(EvalT<N, X>& e, int code, double real_value, int int_value, std::string_view text) {
  error(*e.report, code, real_value, int_value, text);
}
template <class N, class X>
void warn(EvalT<N, X>& e, int code, double real_value, int int_value, std::string_view text) {
  warn(*e.report, code, real_value, int_value, text);
}
template <class N, class X>
void notice(EvalT<N, X>& e, std::string_view routine, std::initializer_list<common::Value> items) {
  notice(*e.report, routine, items);
}
template <class N, class X>
[[noreturn]] void stop_with(EvalT<N, X>& e, int code, std::string_view routine,
                            std::initializer_list<common::Value> items) {
  stop_with(*e.report, code, routine, items);
}

}  // namespace fluidsuite::detail
