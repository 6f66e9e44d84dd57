/*
 * Finds the density of water at a given pressure and temperature, then takes fugacity and volume
 * from the Helmholtz energy at that density. An MRK volume starts the Newton search, and haar_psat
 * gives the pressure that picks the vapour or liquid side where the isotherm is unstable. trkmrk
 * joins this water to CORK CO2 through MRK activity terms. The models share one Eval and overwrite
 * its fields, so trkmrk copies intermediate results out between calls.
 */
#include "fluidsuite/eos/haar.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "fluidsuite/eos/cork.hpp"
#include "fluidsuite/eos/mrk.hpp"

namespace fluidsuite::detail {

namespace {

constexpr double kRw = 4.6152;  // gas constant per gram of water, bar cm3/(g K)
constexpr double kM = 18.0152;  // molar mass of water, g/mol

// Residual Helmholtz terms g tau^-l E^k / k with E = 1 - exp(-rho).
struct Term {
  double g;
  int l, k;
};
// The largest l is 6 and the largest k is 9, which sets the power tables below: 7 entries for tau,
// 9 where E^(k-1) is needed, 10 where E^k is.
constexpr std::array<Term, 36> kTerms = {{
    {-5306.2968529023, 1, 1}, {22744.901424408, 2, 1},  {7877.9333020687, 4, 1},
    {-698.30527374994, 6, 1}, {178638.32875422, 1, 2},  {-395147.31563338, 2, 2},
    {338038.84280753, 4, 2},  {-138550.50202703, 6, 2}, {-2563743.661326, 1, 3},
    {4821257.5981415, 2, 3},  {-3418301.696966, 4, 3},  {1222315.6417448, 6, 3},
    {11797433.655832, 1, 4},  {-21734810.110373, 2, 4}, {10829952.16862, 4, 4},
    {-2544199.8064049, 6, 4}, {-31377774.947767, 1, 5}, {52911910.757704, 2, 5},
    {-13802577.177877, 4, 5}, {-2510991.4369001, 6, 5}, {46561826.115608, 1, 6},
    {-72752773.275387, 2, 6}, {4177424.6148294, 4, 6},  {14016358.244614, 6, 6},
    {-31555231.392127, 1, 7}, {47929666.384584, 2, 7},  {4091266.4781209, 4, 7},
    {-13626369.388386, 6, 7}, {6962522.0862664, 1, 9},  {-10834900.096447, 2, 9},
    {-2272282.7401688, 4, 9}, {3836548.600066, 6, 9},   {68833.257944332, 0, 3},
    {217572.45522644, 3, 3},  {-26627.94482977, 3, 1},  {-707304.18082074, 3, 5},
}};

// Additional term for the cold, dense liquid (below 449.35 K).
constexpr double kAddG = -930, kAddRho = 1.55, kAddT = 270, kAddAlpha = 1050, kAddBeta = 25;
constexpr int kAddL = 0, kAddK = 4;

// Powers x^0..x^n by repeated multiplication from the left.
template <std::size_t K, class N>
std::array<N, K> powers(const N& x) {
  std::array<N, K> p{};
  p[0] = 1;
  for (std::size_t n = 1; n < K; ++n) p[n] = n == 1 ? x : p[n - 1] * x;
  return p;
}

// The additional term at density rho: its value L (0 below the exp cut-off)
// and delta = rho/rho_a - 1.
template <class N>
N add_term(const N& rho, const N& t, N& delta) {
  delta = rho / kAddRho - 1;
  const N theta = t / kAddT - 1;
  const N w = -kAddAlpha * (delta * delta * delta * delta) - kAddBeta * (theta * theta);
  // Dilute vapour has delta near -1 and w near -1050, so the term is 0. At 1 g/cm3 and 270 K delta
  // is -0.355 and w about -16.6, and it counts.
  return w > -100 ? kAddG * 1.0 * exp(w) : N(0.0);  // delta^l with l = 0
}

// std::clamp and std::max as the solver uses them, for either number type.
template <class N>
N clamped(const N& v, double lo, double hi) {
  return v < lo ? N(lo) : hi < v ? N(hi) : v;
}
template <class N>
N at_least(const N& v, double lo) {
  return v < lo ? N(lo) : v;
}

}  // namespace

template <class N>
void haar_psat(const N& t, N& psat_out) {
  if (t <= 314) {
    psat_out = exp(sp(6.3573117f) - sp(8858.843f) / t + sp(607.56335f) / pow(t, sp(0.6f)));
    return;
  }
  const N v = t / 647.25;
  // The absolute value keeps the half-integer powers real above 647.25 K. At 647.25 K u and s
  // vanish, leaving 220.93 bar.
  const N u = fabs(1 - v);
  const N s = sp(-7.8889165f) * u + sp(2.5514255f) * pow(u, 1.5) +
              sp(-6.716169f) * (u * u) + sp(33.239494f) * pow(u, 2.5) +
              sp(-105.38479f) * (u * u * u) + sp(174.3532f) * pow(u, 3.5) +
              sp(-148.39348f) * (u * u * u * u) + sp(48.631603f) * pow(u, 4.5);
  psat_out = sp(220.93f) * exp(s / v);
}

template <class N, class X>
void haar_h2o(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  int steps = 0;
  haar_h2o(c, e, steps);
}

template <class N, class X>
void haar_h2o(const ConditionsT<N, X>& c, EvalT<N, X>& e, int& steps) {
  const N p = c.pres, t = c.temp;
  const N rt = kRw * t;
  const bool additional = t < sp(449.35f);

  const N tau = t / 647.073;
  const auto tp = powers<7>(tau);
  std::array<double, 7> inv_tp{};  // 1/tau^l, for the quotients' derivatives on Jets
  if constexpr (kIsJet<N>)
    for (int l = 0; l < 7; ++l) inv_tp[l] = 1 / value(tp[l]);
  const N b = sp(0.7478629f) - sp(0.3540782f) * log(tau) + sp(0.007159876f) / tp[3] -
              sp(0.003528426f) / tp[5];
  const N bbig =
      sp(1.1278334f) - sp(0.5944001f) / tp[1] - sp(5.010996f) / tp[2] + sp(0.63684255f) / tp[4];
  const N bb = bbig / b - 3.5;

  // Below the critical point the saturation pressure tells gas from liquid
  // when the slope of the isotherm turns negative.
  N p_sw = sp(220.55f);
  if (t <= 647.25) haar_psat(t, p_sw);

  mrk_h2o_co2(c, e);
  N rho = kM / e.res.vmol;

  const double c44 = sp(44.333333f);
  steps = 0;
  while (steps < 100) {
    ++steps;
    // The floor keeps E = 1 - exp(-rhoc), a divisor below, above zero. A step from 0.05 by -0.1
    // gives -0.05, and the next pass then restarts at 1e-8.
    const N rhoc = rho <= 0 ? N(1e-8) : rho > sp(1.9f) ? N(sp(1.9f)) : rho;
    const N y = b * rhoc / 4;
    // Hides the Eval parameter e until the end of the loop body.
    const N e = exp(-rhoc);
    const N ebig = 1 - e;
    const auto ep = powers<9>(ebig);

    N s1 = 0, s2 = 0;
    // With P = rho^2 dA/drho, a term adds rho^2 exp(-rho) g tau^-l E^(k-1) to the pressure; s1
    // sums these without the common rho^2 exp(-rho). Differentiating again in rho brings in the
    // factor 2 + rho (k exp(-rho) - 1) / E, summed in s2.
    if constexpr (kIsJet<N>) {
      // The same values term by term; the factor of each k and the quotients
      // by each power of tau formed once.
      std::array<N, 10> factor;
      for (int k = 1; k <= 9; ++k) factor[k] = 2 + rhoc * (k * e - 1) / ebig;
      for (const Term& term : kTerms) {
        const N ti = divide(term.g, tp[term.l], inv_tp[term.l]) * ep[term.k - 1];
        s1 += ti;
        s2 += ti * factor[term.k];
      }
    } else {
      for (const Term& term : kTerms) {
        const N ti = term.g / tp[term.l] * ep[term.k - 1];
        s1 += ti;
        s2 += ti * (2 + rhoc * (term.k * e - 1) / ebig);
      }
    }
    if (additional) {
      N delta = 0;
      const N l = add_term(rhoc, t, delta);
      const N q = kAddL / delta - kAddK * kAddAlpha * (delta * delta * delta);
      const N u = l * q * (rhoc * rhoc) / kAddRho;
      s1 = s1 + u;
      s2 = s2 + u * (q / kAddRho + 2 / rhoc) -
           (kAddK * (kAddK - 1) * kAddAlpha * (delta * delta) + kAddL / (delta * delta)) * l *
               (rhoc * rhoc) / (kAddRho * kAddRho);
    }

    const N omy = 1 - y;
    const N omy3 = omy * omy * omy;
    const N base = (1 + 11 * y + c44 * (y * y)) / omy3;
    const N pc = rhoc * (rt * (base + 4 * y * bb) + s1 * e * rhoc);
    // Slope dP/drho at constant t. As y is proportional to rhoc, terms in y and y^2 gain factors 2
    // and 3 from the leading rhoc.
    N d = rt * (2 * 4 * y * bb + (1 + 2 * 11 * y + 3 * c44 * (y * y)) / omy3 +
                3 * y * ((1 + 11 * y + c44 * (y * y)) / omy3) / omy) +
          s2 * e * rhoc;

    N rho_new;
    // A Newton step would go the wrong way here, so the density moves by 5 %: down towards vapour
    // if p is at most p_sw, else up towards liquid.
    if (d <= 0) {
      rho_new = p <= p_sw ? 0.95 * rho : 1.05 * rho;
    } else {
      // With d at this floor, a pressure gap of 0.001 bar already asks for the full 0.1 step.
      d = at_least(d, 0.01);
      const N delta = clamped((p - pc) / d, -0.1, 0.1);
      rho_new = rhoc + delta;
    }
    // The test looks at the pressure at rhoc, but rho takes the new value before the break, so the
    // result is one update past the density tested.
    const bool done = fabs(1 - pc / p) < 0.05 && fabs(1 - rho_new / rhoc) < 0.05;
    rho = rho_new;
    if (done) break;
  }

  // Helmholtz energy at the final density.
  const N y = b * rho / 4;
  const N ebig = 1 - exp(-rho);
  const auto ep = powers<10>(ebig);
  const N omy = 1 - y;
  // At vanishing density y is 0 and the constants cancel, -43.3333 + 28.1667 + 15.1667 = 0, which
  // leaves only the ideal-gas logarithm.
  const N a_base = -log(omy) - sp(43.333333f) / omy + sp(28.166666f) / (omy * omy) +
                   4 * y * bb + sp(15.166667f) + log(rho * kRw * t / kHaarStandardStateBar);
  N sum = 0;
  if constexpr (kIsJet<N>) {
    for (const Term& term : kTerms) sum += divide(term.g, tp[term.l], inv_tp[term.l]) * ep[term.k] / term.k;
  } else {
    for (const Term& term : kTerms) sum += term.g / tp[term.l] * ep[term.k] / term.k;
  }
  N ar = a_base * rt + sum;
  if (additional) {
    N delta = 0;
    ar = ar + add_term(rho, t, delta);
  }

  const double r = Conditions::r_joule;
  // ar + p / rho is the Gibbs energy in bar cm3/g; kM makes it molar and 0.1 turns bar cm3 into J.
  // Subtracting r t removes the p V part of the ideal gas.
  e.res.lnf[1] = (sp(0.1f) * kM * (ar + p / rho) - r * t) / (r * t);
  e.res.vmol = kM / rho;
}

template <class N, class X>
void trkmrk(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  const X x = c.xcomp;
  if (x <= 0) {
    // Any negative x is set to 0 so that the density search starts from pure-water MRK.
    ConditionsT<N, X> water = c;
    water.xcomp = 0;
    haar_h2o(water, e);
    e.volume = e.res.vmol;
    return;
  }
  if (x >= 1) {
    cork_h2o_co2(c, e);
    return;
  }
  // MRK activity terms ln(x gamma) of each component.
  mrk_h2o_co2(c, e);
  const N s1 = e.res.lnf[1], s2 = e.res.lnf[2];
  const N v_mix = e.res.vmol;
  // Overwrites lnf with the pure values, hence the copies above; mixture minus pure leaves ln(x
  // gamma).
  mrk_pure(c, e, {H2O, CO2});
  const N d1 = s1 - e.res.lnf[1], d2 = s2 - e.res.lnf[2];
  const N v_h2o_mrk = e.sp.v_sp[H2O], v_co2_mrk = e.sp.v_sp[CO2];

  haar_h2o(c, e);  // from the MRK mixture volume
  const N t1 = e.res.lnf[1] + d1;
  const N v_h2o = e.res.vmol;

  ConditionsT<N, X> co2 = c;
  co2.xcomp = 1;
  cork_h2o_co2(co2, e);
  e.res.lnf[2] = e.res.lnf[2] + d2;
  e.res.lnf[1] = t1;
  // The MRK mixture volume with each end member's MRK volume replaced.
  e.volume = v_mix + (1 - x) * (v_h2o - v_h2o_mrk) + x * (e.volume - v_co2_mrk);
}

#define FLUIDSUITE_HAAR(N, X)                                              \
  template void haar_h2o<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&);       \
  template void haar_h2o<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&, int&); \
  template void trkmrk<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&);
// haar_psat has no X and stays outside the macro, which runs twice with N = Jet and would
// instantiate it twice.
FLUIDSUITE_HAAR(double, double)
FLUIDSUITE_HAAR(Jet, double)
FLUIDSUITE_HAAR(Jet, Jet)
#undef FLUIDSUITE_HAAR
template void haar_psat<double>(const double&, double&);
template void haar_psat<Jet>(const Jet&, Jet&);

}  // namespace fluidsuite::detail
