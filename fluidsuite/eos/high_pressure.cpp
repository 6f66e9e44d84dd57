#include "fluidsuite/eos/high_pressure.hpp"

#include <array>
#include <cmath>

#include "fluidsuite/eos/cork.hpp"
#include "fluidsuite/eos/hsmrk.hpp"
#include "fluidsuite/eos/mrk.hpp"

namespace fluidsuite::detail {

namespace {

// m * 10^e rounded once: the mantissa is a single-precision value, the power
// of ten exact.
constexpr double coef(float m, int e) {
  double p = 1;
  for (int n = 0; n < (e < 0 ? -e : e); ++n) p *= 10;
  return e < 0 ? static_cast<double>(m) / p : static_cast<double>(m) * p;
}

// Delany's Gibbs energy polynomial of water, cal/mol, in t (deg C) and P (bar):
// row i holds the coefficients of t^i P^j, j = 0..4-i.
const std::array<std::array<double, 5>, 5> kDelany = {{
    {coef(-5.613007f, 4), coef(3.8101797f, -1), coef(-2.1167698f, -6), coef(2.0266445f, -11),
     coef(-8.322557f, -17)},
    {coef(-1.5285559f, 1), coef(1.375239f, -4), coef(-1.5586869f, -9), coef(6.632958f, -15), 0},
    {coef(-2.609245f, -2), coef(3.5988858f, -8), coef(-2.7916589f, -14), 0, 0},
    {coef(1.71405f, -5), coef(-1.6860893f, -11), 0, 0, 0},
    {coef(-6.0126987f, -9), 0, 0, 0, 0},
}};

template <class N>
N delany_g(const N& p, const N& t) {
  std::array<N, 5> tp{1, t, t * t, t * t * t, t * t * t * t};
  std::array<N, 5> pp{1, p, p * p, p * p * p, p * p * p * p};
  N g = 0;
  for (int i = 0; i <= 4; ++i) {
    N row = 0;  // the inner sum first, then it joins the outer one
    for (int j = 0; j <= 4 - i; ++j) row += kDelany[i][j] * tp[i] * pp[j];
    g += row;
  }
  return g;
}

// dG/dP of Delany's polynomial, cal/(mol bar).
template <class N>
N delany_dg_dp(const N& p, const N& t) {
  std::array<N, 5> tp{1, t, t * t, t * t * t, t * t * t * t};
  std::array<N, 4> pp{1, p, p * p, p * p * p};
  N g = 0;
  for (int i = 0; i <= 4; ++i) {
    N row = 0;
    for (int j = 1; j <= 4 - i; ++j) row += j * kDelany[i][j] * tp[i] * pp[j - 1];
    g += row;
  }
  return g;
}

// The pure-water and pure-CO2 routines of one hybrid.
template <class N, class X>
using PureModel = void (*)(const ConditionsT<N, X>&, EvalT<N, X>&);

// Pure end members from the high-pressure models, mixing from MRK:
// ln f_i = ln f_i(pure) + [ln f_i(MRK, mixture) - ln f_i(MRK, pure)].
template <class N, class X>
void hybrid(const ConditionsT<N, X>& c, EvalT<N, X>& e, PureModel<N, X> h2o, PureModel<N, X> co2) {
  const X x = c.xcomp;
  ConditionsT<N, X> water = c;
  water.xcomp = 0;
  if (x <= 0) {
    h2o(water, e);
    return;
  }
  if (x >= 1) {
    co2(c, e);
    return;
  }
  mrk_h2o_co2(c, e);
  const N s1 = e.res.lnf[1], s2 = e.res.lnf[2];
  const N v_mix = e.res.vmol;
  mrk_pure(c, e, {H2O, CO2});
  const N d1 = s1 - e.res.lnf[1], d2 = s2 - e.res.lnf[2];
  const N v_h2o_mrk = e.sp.v_sp[H2O], v_co2_mrk = e.sp.v_sp[CO2];

  h2o(water, e);
  const N w = e.res.lnf[1];
  const N v_h2o = e.volume;

  ConditionsT<N, X> co2_only = c;
  co2_only.xcomp = 1;
  co2(co2_only, e);
  e.res.lnf[2] = e.res.lnf[2] + d2;
  e.res.lnf[1] = w + d1;
  // The MRK mixture volume with each end member's MRK volume replaced.
  e.volume = v_mix + (1 - x) * (v_h2o - v_h2o_mrk) + x * (e.volume - v_co2_mrk);
}

}  // namespace

template <class N, class X>
void delany_h2o(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  constexpr double p_ref = kDelanyRefBar;
  if (c.pres <= p_ref) {
    hsmrk_h2o_co2(c, e);
    return;
  }
  const N p = c.pres;
  ConditionsT<N, X> ref = c;
  ref.pres = p_ref;
  hsmrk_h2o_co2(ref, e);
  const N t = c.temp;
  const N tc = t - sp(273.15f);
  e.res.lnf[1] = e.res.lnf[1] + (delany_g<N>(p, tc) - delany_g<N>(p_ref, tc)) / (1.9872 * t);
  e.volume = 41.84 * delany_dg_dp<N>(p, tc);  // 1 cal = 41.84 cm3 bar
}

namespace {

// The temperature terms of the Halbach & Chatterjee volume, the same at all
// the pressures of one integral.
template <class N>
struct HcTemp {
  N t, a, sqrt_t;
  explicit HcTemp(const N& temp)
      : t(temp), a(161600000 - 49890 * temp - 7358000000 / temp), sqrt_t(sqrt(temp)) {}
};

template <class N, class P>
N hc_vol_at(const P& p, const HcTemp<N>& k) {
  constexpr double r = 83.144126;
  const N &t = k.t, &a = k.a, &sqrt_t = k.sqrt_t;
  const P b = (1 + 0.00034505 * p + 3.898e-9 * (p * p) - 2.7756e-15 * (p * p * p)) /
              (0.063944 + 2.3776e-5 * p + 4.5717e-10 * (p * p));
  CubicResultT<N> roots;
  cubic_roots(N(-r * t / p), N(a / (p * sqrt_t) - b * r * t / p - b * b), N(-a * b / (p * sqrt_t)),
              roots);
  return roots.nroot == 3 ? roots.root[2] : roots.root[1];
}

}  // namespace

double hc_vol(double p, double t) { return hc_vol_at(p, HcTemp<double>(t)); }

template <class N, class X>
void hc_h2o(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  constexpr double p_ref = kHcRefBar;
  constexpr int intervals = 1000;
  if (c.pres < p_ref) {
    hsmrk_h2o_co2(c, e);
    return;
  }
  const N p = c.pres;
  ConditionsT<N, X> ref = c;
  ref.pres = p_ref;
  hsmrk_h2o_co2(ref, e);

  // Simpson's rule for the integral of V dP from the reference pressure to P.
  const N t = c.temp;
  const HcTemp<N> kt(t);
  const N h = (p - p_ref) / intervals;
  N s = hc_vol_at(p_ref, kt);
  for (int k = 1; k < intervals; ++k) s += (k % 2 == 1 ? 4 : 2) * hc_vol_at(p_ref + k * h, kt);
  const N v = hc_vol_at(p, kt);
  s += v;
  s = h / 3 * s;
  e.res.lnf[1] = e.res.lnf[1] + s / (83.144126 * t);
  e.volume = v;
}

template <class N, class X>
void delany_hybrid(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  hybrid<N, X>(c, e, delany_h2o<N, X>, hsmrk_h2o_co2<N, X>);
}
template <class N, class X>
void hc_hybrid(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  hybrid<N, X>(c, e, hc_h2o<N, X>, hsmrk_h2o_co2<N, X>);
}
template <class N, class X>
void dhcork(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  hybrid<N, X>(c, e, delany_h2o<N, X>, cork_h2o_co2<N, X>);
}

#define FLUIDSUITE_HIGH_PRESSURE(N, X)                                     \
  template void delany_h2o<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&);     \
  template void hc_h2o<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&);         \
  template void delany_hybrid<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&);  \
  template void hc_hybrid<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&);      \
  template void dhcork<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&);
FLUIDSUITE_HIGH_PRESSURE(double, double)
FLUIDSUITE_HIGH_PRESSURE(Jet, double)
FLUIDSUITE_HIGH_PRESSURE(Jet, Jet)
#undef FLUIDSUITE_HIGH_PRESSURE

}  // namespace fluidsuite::detail
