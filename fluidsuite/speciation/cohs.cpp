#include "fluidsuite/speciation/cohs.hpp"

#include <cmath>

#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/core/messages.hpp"
#include "fluidsuite/speciation/graphite_buffered.hpp"

namespace fluidsuite::detail {

void sulfeq(const Conditions& c, const BufferSettings& b, double& hlnfs2, double& lnk_h2s,
            double& lnk_so2, double& lnk_cos) {
  const double p = c.pres, t = c.temp;
  switch (b.buf_choice) {
    case 1:  // pyrite + pyrrhotite
      hlnfs2 = sp(10.24535f) + sp(0.005388049f) * t - sp(15035.91f) / t + sp(0.03453878f) * p / t;
      break;
    case 2: {  // pyrrhotite of atomic Fe/S r
      const double r = b.buf_param;
      const double n = r / (r + 1);
      hlnfs2 = sp(45.2458f) * std::sqrt(1 - sp(1.9962f) * n) + sp(197.6309f) * n - sp(94.33691f) +
               (sp(80624.79f) + sp(0.2273782f) * p - sp(197630.9f) * n) / t;
      break;
    }
    default:  // given ln f(S2)
      hlnfs2 = 0.5 * b.buf_param;
      break;
  }
  lnk_h2s = 10115.3 / t - 0.791 * std::log(t) + 0.30164;
  lnk_so2 = 43585.63147 / t - 8.710679055;
  lnk_cos = 10893.52964 / t - 9.98861373;
}

void cohsnt(double a, double b, double c, double d, double e, double f, double g, double xo,
            double& y5, double& y3, int& ier) {
  // Eliminating y3 through the species sum (a quadratic in y3) leaves one
  // equation in t = y5: the oxygen/hydrogen balance F(t) = 0.
  const double a2 = 2 * (a + f + g);
  const double q2 = b * b - 2 * c * a2;
  const double q1 = 2 * b * (1 + e) - 2 * a2 * (1 + d);
  const double q0 = (1 + e) * (1 + e) + 2 * a2;
  const double xm1 = xo - 1;
  const double x3m1 = 3 * xo - 1;
  auto disc = [&](double t) { return q2 * (t * t) + q1 * t + q0; };
  auto co_of = [&](double t) { return (std::sqrt(disc(t)) - 1 - e - b * t) / a2; };

  ier = 0;
  int steps = 0;
  double t = y5;
  for (;;) {
    double t_old = t;
    if (disc(t) < 0) {
      // Back into the range where the species sum has a real root in y3.
      t = 0.9 * (-q1 - std::sqrt(q1 * q1 - 4 * q2 * q0)) / (2 * q2);
      t_old = t;
    }
    y3 = co_of(t);
    const double q = disc(t_old);
    const double dq = 2 * q2 * t_old + q1;
    const double dy3 = (dq / (2 * std::sqrt(q)) - b) / a2;
    const double fn = xm1 * a2 * (y3 * y3) + xm1 * (1 + e) * y3 + x3m1 * b * t_old * y3 +
                      2 * xo * (1 + d) * t_old + 4 * xo * c * (t_old * t_old);
    const double dfn = 2 * xm1 * a2 * y3 * dy3 + xm1 * (1 + e) * dy3 +
                       x3m1 * b * (y3 + t_old * dy3) + 2 * xo * (1 + d) + 8 * xo * c * t_old;
    t = t_old - fn / dfn;
    if (t < 0) t = 0.5 * t_old;
    if (std::fabs((t - t_old) / t) < 1e-7) {
      y3 = co_of(t);
      y5 = t;
      return;
    }
    ++steps;
    if (steps > 1000) {
      ier = 2;
      y5 = t;
      return;
    }
  }
}

void cohsgr(const Conditions& cond, const BufferSettings& buf, Eval& ev) {
  static constexpr int kAll[] = {H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS};
  const double p = cond.pres;
  auto& y = ev.sp.y_sp;
  auto& phi = ev.sp.phi_sp;

  y[H2] = 1e-5;
  double prev = 2;
  int pass = 0;

  double lnk_h2s = 0, lnk_so2 = 0, lnk_cos = 0;
  sulfeq(cond, buf, ev.lnfs2, lnk_h2s, lnk_so2, lnk_cos);
  const double h = ev.lnfs2;
  double r_h2o = 0, r_co2 = 0, r_ch4 = 0, lnk_w = 0, lnk_co2 = 0, lnk_co = 0, lnk_ch4 = 0;
  double xo = cond.xcomp;
  hybeqk(cond, ev, buf.xaux, xo, r_h2o, r_co2, r_ch4, lnk_w, lnk_co2, lnk_co, lnk_ch4);

  // Every species follows from x(CO) and x(H2) through the graphite, water,
  // methane and sulphur equilibria.
  const double k_d = std::exp(lnk_co2 - 2 * lnk_co) * p;     // 2 CO = CO2 + C
  const double k_wc = std::exp(lnk_w - lnk_co) * p;          // CO + H2 = H2O + C
  const double k_m = std::exp(lnk_ch4) * p;                  // C + 2 H2 = CH4
  const double k_h2s = std::exp(lnk_h2s + h);                // H2 + 1/2 S2 = H2S
  const double k_cos = std::exp(lnk_cos + h);                // CO + 1/2 S2 = COS
  const double k_so2 = std::exp(lnk_so2 - 2 * lnk_co + h) * p;  // 2 CO + 1/2 S2 = SO2 + 2 C
  const double k_o2 = std::exp(-2 * lnk_co) * p;             // 2 CO = O2 + 2 C

  for (;;) {
    const double a = k_d * (phi[CO] * phi[CO]) / phi[CO2];
    const double b = k_wc * phi[CO] * phi[H2] / phi[H2O];
    const double c = k_m * (phi[H2] * phi[H2]) / phi[CH4];
    const double d = k_h2s * phi[H2] / phi[H2S];
    const double e = k_cos * phi[CO] / phi[COS];
    const double f = k_so2 * (phi[CO] * phi[CO]) / phi[SO2];
    const double g = k_o2 * (phi[CO] * phi[CO]) / phi[O2];
    int ier = 0;
    cohsnt(a, b, c, d, e, f, g, xo, y[H2], y[CO], ier);
    if (ier != 0) warn(ev, 501, xo, ier, "COHSGR");
    ++pass;
    y[CH4] = c * (y[H2] * y[H2]);
    y[H2O] = b * y[H2] * y[CO];
    y[CO2] = a * (y[CO] * y[CO]);
    y[H2S] = d * y[H2];
    y[SO2] = f * (y[CO] * y[CO]);
    y[COS] = e * y[CO];
    y[O2] = g * (y[CO] * y[CO]);
    if (pass > 100) warn(ev, 502, xo, ier, "COHSGR");
    if (std::fabs(y[H2O] - prev) < 0.0001 * y[H2O]) break;
    // A sequence of passes that never settles ends here, reported as it stands.
    if (pass >= 1000) break;
    prev = y[H2O];
    mrk_mix_hybrid(cond, ev, kAll, r_h2o, r_co2, r_ch4);
  }

  add_hybrid_volume(ev);
  // ln f(O2) from 2 CO = O2 + 2 C.
  const double lnfo2_co = 2 * (std::log(p * phi[CO] * y[CO]) - lnk_co);
  if (buf.dep_h2_o2 != 1) {
    ev.res.lnf[1] = std::log(p * phi[H2O] * y[H2O]);
    ev.res.lnf[2] = std::log(p * phi[CO2] * y[CO2]);
    ev.lnfo2 = lnfo2_co;
  } else {
    ev.res.lnf[1] = std::log(p * phi[H2] * y[H2]);
    ev.res.lnf[2] = lnfo2_co;
    ev.lnfo2 = ev.res.lnf[2];
  }
}

}  // namespace fluidsuite::detail
