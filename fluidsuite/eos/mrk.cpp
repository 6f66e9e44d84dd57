/*
 * Solves the modified Redlich-Kwong equation as a cubic in volume, for pure species and mixtures,
 * and derives ln f and fugacity coefficients from the chosen root. A mixture is built in stages:
 * constants at T, then the attraction terms that depend on T alone, then the sums over
 * composition, and last the solve at P. MrkCache keeps the two middle stages between calls, so a
 * change of pressure alone costs only the last one. Mixture fractions are read from e.sp.y_sp and
 * must be set beforehand. Jet versions run the same formulas while carrying derivatives in P and
 * T.
 */
#include "fluidsuite/eos/mrk.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace fluidsuite::detail {

namespace {

// Repulsive parameters b (cm3/mol), held in single precision.
constexpr std::array<double, 11> kB = {0,          sp(14.6f),  sp(29.7f),  sp(27.38f),
                                       sp(29.681f), sp(15.7699f), sp(29.94f), sp(22.1f),
                                       sp(37.4f),   sp(43.0f),  0};
// Temperature-independent attractive parameters a (bar cm6 K^0.5/mol2);
// H2O and CO2 have functions of T instead.
constexpr std::array<double, 11> kA = {0,        0,        0,         16980000, 32154811, 282100,
                                       89000000, 17400000, 133100000, 130000000, 0};

// c2 and c3 are arguments because the pure path passes them in double precision and the mixture
// path in single. At 1000 K the polynomial gives about 1.0275e8.
template <class N>
N a_h2o(const N& t, double c2, double c3) {
  constexpr double c0 = 14525354.03, c1 = 306893.34375, c4 = 2.930106337e-06;
  return c0 + c1 * t - c2 * (t * t) + c3 * (t * t * t) - c4 * (t * t * t * t);
}

// At 1000 K: 92935540 - 82130730 + 21290000 = 32094810.
template <class N>
N a_co2(const N& t) { return 92935540 - 82130.73 * t + 21.29 * (t * t); }

// H2O-CO2 cross term of the mixture.
template <class N>
N a12(const N& t, double factor) {
  return 79267647 + factor * (t * t) * sqrt(t) *
                        exp(6032 / t - 11.218 - 2782000 / (t * t) + 470800000 / (t * t * t));
}

// Volume root of V^3 - (RT/P) V^2 + (a/(P sqrt T) - b RT/P - b^2) V - a b/(P sqrt T).
template <class N>
N mrk_volume(double r, const N& t, const N& p, const N& a, const N& b) {
  CubicResultT<N> roots;
  const N sqrt_t = sqrt(t);
  const N k2 = -r * t / p;
  const N k1 = a / (p * sqrt_t) - b * r * t / p - b * b;
  const N k0 = -a * b / (p * sqrt_t);
  cubic_roots(k2, k1, k0, roots);
  // With three real roots cubic_roots puts the largest in root[2], so the largest volume is taken;
  // a single real root is in root[1].
  return roots.nroot == 3 ? roots.root[2] : roots.root[1];
}

}  // namespace

// Finds the real roots of x^3 + a2 x^2 + a1 x + a0, stored from index 1. d >= 0 means three real
// roots, counting repeated ones, and the cosine form; d < 0 means one. xmin and xmax are set only
// in the three-root case.
void cubic_roots(double a2, double a1, double a0, CubicResult& r) {
  const double q = (a2 * a2 - 3 * a1) / 9;
  const double rr = (a2 * (2 * (a2 * a2) - 9 * a1) + 27 * a0) / 54;
  const double d = q * q * q - rr * rr;
  if (d >= 0) {
    // With d >= 0, q = 0 forces rr = 0 as well, and the ratio below would be 0/0.
    if (q == 0) {  // triple root
      const double x = -a2 / 3;
      r.root[1] = r.root[2] = r.root[3] = x;
      r.xmin = r.xmax = x;
      r.nroot = 3;
      return;
    }
    // Rounding alone can push the ratio just outside [-1, 1] at a double root.
    const double theta = std::acos(std::clamp(rr / std::pow(q, 1.5), -1.0, 1.0));
    r.xmin = 1e9;
    r.xmax = -1e9;
    for (int k = 0; k < 3; ++k) {
      // theta/3 lies between 0 and 60 degrees, so k = 0 gives the smallest root, k = 1 the largest
      // and k = 2 the middle one. For roots 1, 2, 3, q = 1/3 and rr = 0, theta/3 is 30 degrees,
      // and the order stored is 1, 3, 2. mrk_volume and mrk_mix_at depend on this order.
      const double x = -2 * std::sqrt(q) * std::cos(theta / 3 + k * 2.094395102497915) - a2 / 3;
      if (x > r.xmax) r.xmax = x;
      if (x < r.xmin) r.xmin = x;
      r.root[k + 1] = x;
    }
    r.nroot = 3;
  } else {
    // Handled apart because the sign below would be 0/0.
    if (rr == 0) {
      r.root[1] = -a2 / 3;
    } else {
      // Both terms under the cube root are positive, which avoids cancellation, and the sign is
      // put back afterwards. For x^3 - 1: rr = -0.5, d = -0.25, a = 1, sign = -1, and the root is
      // 1.
      const double a = std::pow(std::sqrt(-d) + std::fabs(rr), 1.0 / 3.0);
      const double sign = rr / std::fabs(rr);
      r.root[1] = -sign * (a + q / a) - a2 / 3;
    }
    r.nroot = 1;
  }
}

// Treats each listed species as if it were alone at P and T. vmol ends up as the volume of the
// last one in the list, while v_sp and phi_sp keep one value per species.
template <class N, class X>
void mrk_pure(const ConditionsT<N, X>& c, EvalT<N, X>& e, SpeciesList list) {
  constexpr double r = 83.1441;
  const N p = c.pres, t = c.temp;
  for (const int i : list) {
    const N a = i == H2O ? a_h2o(t, 307.9995871, 0.09226256008) : i == CO2 ? a_co2(t) : N(kA[i]);
    const double b = kB[i];
    const N v = mrk_volume<N>(r, t, p, a, b);
    e.res.vmol = v;
    e.sp.v_sp[i] = v;
    const N l = log((v + b) / v);
    // b R T^1.5, the common divisor of the attraction terms.
    const N brt = b * r * t * sqrt(t);
    // This is ln f, not ln phi: pressure enters only through v, so phi_sp divides by p below.
    const N lnf = log(r * t / (v - b)) + b / (v - b) - 2 * a * l / brt +
                  a * (l - b / (v + b)) / brt;
    e.sp.phi_sp[i] = exp(lnf) / p;
    if (i == H2O || i == CO2) e.res.lnf[i] = lnf;
  }
}

// Water's a is taken from k rather than computed, so a caller can supply its own.
template <class N>
void mrk_temperature_terms(const N& t, SpeciesList list, const MrkMixConstants<N>& k, MrkTemperatureTerms<N>& out) {
  for (const int i : list) out.a[i] = i == H2O ? k.a_h2o : i == CO2 ? a_co2(t) : N(kA[i]);
  out.a_12 = a12(t, k.a12_factor);
  for (const int i : list) {
    for (const int j : list) {
      // The H2O-CO2 pair is left out of a_ij because mrk_mix_terms uses a_12 for it; the diagonal
      // comes out as a[i] itself.
      if (!((i == H2O && j == CO2) || (i == CO2 && j == H2O))) out.a_ij[i][j] = sqrt(out.a[i] * out.a[j]);
    }
  }
}

template <class N, class X>
void mrk_mix_terms(const N& t, const SpeciesArrayT<X>& y, SpeciesList list, double r,
                   const MrkTemperatureTerms<N>& tt, MrkMixTerms<N, X>& out) {
  X b_m = 0;
  for (const int i : list) b_m += y[i] * kB[i];

  N a_m = 0;
  SpeciesArrayT<N> d{};
  for (const int i : list) {
    for (const int j : list) {
      if ((i == H2O && j == CO2) || (i == CO2 && j == H2O)) {
        // The double loop meets this pair twice, so the halves add up to y1 y2 a_12; fractions 0.4
        // and 0.6 contribute 0.24 a_12. a_12 thus already stands for twice a cross coefficient,
        // which is why d takes it without the factor 2 used for the other pairs.
        a_m += y[i] * y[j] * tt.a_12 * 0.5;
        d[i] += tt.a_12 * y[j];
      } else {
        const N& a_ij = tt.a_ij[i][j];
        a_m += y[i] * y[j] * a_ij;
        d[i] += 2 * y[j] * a_ij;
      }
    }
  }
  out.b_m = b_m;
  out.a_m = a_m;
  out.d = d;
  // The cubic's terms as mrk_volume forms them, b as its number type.
  const N b = b_m;
  out.sqrt_t = sqrt(t);
  out.rt = r * t;
  out.minus_rt = -r * t;
  out.brt = b * r * t;
  out.b2 = b * b;
  out.minus_ab = -a_m * b;
  out.bb = r * t * sqrt(t) * b_m;
  out.bbb = out.bb * b_m;
  // A species with zero fraction has no finite logarithm; mrk_mix_at makes the same test and does
  // not read these entries for it.
  for (const int i : list) {
    if (y[i] > 0) {
      out.ln_y[i] = log(y[i]);
      out.ab_i[i] = a_m * kB[i];
    }
  }
}

namespace {

// The mixture at pressure p from its terms: the volume root of
// V^3 - (RT/P) V^2 + (a/(P sqrt T) - b RT/P - b^2) V - a b/(P sqrt T), then
// ln f_i = ln y_i + ln(RT/(V - b)) + b_i/(V - b) - d_i ln((V + b)/V)/(R T^1.5 b)
//          + a b_i (ln((V + b)/V) - b/(V + b))/(R T^1.5 b^2).
template <class N, class X>
void mrk_mix_at(const N& p, const MrkMixTerms<N, X>& m, SpeciesList list, EvalT<N, X>& e) {
  const auto& y = e.sp.y_sp;
  CubicResultT<N> roots;
  const N p_sqrt_t = p * m.sqrt_t;
  cubic_roots(m.minus_rt / p, m.a_m / p_sqrt_t - m.brt / p - m.b2, m.minus_ab / p_sqrt_t, roots);
  const N v = roots.nroot == 3 ? roots.root[2] : roots.root[1];
  e.res.vmol = v;
  const N l = log((v + m.b_m) / v);
  const N v_b = v - m.b_m;
  const N ln_rt = log(m.rt / v_b);  // the same for every species
  const N l_b = l - m.b_m / (v + m.b_m);
  for (const int i : list) {
    if (y[i] > 0) {
      const double b_i = kB[i];
      const N lnf = m.ln_y[i] + ln_rt + b_i / v_b - m.d[i] * l / m.bb + m.ab_i[i] * l_b / m.bbb;
      e.sp.phi_sp[i] = exp(lnf) / (p * y[i]);
      if (i == H2O || i == CO2) e.res.lnf[i] = lnf;
    } else {
      // An absent species gets coefficient 1, and its lnf keeps the earlier value.
      e.sp.phi_sp[i] = 1;
    }
  }
}

}  // namespace

// Returns a reference to the cache's own terms, which the next call may overwrite. The temperature
// terms are rebuilt when t, a constant or the list changes, the composition terms also when a
// fraction changes.
const MrkMixTerms<double, double>& MrkCache::terms(double t, const SpeciesArray& y, SpeciesList list,
                                                   const MrkMixConstants<double>& k) {
  // Compares bit patterns, so a hit requires exactly the same input: 0.0 and -0.0 differ, and a
  // NaN matches itself.
  const auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
  if (list.size() > kMaxList) {  // never kept
    // tt_ and terms_ are about to be overwritten for a list that is not recorded, so both flags
    // must drop or a later call could take them for its own.
    t_set_ = y_set_ = false;
    mrk_temperature_terms(t, list, k, tt_);
    mrk_mix_terms(t, y, list, k.r, tt_, terms_);
    return terms_;
  }
  bool t_same = t_set_ && same(t, t_) && same(k.a_h2o, a_h2o_) && same(k.r, r_) && same(k.a12_factor, factor_) &&
                list.size() == n_;
  for (std::size_t j = 0; t_same && j < n_; ++j) t_same = list[j] == list_[j];
  if (!t_same) {
    mrk_temperature_terms(t, list, k, tt_);
    t_ = t;
    a_h2o_ = k.a_h2o;
    r_ = k.r;
    factor_ = k.a12_factor;
    n_ = list.size();
    std::copy(list.begin(), list.end(), list_.begin());
    t_set_ = true;
    // The composition terms were built from the old temperature terms and must be redone even when
    // y is unchanged.
    y_set_ = false;
  }
  bool y_same = y_set_;
  // Only the listed species are compared, since the others do not enter the sums.
  for (std::size_t j = 0; y_same && j < n_; ++j) y_same = same(y[list[j]], y_[list[j]]);
  if (!y_same) {
    mrk_mix_terms(t, y, list, k.r, tt_, terms_);
    for (const int i : list) y_[i] = y[i];
    y_set_ = true;
  }
  return terms_;
}

template <class N, class X>
void mrk_mix_with(const ConditionsT<N, X>& c, EvalT<N, X>& e, SpeciesList list, const MrkMixConstants<N>& k) {
  // The cache holds plain doubles, so a call with Jets always computes its terms afresh, as does a
  // double call whose e.mrk is null.
  if constexpr (std::is_same_v<N, double> && std::is_same_v<X, double>) {
    if (e.mrk) {
      mrk_mix_at(c.pres, e.mrk->terms(c.temp, e.sp.y_sp, list, k), list, e);
      return;
    }
  }
  MrkTemperatureTerms<N> tt;
  mrk_temperature_terms(c.temp, list, k, tt);
  MrkMixTerms<N, X> m;
  mrk_mix_terms(c.temp, e.sp.y_sp, list, k.r, tt, m);
  mrk_mix_at(c.pres, m, list, e);
}

template <class N>
MrkMixConstants<N> mrk_mix_constants(const N& t) {
  // The a(T) of water and R held in single precision.
  return {83.14409637451172, a_h2o(t, 307.99957275390625, 0.09226255863904953), 6912.8251953125};
}

template <class N, class X>
void mrk_mix(const ConditionsT<N, X>& c, EvalT<N, X>& e, SpeciesList list) {
  mrk_mix_with(c, e, list, mrk_mix_constants(c.temp));
}

template <class N, class X>
void mrk_h2o_co2(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  const X x = c.xcomp;
  // The exact end members go to the pure solver, which leaves y_sp and the lnf of the absent
  // species untouched.
  if (x == 1) {
    mrk_pure(c, e, {CO2});
  } else if (x == 0) {
    mrk_pure(c, e, {H2O});
  } else {
    e.sp.y_sp[CO2] = x;
    e.sp.y_sp[H2O] = 1 - x;
    mrk_mix(c, e, {H2O, CO2});
  }
  e.volume = e.res.vmol;
}

namespace {

// P = RT/(V - b) - a/(sqrt(T) V (V + b)).
double mrk_pressure(double r, double t, double a, double b, double v) {
  return r * t / (v - b) - a / (std::sqrt(t) * v * (v + b));
}

}  // namespace

// Forms a and b as the volume solve does and inserts v directly, without the cubic; c supplies
// only the temperature. v must exceed b_m, where the repulsive term diverges.
double mrk_mix_pressure(const Conditions& c, const SpeciesArray& y, SpeciesList list, const MrkMixConstants<double>& k,
                        double v) {
  MrkTemperatureTerms<double> tt;
  mrk_temperature_terms(c.temp, list, k, tt);
  MrkMixTerms<double, double> m;
  mrk_mix_terms(c.temp, y, list, k.r, tt, m);
  return mrk_pressure(k.r, c.temp, m.a_m, m.b_m, v);
}

double mrk_h2o_co2_pressure(const Conditions& c, double v) {
  // The end members use the R and water constants of mrk_pure, while the mixture takes those of
  // mrk_mix_constants, so each pressure matches its own volume solve.
  constexpr double r = 83.1441;
  const double x = c.xcomp, t = c.temp;
  if (x == 1) return mrk_pressure(r, t, a_co2(t), kB[CO2], v);
  if (x == 0) return mrk_pressure(r, t, a_h2o(t, 307.9995871, 0.09226256008), kB[H2O], v);
  SpeciesArray y{};
  y[CO2] = x;
  y[H2O] = 1 - x;
  static constexpr int kList[] = {H2O, CO2};
  return mrk_mix_pressure(c, y, kList, mrk_mix_constants(t), v);
}

// Solves on the plain values first and then attaches derivatives to each root, instead of
// differentiating through the cosine and cube-root formulas.
void cubic_roots(const Jet& a2, const Jet& a1, const Jet& a0, CubicResultT<Jet>& r) {
  CubicResult d;
  d.xmin = r.xmin.v;
  d.xmax = r.xmax.v;
  cubic_roots(a2.v, a1.v, a0.v, d);
  // The implicit function at the root x found of F = x^3 + a2 x^2 + a1 x + a0:
  // x' = -F'/F_x for each of P and T with F' the coefficients' derivatives
  // at fixed x, x'' = -(F'' + 2 F_xT x' + F_xx x'^2)/F_x in T.
  const auto root = [&](double x) {
    const double x2 = x * x;
    const double f_x = (3 * x + 2 * a2.v) * x + a1.v, f_xx = 6 * x + 2 * a2.v;
    const double f_p = a2.p * x2 + a1.p * x + a0.p, f_t = a2.t * x2 + a1.t * x + a0.t;
    const double f_tt = a2.tt * x2 + a1.tt * x + a0.tt, f_xt = 2 * a2.t * x + a1.t;
    // For x^3 - 8 with a0.t = -1 the root is 2, F_x = 12 and x_t = 1/12. At a repeated root F_x is
    // 0 and no finite derivative exists.
    const double inv = 1 / f_x, x_t = -f_t * inv;
    return Jet(x, -f_p * inv, x_t, -(f_tt + 2 * f_xt * x_t + f_xx * (x_t * x_t)) * inv);
  };
  r.nroot = d.nroot;
  for (int k = 1; k <= d.nroot; ++k) r.root[k] = root(d.root[k]);
  // With a single root the plain solver sets no extremes, so the caller's xmin and xmax stay as
  // they were.
  if (d.nroot == 3) {
    r.xmin = root(d.xmin);
    r.xmax = root(d.xmax);
  }
}

// Generates the versions that other source files link against, as the templates are defined only
// here. A new number type needs a line below and also its own mrk_mix_constants and
// mrk_temperature_terms, which depend on N alone.
#define FLUIDSUITE_MRK(N, X)                                                                      \
  template void mrk_pure<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&, SpeciesList);               \
  template void mrk_mix<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&, SpeciesList);                \
  template void mrk_mix_with<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&, SpeciesList,            \
                                   const MrkMixConstants<N>&);                                     \
  template void mrk_h2o_co2<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&);                         \
  template void mrk_mix_terms<N, X>(const N&, const SpeciesArrayT<X>&, SpeciesList, double,         \
                                    const MrkTemperatureTerms<N>&, MrkMixTerms<N, X>&);
FLUIDSUITE_MRK(double, double)
FLUIDSUITE_MRK(Jet, double)
FLUIDSUITE_MRK(Jet, Jet)
#undef FLUIDSUITE_MRK
template MrkMixConstants<double> mrk_mix_constants<double>(const double&);
template MrkMixConstants<Jet> mrk_mix_constants<Jet>(const Jet&);
template void mrk_temperature_terms<double>(const double&, SpeciesList, const MrkMixConstants<double>&,
                                            MrkTemperatureTerms<double>&);
template void mrk_temperature_terms<Jet>(const Jet&, SpeciesList, const MrkMixConstants<Jet>&,
                                         MrkTemperatureTerms<Jet>&);

}  // namespace fluidsuite::detail
