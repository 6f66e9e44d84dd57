/*
 * Computes ln f of H2O and H2 in their binary mixture, the mixture volume, and the ln fO2 that the
 * two fugacities imply. Both entry points feed one shared body, which takes pure-water
 * coefficients first, then mixes by MRK, then corrects water. Results pass through the shared
 * Eval, so the order of those calls matters.
 */
#include "fluidsuite/eos/h2_h2o.hpp"

#include <cmath>

#include "fluidsuite/eos/hsmrk.hpp"

namespace fluidsuite::detail {

namespace {

template <class N>
N a_lowt(const N& t) {
  return 393056894.9 - 1273025.84 * t + sp(2049.9788f) * (t * t) - sp(1.1223505f) * (t * t * t);
}

template <class N>
N lnk(const N& t) {
  return 30607.34044 / t - 7.028214449 - 475034.4632 / (t * t) + 50879842.55 / (t * t * t);
}

template <class N>
N lowt_lnk(const N& t) {
  // The same series in 1/T with constants rounded to single precision (50879842.55 becomes
  // 50879844, as floats are 4 apart there), so the two functions differ slightly and are not
  // interchangeable.
  return sp(30607.34f) / t - sp(7.0282145f) - sp(475034.47f) / (t * t) +
         sp(50879844.0f) / (t * t * t);
}

// Shared body of codes 13 and 15; they differ in the H2 bounds, the mixture
// routine and the equilibrium constant.
template <class N, class X, typename Mix>
void h2h2o_body(const ConditionsT<N, X>& c, EvalT<N, X>& e, double y_min, double y_max, Mix mix, const N& lnk) {
  static constexpr int kMrk[] = {H2O, H2};
  static constexpr int kHs[] = {1};
  const N p = c.pres;
  auto& y = e.sp.y_sp;
  auto& phi = e.sp.phi_sp;
  y[H2] = c.xcomp;
  y[H2O] = 1 - c.xcomp;
  if (y[H2] > y_max) {
    y[H2] = y_max;
  } else if (y[H2] < y_min) {
    y[H2] = y_min;
  }

  hsmrk_pure(c, e, kMrk, kHs);
  // Must be taken before mix, which replaces phi[H2O] with the mixture's value. H2 gets no such
  // factor and keeps its MRK coefficient.
  const N ratio = phi[H2O] / e.hyb.phi_mrk_pure[1];  // HSMRK over MRK, pure water
  mix(c, e, SpeciesList(kMrk));
  phi[H2O] = phi[H2O] * ratio;

  e.res.lnf[1] = log(p * phi[H2O] * y[H2O]);
  e.res.lnf[2] = log(p * phi[H2] * y[H2]);
  // From H2 + 1/2 O2 = H2O: ln K = ln fH2O - ln fH2 - 1/2 ln fO2. At 1000 K h2h2o_lnk gives about
  // 23.155, so equal fugacities yield ln fO2 of about -46.31.
  e.lnfo2 = 2 * (e.res.lnf[1] - e.res.lnf[2] - lnk);
  // Water's volume correction counts by its mole fraction; vmol must already hold the mixture's
  // volume here.
  e.res.vmol = e.res.vmol + e.hyb.dv_hs_mrk[1] * y[H2O];
}

}  // namespace

double a_h2o_lowt(double t) { return a_lowt(t); }
Jet a_h2o_lowt(const Jet& t) { return a_lowt(t); }
double h2h2o_lnk(double t) { return lnk(t); }
Jet h2h2o_lnk(const Jet& t) { return lnk(t); }
double h2h2o_lowt_lnk(double t) { return lowt_lnk(t); }
Jet h2h2o_lowt_lnk(const Jet& t) { return lowt_lnk(t); }

template <class N, class X>
void h2h2o(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  // The lambda is needed because a bare template name such as mrk_mix cannot be deduced as the Mix
  // argument.
  h2h2o_body(
      c, e, kH2h2oYMin, kH2h2oYMax,
      [](const ConditionsT<N, X>& cc, EvalT<N, X>& ee, SpeciesList l) { mrk_mix(cc, ee, l); },
      h2h2o_lnk(c.temp));
}

template <class N, class X>
void h2h2o_lowt(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  h2h2o_body(
      c, e, kH2h2oLowtYMin, kH2h2oLowtYMax,
      [](const ConditionsT<N, X>& cc, EvalT<N, X>& ee, SpeciesList l) { mrk_mix_lowt(cc, ee, l); },
      h2h2o_lowt_lnk(c.temp));
}

template <class N>
MrkMixConstants<N> mrk_mix_lowt_constants(const N& t) {
  // Only the middle constant varies with temperature, so with Jet it alone carries a derivative.
  return {83.1441, a_h2o_lowt(t), 6912.824964};
}

template <class N, class X>
void mrk_mix_lowt(const ConditionsT<N, X>& c, EvalT<N, X>& e, SpeciesList list) {
  mrk_mix_with(c, e, list, mrk_mix_lowt_constants(c.temp));
}

#define FLUIDSUITE_H2_H2O(N, X)                                                     \
  template void h2h2o<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&);                \
  template void h2h2o_lowt<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&);           \
  template void mrk_mix_lowt<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&, SpeciesList);
// The template bodies live in this source file, so a new N, X pair needs its own line here or
// callers fail to link.
FLUIDSUITE_H2_H2O(double, double)
FLUIDSUITE_H2_H2O(Jet, double)
FLUIDSUITE_H2_H2O(Jet, Jet)
#undef FLUIDSUITE_H2_H2O
template MrkMixConstants<double> mrk_mix_lowt_constants<double>(const double&);
template MrkMixConstants<Jet> mrk_mix_lowt_constants<Jet>(const Jet&);

}  // namespace fluidsuite::detail
