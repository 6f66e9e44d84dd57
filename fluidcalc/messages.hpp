// The numbered message catalogue of fluidcalc.
#pragma once

#include <initializer_list>
#include <string_view>

#include "common/format.hpp"

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

// Writes the fatal message of `code` to the console and stops (FatalStop).
[[noreturn]] void error(FluidState& st, int code, double real_value, int int_value,
                        std::string_view text);
// Writes the warning of `code` to the console and returns.
void warn(FluidState& st, int code, double real_value, int int_value, std::string_view text);

// Writes one free-form record to the console and stops: a model's own fatal
// message (Bottinga & Richet solvers, evalxc, homrk, hosmrk).
[[noreturn]] void stop_with(FluidState& st, std::initializer_list<common::Value> items);

}  // namespace fluidcalc
