#include "fluidsuite/speciation/ho.hpp"

#include <cmath>
#include <limits>

#include "fluidsuite/eos/hsmrk.hpp"
#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/core/messages.hpp"
#include "fluidsuite/speciation/cohs.hpp"
#include "fluidsuite/speciation/graphite_buffered.hpp"

namespace fluidsuite::detail {

namespace {

// X(O) of the fluid, kept off zero.
void clamp_xo(double& x) {
  if (x > 1) {
    x = 1;
  } else if (x < sp(1e-10f)) {
    x = sp(1e-10f);
  }
}

// y(H2O) of the H2O + H2 (below X(O) = 1/3) or H2O + O2/SO2 (above) limit.
double water_limit(double x) { return x <= 1.0 / 3.0 ? 2 * x / (1 - x) : 2 * (1 - x) / (1 + x); }

}  // namespace

void homrk(const Conditions& cond, Eval& e) {
  static constexpr int kSpecies[] = {H2O, H2, O2};
  static constexpr int kHs[] = {1};
  const double p = cond.pres, t = cond.temp;
  double x = cond.xcomp;
  auto& y = e.sp.y_sp;
  auto& phi = e.sp.phi_sp;

  clamp_xo(x);
  const double lnk_w = kKW.at(t);
  const double c0 = 1 / (std::sqrt(p) * std::exp(lnk_w));
  const double w1 = (x - 1) / 2, w2 = 1 - x, w3 = (x + 1) / 2;

  // H2O gets the HSMRK/MRK ratio of the pure fluid on top of MRK.
  hsmrk_pure(cond, e, SpeciesList(kSpecies, 1), kHs);
  const double r = phi[H2O] / e.hyb.phi_mrk_pure[1];
  mrk_pure(cond, e, kSpecies);
  phi[H2O] = r * phi[H2O];

  // Just above 1/3 the O2 fraction is too small to carry the iteration.
  if (x > 1.0 / 3.0 && x < sp(0.3333334f)) x = sp(0.3333334f);
  double y1_start = x <= 1.0 / 3.0 ? 2 * x / (1 - x) : 2 * w2 / (x + 1);
  y[H2O] = y1_start;

  for (int pass = 1;; ++pass) {
    // f(H2O) = K f(H2) f(O2)^1/2 as y5 = c y1 / sqrt(y7).
    const double c = phi[H2O] * c0 / (phi[H2] * std::sqrt(phi[O2]));
    const double e1 = c * w1 / 2;
    double prev = y1_start;
    bool converged = false;
    for (int step = 1; step <= 10; ++step) {
      // O2 from the X(O) balance and the species sum at this y(H2O).
      y[O2] = x + y[H2O] * w1;
      double y1_new;
      if (y[O2] > 1e-9) {
        const double s7 = std::sqrt(y[O2]);
        const double gap = w2 - y[H2O] * w3 - c * y[H2O] / s7;
        const double slope = c * s7 + w3 + e1 * y[H2O] / s7;
        y1_new = prev + gap / slope;
      } else {
        y1_new = 2 * x / w2;
      }
      if (std::fabs((prev - y1_new) / y1_new) < 1e-6) {
        y[H2O] = y1_new;
        converged = true;
        break;
      }
      if (y1_new >= 1) y1_new = prev + (1 - prev) / 2;
      y[H2O] = prev = y1_new;
    }
    if (!converged) {
      notice(e, "homrk", {" no convergence in inner loop of homrk"});
      stop_with(e, 0, "homrk", {p, t, x, y[H2O]});
    }
    if (y[O2] < 0) y[O2] = 0;
    y[H2] = 1 - y[O2] - y[H2O];
    if (pass >= 2 && std::fabs((y1_start - y[H2O]) / y[H2O]) < 1e-6) break;
    if (pass >= 10) stop_with(e, 0, "homrk", {" no convergence in outer loop of homrk"});
    mrk_mix(cond, e, kSpecies);
    phi[H2O] = r * phi[H2O];
    y1_start = y[H2O];
  }

  e.res.lnf[1] = std::log(p * phi[H2O] * y[H2O]);
  e.res.vmol = e.res.vmol + e.hyb.dv_hs_mrk[1] * y[H2O];
  if (y[O2] < y[H2]) {
    // Reduced side: O2 too scarce to evaluate directly, take it from H2 + 1/2 O2 = H2O.
    e.lnfo2 = 2 * (e.res.lnf[1] - std::log(p * phi[H2] * y[H2]) - lnk_w);
  } else {
    e.lnfo2 = std::log(p * phi[O2] * y[O2]);
  }
}

void hosmrk(const Conditions& cond, const BufferSettings& b, Eval& e) {
  static constexpr int kSpecies[] = {H2O, H2, H2S, SO2};
  static constexpr int kHs[] = {1};
  const double p = cond.pres, t = cond.temp;
  double x = cond.xcomp;
  auto& y = e.sp.y_sp;
  auto& phi = e.sp.phi_sp;

  clamp_xo(x);
  double lnk_h2s = 0, lnk_so2 = 0, lnk_cos = 0;
  sulfeq(cond, b, e.lnfs2, lnk_h2s, lnk_so2, lnk_cos);
  const double h = e.lnfs2;
  const double lnkw = kKW_s.at(t);
  const double k_h2s = std::exp(lnk_h2s + h);
  const double k_s = std::exp(lnk_so2 - 2 * lnkw + h) / p;  // 2 H2O + 1/2 S2 = SO2 + 2 H2

  // The X(O) balance, the species sum and the SO2 equilibrium reduce to a
  // cubic in y(H2O): (2X + y1(X-1)) (2(1-X) - y1(1+X))^2 - 8 kS q (1+d)^2 y1^2 = 0.
  const double p0 = 8 * x * ((x - 1) * (x - 1));
  const double p1 = 4 * (x - 1) * (3 * (x * x) + 1);
  const double p2_0 = 2 * x * (3 * (x * x) - 1) + 4;
  const double p3 = (x + 1) * (x + 1) * (x - 1);

  hsmrk_pure(cond, e, SpeciesList(kSpecies, 1), kHs);
  const double r = phi[H2O] / e.hyb.phi_mrk_pure[1];
  mrk_pure(cond, e, kSpecies);
  phi[H2O] = r * phi[H2O];

  double y1_start = water_limit(x);
  bool fallback = false;
  for (int pass = 1;; ++pass) {
    const double d = k_h2s * phi[H2] / phi[H2S];
    const double q = phi[H2O] * phi[H2O] / (phi[SO2] * (phi[H2] * phi[H2]));
    const double s = q * k_s;
    const double p2 = p2_0 - 8 * k_s * q * ((1 + d) * (1 + d));
    double prev = y1_start;
    double y1 = prev;
    bool converged = false;
    for (int step = 1; step <= 30; ++step) {
      const double fn = p0 + p1 * prev + p2 * (prev * prev) + p3 * (prev * prev * prev);
      const double dfn = p1 + 2 * p2 * prev + 3 * p3 * (prev * prev);
      double y1_new = prev - fn / dfn;
      if (std::fabs((prev - y1_new) / y1_new) < 1e-6) {
        y1 = y1_new;
        converged = true;
        break;
      }
      if (y1_new >= 1) y1_new = prev + (1 - prev) / 2;
      prev = y1_new;
      y1 = y1_new;
    }
    if (!converged) {
      if (x < 1.0 / 3.0) {
        // Hydrogen side: the SO2-water fallback has no meaning here.
        notice(e, "hosmrk", {"no convergence in inner loop of hosmrk"});
        const double nan = std::numeric_limits<double>::quiet_NaN();
        y[H2O] = y[H2] = y[H2S] = y[SO2] = nan;
        e.lnfo2 = nan;
        e.outcome = Outcome::NotConverged;
        return;
      }
      fallback = true;
      break;
    }
    y[H2O] = y1;
    y[H2] = (2 * (1 - x) - y1 * (1 + x)) / (2 * (1 + d));
    if (y[H2] <= 1e-5 && x > 1.0 / 3.0) {
      fallback = true;
      break;
    }
    y[H2S] = d * y[H2];
    y[SO2] = s * (y1 * y1) / (y[H2] * y[H2]);
    if (pass >= 2 && std::fabs((y1_start - y1) / y1) < 1e-6) break;
    if (pass >= 20) stop_with(e, 0, "hosmrk", {" no convergence in outer loop of hosmrk"});
    mrk_mix(cond, e, kSpecies);
    phi[H2O] = r * phi[H2O];
    y1_start = y1;
  }

  if (fallback) {
    // Oxidised water with SO2 and no H2 left.
    y[H2O] = 2 * (1 - x) / (1 + x);
    y[SO2] = 1 - y[H2O];
    y[H2S] = 0;
    y[H2] = 0;
    mrk_mix(cond, e, kSpecies);
    e.res.vmol = e.res.vmol + e.hyb.dv_hs_mrk[1] * y[H2O];
    phi[H2O] = r * phi[H2O];
    e.res.lnf[1] = std::log(p * phi[H2O] * y[H2O]);
    e.lnfo2 = std::log(p * phi[SO2] * y[SO2]) - lnk_so2 - h;  // 1/2 S2 + O2 = SO2
    return;
  }

  e.res.lnf[1] = std::log(p * phi[H2O] * y[H2O]);
  e.lnfo2 = 2 * (e.res.lnf[1] - std::log(p * phi[H2] * y[H2]) - lnkw);
  e.res.vmol = e.res.vmol + e.hyb.dv_hs_mrk[1] * y[H2O];
}

}  // namespace fluidsuite::detail
