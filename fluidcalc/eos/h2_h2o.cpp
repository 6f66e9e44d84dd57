/*
 * Computes H2-H2O fluids for codes 13 and 15 by MRK mixing, with water corrected by its pure
 * HSMRK/MRK ratio. Both entry points share one template and give it their H2 bounds, mixing
 * routine and ln K. Fugacities and volume go into the state, ln f(O2) to the caller.
 */
#include "fluidcalc/eos/h2_h2o.hpp"

#include <cmath>

#include "fluidcalc/eos/hsmrk.hpp"

namespace fluidcalc {

namespace {

// a(T) of H2O fitted for low temperatures.
double a_h2o_lowt(double t) {
  return 393056894.9 - 1273025.84 * t + sp(2049.9788f) * (t * t) - sp(1.1223505f) * (t * t * t);
}

// Shared body of codes 13 and 15; they differ in the H2 bounds, the mixture
// routine and the equilibrium constant.
template <typename Mix>
void h2h2o_body(FluidState& st, double& lnfo2_out, double y_min, double y_max, Mix mix,
                double lnk) {
  static constexpr int kMrk[] = {H2O, H2};
  static constexpr int kHs[] = {1};
  const double p = st.cond.pres;
  auto& y = st.sp.y_sp;
  auto& phi = st.sp.phi_sp;
  y[H2] = st.cond.xcomp;
  y[H2O] = 1 - st.cond.xcomp;
  // At xcomp 0 the lower bound gives y[H2] = 1e-10, which keeps its logarithm finite.
  if (y[H2] > y_max) {
    y[H2] = y_max;
  } else if (y[H2] < y_min) {
    y[H2] = y_min;
  }

  hsmrk_pure(st, kMrk, kHs);
  // Must be formed before mix, which puts mixture values into phi.
  const double ratio = phi[H2O] / st.hyb.phi_mrk_pure[1];  // HSMRK over MRK, pure water
  mix(st, SpeciesList(kMrk));
  phi[H2O] = phi[H2O] * ratio;

  st.res.lnf[1] = std::log(p * phi[H2O] * y[H2O]);
  st.res.lnf[2] = std::log(p * phi[H2] * y[H2]);
  // From K = f(H2O) / (f(H2) * f(O2)^0.5), solved for ln f(O2); the square root gives the factor
  // 2.
  lnfo2_out = 2 * (st.res.lnf[1] - st.res.lnf[2] - lnk);
  st.res.vmol = st.res.vmol + st.hyb.dv_hs_mrk[1] * y[H2O];
}

}  // namespace

double h2h2o_lnk(double t) {
  return 30607.34044 / t - 7.028214449 - 475034.4632 / (t * t) + 50879842.55 / (t * t * t);
}

double h2h2o_lowt_lnk(double t) {
  return sp(30607.34f) / t - sp(7.0282145f) - sp(475034.47f) / (t * t) +
         sp(50879844.0f) / (t * t * t);
}

void h2h2o(FluidState& st, double& lnfo2_out) {
  h2h2o_body(
      st, lnfo2_out, 1e-10, 0.9999999999,
      [](FluidState& s, SpeciesList l) { mrk_mix(s, l); }, h2h2o_lnk(st.cond.temp));
}

void h2h2o_lowt(FluidState& st, double& lnfo2_out) {
  h2h2o_body(
      st, lnfo2_out, sp(1e-10f), 1,
      [](FluidState& s, SpeciesList l) { mrk_mix_lowt(s, l); }, h2h2o_lowt_lnk(st.cond.temp));
}

void mrk_mix_lowt(FluidState& st, SpeciesList list) {
  const MrkMixConstants k{83.1441, a_h2o_lowt(st.cond.temp), 6912.824964, true};
  // Roots and last ln f have their own entries in st.mem.
  mrk_mix_with(st, list, k, st.mem.mrk_mix_lowt_roots, st.mem.mrk_mix_lowt_last_lnf);
}

}  // namespace fluidcalc
