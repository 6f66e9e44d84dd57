#include "fluidcalc/eos/high_pressure.hpp"

#include <array>
#include <cmath>

#include "fluidcalc/eos/cork.hpp"
#include "fluidcalc/eos/hsmrk.hpp"
#include "fluidcalc/eos/mrk.hpp"

namespace fluidcalc {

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

double delany_g(double p, double t) {
  std::array<double, 5> tp{1, t, t * t, t * t * t, t * t * t * t};
  std::array<double, 5> pp{1, p, p * p, p * p * p, p * p * p * p};
  double g = 0;
  for (int i = 0; i <= 4; ++i) {
    double row = 0;  // the inner sum first, then it joins the outer one
    for (int j = 0; j <= 4 - i; ++j) row += kDelany[i][j] * tp[i] * pp[j];
    g += row;
  }
  return g;
}

// The pure-water and pure-CO2 routines of one hybrid.
using PureModel = void (*)(FluidState&);

// Pure end members from the high-pressure models, mixing from MRK:
// ln f_i = ln f_i(pure) + [ln f_i(MRK, mixture) - ln f_i(MRK, pure)].
void hybrid(FluidState& st, PureModel h2o, PureModel co2) {
  const double x = st.cond.xcomp;
  if (x <= 0) {
    st.cond.xcomp = 0;
    h2o(st);
    return;
  }
  if (x >= 1) {
    co2(st);
    return;
  }
  mrk_h2o_co2(st);
  const double s1 = st.res.lnf[1], s2 = st.res.lnf[2];
  mrk_pure(st, {H2O, CO2});
  const double d1 = s1 - st.res.lnf[1], d2 = s2 - st.res.lnf[2];

  st.cond.xcomp = 0;
  h2o(st);
  const double w = st.res.lnf[1];

  st.cond.xcomp = 1;
  co2(st);
  st.res.lnf[2] = st.res.lnf[2] + d2;
  st.res.lnf[1] = w + d1;
  st.cond.xcomp = x;
}

}  // namespace

namespace {

// HSMRK at the reference pressure of an extension, the caller's pressure put
// back afterwards (the grid advances from the value left in the state).
void hsmrk_at(FluidState& st, double p_ref) {
  const double p = st.cond.pres;
  st.cond.pres = p_ref;
  hsmrk_h2o_co2(st);
  st.cond.pres = p;
}

}  // namespace

void delany_h2o(FluidState& st) {
  constexpr double p_ref = 10000;
  if (st.cond.pres <= p_ref) {
    hsmrk_h2o_co2(st);
    return;
  }
  const double p = st.cond.pres;
  hsmrk_at(st, p_ref);
  const double t = st.cond.temp;
  const double tc = t - sp(273.15f);
  st.res.lnf[1] = st.res.lnf[1] + (delany_g(p, tc) - delany_g(p_ref, tc)) / (1.9872 * t);
}

namespace {

// The temperature terms of the Halbach & Chatterjee volume, the same at all
// the pressures of one integral.
struct HcTemp {
  double t, a, sqrt_t;
  explicit HcTemp(double temp)
      : t(temp), a(161600000 - 49890 * temp - 7358000000 / temp), sqrt_t(std::sqrt(temp)) {}
};

double hc_vol_at(double p, const HcTemp& k) {
  constexpr double r = 83.144126;
  const double t = k.t, a = k.a, sqrt_t = k.sqrt_t;
  const double b = (1 + 0.00034505 * p + 3.898e-9 * (p * p) - 2.7756e-15 * (p * p * p)) /
                   (0.063944 + 2.3776e-5 * p + 4.5717e-10 * (p * p));
  CubicResult roots;
  cubic_roots(-r * t / p, a / (p * sqrt_t) - b * r * t / p - b * b, -a * b / (p * sqrt_t), roots);
  return roots.nroot == 3 ? roots.root[2] : roots.root[1];
}

}  // namespace

double hc_vol(double p, double t) { return hc_vol_at(p, HcTemp(t)); }

void hc_h2o(FluidState& st) {
  constexpr double p_ref = 1000;
  constexpr int intervals = 1000;
  if (st.cond.pres < p_ref) {
    hsmrk_h2o_co2(st);
    return;
  }
  const double p = st.cond.pres;
  hsmrk_at(st, p_ref);

  // Simpson's rule for the integral of V dP from the reference pressure to P.
  const double t = st.cond.temp;
  const HcTemp kt(t);
  const double h = (p - p_ref) / intervals;
  double s = hc_vol_at(p_ref, kt);
  for (int k = 1; k < intervals; ++k) s += (k % 2 == 1 ? 4 : 2) * hc_vol_at(p_ref + k * h, kt);
  s += hc_vol_at(p, kt);
  s = h / 3 * s;
  st.res.lnf[1] = st.res.lnf[1] + s / (83.144126 * t);
}

void delany_hybrid(FluidState& st) { hybrid(st, delany_h2o, hsmrk_h2o_co2); }
void hc_hybrid(FluidState& st) { hybrid(st, hc_h2o, hsmrk_h2o_co2); }
void dhcork(FluidState& st) { hybrid(st, delany_h2o, cork_h2o_co2); }

}  // namespace fluidcalc
