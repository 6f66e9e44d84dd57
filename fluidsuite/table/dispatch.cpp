/*
 * Wraps one model call in the rules common to all codes: the clamped composition, the MRK memory,
 * and the treatment of absent or leftover species.
 */
#include "fluidsuite/table/dispatch.hpp"

namespace fluidsuite::detail {

void clear_pure_co2(const ModelSpec& m, SpeciesArray& y) {
  if (y[CO2] != 1) return;
  // Positions count from 1; n = 8 gives 3 to 5.
  for (int pos = 3; pos <= m.n - 3; ++pos)
    if (m.column[pos - 1] != 0) y[m.column[pos - 1]] = 0;
  y[H2O] = 0;
}

void eos_dispatch(const ModelSpec& m, Conditions c, const BufferSettings& b, ModelMemory& mem,
                  Eval& e) {
  c.xcomp = clamp_composition(c.xcomp);
  e.mrk = &mem.mrk;
  m.fn(c, b, mem, e);
  if (m.binary) mark_absent_end_members(c.xcomp, e);
}

void eval_node(const ModelSpec& m, const Conditions& c, const BufferSettings& b, ModelMemory& mem,
               Eval& e) {
  eos_dispatch(m, c, b, mem, e);
  clear_pure_co2(m, e.sp.y_sp);
  // Kept after clearing, so leftovers of a pure-CO2 fallback are not kept.
  if (m.keeps_fractions) mem.xo_coh.keep(e);
}

double xo_fraction(const SpeciesArray& y) {
  return x_o_of(std::span<const double, kSpeciesCount>(y.data() + H2O, kSpeciesCount));
}

}  // namespace fluidsuite::detail
