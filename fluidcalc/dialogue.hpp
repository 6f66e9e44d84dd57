// The console dialogue of fluidcalc: EoS and buffer selection (rfluid), the
// conditions prompt, and the guarded reads they share.
#pragma once

#include <initializer_list>
#include <string_view>

#include "common/io.hpp"
#include "common/read.hpp"

#include "fluidsuite/setup.hpp"

namespace fluidcalc {

// The point typed at the conditions prompt: bar, K and the composition
// variable (1 where the prompt asks none).
struct Conditions {
  double pres = 0;
  double temp = 0;
  double xcomp = 0;
};

// What the dialogue and the prompts leave: the code (codes below 0 already
// taken as code 0), the library's settings of it and the conditions typed.
struct Answers {
  int eos_code = 0;
  fluidsuite::ModelSettings settings;
  Conditions cond;
};

// The console and the input of the dialogue.
struct Console {
  common::FreeFormReader& in;
  common::Output& out;
};

// After a guarded read: a non-zero status prints the "try again" message,
// is reset to 0, and the answer is 1 (ask again); otherwise 0.
int input_retry(common::Output& out, int& status);

// A guarded free-form read: 0 when every value was read, 1 when the input
// could not be read as the requested numbers. The console is flushed first
// so the prompt is visible. End of input is fatal ("input error: end of
// input"), so a repeated prompt can never loop on it.
int guarded_read(Console& io, std::initializer_list<common::Target> targets);

// A (Y/N) answer, read as one character: y or Y is yes, anything else
// (an empty line too) is no. End of input is fatal as for guarded reads.
bool ask_yes(Console& io);

// The EoS and buffer dialogue: sets eos_code and the buffer settings.
void rfluid(Answers& a, Console& io);

// The conditions prompt of the main routine, repeated until a read succeeds.
// `pt_prompt_done` is the caller's flag (0 at start). Returns false when a
// pressure of exactly 0 was typed: the user asks to quit.
bool conditions_prompt(Answers& a, Console& io, int& pt_prompt_done);

}  // namespace fluidcalc
