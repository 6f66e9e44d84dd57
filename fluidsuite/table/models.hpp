// The table of EoS codes: what each code is called, which model it runs, what
// the dialogue asks for it, what its rows hold and what it computes. The
// dispatcher, the public model table (fluidsuite/models.hpp) and through it
// the menu, the dialogue and the column lists all read it.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "fluidsuite/core/state.hpp"
#include "fluidsuite/eos/bottinga_richet.hpp"
#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/models.hpp"
#include "fluidsuite/speciation/xo_coh.hpp"

namespace fluidsuite::detail {

// What the models keep from one call to the next: each model's own memory.
struct ModelMemory {
  BrmrkMemory brmrk;    // code 4
  XoCohMemory xo_coh;   // codes 10, 11
  MrkCache mrk;         // every code that mixes by MRK: terms kept, never a result
};

using ModelFn = void (*)(const Conditions&, const BufferSettings&, ModelMemory&, Eval&);

// How a code's results stand for the fluid's species.
enum class Kind {
  Binary,      // H2O-CO2 at X(CO2): ln f of H2O and CO2
  PureCO2,     // pure CO2
  H2H2O,       // H2-H2O at X(H2)
  MaxH2O,      // fits of ln f(H2O), ln f(CO2), ln f(O2), no composition
  Speciation,  // the model solves for its species
  None,        // no model (code 14)
};

inline constexpr std::string_view kLabelXco2 = " X(CO2) ";

// One code. A field left out takes the default of a two-component H2O-CO2
// model that computes only ln f of its two components.
struct ModelSpec {
  int code = -1;
  std::string_view menu{};  // menu text, 56 characters blank-padded
  ModelFn fn = nullptr;
  Kind kind = Kind::Binary;
  bool binary = false;      // the absent end member's ln f is marked -9.9e9
  std::string_view label = kLabelXco2;  // composition label of the conditions prompt, 8 characters
  std::array<int, 12> column{};  // species columns of the rows, 0 for an always-0 column
  int n = 3;                // number of species columns
  Questions asks{};
  Prompt prompt = Prompt::ptx;
  std::array<int, 9> species{};  // the species the model computes (Speciation), 0-terminated
  bool lnfo2 = false;       // computes ln f(O2)
  bool lnfs2 = false;       // computes f(S2) from a sulphur buffer
  bool keeps_fractions = false;  // a failed call shows the fractions the call before left
  NodeHistory history = NodeHistory::none;
  bool leaves_phi = false;  // an H2O-CO2 model that leaves phi of H2O and CO2 in phi_sp
  std::string_view composition{};  // "X(CO2)", "X(O)", "X(H2)" or "" (none)
  std::string_view citation{};
  double h2o_standard_state_bar = 1;  // the model's ln f(H2O) refers to this pressure: 1 atm for Haar water
  std::optional<PtRange> fit_range{};  // where its fits hold (code 9)
};

// The entry of a code 0..kLastCode.
const ModelSpec& model_spec(int code);
inline constexpr int kModelCount = kCodeCount;

}  // namespace fluidsuite::detail
