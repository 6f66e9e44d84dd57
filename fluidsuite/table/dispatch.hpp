// The dispatcher: one model call of the code's table entry, as the grid of
// fluidcalc makes it.
#pragma once

#include "fluidsuite/table/models.hpp"

namespace fluidsuite::detail {

// 1/2 ln f(S2) handed to the models before a sulphur-bearing model sets it.
inline constexpr double kLnfs2Start = -11511.774172453499;

// The composition variable clamped to 0..1, as the dispatcher hands it to
// the models; not-a-number passes.
constexpr double clamp_composition(double x) { return x > 1 ? 1 : x < 0 ? 0 : x; }

// Whether an end member of a two-component H2O-CO2 model with this fraction
// is in the fluid: above 1e-38. Written so that a NaN fraction is absent.
constexpr bool end_member_present(double fraction) { return fraction > 1e-38; }

// The ln f that marks an absent end member.
inline constexpr double kAbsentLnf = -9.9e9;

// ln f of an absent end member (fraction 1 - x for H2O, x for CO2, x the
// clamped composition) replaced by kAbsentLnf.
inline void mark_absent_end_members(double x, Eval& e) {
  if (!end_member_present(1 - x)) e.res.lnf[1] = kAbsentLnf;
  if (!end_member_present(x)) e.res.lnf[2] = kAbsentLnf;
}

// Clamps the composition variable to 0..1 (not-a-number passes), calls the
// model and, for the two-component H2O-CO2 models, replaces ln f of an absent
// component by -9.9e9. A model's fatal stop propagates as ModelStop.
void eos_dispatch(const ModelSpec& m, Conditions c, const BufferSettings& b, ModelMemory& mem,
                  Eval& e);

// One grid node: eos_dispatch, then a fluid reported as pure CO2 (y(CO2)
// exactly 1) has its other fractions cleared (H2O and the species at column
// positions 3 to n - 3: models that fall back to pure CO2 leave the fractions
// of their iteration behind); codes 10 and 11 keep the cleared fractions.
void eval_node(const ModelSpec& m, const Conditions& c, const BufferSettings& b, ModelMemory& mem,
               Eval& e);

// A fluid reported as pure CO2 (y(CO2) exactly 1) has its other fractions
// cleared: H2O and the species at column positions 3 to n - 3 of the code.
void clear_pure_co2(const ModelSpec& m, SpeciesArray& y);

// X(O) = n(O)/(n(O) + n(H)) of the fluid; 0/0 (NaN) for a fluid without O or H.
double xo_fraction(const SpeciesArray& y);

}  // namespace fluidsuite::detail
