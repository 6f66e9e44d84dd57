// H2-H2O hybrids: the MRK mixture of H2 and H2O with the fugacity coefficient
// of water corrected by the HSMRK/MRK ratio of the pure fluid (Kerrick &
// Jacobs 1981, see hsmrk.hpp; MRK, see mrk.hpp), and ln f(O2) from
// H2 + 1/2 O2 = H2O. Code 15 uses an a(T) of water fitted at low temperature.
// Units: P bar, T K, V cm3/mol.
#pragma once

#include "fluidsuite/eos/mrk.hpp"

namespace fluidsuite::detail {

// The bounds the H2 fraction is held within: code 13's, and code 15's (its
// lower bound a single-precision constant).
inline constexpr double kH2h2oYMin = 1e-10, kH2h2oYMax = 0.9999999999;
inline constexpr double kH2h2oLowtYMin = sp(1e-10f), kH2h2oLowtYMax = 1;

// EoS code 13: y_sp of H2O and H2, lnf[1..2] (H2O, H2), vmol, lnfo2.
template <class N, class X>
void h2h2o(const ConditionsT<N, X>& c, EvalT<N, X>& e);
// EoS code 15.
template <class N, class X>
void h2h2o_lowt(const ConditionsT<N, X>& c, EvalT<N, X>& e);

// MRK mixture as mrk_mix, with the low-temperature a(T) of H2O and the gas
// constant and cross-term factor in full precision.
template <class N, class X>
void mrk_mix_lowt(const ConditionsT<N, X>& c, EvalT<N, X>& e, SpeciesList list);
template <class N, class X>
void mrk_mix_lowt(const ConditionsT<N, X>& c, EvalT<N, X>& e, std::initializer_list<int> list) {
  mrk_mix_lowt(c, e, SpeciesList(list.begin(), list.size()));
}
// The constants mrk_mix_lowt takes at temperature t.
template <class N>
MrkMixConstants<N> mrk_mix_lowt_constants(const N& t);
// a(T) of H2O of the low-temperature fit; it turns negative near 1074 K, where
// code 15 has no meaning (its mixture coefficients become not-a-number).
double a_h2o_lowt(double t);
Jet a_h2o_lowt(const Jet& t);

// ln K of H2 + 1/2 O2 = H2O: code 13 and the single-precision fit of code 15.
double h2h2o_lnk(double t);
Jet h2h2o_lnk(const Jet& t);
double h2h2o_lowt_lnk(double t);
Jet h2h2o_lowt_lnk(const Jet& t);

}  // namespace fluidsuite::detail
