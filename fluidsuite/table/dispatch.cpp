#include "fluidsuite/table/dispatch.hpp"

namespace fluidsuite::detail {

void clear_pure_co2(const ModelSpec& m, SpeciesArray& y) {
  if (y[CO2] != 1) return;
  for (int pos = 3; pos <= m.n - 3; ++pos)
    if (m.column[pos - 1] != 0) y[m.column[pos - 1]] = 0;
  y[H2O] = 0;
}

void eos_dispatch(const ModelSpec& m, Conditions c, const BufferSettings& b, ModelMemory& mem,
                  Eval& e) {
  double& x = c.xcomp;
  if (x > 1) {
    x = 1;
  } else if (x < 0) {
    x = 0;
  }
  // The H2O and CO2 fractions as given.
  const double x1 = 1 - x;
  const double x2 = x;
  e.mrk = &mem.mrk;
  m.fn(c, b, mem, e);
  if (m.binary) {
    // Written as "not above" so that a NaN fraction also counts as absent.
    if (!(x1 > 1e-38)) e.res.lnf[1] = -9.9e9;
    if (!(x2 > 1e-38)) e.res.lnf[2] = -9.9e9;
  }
}

void eval_node(const ModelSpec& m, const Conditions& c, const BufferSettings& b, ModelMemory& mem,
               Eval& e) {
  eos_dispatch(m, c, b, mem, e);
  clear_pure_co2(m, e.sp.y_sp);
  if (m.keeps_fractions) mem.xo_coh.keep(e);
}

double xo_fraction(const SpeciesArray& y) {
  return x_o_of(std::span<const double, kSpeciesCount>(y.data() + H2O, kSpeciesCount));
}

}  // namespace fluidsuite::detail
