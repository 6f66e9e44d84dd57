// The table of EoS codes: what each code is called, which model it runs, what
// the dialogue asks for it, what its rows hold and what it computes. The
// dispatcher, the menu, the column lists and the dialogue all read it.
#pragma once

#include <array>
#include <string_view>

#include "fluidsuite/eos/bottinga_richet.hpp"
#include "fluidsuite/speciation/xo_coh.hpp"
#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

// What the models keep from one call to the next: each model's own memory.
struct ModelMemory {
  BrmrkMemory brmrk;    // code 4
  XoCohMemory xo_coh;   // codes 10, 11
};

using ModelFn = void (*)(const Conditions&, const BufferSettings&, ModelMemory&, Eval&);

// The questions of the dialogue after the menu, in the order asked.
enum Ask : unsigned {
  kAskSulphurBuffer = 1u << 0,  // sulphur buffer, with Fe/S or log10 f(S2)
  kAskOxygenBuffer = 1u << 1,   // oxygen buffer, offset
  kAskGraphite = 1u << 2,       // dependent fugacities, graphite activity
  kAskXS = 1u << 3,             // X(S)
  kAskXC = 1u << 4,             // X(C)
};

// The conditions prompt.
enum class Prompt {
  PT,        // p, T
  PTX,       // p, T and the composition variable (the label)
  Buffered,  // p, T; with a constant f(O2), a repeated prompt asks p, T, log10 f(O2)
  PTXS,      // p, T, X(O), X(S)
  PTXC,      // p, T, X(O), X(C)
};

// How a code's results stand for the fluid's species.
enum class Kind {
  Binary,      // H2O-CO2 at X(CO2): ln f of H2O and CO2
  PureCO2,     // pure CO2
  H2H2O,       // H2-H2O at X(H2)
  MaxH2O,      // fits of ln f(H2O), ln f(CO2), ln f(O2), no composition
  Speciation,  // the model solves for its species
  None,        // no model (code 14)
};

// What a model's result at a node depends on besides that node.
enum class History {
  None,      // nothing: any fluid gives the same result
  LastNode,  // what the fluid did at the node before (code 4's composition reset)
  Chain,     // every node before (codes 10, 11: a failed node shows the node before)
};

struct ModelSpec {
  int code;
  std::string_view menu;    // menu text, 56 characters blank-padded
  ModelFn fn;
  Kind kind;
  bool binary;              // the absent end member's ln f is marked -9.9e9
  std::string_view label;   // composition label of the conditions prompt, 8 characters
  std::array<int, 12> column;  // species columns of the rows, 0 for an always-0 column
  int n;                    // number of species columns
  unsigned asks;
  Prompt prompt;
  std::array<int, 9> species;  // the species the model computes (Speciation), 0-terminated
  bool lnfo2;               // computes ln f(O2)
  bool lnfs2;               // computes f(S2) from a sulphur buffer
  bool keeps_fractions;     // a failed call shows the fractions the call before left
  History history;
  bool leaves_phi;          // an H2O-CO2 model that leaves phi of H2O and CO2 in phi_sp
  std::string_view composition;  // "X(CO2)", "X(O)", "X(H2)" or "" (none)
  std::string_view citation;
  double h2o_standard_state_bar = 1;  // ln f(H2O) refers to this pressure: 1 atm for Haar water
};

// The entry of a code; codes outside 0..23 run as code 0, as the dialogue takes them.
const ModelSpec& model_spec(int code);
inline constexpr int kModelCount = 24;

}  // namespace fluidsuite::detail
