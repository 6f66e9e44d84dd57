#include "fluidsuite/fluid.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "fluidsuite/eos/h2_h2o.hpp"
#include "common/format.hpp"
#include "fluidsuite/core/messages.hpp"
#include "fluidsuite/table/derivatives.hpp"
#include "fluidsuite/table/dispatch.hpp"
#include "fluidsuite/models.hpp"

namespace fluidsuite {

namespace {

namespace fc = detail;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using PerSpecies = std::array<double, kSpeciesCount>;
constexpr PerSpecies kZeros{};
constexpr PerSpecies kNaNs{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};

constexpr std::array<double, 12> kRowNaNs{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN,
                                          kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};

// Zeroes a few doubles with vector stores: `a = {}` compiles to a string
// store, whose start-up costs more than these stores (a tenth of a cheap
// model's call).
template <std::size_t N>
void zero(std::array<double, N>& a) {
#pragma GCC unroll 16
  for (double& v : a) v = 0;
}

// Species of the library (0..8) from the models' indices (1..9).
constexpr int to_lib(int s) { return s - 1; }

fc::BufferSettings buffer_settings(const ModelSettings& s) {
  fc::BufferSettings b;
  b.buf_choice = s.buffer_choice;
  b.buf_param = s.buffer_parameter;
  b.xaux = s.auxiliary;
  b.dep_h2_o2 = s.dependent_h2_o2 ? 1 : 0;
  for (int k = 0; k < 5; ++k) b.buf_coef[k + 1] = s.buffer_equation[k];
  return b;
}

// Every value of the fluid not-a-number, for a call without an answer.
void clear_values(Result& r) {
  r.y = kNaNs;
  r.ln_f = kNaNs;
  r.phi = kNaNs;
  r.v_cm3_per_mol = kNaN;
  r.density_g_cm3 = kNaN;
  r.ln_fo2 = kNaN;
  r.ln_fs2 = kNaN;
  r.x_o = kNaN;
}

// The fractions of a two-component H2O-CO2 fluid at X(CO2) x and what they
// alone decide, kept for the x of the call before: a sweep mostly holds x.
struct BinaryComposition {
  std::uint64_t x_bits = 0;
  bool set = false;
  PerSpecies y{};
  double x_o = 0;
  double molar_mass = 0;

  const BinaryComposition& at(double xc) {
    const auto bits = std::bit_cast<std::uint64_t>(xc);
    if (set && bits == x_bits) return *this;
    y = kZeros;
    y[H2O] = 1 - xc;
    y[CO2] = xc;
    x_o = x_o_of(y);
    molar_mass = molar_mass_g_per_mol(y);
    x_bits = bits;
    set = true;
    return *this;
  }
};

// ln f of species i and its phi, the model's own or from ln f; none for a
// species the fluid does not hold, or one the dispatcher marked absent (kAbsentLnf). The
// model's ln f refers to a standard state of p0 bar (ln p0 its logarithm);
// the result's to 1 bar. False when the model left not-a-number for a
// species it gives.
bool from_lnf(Result& r, int i, double lnf, double p, const double* phi, double p0, double ln_p0) {
  if (!(r.y[i] > 0) || lnf == fc::kAbsentLnf) return true;
  r.ln_f[i] = p0 == 1 ? lnf : lnf + ln_p0;
  r.phi[i] = phi ? *phi : std::exp(lnf) * p0 / (r.y[i] * p);
  return !std::isnan(r.phi[i]);
}

// The fluid's properties from what the call left, x within 0..1; false when
// a fraction, coefficient or the volume the model should have given is not a
// number. `binary` holds the fractions of X(CO2) x for the two-component
// models.
bool fill(Result& r, const fc::ModelSpec& m, const fc::Eval& e, double p, double x, double ln_p0,
          BinaryComposition& binary) {
  r.ln_f = kNaNs;
  r.phi = kNaNs;
  r.ln_fo2 = m.lnfo2 ? e.lnfo2 : kNaN;
  r.ln_fs2 = m.lnfs2 ? 2 * e.lnfs2 : kNaN;
  switch (m.kind) {
    case fc::Kind::Binary: {
      const BinaryComposition& c = binary.at(x);
      r.y = c.y;
      r.x_o = c.x_o;
      const bool h2o = from_lnf(r, H2O, e.res.lnf[1], p, m.leaves_phi ? &e.sp.phi_sp[fc::H2O] : nullptr,
                                m.h2o_standard_state_bar, ln_p0);
      const bool co2 = from_lnf(r, CO2, e.res.lnf[2], p, m.leaves_phi ? &e.sp.phi_sp[fc::CO2] : nullptr, 1, 0);
      r.v_cm3_per_mol = e.volume;
      return h2o && co2 && !std::isnan(r.v_cm3_per_mol);
    }
    case fc::Kind::PureCO2:
      r.y = kZeros;
      r.y[CO2] = 1;
      r.v_cm3_per_mol = e.volume;
      r.x_o = 1;
      return from_lnf(r, CO2, e.res.lnf[2], p, nullptr, 1, 0) && !std::isnan(r.v_cm3_per_mol);
    case fc::Kind::H2H2O:
      r.y = kZeros;
      r.y[H2O] = e.sp.y_sp[fc::H2O];
      r.y[H2] = e.sp.y_sp[fc::H2];
      r.ln_f[H2O] = e.res.lnf[1];
      r.ln_f[H2] = e.res.lnf[2];
      r.phi[H2O] = e.sp.phi_sp[fc::H2O];
      r.phi[H2] = e.sp.phi_sp[fc::H2];
      r.v_cm3_per_mol = e.res.vmol;
      r.x_o = r.row.x_o;  // the same fractions
      return !std::isnan(r.y[H2O] + r.y[H2] + r.v_cm3_per_mol) &&
             (!(r.y[H2O] > 0) || !std::isnan(r.ln_f[H2O])) && !std::isnan(r.ln_f[H2]);
    case fc::Kind::MaxH2O:
      r.y = kNaNs;
      r.v_cm3_per_mol = kNaN;
      r.ln_f[H2O] = e.res.lnf[1];
      r.ln_f[CO2] = e.res.lnf[2];
      r.x_o = kNaN;
      return !std::isnan(r.ln_f[H2O] + r.ln_f[CO2] + r.ln_fo2);
    case fc::Kind::Speciation: {
      r.y = kZeros;
      double sum = 0, phi_sum = 0;
      for (const int s : m.species) {
        if (s == 0) break;
        const int i = to_lib(s);
        const double y = e.sp.y_sp[s], phi = e.sp.phi_sp[s];
        r.y[i] = y;
        sum += y;
        if (y == 0) continue;  // a pure-CO2 fluid holds none of it
        r.phi[i] = phi;
        phi_sum += phi;
        r.ln_f[i] = std::log(p * phi * y);
      }
      r.v_cm3_per_mol = e.res.vmol;
      r.x_o = r.row.x_o;  // the same fractions
      return !std::isnan(sum + phi_sum + r.v_cm3_per_mol);
    }
    case fc::Kind::None:
      break;
  }
  r.y = kZeros;
  r.v_cm3_per_mol = kNaN;
  return false;
}

// A recommended range and the notice of a result outside it.
struct RangeNotice {
  RecommendedRange range;
  SharedText text;
  bool outside(double p, double t) const { return outside_of(range, p, t); }
  static bool outside_of(const RecommendedRange& r, double p, double t) {
    return p < r.p_min_bar || p > r.p_max_bar || t < r.t_min_kelvin || t > r.t_max_kelvin;
  }
};

// The rectangle inside every range of the list: a node in it raises no range
// notice, whatever the fluid holds. Empty (min above max) where they share none.
RecommendedRange common_range(const std::vector<RangeNotice>& ranges) {
  RecommendedRange c{H2O, 0, std::numeric_limits<double>::infinity(), 0,
                     std::numeric_limits<double>::infinity()};
  for (const RangeNotice& n : ranges) {
    c.p_min_bar = std::max(c.p_min_bar, n.range.p_min_bar);
    c.p_max_bar = std::min(c.p_max_bar, n.range.p_max_bar);
    c.t_min_kelvin = std::max(c.t_min_kelvin, n.range.t_min_kelvin);
    c.t_max_kelvin = std::min(c.t_max_kelvin, n.range.t_max_kelvin);
  }
  return c;
}

std::vector<RangeNotice> range_notices(int code) {
  std::vector<RangeNotice> out;
  for (const RecommendedRange& r : model(code).recommended) {
    const std::string_view reference = r.species == H2O ? "IAPWS-95" : "Span & Wagner 1996";
    out.push_back({r, std::string("outside the recommended range of code ") + std::to_string(code) + " for " +
                          std::string(species_name(r.species)) + ": " + common::shortest(r.p_min_bar) + " to " +
                          common::shortest(r.p_max_bar) + " bar, " + common::shortest(r.t_min_kelvin) + " to " +
                          common::shortest(r.t_max_kelvin) + " K (ln phi within " + common::shortest(kRecommendedLnPhi) +
                          " of " + std::string(reference) + ")"});
  }
  return out;
}

// The low-temperature a(T) of water of code 15 is a cubic with one real root,
// near 1074 K; above it the MRK mixture has no meaning.
double lowt_water_limit() {
  static const double limit = [] {
    double lo = 300, hi = 3000;  // a > 0 at lo, < 0 at hi
    for (int k = 0; k < 200 && hi - lo > 1e-9; ++k) {
      const double mid = 0.5 * (lo + hi);
      (fc::a_h2o_lowt(mid) > 0 ? lo : hi) = mid;
    }
    return lo;
  }();
  return limit;
}

// The vapour pressure of water, bar, T in K below the critical point:
//   Wagner, W. & Pruss, A. (1993) International equations for the saturation
//   properties of ordinary water substance. Revised according to the
//   International Temperature Scale of 1990. Journal of Physical and
//   Chemical Reference Data 22, 783-787.
// ln(p/pc) = (Tc/T)(a1 u + a2 u^1.5 + a3 u^3 + a4 u^3.5 + a5 u^4 + a6 u^7.5), u = 1 - T/Tc.
// A fluid this rich in water is compared with pure water's phases.
constexpr double kPureWater = 0.999;
constexpr double kWaterTc = 647.096;  // K
constexpr double kWaterPc = 220.64;   // bar
// Molar volume at the critical point, cm3/mol (IAPWS-95: 322 kg/m3, 18.015268
// g/mol): below Tc the liquid is denser, the vapour lighter.
constexpr double kWaterVc = 18.015268 / 0.322;

double water_vapour_pressure(double t) {
  const double u = 1 - t / kWaterTc;
  const double s = -7.85951783 * u + 1.84408259 * std::pow(u, 1.5) - 11.7866497 * u * u * u +
                   22.6807411 * std::pow(u, 3.5) - 15.9618719 * u * u * u * u + 1.80122502 * std::pow(u, 7.5);
  return kWaterPc * std::exp(kWaterTc / t * s);
}

// A fluid of nearly pure water below the critical point on the other branch
// than water's stable phase: a vapour above the vapour pressure (a metastable
// vapour) or a liquid below it. Empty when it is on the stable branch.
std::string water_branch_notice(int code, double p, double t, double v) {
  if (!(t < kWaterTc) || !(v > 0)) return {};
  const double psat = water_vapour_pressure(t);
  const bool vapour = v > kWaterVc;
  if (vapour == (p < psat)) return {};
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "%s where water is %s: code %d gives V %.4g cm3/mol %s the vapour pressure of water, %.4g bar at "
                "%.6g K (Wagner & Pruss 1993)",
                vapour ? "a vapour" : "a liquid", vapour ? "a liquid" : "a vapour", code, v,
                vapour ? "above" : "below", psat, t);
  return buf;
}

// One notice for the nested scheme's warnings of a code 19 or 20 node that
// the fallback solved: how many passes failed, and that the result is the
// fallback's answer. The warnings' own text goes with it, for the console.
Notice rescue_summary(int code, const std::vector<Notice>& notices) {
  int failed = 0, others = 0;
  bool pass_limit = false;
  std::string summarises;
  for (const Notice& n : notices) {
    if (n.code == 501) {
      ++failed;
    } else if (n.code == 175) {
      pass_limit = true;
    } else {
      ++others;
    }
    summarises += n.text.str();
  }
  std::string t = "the nested Newton scheme failed here: ";
  t += std::to_string(failed);
  t += " of its passes ended with warning 501 (a Newton solve out of steps)";
  if (pass_limit) t += ", and it stopped after 100 passes with warning 175";
  if (others > 0) t += ", with " + std::to_string(others) + " other notices";
  t += ", on no composition meeting X(O) and ";
  t += code == 19 ? "X(S)" : "X(C)";
  t += "; the damped Newton fallback in logarithms solved the node: the result is its answer (fluidcalc's console "
       "shows the " + std::to_string(notices.size()) + (notices.size() == 1 ? " warning)" : " warnings)");
  return {0, "XOXSRK", std::move(t), true, std::move(summarises)};
}

// How far a model's mole fractions may miss 0..1 and a sum of 1: the
// tolerance its own iteration converges to (relative, on y(H2O)). The
// graphite-buffered models stop at 0.001, the X(O) models' outer loops at
// 0.0001, the H-O(-S) models and the X(S), X(C) models at 1e-6; the H2-H2O
// models form their fractions from X(H2) directly.
double composition_tolerance(int code) {
  switch (code) {
    case 7: case 8: return 1e-3;
    case 10: case 11: case 12: return 1e-4;
    default: return 1e-6;
  }
}

// What makes an answer of a model no composition of a fluid, or "" for
// none: a mole fraction outside 0..1, fractions that do not sum to 1, each to
// the model's own tolerance, or an ln f(O2) that is not finite, where the
// model gives them (but for pure H2 of the H2-H2O models, whose f(O2) is 0). A model's iteration can end on such a point without a
// warning of its own (code 12 far above its range: y(H2S) of 244, or every
// fraction 0; codes 7 and 8 near 6000 K: pure CO2 at an infinite f(O2)).
std::string composition_fault(const Result& r, const fc::ModelSpec& m) {
  const bool fractions = m.kind == fc::Kind::Speciation || m.kind == fc::Kind::H2H2O;
  if (!fractions && !m.lnfo2) return {};  // nothing of the model's to fault
  if (fractions) {
    const double tol = composition_tolerance(m.code);
    double sum = 0;
    for (int i = 0; i < kSpeciesCount; ++i) {
      const double y = r.y[i];
      if (!(y >= -tol && y <= 1 + tol))
        return "the model's answer is no composition: y(" + std::string(species_name(static_cast<Species>(i))) +
               ") = " + common::shortest(y) + ", outside 0 to 1";
      sum += y;
    }
    if (!(std::fabs(sum - 1) <= tol))
      return "the model's answer is no composition: its mole fractions sum to " + common::shortest(sum) +
             ", not 1 (to " + common::shortest(tol) + ")";
  }
  const bool pure_h2 = m.kind == fc::Kind::H2H2O && r.y[H2O] == 0;
  if (m.lnfo2 && (std::isnan(r.ln_fo2) || (std::isinf(r.ln_fo2) && !pure_h2)))
    return "the model's ln f(O2) is " + common::shortest(r.ln_fo2) + ": no answer at these conditions";
  return {};
}

// The texts of the notices that are the same wherever they are raised,
// formed once: a grid beyond a model's range raises one at every node.
const SharedText& lowt_water_notice() {
  static const SharedText text = [] {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "the low-temperature a(H2O) of code 15 is negative above %.2f K: the model gives no answer there",
                  lowt_water_limit());
    return SharedText(buf);
  }();
  return text;
}

const SharedText& fit_range_notice(bool buffer_2) {
  static const auto text = [](const char* what) {
    return SharedText(std::string(what) + ": " + common::shortest(kMaxH2OFitRange.p_min_bar) + " to " +
                      common::shortest(kMaxH2OFitRange.p_max_bar) + " bar, " +
                      common::shortest(kMaxH2OFitRange.t_min_kelvin) + " to " +
                      common::shortest(kMaxH2OFitRange.t_max_kelvin) + " K (250 to 1000 C)");
  };
  static const SharedText fits = text("outside the range of code 9's fits");
  static const SharedText buffer = text("outside the range of oxygen buffer 2's fit (the maximum-H2O fluid's f(O2))");
  return buffer_2 ? buffer : fits;
}

const SharedText& no_value_notice() {
  static const SharedText text{"the model gives no value at these conditions (not-a-number)"};
  return text;
}
const SharedText& not_above_0_notice() {
  static const SharedText text{"pressures and temperatures must be above 0"};
  return text;
}
const SharedText& x_not_a_number_notice() {
  static const SharedText text{"the composition is not a number"};
  return text;
}

constexpr Derivatives kNoDerivatives{kNaNs, kNaNs, kNaNs, kNaNs, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};

// The derivatives of an ok result r of the call `found` at (p, t, x); `ran`,
// the Jets of that call for the codes that run on them.
void derive(const fc::ModelSpec& m, double p, double t, double x, const fc::Eval& found,
            const fc::JetEval* ran, const Result& r, Derivatives& d) {
  fc::FixedFluid<fc::Jet> f;
  if (ran) {
    fc::fixed_fluid_of(m, x, *ran, f);
  } else if (!fc::fixed_fluid(m, p, t, x, found, f)) {
    return;
  }
  const double rt = kGasConstant * t;  // J/mol
  const bool fractions = m.kind != fc::Kind::MaxH2O;
  fc::Jet sum = 0;  // sum of y ln phi
  for (int i = 0; i < kSpeciesCount; ++i) {
    const int s = i + 1;  // the models' index
    if (!f.has[s]) continue;
    const fc::Jet& lnf = f.lnf[s];
    d.dlnf_dp[i] = lnf.p;
    d.dlnf_dt[i] = lnf.t;
    d.vbar[i] = 10 * rt * lnf.p;  // 1 J = 10 cm3 bar
    if (!fractions) continue;
    const double y = r.y[i];
    // ln phi = ln f - ln(y P), f on 1 bar: the Result's (Haar water's own ln f
    // is on 1 atm); a speciation code's mixture at y has its own.
    const double ln_f = m.kind == fc::Kind::Speciation ? lnf.v : r.ln_f[i];
    const fc::Jet ln_phi(ln_f - std::log(y * p), lnf.p - 1 / p, lnf.t, lnf.tt);
    d.ln_phi[i] = ln_phi.v;
    sum = sum + y * ln_phi;
  }
  if (!fractions || !f.has_volume) return;
  const fc::Jet& v = f.volume;
  d.z = p * v.v / (10 * rt);
  d.alpha_per_k = v.t / v.v;
  d.beta_per_bar = -v.p / v.v;
  d.g_res_j_per_mol = rt * sum.v;
  d.h_res_j_per_mol = -rt * t * sum.t;
  d.s_res_j_per_mol_k = (d.h_res_j_per_mol - d.g_res_j_per_mol) / t;
  d.cp_res_j_per_mol_k = -2 * rt * sum.t - rt * t * sum.tt;
}

}  // namespace

struct Fluid::Impl {
  explicit Impl(const Setup& s)
      : setup(s),
        spec(&fc::model_spec(s.code())),
        buf(buffer_settings(s.settings())),
        ranges(range_notices(spec->code)),
        in_every_range(common_range(ranges)),
        ln_h2o_standard_state(std::log(spec->h2o_standard_state_bar)),
        e(report),
        je(report) {}
  Setup setup;
  const fc::ModelSpec* spec;
  fc::BufferSettings buf;
  std::vector<RangeNotice> ranges;
  RecommendedRange in_every_range;
  double ln_h2o_standard_state;  // ln of the model's standard state of water, bar
  // The routine of the library's own notices, shared by all of them.
  SharedText routine{"fluidsuite"};
  BinaryComposition binary;
  fc::ModelMemory mem;
  // The notices of a call but for the range notices, as they are raised;
  // they go to the Result when the call ends (finish).
  std::vector<Notice> raised;
  // The record of a call, its storage kept from call to call: a model writes
  // every value it reads, but for the fractions, which start at 0.
  fc::Report report{raised};
  fc::Eval e;
  // The same on Jets, for a call that asks for derivatives of a code that
  // runs on them.
  fc::JetEval je;

  void library_notice(SharedText text) { raised.push_back({0, routine, std::move(text), false, {}}); }

  // The raised notices into r's list, then the range notices from `ranges`
  // that apply at (p, t) to r's fractions (none when `ranged` is false). A
  // call mostly raises what the call before raised, whose notices in r
  // already hold the same texts: those stay where they are.
  void finish(Result& r, bool ranged, double p, double t) {
    std::vector<Notice>& out = r.notices;
    if (ranged && !RangeNotice::outside_of(in_every_range, p, t)) ranged = false;
    if (!ranged && raised.empty()) {  // mostly: a node inside every range
      out.clear();
      return;
    }
    std::size_t k = 0;
    for (Notice& n : raised) {
      if (k < out.size()) {
        out[k] = std::move(n);
      } else {
        out.push_back(std::move(n));
      }
      ++k;
    }
    raised.clear();
    for (std::size_t j = 0; ranged && j < ranges.size(); ++j) {
      const RangeNotice& n = ranges[j];
      if (!(r.y[n.range.species] >= kRangeNoticeFraction) || !n.outside(p, t)) continue;
      if (k < out.size()) {
        Notice& note = out[k];
        note.code = 0;
        note.routine = routine;
        note.text = n.text;
        note.console = false;
        if (!note.summarises.empty()) note.summarises = SharedText();
      } else {
        out.push_back({0, routine, n.text, false, {}});
      }
      ++k;
    }
    if (k < out.size()) out.erase(out.begin() + static_cast<std::ptrdiff_t>(k), out.end());
  }
};

Fluid::Fluid(const Setup& setup) : impl_(std::make_unique<Impl>(setup)) {}
Fluid::~Fluid() = default;
Fluid::Fluid(Fluid&&) noexcept = default;
Fluid& Fluid::operator=(Fluid&&) noexcept = default;

const Setup& Fluid::setup() const { return impl_->setup; }

Result Fluid::evaluate(double p_bar, double t_kelvin, double x, Request request) {
  Result r;
  evaluate(p_bar, t_kelvin, x, r, request);
  return r;
}

void Fluid::evaluate(double p_bar, double t_kelvin, double x, Result& r, Request request) {
  Impl& f = *impl_;
  const fc::ModelSpec& m = *f.spec;
  r.status = Status::ok;
  r.message_code = 0;
  if (request.derivatives) {
    r.derivatives = kNoDerivatives;
  } else if (r.derivatives) {
    r.derivatives.reset();
  }
  r.row.n = m.n;
  f.raised.clear();
  if (!(p_bar > 0) || !(t_kelvin > 0) || !(x >= 0 && x <= 1)) {
    clear_values(r);
    r.row.ln_fo2 = r.row.x_o = kNaN;
    r.row.y = kRowNaNs;
    r.status = Status::outside_model;
    if (!(p_bar > 0) || !(t_kelvin > 0)) {
      f.library_notice(not_above_0_notice());
    } else if (std::isnan(x)) {
      f.library_notice(x_not_a_number_notice());
    } else {
      std::string what = "the composition x = " + common::shortest(x) + " is outside 0 to 1";
      if (m.composition.empty()) {
        what += " (code " + std::to_string(m.code) + " takes no composition: pass 1)";
      } else {
        what += " (" + std::string(m.composition) + " of code " + std::to_string(m.code) + ")";
      }
      f.library_notice(std::move(what));
    }
    f.finish(r, false, p_bar, t_kelvin);
    return;
  }

  fc::Eval& e = f.e;
  zero(e.sp.y_sp);
  e.lnfo2 = 0;
  e.lnfs2 = fc::kLnfs2Start;
  e.volume = kNaN;
  e.outcome = fc::Outcome::Ok;
  e.rescued = false;
  e.derivable = true;
  const bool on_jets = request.derivatives && fc::runs_on_jets(m);
  try {
    if (on_jets) {
      fc::eval_node_on_jets(m, fc::Conditions{p_bar, t_kelvin, x}, f.mem, e, f.je);
    } else {
      fc::eval_node(m, fc::Conditions{p_bar, t_kelvin, x}, f.buf, f.mem, e);
    }
  } catch (const fc::ModelStop& stop) {
    clear_values(r);
    r.row.ln_fo2 = r.row.x_o = kNaN;
    r.row.y = kRowNaNs;
    r.status = Status::stopped;
    r.message_code = stop.code;
    f.finish(r, false, p_bar, t_kelvin);
    return;
  }

  r.row.ln_fo2 = e.lnfo2;
  r.row.x_o = fc::xo_fraction(e.sp.y_sp);
  // A column of no species reads y_sp[0], which is always 0.
  for (std::size_t k = 0; k < r.row.y.size(); ++k) r.row.y[k] = e.sp.y_sp[m.column[k]];

  const bool complete = fill(r, m, e, p_bar, x, f.ln_h2o_standard_state, f.binary);
  // The fits of the maximum-H2O fluid, code 9's and oxygen buffer 2's, hold
  // only where they were made: beyond, they give any number at all.
  const bool buffer_2 = m.asks.oxygen_buffer && f.buf.buf_choice == 2;
  const bool outside_fit = (m.fit_range || buffer_2) && !kMaxH2OFitRange.contains(p_bar, t_kelvin);
  if (outside_fit) {
    r.status = Status::outside_model;
    f.library_notice(fit_range_notice(buffer_2));
  } else if (m.code == 15 && !(fc::a_h2o_lowt(t_kelvin) > 0)) {
    r.status = Status::outside_model;
    f.library_notice(lowt_water_notice());
  } else if (e.outcome == fc::Outcome::NotConverged) {
    r.status = Status::not_converged;
  } else if (e.outcome == fc::Outcome::NoComposition) {
    r.status = Status::no_composition;
  } else if (!complete) {
    r.status = Status::outside_model;
    f.library_notice(no_value_notice());
  } else if (r.v_cm3_per_mol <= 0) {
    // A root of the volume equation that is no fluid; its ln f means nothing.
    r.status = Status::outside_model;
    f.library_notice("the model's molar volume is not positive (" + common::shortest(r.v_cm3_per_mol) +
                     " cm3/mol): no fluid at these conditions");
  } else if (e.outcome == fc::Outcome::PureCO2Assumed) {
    // Not the speciation asked for, but the pure CO2 the model put in its
    // place: its values stay, under a status of their own.
    r.status = Status::pure_co2_assumed;
  } else if (std::string fault = composition_fault(r, m); !fault.empty()) {
    // The iteration ended on a point that is no answer.
    r.status = Status::not_converged;
    f.library_notice(std::move(fault));
  }
  if (r.status != Status::ok && r.status != Status::pure_co2_assumed) {
    clear_values(r);
    f.finish(r, false, p_bar, t_kelvin);
    return;
  }
  // A two-component fluid's molar mass is kept with its fractions.
  const double molar_mass = m.kind == fc::Kind::Binary ? f.binary.molar_mass : molar_mass_g_per_mol(r.y);
  r.density_g_cm3 = molar_mass / r.v_cm3_per_mol;
  if (e.rescued && !f.raised.empty()) {
    Notice sum = rescue_summary(m.code, f.raised);
    f.raised.clear();
    f.raised.push_back(std::move(sum));
  }
  if (r.y[H2O] >= kPureWater) {
    std::string branch = water_branch_notice(m.code, p_bar, t_kelvin, r.v_cm3_per_mol);
    if (!branch.empty()) f.library_notice(std::move(branch));
  }
  if (request.derivatives) derive(m, p_bar, t_kelvin, x, e, on_jets ? &f.je : nullptr, r, *r.derivatives);
  f.finish(r, true, p_bar, t_kelvin);
}

std::string_view status_name(Status s) {
  switch (s) {
    case Status::ok: return "ok";
    case Status::not_converged: return "not converged";
    case Status::no_composition: return "no composition";
    case Status::outside_model: return "outside the model";
    case Status::stopped: return "stopped";
    case Status::no_root: return "no root";
    case Status::pure_co2_assumed: return "pure CO2 assumed";
  }
  return "";
}

std::string_view species_name(Species s) {
  static constexpr std::string_view kNames[] = {"H2O", "CO2", "CO", "CH4", "H2",
                                                "H2S", "O2",  "SO2", "COS"};
  return s >= 0 && s < kSpeciesCount ? kNames[s] : std::string_view{};
}

}  // namespace fluidsuite
