/*
 * Solves a hard-sphere Redlich-Kwong equation for the molar volume of H2O, CO2, CH4 and H2O-CO2
 * mixtures and turns that volume into fugacity coefficients. Coefficients at T come from hs_params
 * and, for a mixture, pass through hs_mix; an MRK call supplies the start volume, a Newton loop
 * refines it, and the ln phi functions take the result together with z. MRK therefore has to run
 * before each solve, and an MRK result that is still needed must be saved before HSMRK overwrites
 * it. The pressure function near the end uses the same coefficients but takes V as given and
 * solves nothing.
 */
#include "fluidsuite/eos/hsmrk.hpp"

#include <cmath>
#include <string>

#include "common/format.hpp"

namespace fluidsuite::detail {

namespace {

// Kerrick & Jacobs parameters of one species: b constant, c, d, e quadratics in T.
template <class N>
struct HsParams {
  double b;
  N c, d, e;
};

// Evaluates the quadratics at t, in K. For water at 1000 K, c = 290780000 - 302760000 + 147740000
// = 135760000. A code other than 1 or 2 gets the CH4 set, so a wrong code raises no error.
template <class N>
HsParams<N> hs_params(int code, const N& t) {
  const N t2 = t * t;
  switch (code) {
    case 1:  // H2O
      return {29.0, 290780000 - 302760 * t + 147.74 * t2, -8374000000 + 19437000 * t - 8148 * t2,
              76600000000 - 133900000 * t + 107100 * t2};
    case 2:  // CO2
      return {58.0, 28310000 + 107210 * t - 8.81 * t2, 9380000000 - 8530000 * t + 1189 * t2,
              -368654000000 + 715900000 * t + 153400 * t2};
    default:  // CH4
      return {60.0, 13403000 + 92800 * t + sp(2.7f) * t2, 5216000000 - 6800000 * t + 3280 * t2,
              -233220000000 + 673800000 * t + 317900 * t2};
  }
}

// The H2O-CO2 mixture at X(CO2) x: the cross terms (geometric means of the
// end members' c, d, e; all 0 when one of the products is negative, outside
// the range of the fit) and the mixture's b, c, d, e by quadratic mixing.
template <class N, class X>
struct HsMix {
  N c12 = 0, d12 = 0, e12 = 0;
  bool negative = false;  // one of the products c c, d d, e e below 0
  X w;                    // 1 - x
  X b_m;
  N c_m, d_m, e_m;
};

template <class N, class X>
HsMix<N, X> hs_mix(const X& x, const HsParams<N>& h2o, const HsParams<N>& co2) {
  HsMix<N, X> m;
  const N cc = h2o.c * co2.c, dd = h2o.d * co2.d, ee = h2o.e * co2.e;
  m.negative = cc < 0 || dd < 0 || ee < 0;
  // One negative product zeroes all three cross terms, since its square root would be NaN. At 500
  // K water's d is -8374e6 + 9718.5e6 - 2037e6 = -692.5e6 while that of CO2 is positive. The hot
  // side is limited too: at 1400 K the d of CO2 is about -232e6 and that of water positive.
  if (!m.negative) {
    m.c12 = sqrt(cc);
    m.d12 = sqrt(dd);
    m.e12 = sqrt(ee);
  }
  m.w = 1 - x;
  const X& w = m.w;
  // b mixes linearly, unlike c, d and e: x = 0.25 gives 14.5 + 21.75 = 36.25. The literals repeat
  // the b values of hs_params and have to change together with them.
  m.b_m = x * 58.0 + w * 29.0;
  m.c_m = x * x * co2.c + w * w * h2o.c + 2 * x * w * m.c12;
  m.d_m = x * x * co2.d + w * w * h2o.d + 2 * x * w * m.d12;
  m.e_m = x * x * co2.e + w * w * h2o.e + 2 * x * w * m.e12;
  return m;
}

// HSMRK codes and species indices are two numberings: they agree for H2O and CO2, but CH4 is code
// 3 and has another index in the species arrays.
int species_of_code(int code) { return code == 1 ? H2O : code == 2 ? CO2 : CH4; }

// Newton-Raphson on P_HS(V) = P, with the hard-sphere repulsion of Carnahan &
// Starling and the Redlich-Kwong attraction with volume-dependent a.
template <class N, class B>
N hs_volume(const HsPointT<N>& hs, const B& b, const N& c, const N& d, const N& e, N v) {
  const N rt = HsPoint::hs_r * hs.t;
  const N sqrt_t = hs.sqrt_t;
  // Reaching the limit of 50 steps is not signalled; the last v is returned as it is.
  for (int n = 0; n < 50; ++n) {
    const N y = b / (4 * v);
    const N omy = 1 - y;
    const N omy3 = omy * omy * omy;
    const N omy4 = omy * omy * omy * omy;
    const N a = c + d / v + e / (v * v);
    const N w = sqrt_t * v * (v + b);
    const N p_hs = rt * (1 + y + y * y - y * y * y) / (v * omy3) - a / w;
    // Derivative of a/w by the quotient rule: a'/w minus a w'/w^2, where w' = sqrt_t (2v + b), so
    // one factor sqrt_t cancels.
    const N d_att = (-d / (v * v) - 2 * e / (v * v * v)) / w -
                    a * (2 * v + b) / (sqrt_t * (v * v) * ((v + b) * (v + b)));
    // The repulsion depends on v directly and through y, with dy/dv = -y/v; collecting both parts
    // gives the quartic in y over (1 - y)^4.
    const N dp_dv =
        -rt * (1 + 4 * y + 4 * (y * y) - 4 * (y * y * y) + y * y * y * y) / (v * v * omy4) - d_att;
    const N dv = -(p_hs - hs.p) / dp_dv;
    v = v + dv;
    // The step is added before the test, so the returned v includes the last small correction. The
    // limit is absolute, in cm3/mol, not relative to v.
    if (fabs(dv) < sp(0.01f)) break;
  }
  return v;
}

}  // namespace

// The caller must put a start volume into v. z uses the same double-precision R as the solve, so
// the two agree with each other.
template <class N>
void hsmrk_vol_pure(const HsPointT<N>& hs, double b, const N& c, const N& d, const N& e, N& z, N& v) {
  v = hs_volume<N, double>(hs, b, c, d, e, v);
  z = hs.p * v / (HsPoint::hs_r * hs.t);
}

template <class N, class X>
void hsmrk_vol_mix(const ConditionsT<N, X>& c, EvalT<N, X>& e, const X& b_m, const N& c_m, const N& d_m,
                   const N& e_m, N& z) {
  const HsPointT<N> hs = HsPointT<N>::at(c);
  // Besides vmol this call overwrites e.volume and the MRK ln f of the species present.
  // mrk_hsmrk_hybrid relies on that: after this function returns, it reads the pure MRK ln f from
  // e.res.lnf.
  mrk_h2o_co2(c, e);  // start volume
  e.res.vmol = hs_volume<N, X>(hs, b_m, c_m, d_m, e_m, e.res.vmol);
  // This R is the single-precision 83.14, while the solve uses the double. The difference shifts
  // ln phi by about 7e-9, so mixture and pure results agree closely but not to the last digit.
  z = hs.p * e.res.vmol / (sp(83.14f) * hs.t);
}

// Adds the repulsive and attractive parts of ln phi and subtracts ln z. rt15 must be R T^1.5, and
// v and z must belong together; v has to exceed b/4 to keep 1 - y positive.
template <class N>
N hsmrk_lnphi_pure(const N& rt15, double b, const N& z, const N& c, const N& d, const N& e, const N& v) {
  const N y = b / (4 * v);
  const N l = log((v + b) / v);
  const N& k = rt15;
  // With y = 0.25 the bracket is 0.8125 + 1.1667 = 1.9792, and dividing by 0.75^2 gives 3.5185.
  const N rep = (y * (4 - 3 * y) + 2 * y * (2 - y) / (1 - y)) / ((1 - y) * (1 - y));
  const N att = (d * (l / b + (4 * y + 2) / (v + b) - 3 / v) - c * (l + b / (v + b)) +
                 e * ((4 / b - 2 / v) / v - l / (b * b) + ((2 * y - 1.5) / v - 3 / b) / (v + b))) /
                (k * b);
  return rep + att - log(z);
}

// Gives ln phi of species i in the mixture; the caller swaps x_i with x_j and passes the other
// b_i, c_i, d_i, e_i to get the second species. At x_i = 1 and x_j = 0 the cross terms drop out
// and the result is that of hsmrk_lnphi_pure.
template <class N, class X>
N hsmrk_lnphi_mix(const N& v, const N& rt15, const N& c_ij, const N& d_ij, const N& e_ij, const X& x_i,
                  const X& x_j, const X& b_m, const N& z, const N& c_m, const N& d_m, const N& e_m,
                  double b_i, const N& c_i, const N& d_i, const N& e_i) {
  const N y = b_m / (4 * v);
  const N l = log((v + b_m) / v);
  const N& k = rt15;
  // Only b_i/b_m tells the species apart here. At equal fractions b_m = 43.5, so the factor is 2/3
  // for H2O and 4/3 for CO2.
  const N rep =
      (y * (4 - 3 * y) + 2 * y * (b_i / b_m) * (2 - y) / (1 - y)) / ((1 - y) * (1 - y));
  const N att =
      b_i * c_m * (l / b_m - 1 / (v + b_m))                                          //
      - 2 * l * (x_i * c_i + x_j * c_ij)                                             //
      + (2 * (x_i * d_i + x_j * d_ij) + d_m) * (l / b_m - 1 / v)                     //
      + b_i * d_m * ((1 / v + 2 / b_m) / (v + b_m) - 2 * l / (b_m * b_m))            //
      + 2 * (x_i * e_i + x_j * e_ij + e_m) * ((1 / v - l / b_m) / b_m - 1 / (2 * (v * v)))  //
      + b_i * e_m * ((1 / (2 * (v * v)) - (1.5 / v + 3 / b_m) / b_m) / (v + b_m) +
                     3 * l / (b_m * b_m * b_m));
  return rep + att / (k * b_m) - log(z);
}

template <class N, class X>
void hsmrk_pure(const ConditionsT<N, X>& c, EvalT<N, X>& e, SpeciesList mrk_list, std::span<const int> hs_list) {
  const N t = c.temp;
  const HsPointT<N> hs = HsPointT<N>::at(c);
  const N rt15 = HsPoint::hs_r * sqrt(t * t * t);

  // Fills v_sp and phi_sp. Each species named in hs_list must also be in mrk_list, because its
  // v_sp is the start volume of the solve below.
  mrk_pure(c, e, mrk_list);

  for (const int k : hs_list) {
    const int j = species_of_code(k);
    const HsParams<N> hp = hs_params(k, t);
    // The MRK volume is stored negated before the solve overwrites v_sp, and the new volume is
    // added afterwards. For CO2 at 2000 bar and 800 K this leaves 60.4626 - 58.916 = 1.5466. The
    // hyb arrays are indexed by code k, the sp arrays by species j.
    e.hyb.dv_hs_mrk[k] = -e.sp.v_sp[j];
    e.hyb.phi_mrk_pure[k] = e.sp.phi_sp[j];
    N z = 0;
    hsmrk_vol_pure(hs, hp.b, hp.c, hp.d, hp.e, z, e.sp.v_sp[j]);
    e.hyb.dv_hs_mrk[k] = e.hyb.dv_hs_mrk[k] + e.sp.v_sp[j];
    const N lnf = hsmrk_lnphi_pure<N>(rt15, hp.b, z, hp.c, hp.d, hp.e, e.sp.v_sp[j]) + log(hs.p);
    e.sp.phi_sp[j] = exp(lnf) / hs.p;
    // Only H2O and CO2 have an entry in lnf, and for these two the code equals the species index;
    // CH4 is reported through phi_sp alone.
    if (k == 1 || k == 2) e.res.lnf[k] = lnf;
  }
}

template <class N, class X>
void hsmrk_h2o_co2(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  static constexpr int kCo2[] = {CO2}, kH2o[] = {H2O}, kCodeCo2[] = {2}, kCodeH2o[] = {1};
  const X x = c.xcomp;
  // The end members go through the pure path, as log(hs.p * x) or log(hs.p * w) would be minus
  // infinity for the absent species. That species keeps whatever lnf it had.
  if (x == 1) {
    hsmrk_pure(c, e, kCo2, kCodeCo2);
    // Taken from v_sp because vmol still holds the MRK start volume on this path.
    e.volume = e.sp.v_sp[CO2];
    return;
  }
  if (x == 0) {
    hsmrk_pure(c, e, kH2o, kCodeH2o);
    e.volume = e.sp.v_sp[H2O];
    return;
  }
  const N t = c.temp;
  const HsPointT<N> hs = HsPointT<N>::at(c);
  const N rt15 = HsPoint::hs_r * sqrt(t * t * t);

  const HsParams<N> h2o = hs_params(1, t), co2 = hs_params(2, t);
  const HsMix<N, X> mix = hs_mix(x, h2o, co2);
  // The note does not stop the calculation, which goes on with zero cross terms.
  if (mix.negative) {
    static const common::Layout kKol678(
        R"((" **warning kol678** p,t (", G9.3, 1X, G9.3, ") conditions are out of range for HSMRK", /, " your results may be incorrect."))");
    std::string text;
    kKol678.write(text, {value(hs.p), value(hs.t)});
    e.report->note(678, "HSMRK", std::move(text));
  }
  const N &c12 = mix.c12, &d12 = mix.d12, &e12 = mix.e12;
  const X &w = mix.w, &b_m = mix.b_m;
  const N &c_m = mix.c_m, &d_m = mix.d_m, &e_m = mix.e_m;

  N z = 0;
  hsmrk_vol_mix(c, e, b_m, c_m, d_m, e_m, z);
  const N v = e.res.vmol;
  // CO2 is species i here, so x comes first and w second; the H2O call below has them the other
  // way round. Adding ln(P x) turns ln phi into ln f.
  e.res.lnf[2] = hsmrk_lnphi_mix<N, X>(v, rt15, c12, d12, e12, x, w, b_m, z, c_m, d_m, e_m, 58.0,
                                    co2.c, co2.d, co2.e) +
                 log(hs.p * x);
  e.res.lnf[1] = hsmrk_lnphi_mix<N, X>(v, rt15, c12, d12, e12, w, x, b_m, z, c_m, d_m, e_m, 29.0,
                                    h2o.c, h2o.d, h2o.e) +
                 log(hs.p * w);
  e.volume = v;
}

template <class N, class X>
void mrk_hsmrk_hybrid(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  const X x = c.xcomp;
  const N t = c.temp;
  if (x >= 1 || x <= 0) {
    hsmrk_h2o_co2(c, e);
    return;
  }
  const HsPointT<N> hs = HsPointT<N>::at(c);
  const N rt15 = HsPoint::hs_r * sqrt(t * t * t);
  const N lnp = log(hs.p);
  const HsParams<N> co2 = hs_params(2, t), h2o = hs_params(1, t);

  // MRK mixture ln f, then each pure end member by MRK (start call of the
  // volume solver) and by HSMRK: ln f = ln phi(HSMRK, pure) + ln P + MRK excess.
  mrk_h2o_co2(c, e);
  // Saved now because both volume solves below run MRK again and overwrite lnf and vmol.
  const N s1 = e.res.lnf[1], s2 = e.res.lnf[2];
  const N v_mix = e.res.vmol;

  N z = 0;
  // Works on a copy so that the caller's composition stays as it was; xcomp 0 or 1 sends the MRK
  // start call to a pure species.
  ConditionsT<N, X> pure = c;
  pure.xcomp = 0;
  hsmrk_vol_mix<N, X>(pure, e, 29.0, h2o.c, h2o.d, h2o.e, z);
  // After the solve v_sp still holds the pure MRK volume, while vmol has become the HSMRK one.
  const N v_h2o_mrk = e.sp.v_sp[H2O], v_h2o = e.res.vmol;
  // ln P plus the MRK excess, mixture minus pure; lnf[1] now holds the pure MRK value left by the
  // start call.
  N a = lnp + s1 - e.res.lnf[1];
  // The mixture formula serves as the pure one: with fractions 1 and 0, the water coefficients
  // passed as cross terms are multiplied by zero.
  const N lnf_h2o = hsmrk_lnphi_mix<N, X>(v_h2o, rt15, h2o.c, h2o.d, h2o.e, 1, 0, 29.0, z, h2o.c,
                                       h2o.d, h2o.e, 29.0, h2o.c, h2o.d, h2o.e) +
                    a;

  pure.xcomp = 1;
  hsmrk_vol_mix<N, X>(pure, e, 58.0, co2.c, co2.d, co2.e, z);
  const N v_co2_mrk = e.sp.v_sp[CO2], v_co2 = e.res.vmol;
  a = lnp + s2 - e.res.lnf[2];
  e.res.lnf[2] = hsmrk_lnphi_mix<N, X>(v_co2, rt15, co2.c, co2.d, co2.e, 1, 0, 58.0, z, co2.c, co2.d,
                                    co2.e, 58.0, co2.c, co2.d, co2.e) +
                 a;

  // Stored last, because until here lnf[1] held the pure MRK value.
  e.res.lnf[1] = lnf_h2o;
  // The volume of these ln f: the MRK mixture with each end member's MRK
  // volume replaced by its HSMRK one.
  e.volume = v_mix + (1 - x) * (v_h2o - v_h2o_mrk) + x * (v_co2 - v_co2_mrk);
}

namespace {

// P_HS(V): the Carnahan-Starling repulsion and the attraction with a(V) of the
// volume solve.
double hs_pressure(double t, double b, double c, double d, double e, double v) {
  const double rt = HsPoint::hs_r * t;
  const double y = b / (4 * v);
  const double omy = 1 - y;
  const double a = c + d / v + e / (v * v);
  return rt * (1 + y + y * y - y * y * y) / (v * (omy * omy * omy)) - a / (std::sqrt(t) * v * (v + b));
}

}  // namespace

double hsmrk_h2o_co2_pressure(const Conditions& c, double v) {
  const double x = c.xcomp, t = c.temp;
  if (x == 1 || x == 0) {
    const HsParams<double> k = hs_params(x == 1 ? 2 : 1, t);
    return hs_pressure(t, k.b, k.c, k.d, k.e, v);
  }
  // Outside the range of the fit the cross terms are 0 here too, which keeps this pressure
  // consistent with the volume solve, but no note is written.
  const HsMix<double, double> m = hs_mix(x, hs_params(1, t), hs_params(2, t));
  return hs_pressure(t, m.b_m, m.c_m, m.d_m, m.e_m, v);
}

// The template bodies live in this .cpp, so each number-type pair used elsewhere needs a line
// below; a missing pair shows up as a link error.
#define FLUIDSUITE_HSMRK(N, X)                                                                        \
  template void hsmrk_pure<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&, SpeciesList, std::span<const int>); \
  template void hsmrk_vol_mix<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&, const X&, const N&, const N&,    \
                                    const N&, N&);                                                        \
  template N hsmrk_lnphi_mix<N, X>(const N&, const N&, const N&, const N&, const N&, const X&, const X&,     \
                                   const X&, const N&, const N&, const N&, const N&, double, const N&,       \
                                   const N&, const N&);                                                   \
  template void hsmrk_h2o_co2<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&);                                \
  template void mrk_hsmrk_hybrid<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&);
FLUIDSUITE_HSMRK(double, double)
FLUIDSUITE_HSMRK(Jet, double)
FLUIDSUITE_HSMRK(Jet, Jet)
#undef FLUIDSUITE_HSMRK
#define FLUIDSUITE_HSMRK_PURE(N)                                                                     \
  template void hsmrk_vol_pure<N>(const HsPointT<N>&, double, const N&, const N&, const N&, N&, N&); \
  template N hsmrk_lnphi_pure<N>(const N&, double, const N&, const N&, const N&, const N&, const N&);
FLUIDSUITE_HSMRK_PURE(double)
FLUIDSUITE_HSMRK_PURE(Jet)
#undef FLUIDSUITE_HSMRK_PURE

}  // namespace fluidsuite::detail
