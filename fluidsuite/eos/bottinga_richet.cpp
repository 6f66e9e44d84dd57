#include "fluidsuite/eos/bottinga_richet.hpp"

#include <array>
#include <cmath>
#include <cstdlib>

#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/core/messages.hpp"

namespace fluidsuite::detail {

namespace {

// Volume ranges of the fitted b(V): the boundaries are single-precision.
constexpr double kVLow = sp(47.22f);
constexpr double kVHigh = 180;
constexpr double kV0 = sp(37.3f);  // reference volume of the a(V), b(V) fits

constexpr int kMaxStages = 20;   // Romberg stages
constexpr int kMaxPoints = 40;   // Neville table size

}  // namespace

double br_pressure(double rt, double sqrt_t, double v, double range_v) {
  double c0, c1;
  if (range_v <= kVLow) {
    c0 = sp(1.856669f);
    c1 = sp(0.0637935f);
  } else if (range_v < kVHigh) {
    c0 = sp(11.707864f);
    c1 = sp(0.363955f);
  } else {
    c0 = sp(7.352629f);
    c1 = sp(0.241413f);
  }
  const double b = (std::log(v / kV0) + c0) / c1;
  const double q = kV0 / v;
  const double a = 72760000 + 65660000 * (q * q * q - q * q * q * q * q * q);
  return rt / (v - b) - a / ((v + b) * v * sqrt_t);
}

void brvol(const Conditions& c, Eval& e, double p, double t, double& v_out) {
  constexpr double h = sp(5e-5f);
  mrk_pure(c, e, {CO2});  // start value, at the conditions of the call whatever p is
  double v = e.res.vmol;
  const double rt = 83.143 * t, sqrt_t = std::sqrt(t);
  for (int n = 0; n < 51; ++n) {
    const double g = br_pressure(rt, sqrt_t, v, v) - p;
    const double g2 = br_pressure(rt, sqrt_t, v + h, v) - p;
    const double dv = g / ((g - g2) / h);
    const double v_new = v + dv;
    if (std::fabs(dv) < sp(0.001f)) {
      e.res.vmol = v_new;
      v_out = v_new;
      return;
    }
    v = v_new;
  }
  e.res.vmol = v;
  stop_with(e, 403, "brvol", {"**error kol403** too many iterations in brvol"});
}

namespace {

// The integrand with its temperature terms evaluated once per integral
// rather than at every point.
struct VdPdV {
  double rt, sqrt_t;
  explicit VdPdV(double t) : rt(sp(83.143f) * t), sqrt_t(std::sqrt(t)) {}
  double operator()(double v) const {
    constexpr double h = sp(0.001f);
    return v * (br_pressure(rt, sqrt_t, v + h, v) - br_pressure(rt, sqrt_t, v, v)) / h;
  }
};

template <class F>
void trap_stage(F&& f, double a, double b, double& s, int n) {
  if (n == 1) {
    s = 0.5 * (b - a) * (f(a) + f(b));
    return;
  }
  const int m = 1 << (n - 2);
  const double del = (b - a) / m;
  double x = a + 0.5 * del;
  double sum = 0;
  for (int j = 0; j < m; ++j) {
    sum += f(x);
    x += del;
  }
  s = 0.5 * (s + (b - a) * sum / m);
}

template <class F>
void romberg(Eval& e, F&& f, double a, double b, double& ss);

}  // namespace

double br_vdpdv(double t, double v) { return VdPdV(t)(v); }

void trap_refine(BrIntegrand func, double a, double b, double& s, int n) {
  trap_stage(func, a, b, s, n);
}

void polint(Eval& e, const double* xa, const double* ya, int n, double x, double& y, double& dy) {
  if (n > kMaxPoints) stop_with(e, 409, "polint", {"**error kol409** ugabugga polint k=", n});
  std::array<double, kMaxPoints + 1> c, d;  // Neville columns, [1..n]
  int ns = 1;
  double dif = std::fabs(x - xa[1]);
  for (int i = 1; i <= n; ++i) {
    const double dift = std::fabs(x - xa[i]);
    if (dift < dif) {
      ns = i;
      dif = dift;
    }
    c[i] = ya[i];
    d[i] = ya[i];
  }
  y = ya[ns];
  ns = ns - 1;
  for (int m = 1; m <= n - 1; ++m) {
    for (int i = 1; i <= n - m; ++i) {
      const double ho = xa[i] - x;
      const double hp = xa[i + m] - x;
      const double w = c[i + 1] - d[i];
      double den = ho - hp;
      if (den == 0) stop_with(e, 498, "polint", {"**error kol498** polint"});
      den = w / den;
      d[i] = hp * den;
      c[i] = ho * den;
    }
    if (2 * ns < n - m) {
      dy = c[ns + 1];
    } else {
      dy = d[ns];
      ns = ns - 1;
    }
    y = y + dy;
  }
}

namespace {

template <class F>
void romberg(Eval& e, F&& f, double a, double b, double& ss) {
  // Step sizes and trapezoid sums of the stages, [1..21]; extrapolated to
  // zero step through all stages so far.
  std::array<double, kMaxStages + 2> s, h;
  h[1] = 1;
  for (int j = 1; j <= kMaxStages; ++j) {
    trap_stage(f, a, b, s[j], j);
    if (j >= 5) {
      double dss;
      polint(e, h.data(), s.data(), j, 0, ss, dss);
      // A zero last correction has settled too: the empty integral of a
      // node at 1 bar, where the relative test alone could never pass.
      if (std::fabs(dss) < 1e-8 * std::fabs(ss) || dss == 0) return;
    }
    s[j + 1] = s[j];
    h[j + 1] = 0.25 * h[j];
  }
  stop_with(e, 410, "qromb", {"**error kol410** didnt converge in qromb"});
}

}  // namespace

void qromb(Eval& e, BrIntegrand func, double a, double b, double& ss) { romberg(e, func, a, b, ss); }

void brmrk(const Conditions& c, Eval& e, BrmrkMemory& mem) {
  if (c.xcomp != 1 && !mem.composition_reset) {
    mem.composition_reset = true;
    warn(e, 35, 1, 0, "BRMRK ");
  }
  const double t = c.temp;
  double v_ref = 0, v_p = 0;
  brvol(c, e, 1, t, v_ref);
  brvol(c, e, c.pres, t, v_p);

  // Pieces split where the constants of b(V) change.
  const VdPdV f(t);
  double integral = 0;
  if (v_p >= kVHigh) {
    romberg(e, f, v_ref, v_p, integral);
  } else if (v_p > kVLow) {
    double i1, i2;
    romberg(e, f, v_ref, 180, i1);
    romberg(e, f, 180, v_p, i2);
    integral = i1 + i2;
  } else {
    double i1, i2, i3;
    romberg(e, f, v_ref, 180, i1);
    romberg(e, f, 180, 47.22, i2);
    romberg(e, f, 47.22, v_p, i3);
    integral = i1 + i2 + i3;
  }
  e.res.vmol = v_p;
  e.res.lnf[2] = integral / (10 * Conditions::r_joule * t);
  e.volume = v_p;
}

}  // namespace fluidsuite::detail
