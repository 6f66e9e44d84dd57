// The table of the 24 EoS codes: what each code is, computes and asks.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "fluidsuite/export.h"
#include "fluidsuite/species.hpp"

namespace fluidsuite {

// The EoS codes are 0 to kLastCode (code 14 has no model).
inline constexpr int kLastCode = 23;
inline constexpr int kCodeCount = kLastCode + 1;

// Where a model's ln phi of a pure end member stays within kRecommendedLnPhi
// of the reference equation of state (IAPWS-95 for H2O, Span & Wagner 1996 for
// CO2) at every reference point the reference is validated at: the widest
// P-T rectangle of the accuracy atlas (docs/accuracy.md). A result outside it
// carries a notice.
struct RecommendedRange {
  Species species;
  double p_min_bar, p_max_bar;
  double t_min_kelvin, t_max_kelvin;
};
inline constexpr double kRecommendedLnPhi = 0.05;
// A result carries the range notice of an end member only when the fluid is
// mostly made of it: its mole fraction at least this. The range says how
// well the model does the pure end member; a component of a few per cent
// hardly feels it.
inline constexpr double kRangeNoticeFraction = 0.25;

// A pressure-temperature rectangle, bar and K.
struct PtRange {
  double p_min_bar = 0, p_max_bar = 0;
  double t_min_kelvin = 0, t_max_kelvin = 0;
  bool contains(double p, double t) const {
    return p >= p_min_bar && p <= p_max_bar && t >= t_min_kelvin && t <= t_max_kelvin;
  }
};
// Where the fits of the maximum-H2O graphite-saturated fluid hold, as their
// menu texts name it (0.5 to 30 kbar, "523-1273K": 250 to 1000 C): code 9
// and oxygen buffer 2 of codes 7 and 8. Outside it a result is outside_model.
inline constexpr PtRange kMaxH2OFitRange{500, 30000, 523.15, 1273.15};

// What a node's result depends on besides the node itself.
enum class NodeHistory {
  none,           // nothing: any fluid gives the same result
  previous_node,  // what the fluid did at the call before (code 4 resets X(CO2) once)
  chain,          // every call before (codes 10, 11: a failed node shows the node before)
};

// The conditions prompt of the fluidcalc dialogue.
enum class Prompt {
  pt,        // " Enter p(bar), T(K): "
  ptx,       // p, T and the composition variable, under prompt_label
  buffered,  // p, T; with a constant f(O2) (buffer 3) a repeated prompt asks p, T, log10 f(O2)
  ptxs,      // p, T, X(O), X(S)
  ptxc,      // p, T, X(O), X(C)
};

// The questions the dialogue asks after the menu, in the order asked.
struct Questions {
  bool sulphur_buffer = false;  // sulphur buffer, with Fe/S or log10 f(S2)
  bool oxygen_buffer = false;   // oxygen buffer and its offset
  bool graphite = false;        // dependent fugacities, graphite activity
  bool xs = false;              // X(S)
  bool xc = false;              // X(C)
};

struct ModelInfo {
  int code = 0;
  std::string_view name;         // the menu text without its padding
  std::string_view citation;     // the papers the model follows, in full
  std::string_view composition;  // the composition variable: "X(CO2)", "X(O)", "X(H2)", or "" (none)
  std::vector<Species> columns;  // the species columns of fluidcalc's rows that name a species, in order
  std::vector<std::string_view> choices;  // the Choices it uses ("buffer", "fo2", ...)
  bool has_model = true;         // false for code 14
  // The pressure, in bar, the ln f and phi of a Result refer to: 1 for every
  // species of every code (the Haar water of code 6, whose own ln f refers to
  // 1 atm, is converted).
  std::array<double, kSpeciesCount> standard_state_bar{};
  std::string_view standard_state;  // the same in words: "1 bar"
  // The P-T range of the model's fits, outside which it gives no answer
  // (code 9: kMaxH2OFitRange); none for the other codes.
  std::optional<PtRange> fit_range;
  // Per end member the atlas measured (none for models it cannot reach).
  std::vector<RecommendedRange> recommended;
  // The model computes the fluid's molar volume at a fixed composition, so
  // isochore() finds the pressure of a volume (fluidsuite/isochore.hpp): the
  // molecular codes 0-6, 13, 15, 18, 21-23.
  bool isochore = false;
  // The members of Derivatives the code gives ("ln_phi", "dlnf_dp", "dlnf_dt",
  // "vbar", "z", "alpha_per_k", "beta_per_bar", "g_res_j_per_mol",
  // "h_res_j_per_mol", "s_res_j_per_mol_k", "cp_res_j_per_mol_k"); empty for
  // code 14.
  std::vector<std::string_view> derivatives;

  // fluidcalc's rows and dialogue.
  int row_columns = 3;  // species columns of a row (the file header's count)
  // Each of those columns' species, nullopt for a column that names none (always 0).
  std::vector<std::optional<Species>> row_species;
  NodeHistory history = NodeHistory::none;
  std::string_view menu;          // the menu entry, 56 characters blank-padded
  std::string_view prompt_label;  // the composition label of the conditions prompt, 8 characters
  Prompt prompt = Prompt::ptx;
  Questions asks;
};

// Codes 0 to kLastCode in order.
FLUIDSUITE_API std::span<const ModelInfo> models();
// One code's entry; Error outside 0..kLastCode.
FLUIDSUITE_API const ModelInfo& model(int code);

}  // namespace fluidsuite
