// What the derivatives of each EoS code are taken of: the fluid at fixed
// composition as the code evaluates it, on doubles (its values) or on Jets
// (the values with their derivatives by P and T).
//
// For the molecular codes (0-6, 13, 15, 18, 21-23) that is the model itself
// at its composition variable, every solve and branch as the model runs them;
// for code 9 the fits of ln f; for the speciation codes (7, 8, 10-12, 16, 17,
// 19, 20) the mixture of the species at the fractions the model found, those
// fractions held fixed, with the coefficients the model's own loop uses (MRK,
// or MRK with the HSMRK/MRK ratios of pure H2O, CO2 and CH4) and its volume.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "fluidsuite/core/state.hpp"
#include "fluidsuite/table/models.hpp"

namespace fluidsuite::detail {

// The record of a model on Jets at fixed composition.
using JetEval = EvalT<Jet, double>;

template <class N>
struct FixedFluid {
  SpeciesArrayT<N> lnf{};      // ln f of the species it gives, f in bar (atm for the Haar water)
  std::array<bool, 11> has{};  // the species whose ln f it gives
  N volume = 0;                // cm3/mol
  bool has_volume = false;
};

// The fluid of code m at (p, t) with the composition variable x (clamped as
// the dispatcher clamps it) and, for the speciation codes, the fractions in
// the record `found` of the model's call at that point. False where the code
// gives nothing to take derivatives of (no model; a call whose values belong
// to no one fluid).
template <class N>
bool fixed_fluid(const ModelSpec& m, double p, double t, double x, const Eval& found,
                 FixedFluid<N>& out);

// The codes whose model runs on Jets in place of doubles when derivatives
// are asked for: the molecular codes, code 4 and code 9. The kernels compute on the
// values what they compute on doubles, so the values are the same, bit for
// bit (a test holds them to it).
bool runs_on_jets(const ModelSpec& m);
// One grid node of such a code as eval_node makes it, the model on Jets: its
// notices into e's report, its values into e, its Jets into je.
void eval_node_on_jets(const ModelSpec& m, const Conditions& c, ModelMemory& mem, Eval& e,
                       JetEval& je);
// The fluid of that node from its Jets.
void fixed_fluid_of(const ModelSpec& m, double x, const JetEval& je, FixedFluid<Jet>& out);

// The model function of a molecular code (Kind Binary or H2H2O); with X Jet,
// derivatives by the composition variable.
template <class N, class X>
void molecular_model(int code, const ConditionsT<N, X>& c, EvalT<N, X>& e);

// The derivative quantities each code gives, by the names of Derivatives'
// members ("dlnf_dp", "vbar", "h_res_j_per_mol", ...).
std::vector<std::string_view> derivative_quantities(const ModelSpec& m);

}  // namespace fluidsuite::detail
