#include "fluidsuite/eos/cork.hpp"

#include <cmath>

#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/core/messages.hpp"

namespace fluidsuite::detail {

namespace {

// Pressures are in kbar and volumes in kJ/kbar inside CORK.

// Roots of the MRK cubic V^3 - rtp V^2 + (a/(sqrt T Pk) - (rtp + b) b) V - a b/(sqrt T Pk).
template <class N>
CubicResultT<N> mrk_cubic(const N& pk, const N& sqrt_t, const N& rtp, const N& a, double b) {
  CubicResultT<N> r;
  const N a1 = a / (sqrt_t * pk) - (rtp + b) * b;
  const N a0 = -a * b / (sqrt_t * pk);
  cubic_roots(-rtp, a1, a0, r);
  return r;
}

// MRK part of ln phi at volume v; o = a/(b R T sqrt T).
template <class N>
N mrk_lnphi(const N& v, const N& rtp, double b, const N& o) {
  return v / rtp - 1 - log((v - b) / rtp) - o * log(1 + b / v);
}

// First root above zero in the order smallest, largest, middle; 0 when none is.
template <class N>
int first_positive(const CubicResultT<N>& r) {
  for (int k = 1; k <= 3; ++k) {
    if (r.root[k] > 0) return k;
  }
  return 0;
}

}  // namespace

template <class N, class X>
void crkco2(EvalT<N, X>& e, const N& p, const N& t, N& lnf_out, N& v_out) {
  const N pk = p / 1000;
  const N rt = 0.008314 * t;
  const N sqrt_t = sqrt(t);
  const N a = sp(659.8f) + sp(0.21078f) * t - sp(0.00063976f) * (t * t);
  constexpr double b = 3.057;
  const N rtp = rt / pk;
  const CubicResultT<N> r = mrk_cubic<N>(pk, sqrt_t, rtp, a, b);

  N v = r.root[1];
  if (r.nroot == 3) {
    const int k = first_positive(r);
    if (k == 0) error(e, 999, value(r.root[2]), r.nroot, "CRKCO2");
    v = r.root[k];
  }
  N lnf = log(p) + mrk_lnphi<N>(v, rtp, b, a / (b * rt * sqrt_t));

  // Virial compensation above 5 kbar; the volume is RT d(ln f)/dP of its terms.
  v_out = v;
  if (pk > kCorkCo2VirialKbar) {
    const N p5 = pk - kCorkCo2VirialKbar;
    const N c = 0.001967099672 - 14.28899046 / t;
    const N d = 0.3252201107 / t - 9.564950686e-5;
    lnf = lnf + c * pow(p5, 1.5) + d * (p5 * p5);
    v_out = v + rt * (1.5 * c * sqrt(p5) + 2 * d * p5);
  }
  lnf_out = lnf;
}

template <class N>
void crkh2o(const N& p, const N& t, N& v_out, N& lnf_out) {
  const N pk = p / 1000;
  const N rt = 0.008314 * t;
  const N sqrt_t = sqrt(t);
  const N rtp = rt / pk;
  constexpr double b = 1.465;

  const N t2 = t * t, t3 = t * t * t;
  const N a_gas = sp(16138.87f) - sp(69.66291f) * t + sp(0.1161905f) * t2 - 6.8133e-5 * t3;
  const N a_high = 1036.975 + sp(0.5306079f) * t - 0.0007394203 * t2 + 1.7791e-7 * t3;

  // Below 695 K the gas and liquid branches are told apart by the saturation pressure.
  const bool subcritical = t < 695;
  N psat = 0;
  N a = a_high;
  if (subcritical) {
    psat = -0.013627 + 7.29395e-7 * t2 - 2.34622e-9 * t3 + 4.83607e-15 * (t * t * t * t * t);
    if (t < 673) {
      if (pk < psat) {
        a = a_gas;
      } else {
        a = -sp(1449.009f) + sp(12.70068f) * t - sp(0.02208648f) * t2 + 1.3183e-5 * t3;
      }
    }
  }

  const CubicResultT<N> r = mrk_cubic<N>(pk, sqrt_t, rtp, a, b);
  N v = r.root[1];
  if (r.nroot == 3) {
    if (subcritical && pk < psat) {
      v = r.root[2];  // gas: the largest root
    } else if (t < 700) {
      v = r.root[1];  // liquid: the smallest root
    } else {
      const int k = first_positive(r);
      v = r.root[k == 0 ? 3 : k];
    }
  }

  const N o = a / (b * rt * sqrt_t);
  N g = mrk_lnphi<N>(v, rtp, b, o);

  // Virial compensation above 2 kbar.
  v_out = v;
  if (pk > kCorkH2oVirialKbar) {
    const N p2 = pk - kCorkH2oVirialKbar;
    const N vc = 0.0019853 * p2;
    const N vd = -0.08909 * sqrt(p2);
    const N ve = 0.080331 * pow(p2, 0.25);
    v_out = v + vc + vd + ve;
    g = g + (0.8 * ve + 0.5 * vc + 0.666666666666667 * vd) * p2 / rt;
  }

  // Liquid: add the gas-liquid difference of ln phi at saturation.
  if (subcritical && pk > psat) {
    const N rts = rt / psat;
    const N a_sat = t < 673 ? a_gas : a;
    const CubicResultT<N> rs = mrk_cubic<N>(psat, sqrt_t, rts, a_sat, b);
    if (rs.nroot == 3) {
      g = g + mrk_lnphi<N>(rs.xmax, rts, b, o) - mrk_lnphi<N>(rs.xmin, rts, b, o);
    }
  }

  lnf_out = log(p) + g;
}

template <class N, class X>
void cork_h2o_co2(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  const X x = c.xcomp;
  N v_h2o = 0, v_co2 = 0;  // kJ/kbar
  if (x == 1) {
    crkco2(e, c.pres, c.temp, e.res.lnf[2], v_co2);
    e.volume = 10 * v_co2;
    return;
  }
  if (x == 0) {
    crkh2o(c.pres, c.temp, v_h2o, e.res.lnf[1]);
    e.volume = 10 * v_h2o;
    return;
  }
  crkco2(e, c.pres, c.temp, e.res.lnf[2], v_co2);
  crkh2o(c.pres, c.temp, v_h2o, e.res.lnf[1]);

  // Asymmetric, pressure-dependent interaction energies (kJ/mol).
  const N pk = c.pres / 1000;
  const N rt = Conditions::r_joule * c.temp / 1000;
  const N sqrt_t = sqrt(c.temp);
  const N pk025 = pow(pk, 0.25);
  const N w1 = (sp(13.2f) - sp(0.29f) * sqrt_t) * pk025;  // CO2-H2O
  const N w2 = (7 - sp(0.15f) * sqrt_t) * pk025;          // H2O-CO2
  const X w = 1 - x;
  const N g1 = x * x * (w2 + 2 * w * (w1 - w2));  // excess RT ln(gamma) of each, kJ/mol
  const N g2 = w * w * (w1 + 2 * x * (w2 - w1));
  e.res.lnf[1] = e.res.lnf[1] + g1 / rt + log(1 - x);
  e.res.lnf[2] = e.res.lnf[2] + g2 / rt + log(x);
  // The interaction energies go as P^(1/4): each adds g/(4P) to its partial volume.
  e.volume = 10 * (w * (v_h2o + 0.25 * g1 / pk) + x * (v_co2 + 0.25 * g2 / pk));
}

#define FLUIDSUITE_CORK(N, X)                                             \
  template void crkco2<N, X>(EvalT<N, X>&, const N&, const N&, N&, N&);  \
  template void cork_h2o_co2<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&);
FLUIDSUITE_CORK(double, double)
FLUIDSUITE_CORK(Jet, double)
FLUIDSUITE_CORK(Jet, Jet)
#undef FLUIDSUITE_CORK
template void crkh2o<double>(const double&, const double&, double&, double&);
template void crkh2o<Jet>(const Jet&, const Jet&, Jet&, Jet&);

}  // namespace fluidsuite::detail
