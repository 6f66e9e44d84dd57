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

// The constants of b(V) for the range of range_v.
void range_constants(double range_v, double& c0, double& c1) {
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
}

}  // namespace

double br_pressure(double rt, double sqrt_t, double v, double range_v) {
  double c0, c1;
  range_constants(range_v, c0, c1);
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

// What both forms of the model begin with: the one warning that the fluid is
// taken as pure CO2, then the volumes at the 1-bar reference and at P.
void reference_and_volume(const Conditions& c, Eval& e, BrmrkMemory& mem, double& v_ref, double& v_p) {
  if (c.xcomp != 1 && !mem.composition_reset) {
    mem.composition_reset = true;
    warn(e, 35, 1, 0, "BRMRK ");
  }
  brvol(c, e, 1, c.temp, v_ref);
  brvol(c, e, c.pres, c.temp, v_p);
}

}  // namespace

void qromb(Eval& e, BrIntegrand func, double a, double b, double& ss) { romberg(e, func, a, b, ss); }

void brmrk(const Conditions& c, Eval& e, BrmrkMemory& mem) {
  const double t = c.temp;
  double v_ref = 0, v_p = 0;
  reference_and_volume(c, e, mem, v_ref, v_p);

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

namespace {

// The equation at one volume v, range constants c0, c1: b and a as
// br_pressure forms them, and the two terms of P = R T A - B/sqrt(T),
// A = 1/(v - b) and B = a/((v + b) v), with their first and second
// derivatives by v.
struct Terms {
  double b, a;
  double aa, aa_v, aa_vv;  // A
  double bb, bb_v, bb_vv;  // B
};

Terms terms(double v, double c0, double c1) {
  Terms t;
  t.b = (std::log(v / kV0) + c0) / c1;
  const double q = kV0 / v;
  t.a = 72760000 + 65660000 * (q * q * q - q * q * q * q * q * q);
  // The derivatives by way of three reciprocals.
  const double iv = 1 / v, q3 = q * q * q, q6 = q3 * q3;
  const double a_v = 65660000 * (6 * q6 - 3 * q3) * iv, a_vv = 65660000 * (12 * q3 - 42 * q6) * (iv * iv);
  const double b_v = iv / c1, b_vv = -b_v * iv;
  const double d = v - t.b, d_v = 1 - b_v, d_vv = -b_vv, id = 1 / d;
  t.aa = id;
  t.aa_v = -d_v * (id * id);
  t.aa_vv = (2 * d_v * d_v - d * d_vv) * (id * id * id);
  const double e = (v + t.b) * v, e_v = 2 * v + t.b + b_v * v, e_vv = 2 + 2 * b_v + b_vv * v, ie = 1 / e;
  t.bb = t.a * ie;
  t.bb_v = (a_v * e - t.a * e_v) * (ie * ie);
  t.bb_vv = a_vv * ie - (2 * a_v * e_v + t.a * e_vv) * (ie * ie) + 2 * t.a * e_v * e_v * (ie * ie * ie);
  return t;
}

// What the Romberg sums of code 4 carry besides the model's integrand: the
// integrand is V (P(V + h) - P(V))/h = R T g1 - g2/sqrt(T) with g1, g2 of V
// alone; at a node V = a + (b - a) u the sums of g1, g2 and of their first
// and second V-derivatives weighted by u and u^2 give the integral's
// derivatives by its limits and by T.
struct Sums {
  std::array<double, 12> s{};  // g, g', g' u, g'', g'' u, g'' u^2 of g1, then of g2
  Sums& operator+=(const Sums& o) {
    for (std::size_t k = 0; k < s.size(); ++k) s[k] += o.s[k];
    return *this;
  }
  friend Sums operator-(Sums a, const Sums& b) {
    for (std::size_t k = 0; k < a.s.size(); ++k) a.s[k] -= b.s[k];
    return a;
  }
  friend Sums operator*(double c, Sums a) {
    for (double& x : a.s) x *= c;
    return a;
  }
};

constexpr double kH = sp(0.001f);

// The model's integrand at v (VdPdV, operation for operation) and the
// derivative sums of the node at fraction u of the interval.
double node(const VdPdV& f, double v, double u, Sums& out) {
  double c0, c1;
  range_constants(v, c0, c1);
  const Terms t0 = terms(v, c0, c1), t1 = terms(v + kH, c0, c1);
  const double p1 = f.rt / (v + kH - t1.b) - t1.a / ((v + kH + t1.b) * (v + kH) * f.sqrt_t);
  const double p0 = f.rt / (v - t0.b) - t0.a / ((v + t0.b) * v * f.sqrt_t);
  const double g[2][3] = {
      {v * (t1.aa - t0.aa) / kH, (t1.aa - t0.aa) / kH + v * (t1.aa_v - t0.aa_v) / kH,
       2 * (t1.aa_v - t0.aa_v) / kH + v * (t1.aa_vv - t0.aa_vv) / kH},
      {v * (t1.bb - t0.bb) / kH, (t1.bb - t0.bb) / kH + v * (t1.bb_v - t0.bb_v) / kH,
       2 * (t1.bb_v - t0.bb_v) / kH + v * (t1.bb_vv - t0.bb_vv) / kH}};
  for (int k = 0; k < 2; ++k) {
    double* s = out.s.data() + 6 * k;
    s[0] = g[k][0];
    s[1] = g[k][1];
    s[2] = g[k][1] * u;
    s[3] = g[k][2];
    s[4] = g[k][2] * u;
    s[5] = g[k][2] * u * u;
  }
  return v * (p1 - p0) / kH;
}

// Neville's extrapolation of the derivative sums to zero step, with the
// abscissae of the model's: linear in the values, so the same weights as
// its extrapolation of the integral.
Sums extrapolate(const double* xa, const Sums* ya, int n) {
  std::array<Sums, kMaxPoints + 1> c, d;
  int ns = 1;
  double dif = std::fabs(xa[1]);
  for (int i = 1; i <= n; ++i) {
    const double dift = std::fabs(xa[i]);
    if (dift < dif) {
      ns = i;
      dif = dift;
    }
    c[i] = ya[i];
    d[i] = ya[i];
  }
  Sums y = ya[ns];
  ns = ns - 1;
  for (int m = 1; m <= n - 1; ++m) {
    for (int i = 1; i <= n - m; ++i) {
      const double ho = xa[i], hp = xa[i + m];
      const Sums w = c[i + 1] - d[i];
      const Sums den = (1 / (ho - hp)) * w;
      d[i] = hp * den;
      c[i] = ho * den;
    }
    if (2 * ns < n - m) {
      y += c[ns + 1];
    } else {
      y += d[ns];
      ns = ns - 1;
    }
  }
  return y;
}

// The model's Romberg integral from a to b with its derivatives, a and b
// Jets: the integral as romberg computes it (the same stages, the same
// extrapolation, the same end, its value), differentiated by its limits and
// by T.
Jet romberg_jet(Eval& e, const VdPdV& f, const Jet& a, const Jet& b, const Jet& jt) {
  std::array<double, kMaxStages + 2> s, h;
  std::array<Sums, kMaxStages + 2> m;  // the stages' mean derivative sums
  h[1] = 1;
  const double lo = a.v, hi = b.v;
  for (int j = 1; j <= kMaxStages; ++j) {
    if (j == 1) {
      Sums na, nb;
      s[j] = 0.5 * (hi - lo) * (node(f, lo, 0, na) + node(f, hi, 1, nb));
      na += nb;
      m[j] = 0.5 * na;
    } else {
      const int count = 1 << (j - 2);
      const double del = (hi - lo) / count;
      double x = lo + 0.5 * del;
      double sum = 0;
      Sums dsum;
      for (int k = 0; k < count; ++k) {
        Sums n;
        sum += node(f, x, (k + 0.5) / count, n);
        dsum += n;
        x += del;
      }
      s[j] = 0.5 * (s[j] + (hi - lo) * sum / count);
      Sums mean = m[j];
      mean += (1.0 / count) * dsum;
      m[j] = 0.5 * mean;
    }
    if (j >= 5) {
      double ss, dss;
      polint(e, h.data(), s.data(), j, 0, ss, dss);
      if (std::fabs(dss) < 1e-8 * std::fabs(ss) || dss == 0) {
        const Sums g = extrapolate(h.data(), m.data(), j);
        // I = (b - a) mean(f) with f = R T g1 - g2/sqrt(T) at v = a + (b - a) u:
        // each g to second order in da and dL = db - da.
        Jet da = a, dl = b - a;
        da.v = 0;
        dl.v = 0;
        const auto expand = [&](const double* q) {
          return q[0] + q[1] * da + q[2] * dl +
                 0.5 * (q[3] * (da * da) + 2 * q[4] * (da * dl) + q[5] * (dl * dl));
        };
        const Jet g1 = expand(g.s.data()), g2 = expand(g.s.data() + 6);
        Jet integral = (b - a) * (sp(83.143f) * jt * g1 - g2 / sqrt(jt));
        integral.v = ss;
        return integral;
      }
    }
    s[j + 1] = s[j];
    m[j + 1] = m[j];
    h[j + 1] = 0.25 * h[j];
  }
  stop_with(e, 410, "qromb", {"**error kol410** didnt converge in qromb"});
}

// A root of P_BR(V, T) = P that brvol found, with its derivatives by the
// implicit function (brvol's Newton converges to far below its own step):
// V_P = 1/P_V, V_T = -P_T/P_V, V_TT = -(P_TT + 2 P_VT V_T + P_VV V_T^2)/P_V,
// R = 83.143 as brvol has it.
Jet br_root(double v0, double t, bool varies_with_p) {
  double c0, c1;
  range_constants(v0, c0, c1);
  const Terms k = terms(v0, c0, c1);
  constexpr double r = 83.143;
  const double s = std::sqrt(t);
  const double p_v = r * t * k.aa_v - k.bb_v / s, p_vv = r * t * k.aa_vv - k.bb_vv / s;
  const double p_t = r * k.aa + 0.5 * k.bb / (t * s), p_tt = -0.75 * k.bb / (t * t * s);
  const double p_vt = r * k.aa_v + 0.5 * k.bb_v / (t * s);
  const double v_t = -p_t / p_v;
  return {v0, varies_with_p ? 1 / p_v : 0, v_t, -(p_tt + 2 * p_vt * v_t + p_vv * (v_t * v_t)) / p_v};
}

}  // namespace

void brmrk_jets(const Conditions& c, Eval& e, BrmrkMemory& mem, Jet& lnf, Jet& v) {
  const double t = c.temp;
  double v_ref = 0, v_p = 0;
  reference_and_volume(c, e, mem, v_ref, v_p);
  v = br_root(v_p, t, true);
  const Jet ref = br_root(v_ref, t, false), jt = Jet::temperature(t);
  const VdPdV f(t);
  // The pieces of brmrk, summed as it sums them.
  Jet integral;
  if (v_p >= kVHigh) {
    integral = romberg_jet(e, f, ref, v, jt);
  } else if (v_p > kVLow) {
    const Jet i1 = romberg_jet(e, f, ref, 180, jt), i2 = romberg_jet(e, f, 180, v, jt);
    integral = i1 + i2;
  } else {
    const Jet i1 = romberg_jet(e, f, ref, 180, jt), i2 = romberg_jet(e, f, 180, 47.22, jt),
              i3 = romberg_jet(e, f, 47.22, v, jt);
    integral = i1 + i2 + i3;
  }
  lnf = integral / (10 * Conditions::r_joule * jt);
  e.res.vmol = v_p;
  e.res.lnf[2] = lnf.v;
  e.volume = v_p;
}

}  // namespace fluidsuite::detail
