/*
 * Solves the speciation of a graphite-saturated C-O-H fluid by repeated substitution, and
 * separately evaluates fits for the fluid of maximum H2O content. hocgra and hocmrk restore the
 * previous call's fractions, prepare equilibrium constants and first fugacity coefficients, and
 * hand over to speciate. Each pass there turns the coefficients into a, b and c, solves x(H2),
 * then x(CO), and derives the other three fractions before updating the mixture. All of this works
 * on the shared Eval record, so phi_sp must be filled before the loop starts.
 */
#include "fluidsuite/speciation/xo_coh.hpp"

#include <cmath>
#include <string>

#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/core/messages.hpp"
#include "fluidsuite/speciation/graphite_buffered.hpp"

namespace fluidsuite::detail {

namespace {

constexpr int kCoh[] = {H2O, CO2, CO, CH4, H2};

// Fits of the graphite-saturated fluid of maximum H2O content.
constexpr MaxH2oFit kLnfH2o{sp(-121.5649f),  0.0009051986,  -0.05498738,    -5.150895e-07,
                            1.484028e-05,    -2.28674e-09,  sp(-1.661033f), 0.0007550874,
                            0.001093571,     -0.008052569,  2.909217e-09,   -4.611758e-15,
                            sp(1.141895f),   sp(-118.863f), -1.875289e-06,  sp(24.90956f),
                            sp(-1.283717f),  sp(-169883.7f), 0.001595388,   sp(126339.8f)};
constexpr MaxH2oFit kLnfCo2{sp(-68.24622f),  0.003118428,   -0.02797826,    -2.227993e-07,
                            -2.94982e-06,    8.136084e-10,  sp(2.131351f),  -0.0009849674,
                            0.0008233771,    -0.005658539,  -4.785067e-09,  6.607593e-14,
                            sp(1.058393f),   sp(-126.2944f), -1.84993e-06,  sp(12.42835f),
                            sp(-0.1328584f), sp(-221752.4f), -0.003942711,  sp(-168530.f)};
constexpr MaxH2oFit kLnfO2{sp(-804.2316f),   0.00307756,    sp(-0.1652445f), -2.091203e-07,
                           3.753368e-05,     -5.442896e-09, sp(2.097447f),   -0.0009838123,
                           0.0007829503,     -0.005376252,  -4.638105e-09,   6.484263e-14,
                           sp(0.9622612f),   sp(-121.6754f), -1.863209e-06,  sp(127.5998f),
                           sp(-0.148622f),   sp(-4037433.f), -0.003853404,   sp(-164866.6f)};

// Linear and discriminant terms of the x(CO) quadratic
//   2 a w y3^2 - B y3 - 2 y5 (1 - w)(1 + 2 c y5) = 0,
// S = B^2 + 16 a w y5 (1 - w)(1 + 2 c y5) in expanded form.
struct XcoQuadratic {
  double bq, s;
};

// The quadratic is the element balance w n(O) = (1 - w) n(H) with y1, y2 and y4 replaced by their
// relations. For a = 2.5, b = 40, c = 3, w = 0.6, y5 = 0.02: u = 0.8, B = -0.44, S = 0.1936 +
// 0.21504 = 0.40864, and the + root is x(CO) = (-0.44 + 0.63925) / 6 = 0.0332.
XcoQuadratic xco_quadratic(double a, double b, double c, double w, double y5) {
  const double u = b * y5;
  const double bq = 2 * u - 3 * u * w - w;
  const double s = 4 * (u * u - u * w) + w * (32 * a * c * (y5 * y5) + 16 * a * y5 - 12 * (u * u)) +
                   (w * w) * (1 + 6 * u + 9 * (u * u) - 32 * a * c * (y5 * y5) - 16 * a * y5);
  return {bq, s};
}

// Coefficients of the species relations of the loop from the current
// fugacity coefficients.
struct Relations {
  double a, b, c;
};

// Each reaction turns two fluid molecules into one, so writing fugacities as P phi y leaves one
// factor P, which k_d, k_wc and k_m already hold.
Relations relations(const SpeciesArray& phi, double k_d, double k_wc, double k_m) {
  return {phi[CO] * phi[CO] * k_d / phi[CO2], k_wc * phi[CO] * phi[H2] / phi[H2O],
          phi[H2] * phi[H2] * k_m / phi[CH4]};
}

// The speciation loop of hocgra and hocmrk. Non-null `ratios` (H2O, CO2,
// CH4) correct the mixture coefficients by HSMRK/MRK. True when y(H2O)
// settled; false after a failure of evalxh or 100 passes (noticed).
bool speciate(const Conditions& cond, Eval& e, double w, double k_d, double k_wc, double k_m,
              const double* ratios, const char* routine) {
  auto& y = e.sp.y_sp;
  auto& phi = e.sp.phi_sp;
  // 2 lies above any mole fraction, so the first pass cannot count as settled and the mixture
  // coefficients are updated at least once.
  double previous = 2;
  int passes = 0;
  for (;;) {
    const Relations r = relations(phi, k_d, k_wc, k_m);
    int flag = 0;
    evalxh(e, r.a, r.b, r.c, w, y[H2], flag);
    if (flag == 1) return false;
    evalxc(e, r.a, r.b, r.c, w, y[H2], y[CO]);
    ++passes;
    y[CH4] = r.c * (y[H2] * y[H2]);
    y[H2O] = r.b * y[H2] * y[CO];
    y[CO2] = r.a * (y[CO] * y[CO]);
    // Tested before convergence, so pass 101 fails even if y(H2O) settles in it.
    if (passes > 100) {
      const std::string text = std::string(" not converging in ") + routine + " ";
      notice(e, routine, {text, y[H2O], previous});
      return false;
    }
    // Returning before the next mixture update keeps phi_sp as the coefficients these fractions
    // were solved with, so the equilibria hold to rounding in results.
    if (std::fabs(y[H2O] - previous) < 0.0001 * y[H2O]) return true;
    previous = y[H2O];
    if (ratios != nullptr) {
      mrk_mix_hybrid(cond, e, kCoh, ratios[0], ratios[1], ratios[2]);
    } else {
      mrk_mix(cond, e, kCoh);
    }
  }
}

// ln f(H2O), ln f(CO2) (or ln f(H2), ln f(O2)) and ln f(O2) from C + 1/2 O2 = CO.
void results(const Conditions& c, const BufferSettings& b, Eval& e, double lnk_co) {
  const auto& y = e.sp.y_sp;
  const auto& phi = e.sp.phi_sp;
  const double p = c.pres;
  const double lnf_o2 = 2 * (std::log(p * phi[CO] * y[CO]) - lnk_co);
  if (b.dep_h2_o2 == 1) {
    e.res.lnf[1] = std::log(p * phi[H2] * y[H2]);
    e.res.lnf[2] = lnf_o2;
  } else {
    e.res.lnf[1] = std::log(p * phi[H2O] * y[H2O]);
    e.res.lnf[2] = std::log(p * phi[CO2] * y[CO2]);
  }
  e.lnfo2 = lnf_o2;
}

// A call starts from the fractions and ln f(O2) the previous call left.
void resume(Eval& e, const XoCohMemory& mem) {
  // The solvers do not use these as a first guess, since evalxh restarts at 0.01; they decide what
  // a failed call leaves behind.
  e.sp.y_sp = mem.y;
  e.lnfo2 = mem.lnfo2;
}

}  // namespace

void xhres(double a, double b, double c, double w, double y, double& f, double& df, double s) {
  const XcoQuadratic q = xco_quadratic(a, b, c, w, y);
  const double root_s = std::sqrt(q.s);
  const double y3 = (q.bq + s * root_s) / (4 * a * w);
  f = b * y * y3 + a * (y3 * y3) + y3 + c * (y * y) + y - 1;
  const double dbq = b * (2 - 3 * w);
  // Differentiates the compact form of S, with dbq = dB/dy; dy3 then carries the change of x(CO)
  // into df.
  const double ds = 2 * q.bq * dbq + 16 * a * w * (1 - w) * (1 + 4 * c * y);
  const double dy3 = (dbq + s * ds / (2 * root_s)) / (4 * a * w);
  df = (b * y + 2 * a * y3 + 1) * dy3 + b * y3 + 2 * c * y + 1;
}

void evalxh(Eval& e, double a, double b, double c, double w, double& y, int& flag) {
  double s = 1;
  for (;;) {
    y = 0.01;
    flag = 0;
    int steps = 0;
    bool converged = false;
    for (;;) {
      const double y_old = y;
      double f = 0, df = 0;
      xhres(a, b, c, w, y, f, df, s);
      y = y_old - f / df;
      // A NaN from a negative S or a bad coefficient fails this comparison, so the loop ends
      // through the step limit as not converged.
      if (std::fabs((y - y_old) / y) < 1e-7) {
        converged = true;
        break;
      }
      ++steps;
      if (steps > 100) break;
    }
    if (!converged) {
      if (s == 1) {
        notice(e, "evalxh", {" evalxh, did not converge on root 1"});
        notice(e, "evalxh", {" quitting, modify evalxh to get 2nd root"});
      } else {
        notice(e, "evalxh", {" evalxh, neither root converged"});
      }
      flag = 1;
      return;
    }
    // Newton is unbounded and may converge to a negative x(H2); only that case, not a failure to
    // converge, leads to the - root.
    if (y > 0) return;
    if (s == -1) {
      notice(e, "evalxh", {" evalxh failed"});
      flag = 1;
      return;
    }
    notice(e, "evalxh", {" trying 2nd root in evalxh"});
    s = -1;
  }
}

void evalxc(Eval& e, double a, double b, double c, double w, double y5, double& y3) {
  const XcoQuadratic q = xco_quadratic(a, b, c, w, y5);
  y3 = (q.bq + std::sqrt(q.s)) / (4 * a * w);
  // With a and y5 positive, c not negative and 0 < w < 1, S exceeds B^2 and the + root is
  // positive; it can still round to zero when B is negative and S barely differs from B^2.
  if (y3 > 0) return;
  notice(e, "evalxc", {" changed roots in evalxc "});
  y3 = (q.bq - std::sqrt(q.s)) / (4 * a * w);
  if (y3 > 0) return;
  stop_with(e, 0, "evalxc", {" both roots negative in evalxc"});
}

template <class N, class X>
void maxh2o(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  const N p = c.pres, t = c.temp;
  e.res.lnf[1] = maxh2o_fit(kLnfH2o, p, t);
  e.res.lnf[2] = maxh2o_fit(kLnfCo2, p, t);
  e.lnfo2 = maxh2o_fit(kLnfO2, p, t);
}

// The template body is visible only here, so another number type needs its own instantiation line.
template void maxh2o<double, double>(const Conditions&, Eval&);
template void maxh2o<Jet, double>(const ConditionsT<Jet, double>&, EvalT<Jet, double>&);

void hocgra(const Conditions& c, const BufferSettings& b, Eval& e, const XoCohMemory& mem) {
  resume(e, mem);
  const double p = c.pres;
  double ratios[3];
  double lnk_w = 0, lnk_co2 = 0, lnk_co = 0, lnk_ch4 = 0;
  double x = c.xcomp;
  hybeqk(c, e, b.xaux, x, ratios[0], ratios[1], ratios[2], lnk_w, lnk_co2, lnk_co, lnk_ch4);
  // Taken from x after hybeqk, which may move it off the end values; w must not be 0 because the
  // x(CO) root divides by 4 a w.
  const double w = 1 - x;
  const double k_m = std::exp(lnk_ch4) * p;
  const double k_d = std::exp(lnk_co2 - 2 * lnk_co) * p;
  const double k_wc = std::exp(lnk_w - lnk_co) * p;
  if (speciate(c, e, w, k_d, k_wc, k_m, ratios, "hocgra")) {
    results(c, b, e, lnk_co);
  } else {
    e.outcome = Outcome::NotConverged;
  }
  add_hybrid_volume(e);
}

void hocmrk(const Conditions& c, const BufferSettings& b, Eval& e, const XoCohMemory& mem) {
  resume(e, mem);
  const double p = c.pres, t = c.temp;
  double w = 1 - c.xcomp;
  // At w = 1, S equals B^2 with B = -(u + 1), so the + root is 0, the - root negative, and evalxc
  // would stop the run; at w = 0 the divisor 4 a w vanishes.
  if (w > 0.9999999999) {
    w = 0.9999999999;
  } else if (w < 1e-10) {
    w = 1e-10;
  }
  // Pressure term of graphite and ln a(gph), with the constants hocmrk holds.
  const double delta = p * ((sp(0.058345f) - 8.42e-8 * p) / t + 1.8042e-6) + b.xaux;
  const double lnk_co = kKCO_s.at(t) + delta;
  const double k_m = std::exp(kKCH4.at(t) + delta) * p;
  const double k_d = std::exp((kKCO2_s.at(t) + delta) - 2 * lnk_co) * p;
  // Forming water from H2 and O2 involves no graphite, so delta enters only through lnk_co.
  const double k_wc = std::exp(kKW_s.at(t) - lnk_co) * p;
  // Supplies the pure-species coefficients that the first pass of speciate reads.
  mrk_pure(c, e, kCoh);
  if (speciate(c, e, w, k_d, k_wc, k_m, nullptr, "hocmrk")) {
    results(c, b, e, lnk_co);
  } else {
    e.outcome = Outcome::NotConverged;
  }
}

}  // namespace fluidsuite::detail
