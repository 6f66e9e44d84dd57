#include "fluidsuite/eos/cork.hpp"

#include <cmath>

#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/core/messages.hpp"

namespace fluidsuite::detail {

namespace {

// Pressures are in kbar and volumes in kJ/kbar inside CORK.

// Roots of the MRK cubic V^3 - rtp V^2 + (a/(sqrt T Pk) - (rtp + b) b) V - a b/(sqrt T Pk).
CubicResult mrk_cubic(double pk, double sqrt_t, double rtp, double a, double b) {
  CubicResult r;
  const double a1 = a / (sqrt_t * pk) - (rtp + b) * b;
  const double a0 = -a * b / (sqrt_t * pk);
  cubic_roots(-rtp, a1, a0, r);
  return r;
}

// MRK part of ln phi at volume v; o = a/(b R T sqrt T).
double mrk_lnphi(double v, double rtp, double b, double o) {
  return v / rtp - 1 - std::log((v - b) / rtp) - o * std::log(1 + b / v);
}

// First root above zero in the order smallest, largest, middle; 0 when none is.
int first_positive(const CubicResult& r) {
  for (int k = 1; k <= 3; ++k) {
    if (r.root[k] > 0) return k;
  }
  return 0;
}

}  // namespace

void crkco2(Eval& e, double p, double t, double& lnf_out, double& v_out) {
  const double pk = p / 1000;
  const double rt = 0.008314 * t;
  const double sqrt_t = std::sqrt(t);
  const double a = sp(659.8f) + sp(0.21078f) * t - sp(0.00063976f) * (t * t);
  constexpr double b = 3.057;
  const double rtp = rt / pk;
  const CubicResult r = mrk_cubic(pk, sqrt_t, rtp, a, b);

  double v = r.root[1];
  if (r.nroot == 3) {
    const int k = first_positive(r);
    if (k == 0) error(e, 999, r.root[2], r.nroot, "CRKCO2");
    v = r.root[k];
  }
  double lnf = std::log(p) + mrk_lnphi(v, rtp, b, a / (b * rt * sqrt_t));

  // Virial compensation above 5 kbar; the volume is RT d(ln f)/dP of its terms.
  v_out = v;
  if (pk > 5) {
    const double p5 = pk - 5;
    const double c = 0.001967099672 - 14.28899046 / t;
    const double d = 0.3252201107 / t - 9.564950686e-5;
    lnf = lnf + c * std::pow(p5, 1.5) + d * (p5 * p5);
    v_out = v + rt * (1.5 * c * std::sqrt(p5) + 2 * d * p5);
  }
  lnf_out = lnf;
}

void crkh2o(double p, double t, double& v_out, double& lnf_out) {
  const double pk = p / 1000;
  const double rt = 0.008314 * t;
  const double sqrt_t = std::sqrt(t);
  const double rtp = rt / pk;
  constexpr double b = 1.465;

  const double t2 = t * t, t3 = t * t * t;
  const double a_gas = sp(16138.87f) - sp(69.66291f) * t + sp(0.1161905f) * t2 - 6.8133e-5 * t3;
  const double a_high = 1036.975 + sp(0.5306079f) * t - 0.0007394203 * t2 + 1.7791e-7 * t3;

  // Below 695 K the gas and liquid branches are told apart by the saturation pressure.
  const bool subcritical = t < 695;
  double psat = 0;
  double a = a_high;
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

  const CubicResult r = mrk_cubic(pk, sqrt_t, rtp, a, b);
  double v = r.root[1];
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

  const double o = a / (b * rt * sqrt_t);
  double g = mrk_lnphi(v, rtp, b, o);

  // Virial compensation above 2 kbar.
  v_out = v;
  if (pk > 2) {
    const double p2 = pk - 2;
    const double vc = 0.0019853 * p2;
    const double vd = -0.08909 * std::sqrt(p2);
    const double ve = 0.080331 * std::pow(p2, 0.25);
    v_out = v + vc + vd + ve;
    g = g + (0.8 * ve + 0.5 * vc + 0.666666666666667 * vd) * p2 / rt;
  }

  // Liquid: add the gas-liquid difference of ln phi at saturation.
  if (subcritical && pk > psat) {
    const double rts = rt / psat;
    const double a_sat = t < 673 ? a_gas : a;
    const CubicResult rs = mrk_cubic(psat, sqrt_t, rts, a_sat, b);
    if (rs.nroot == 3) {
      g = g + mrk_lnphi(rs.xmax, rts, b, o) - mrk_lnphi(rs.xmin, rts, b, o);
    }
  }

  lnf_out = std::log(p) + g;
}

void cork_h2o_co2(const Conditions& c, Eval& e) {
  const double x = c.xcomp;
  double v_h2o = 0, v_co2 = 0;  // kJ/kbar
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
  const double pk = c.pres / 1000;
  const double rt = Conditions::r_joule * c.temp / 1000;
  const double sqrt_t = std::sqrt(c.temp);
  const double pk025 = std::pow(pk, 0.25);
  const double w1 = (sp(13.2f) - sp(0.29f) * sqrt_t) * pk025;  // CO2-H2O
  const double w2 = (7 - sp(0.15f) * sqrt_t) * pk025;          // H2O-CO2
  const double w = 1 - x;
  const double g1 = x * x * (w2 + 2 * w * (w1 - w2));  // excess RT ln(gamma) of each, kJ/mol
  const double g2 = w * w * (w1 + 2 * x * (w2 - w1));
  e.res.lnf[1] = e.res.lnf[1] + g1 / rt + std::log(1 - x);
  e.res.lnf[2] = e.res.lnf[2] + g2 / rt + std::log(x);
  // The interaction energies go as P^(1/4): each adds g/(4P) to its partial volume.
  e.volume = 10 * (w * (v_h2o + 0.25 * g1 / pk) + x * (v_co2 + 0.25 * g2 / pk));
}

}  // namespace fluidsuite::detail
