#include "fluidsuite/speciation/graphite_buffered.hpp"

#include <cmath>

#include <string>

#include "common/format.hpp"
#include "fluidsuite/eos/hsmrk.hpp"
#include "fluidsuite/core/messages.hpp"

namespace fluidsuite::detail {

namespace {

template <class N>
N fit(const MaxH2oFit& a, const N& p, const N& t) {
  const N lnp = log(p), lnt = log(t);
  return a[0] + t * (a[1] * lnp + a[2] + a[3] * p + a[4] * t + a[5] * (t * t) + (a[6] + a[7] * t) / p) +
         p * (a[8] * lnt + a[9] + a[10] * p + a[11] * (p * p)) + (p / t) * (a[12] + a[13] / t + a[14] * p) +
         a[15] * lnt + a[16] * lnp + a[17] / (t * t) + a[18] * sqrt(t * p) + a[19] / (p * p);
}

}  // namespace

double maxh2o_fit(const MaxH2oFit& a, double p, double t) { return fit(a, p, t); }
Jet maxh2o_fit(const MaxH2oFit& a, const Jet& p, const Jet& t) { return fit(a, p, t); }

namespace {

// Oxygen buffer 2: the maximum-H2O fit of ln f(O2), as the buffer holds it.
constexpr MaxH2oFit kBufferMaxH2o{sp(-804.2316f), 0.00307756,    sp(-0.1652445f), -2.091203e-07,
                                  3.753368e-05,   0,             sp(2.097447f),   -0.0009838123,
                                  0.0007829503,   -0.005376252,  -4.638105e-09,   0,
                                  sp(0.9622612f), -121,          0,               sp(127.5998f),
                                  sp(-0.148622f), sp(-4037433.f), -0.003853404,   -164866};

}  // namespace

void fo2buf(const Conditions& c, const BufferSettings& b, Eval& e, double& fo2) {
  const double p = c.pres, t = c.temp;
  double lnf = 0;
  switch (b.buf_choice) {
    case 1:  // quartz-fayalite-magnetite, Holland & Powell
      lnf = (sp(0.21902815f) * p - sp(46704.695f)) / t + sp(13.502901f) - sp(6145688.f) / (t * t) +
            sp(754294016.f) / (t * t * t) + b.buf_param;
      break;
    case 2:
      lnf = maxh2o_fit(kBufferMaxH2o, p, t) + b.buf_param;
      break;
    case 3:
      lnf = b.buf_param;
      break;
    case 4:  // quartz-rutile-calcite-titanite-graphite, Holland & Powell
      lnf = (sp(0.2131248f) * p - sp(53946.36f)) / t + sp(16.8582f) - sp(767509.6f) / (t * t) +
            sp(0.9371923f) / (t * t * t) + b.buf_param;
      break;
    case 5:
      lnf = b.buf_coef[1] + (b.buf_coef[2] + b.buf_coef[3] * p) / t + b.buf_coef[4] / (t * t) +
            b.buf_coef[5] / (t * t * t) + b.buf_param;
      break;
    default:
      error(e, 28, 0, b.buf_choice, "COHHYB");
  }
  fo2 = std::exp(lnf);
}

template <class N, class X>
void mrk_mix_hybrid(const ConditionsT<N, X>& c, EvalT<N, X>& e, SpeciesList list, const N& r_h2o,
                    const N& r_co2, const N& r_ch4) {
  mrk_mix(c, e, list);
  auto& phi = e.sp.phi_sp;
  phi[H2O] = phi[H2O] * r_h2o;
  phi[CO2] = phi[CO2] * r_co2;
  phi[CH4] = phi[CH4] * r_ch4;
}

template <class N, class X>
void add_hybrid_volume(EvalT<N, X>& e) {
  const auto& dv = e.hyb.dv_hs_mrk;
  const auto& y = e.sp.y_sp;
  e.res.vmol = e.res.vmol + dv[1] * y[H2O] + dv[2] * y[CO2] + dv[3] * y[CH4];
}

template <class N, class X>
void hybeqk(const ConditionsT<N, X>& c, EvalT<N, X>& e, double lna, double& x, N& r_h2o, N& r_co2,
            N& r_ch4, N& lnk_w, N& lnk_co2, N& lnk_co, N& lnk_ch4) {
  static constexpr int kAll[] = {H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS};
  static constexpr int kHs[] = {1, 2, 3};
  if (x > 0.9999999999) {
    x = 0.9999999999;
  } else if (x < 1e-10) {
    x = 1e-10;
  }
  hsmrk_pure(c, e, kAll, kHs);
  r_h2o = e.sp.phi_sp[H2O] / e.hyb.phi_mrk_pure[1];
  r_co2 = e.sp.phi_sp[CO2] / e.hyb.phi_mrk_pure[2];
  r_ch4 = e.sp.phi_sp[CH4] / e.hyb.phi_mrk_pure[3];
  // Pressure term of graphite (its molar volume and compressibility) and ln a(gph).
  const N p = c.pres, t = c.temp;
  N delta = p * ((0.058345 - 8.42e-8 * p) / t + 1.8042e-6);
  delta = delta + lna;
  lnk_w = kKW.at(t);
  lnk_co2 = kKCO2.at(t) + delta;
  lnk_co = kKCO.at(t) + delta;
  lnk_ch4 = kKCH4.at(t) + delta;
}

#define FLUIDSUITE_GRAPHITE_BUFFERED(N, X)                                                        \
  template void mrk_mix_hybrid<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&, SpeciesList, const N&, \
                                     const N&, const N&);                                         \
  template void add_hybrid_volume<N, X>(EvalT<N, X>&);                                              \
  template void hybeqk<N, X>(const ConditionsT<N, X>&, EvalT<N, X>&, double, double&, N&, N&, N&, N&, \
                             N&, N&, N&);
FLUIDSUITE_GRAPHITE_BUFFERED(double, double)
FLUIDSUITE_GRAPHITE_BUFFERED(Jet, double)
FLUIDSUITE_GRAPHITE_BUFFERED(Jet, Jet)
#undef FLUIDSUITE_GRAPHITE_BUFFERED

namespace {

constexpr int kCoh[] = {H2O, CO2, CO, CH4, H2};

// f(O2) above graphite saturation: with the start coefficients CO2 and CO
// alone would make up the whole fluid. Pure CO2 is assumed.
void inconsistent_fo2(const Conditions& c, Eval& e, bool hybrid, double f) {
  static const common::Layout kCohgra(
      R"L((" **warning kol222** routine cohgra, specified fO2 (", G12.6, ")", /, " is inconsistent with graphite saturation", " at P(bar)=", G12.6, " T(K)=", G12.6, /, " XCO2=1 assumed."))L");
  static const common::Layout kCohhyb(
      R"L((" **warning kol222** routine cohhyb, specified fO2 (", G12.6, ")", /, " is inconsistent with graphite saturation", " at P(bar)=", G12.6, " T(K)=", G12.6, /, " XCO2=1 assumed."))L");
  const common::Layout& k = hybrid ? kCohhyb : kCohgra;
  std::string text;
  k.write(text, {f, c.pres, c.temp});
  e.report->note(222, hybrid ? "cohhyb" : "cohgra", std::move(text));
  e.res.lnf[2] = std::log(e.sp.phi_sp[CO2] * c.pres);
  e.res.vmol = e.sp.v_sp[CO2];
  auto& y = e.sp.y_sp;
  y.fill(0);
  y[CO2] = 1;
  e.outcome = Outcome::PureCO2Assumed;
}

// Constant factors of the graphite equilibria at f(O2) = f, in mole
// fractions: y2 = k_co2/phi2, y3 = k_co/phi3, y1 = phi5 k_w y5/phi1,
// y4 = phi5^2 k_m y5^2/phi4.
struct GraphiteFactors {
  double k_co2, k_co, k_w, k_m;
};

// The speciation loop shared by cohgra and cohhyb: H2 from the quadratic
// closure of the mole-fraction sum, then H2O and CH4, mixture coefficients
// updated until y(H2O) settles. Non-null `ratios` (H2O, CO2, CH4) correct
// the mixture coefficients by HSMRK/MRK after every mixture call. False when
// the solve count passed 100.
bool speciate(const Conditions& c, Eval& e, const GraphiteFactors& k, const double* ratios,
              int& count) {
  auto& y = e.sp.y_sp;
  auto& phi = e.sp.phi_sp;
  double previous = 2;
  count = 0;
  for (;;) {
    y[CO2] = k.k_co2 / phi[CO2];
    y[CO] = k.k_co / phi[CO];
    const double d = phi[H2] * k.k_w;
    const double ee = 1 + d / phi[H2O];
    const double g = phi[H2] * phi[H2] * k.k_m;
    const double h = g / phi[CH4];
    y[H2] = (std::sqrt(ee * ee - 4 * h * (y[CO2] + y[CO] - 1)) - ee) / (2 * h);
    y[CH4] = y[H2] * y[H2] * g / phi[CH4];
    y[H2O] = d * y[H2] / phi[H2O];
    ++count;
    if (count > 100) return false;
    if (std::fabs(y[H2O] - previous) < sp(0.001f) * y[H2O]) return true;
    previous = y[H2O];
    if (ratios != nullptr) {
      mrk_mix_hybrid(c, e, kCoh, ratios[0], ratios[1], ratios[2]);
    } else {
      mrk_mix(c, e, kCoh);
    }
  }
}

// Results of a completed point; the hybrid model first adds the HSMRK-MRK
// volume differences of H2O, CO2 and CH4.
void complete(const Conditions& c, const BufferSettings& b, Eval& e, double f, bool hybrid) {
  auto& y = e.sp.y_sp;
  auto& phi = e.sp.phi_sp;
  const double p = c.pres;
  if (hybrid) add_hybrid_volume(e);
  if (b.dep_h2_o2 == 1) {
    e.res.lnf[1] = std::log(p * phi[H2] * y[H2]);
    e.res.lnf[2] = std::log(f);
  } else {
    e.res.lnf[1] = std::log(p * phi[H2O] * y[H2O]);
    e.res.lnf[2] = std::log(p * phi[CO2] * y[CO2]);
  }
  e.lnfo2 = std::log(f);
}

// No convergence after 100 mixture updates: a fluid that is nearly all
// carbon oxides is taken as pure CO2, anything else stops the call.
void not_converging(const Conditions& c, const BufferSettings& b, Eval& e, double f, int count,
                    bool hybrid) {
  auto& y = e.sp.y_sp;
  const char* routine = hybrid ? "cohhyb" : "cohgra";
  notice(e, routine, {hybrid ? " not converging in cohhyb " : " not converging in cohgra ", count});
  if (y[CO2] + y[CO] > sp(0.99f)) {
    e.derivable = false;
    y[CO2] = 1;
    y[H2O] = 1e-20;
    mrk_pure(c, e, kCoh);
    complete(c, b, e, f, hybrid);
    e.outcome = Outcome::PureCO2Assumed;
    return;
  }
  notice(e, routine, {" icky,icky"});
  error(e, 999, y[H2O], count, hybrid ? "COHHYB" : "COHGRA");
}

}  // namespace

void cohgra(const Conditions& c, const BufferSettings& b, Eval& e) {
  const double p = c.pres, t = c.temp, lna = b.xaux;
  double f = 0;
  fo2buf(c, b, e, f);
  // Pressure terms of graphite, as cohgra holds them.
  const double delta1 = sp(0.06372384f) * p / t;
  const double delta2 = 0.06372383931 * p / t;
  GraphiteFactors k{};
  k.k_co2 = std::exp(kKCO2_s.at(t) + delta1 + lna) * f / p;
  k.k_co = std::exp(kKCO_s.at(t) + delta1 + lna) * std::sqrt(f) / p;
  mrk_pure(c, e, kCoh);
  if (!(k.k_co2 / e.sp.phi_sp[CO2] + k.k_co / e.sp.phi_sp[CO] < 1)) {
    inconsistent_fo2(c, e, false, f);
    e.lnfo2 = std::log(f);
    return;
  }
  k.k_w = std::exp(kKW.at(t)) * std::sqrt(f);
  k.k_m = std::exp(kKCH4.at(t) + delta2 + lna) * p;
  int count = 0;
  if (!speciate(c, e, k, nullptr, count)) {
    not_converging(c, b, e, f, count, false);
    return;
  }
  complete(c, b, e, f, false);
}

void cohhyb(const Conditions& c, const BufferSettings& b, Eval& e) {
  const double p = c.pres;
  double f = 0;
  fo2buf(c, b, e, f);
  double ratios[3];
  double lnk_w = 0, lnk_co2 = 0, lnk_co = 0, lnk_ch4 = 0;
  double x = c.xcomp;
  hybeqk(c, e, b.xaux, x, ratios[0], ratios[1], ratios[2], lnk_w, lnk_co2, lnk_co, lnk_ch4);
  GraphiteFactors k{};
  k.k_co2 = std::exp(lnk_co2) * f / p;
  k.k_co = std::exp(lnk_co) * std::sqrt(f) / p;
  k.k_w = std::exp(lnk_w) * std::sqrt(f);
  k.k_m = std::exp(lnk_ch4) * p;
  // Start values: the pure-species coefficients hybeqk left.
  if (!(k.k_co2 / e.sp.phi_sp[CO2] + k.k_co / e.sp.phi_sp[CO] < 1)) {
    inconsistent_fo2(c, e, true, f);
    e.lnfo2 = std::log(f);
    return;
  }
  int count = 0;
  if (!speciate(c, e, k, ratios, count)) {
    not_converging(c, b, e, f, count, true);
    return;
  }
  complete(c, b, e, f, true);
}

}  // namespace fluidsuite::detail
