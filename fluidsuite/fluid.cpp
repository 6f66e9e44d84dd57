#include "fluidsuite/fluid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "fluidsuite/eos/h2_h2o.hpp"
#include "common/format.hpp"
#include "fluidsuite/core/messages.hpp"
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

void library_notice(Result& r, std::string text) {
  r.notices.push_back({0, "fluidsuite", std::move(text), false});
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

// ln f and phi of species i from ln f; none for a species the fluid does not
// hold, or one marked absent (-9.9e9).
// ln f of species i and its phi, the model's own or from ln f. False when
// the model left not-a-number for a species it gives.
// f/(y P) with f in bar: ln f refers to a standard state of p0 bar.
bool from_lnf(Result& r, int i, double lnf, double p, const double* phi, double p0 = 1) {
  if (!(r.y[i] > 0) || lnf == -9.9e9) return true;
  r.ln_f[i] = lnf;
  r.phi[i] = phi ? *phi : std::exp(lnf) * p0 / (r.y[i] * p);
  return !std::isnan(r.phi[i]);
}

// The fluid's properties from what the call left; false when a fraction,
// coefficient or the volume the model should have given is not a number.
bool fill(Result& r, const fc::ModelSpec& m, const fc::Eval& e, double p, double x) {
  r.y = kZeros;
  r.ln_f = kNaNs;
  r.phi = kNaNs;
  r.v_cm3_per_mol = kNaN;
  r.ln_fo2 = m.lnfo2 ? e.lnfo2 : kNaN;
  r.ln_fs2 = m.lnfs2 ? 2 * e.lnfs2 : kNaN;
  switch (m.kind) {
    case fc::Kind::Binary: {
      const double xc = x > 1 ? 1 : x < 0 ? 0 : x;
      r.y[H2O] = 1 - xc;
      r.y[CO2] = xc;
      const bool h2o = from_lnf(r, H2O, e.res.lnf[1], p, m.leaves_phi ? &e.sp.phi_sp[fc::H2O] : nullptr,
                                m.h2o_standard_state_bar);
      const bool co2 = from_lnf(r, CO2, e.res.lnf[2], p, m.leaves_phi ? &e.sp.phi_sp[fc::CO2] : nullptr);
      r.v_cm3_per_mol = e.volume;
      r.x_o = x_o_of(r.y);
      return h2o && co2 && !std::isnan(r.v_cm3_per_mol);
    }
    case fc::Kind::PureCO2:
      r.y[CO2] = 1;
      r.v_cm3_per_mol = e.volume;
      r.x_o = 1;
      return from_lnf(r, CO2, e.res.lnf[2], p, nullptr) && !std::isnan(r.v_cm3_per_mol);
    case fc::Kind::H2H2O:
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
      r.ln_f[H2O] = e.res.lnf[1];
      r.ln_f[CO2] = e.res.lnf[2];
      r.x_o = kNaN;
      return !std::isnan(r.ln_f[H2O] + r.ln_f[CO2] + r.ln_fo2);
    case fc::Kind::Speciation: {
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
  return false;
}

// A recommended range and the notice of a result outside it.
struct RangeNotice {
  RecommendedRange range;
  std::string text;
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
    out.push_back({r, "outside the recommended range of code " + std::to_string(code) + " for " +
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

std::string lowt_water_notice() {
  char buf[160];
  std::snprintf(buf, sizeof buf,
                "the low-temperature a(H2O) of code 15 is negative above %.2f K: the model gives no answer there",
                lowt_water_limit());
  return buf;
}

}  // namespace

struct Fluid::Impl {
  explicit Impl(const Setup& s)
      : setup(s),
        spec(&fc::model_spec(s.code())),
        buf(buffer_settings(s.settings())),
        ranges(range_notices(spec->code)),
        in_every_range(common_range(ranges)),
        e(report) {}
  Setup setup;
  const fc::ModelSpec* spec;
  fc::BufferSettings buf;
  std::vector<RangeNotice> ranges;
  RecommendedRange in_every_range;
  // Notices of earlier calls, whose strings the range notices reuse: a grid
  // outside a model's range raises one at nearly every node.
  std::vector<Notice> spare;
  fc::ModelMemory mem;
  // The record of a call, its storage kept from call to call: a model writes
  // every value it reads, but for the fractions, which start at 0.
  fc::Report report;
  fc::Eval e;
};

Fluid::Fluid(const Setup& setup) : impl_(std::make_unique<Impl>(setup)) {}
Fluid::~Fluid() = default;
Fluid::Fluid(Fluid&&) noexcept = default;
Fluid& Fluid::operator=(Fluid&&) noexcept = default;

const Setup& Fluid::setup() const { return impl_->setup; }

Result Fluid::evaluate(double p_bar, double t_kelvin, double x) {
  Result r;
  evaluate(p_bar, t_kelvin, x, r);
  return r;
}

void Fluid::evaluate(double p_bar, double t_kelvin, double x, Result& r) {
  const fc::ModelSpec& m = *impl_->spec;
  r.status = Status::ok;
  r.message_code = 0;
  // The range notices come last: their storage serves this call's.
  for (auto n = r.notices.rbegin(); n != r.notices.rend() && impl_->spare.size() < impl_->ranges.size(); ++n)
    impl_->spare.push_back(std::move(*n));
  r.notices.clear();
  r.row.n = m.n;
  if (!(p_bar > 0) || !(t_kelvin > 0) || std::isnan(x)) {
    clear_values(r);
    r.row.ln_fo2 = r.row.x_o = kNaN;
    r.row.y = kRowNaNs;
    r.status = Status::outside_model;
    library_notice(r, std::isnan(x) ? "the composition is not a number"
                                    : "pressures and temperatures must be above 0");
    return;
  }

  fc::Report report(r.notices);
  fc::Eval& e = impl_->e;
  e.report = &report;
  e.sp.y_sp = fc::SpeciesArray{};
  e.lnfo2 = 0;
  e.lnfs2 = fc::kLnfs2Start;
  e.volume = kNaN;
  e.outcome = fc::Outcome::Ok;
  try {
    fc::eval_node(m, fc::Conditions{p_bar, t_kelvin, x}, impl_->buf, impl_->mem, e);
  } catch (const fc::ModelStop& stop) {
    clear_values(r);
    r.row.ln_fo2 = r.row.x_o = kNaN;
    r.row.y = kRowNaNs;
    r.status = Status::stopped;
    r.message_code = stop.code;
    return;
  }

  r.row.ln_fo2 = e.lnfo2;
  r.row.x_o = fc::xo_fraction(e.sp.y_sp);
  // A column of no species reads y_sp[0], which is always 0.
  r.row.y = {};
  for (int k = 0; k < m.n; ++k) r.row.y[k] = e.sp.y_sp[m.column[k]];

  const bool complete = fill(r, m, e, p_bar, x);
  if (m.code == 15 && !(fc::a_h2o_lowt(t_kelvin) > 0)) {
    r.status = Status::outside_model;
    library_notice(r, lowt_water_notice());
  } else if (e.outcome == fc::Outcome::NotConverged) {
    r.status = Status::not_converged;
  } else if (e.outcome == fc::Outcome::NoComposition) {
    r.status = Status::no_composition;
  } else if (!complete) {
    r.status = Status::outside_model;
    library_notice(r, "the model gives no value at these conditions (not-a-number)");
  } else if (r.v_cm3_per_mol <= 0) {
    // A root of the volume equation that is no fluid; its ln f means nothing.
    r.status = Status::outside_model;
    library_notice(r, "the model's molar volume is not positive (" + common::shortest(r.v_cm3_per_mol) +
                          " cm3/mol): no fluid at these conditions");
  }
  if (r.status != Status::ok) {
    clear_values(r);
    return;
  }
  r.density_g_cm3 = molar_mass_g_per_mol(r.y) / r.v_cm3_per_mol;
  if (!RangeNotice::outside_of(impl_->in_every_range, p_bar, t_kelvin)) return;
  for (const RangeNotice& n : impl_->ranges) {
    if (!(r.y[n.range.species] > 0) || !n.outside(p_bar, t_kelvin)) continue;
    if (impl_->spare.empty()) {
      library_notice(r, n.text);
      continue;
    }
    Notice& note = r.notices.emplace_back(std::move(impl_->spare.back()));
    impl_->spare.pop_back();
    note.code = 0;
    note.routine.assign("fluidsuite");
    note.text.assign(n.text);
    note.console = false;
  }
}

std::string_view status_name(Status s) {
  switch (s) {
    case Status::ok: return "ok";
    case Status::not_converged: return "not converged";
    case Status::no_composition: return "no composition";
    case Status::outside_model: return "outside the model";
    case Status::stopped: return "stopped";
    case Status::no_root: return "no root";
  }
  return "";
}

std::string_view species_name(Species s) {
  static constexpr std::string_view kNames[] = {"H2O", "CO2", "CO", "CH4", "H2",
                                                "H2S", "O2",  "SO2", "COS"};
  return s >= 0 && s < kSpeciesCount ? kNames[s] : std::string_view{};
}

}  // namespace fluidsuite
