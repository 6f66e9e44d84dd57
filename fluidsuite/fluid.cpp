#include "fluidsuite/fluid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fluidcalc/messages.hpp"
#include "fluidcalc/state/dispatch.hpp"

namespace fluidsuite {

namespace {

namespace fc = fluidcalc;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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
  r.y.fill(kNaN);
  r.ln_f.fill(kNaN);
  r.phi.fill(kNaN);
  r.v_cm3_per_mol = kNaN;
  r.ln_fo2 = kNaN;
  r.ln_fs2 = kNaN;
  r.x_o = kNaN;
}

// ln f and phi of species i from ln f; none for a species the fluid does not
// hold, or one marked absent (-9.9e9).
void from_lnf(Result& r, int i, double lnf, double p) {
  if (!(r.y[i] > 0) || lnf == -9.9e9) return;
  r.ln_f[i] = lnf;
  r.phi[i] = std::exp(lnf) / (r.y[i] * p);
}

double xo_of(const std::array<double, kSpeciesCount>& y) {
  const double o = y[H2O] + 2 * y[CO2] + y[CO] + 2 * y[O2] + 2 * y[SO2] + y[COS];
  const double h = 2 * (y[H2O] + y[H2] + y[H2S]) + 4 * y[CH4];
  return o / (o + h);
}

// The fluid's properties from what the call left.
void fill(Result& r, const fc::ModelSpec& m, const fc::Eval& e, double p, double x) {
  r.y.fill(0);
  r.ln_f.fill(kNaN);
  r.phi.fill(kNaN);
  r.v_cm3_per_mol = kNaN;
  r.ln_fo2 = m.lnfo2 ? e.lnfo2 : kNaN;
  r.ln_fs2 = m.lnfs2 ? 2 * e.lnfs2 : kNaN;
  const double xc = std::clamp(x, 0.0, 1.0);
  switch (m.kind) {
    case fc::Kind::Binary:
      r.y[H2O] = 1 - xc;
      r.y[CO2] = xc;
      from_lnf(r, H2O, e.res.lnf[1], p);
      from_lnf(r, CO2, e.res.lnf[2], p);
      r.v_cm3_per_mol = e.volume;
      break;
    case fc::Kind::PureCO2:
      r.y[CO2] = 1;
      from_lnf(r, CO2, e.res.lnf[2], p);
      r.v_cm3_per_mol = e.volume;
      break;
    case fc::Kind::H2H2O:
      r.y[H2O] = e.sp.y_sp[fc::H2O];
      r.y[H2] = e.sp.y_sp[fc::H2];
      r.ln_f[H2O] = e.res.lnf[1];
      r.ln_f[H2] = e.res.lnf[2];
      r.phi[H2O] = e.sp.phi_sp[fc::H2O];
      r.phi[H2] = e.sp.phi_sp[fc::H2];
      r.v_cm3_per_mol = e.res.vmol;
      break;
    case fc::Kind::MaxH2O:
      r.y.fill(kNaN);
      r.ln_f[H2O] = e.res.lnf[1];
      r.ln_f[CO2] = e.res.lnf[2];
      break;
    case fc::Kind::Speciation:
      for (const int s : m.species) {
        if (s == 0) break;
        const int i = to_lib(s);
        const double y = e.sp.y_sp[s], phi = e.sp.phi_sp[s];
        r.y[i] = y;
        if (y == 0) continue;  // a pure-CO2 fluid holds none of it
        r.phi[i] = phi;
        r.ln_f[i] = std::log(p * phi * y);
      }
      r.v_cm3_per_mol = e.res.vmol;
      break;
    case fc::Kind::None:
      break;
  }
  r.x_o = m.kind == fc::Kind::MaxH2O ? kNaN : xo_of(r.y);
}

// A fraction, fugacity or volume the model should have given and did not.
bool lacks_a_value(const Result& r, const fc::ModelSpec& m) {
  if (m.kind == fc::Kind::MaxH2O) return std::isnan(r.ln_f[H2O]) || std::isnan(r.ln_f[CO2]) || std::isnan(r.ln_fo2);
  for (int i = 0; i < kSpeciesCount; ++i) {
    if (std::isnan(r.y[i])) return true;
    if (r.y[i] > 0 && std::isnan(r.ln_f[i])) return true;
  }
  return std::isnan(r.v_cm3_per_mol);
}

}  // namespace

struct Fluid::Impl {
  explicit Impl(const Setup& s)
      : setup(s), spec(&fc::model_spec(s.code())), buf(buffer_settings(s.settings())) {}
  Setup setup;
  const fc::ModelSpec* spec;
  fc::BufferSettings buf;
  fc::ModelMemory mem;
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
  r.notices.clear();
  r.row = Row{};
  r.row.n = m.n;
  if (!(p_bar > 0) || !(t_kelvin > 0) || std::isnan(x)) {
    clear_values(r);
    r.row.ln_fo2 = r.row.x_o = kNaN;
    r.status = Status::outside_model;
    library_notice(r, std::isnan(x) ? "the composition is not a number"
                                    : "pressures and temperatures must be above 0");
    return;
  }

  fc::Report report(r.notices);
  fc::Eval e(report);
  e.lnfs2 = fc::kLnfs2Start;
  e.volume = kNaN;
  try {
    fc::eval_node(m, fc::Conditions{p_bar, t_kelvin, x}, impl_->buf, impl_->mem, e);
  } catch (const fc::ModelStop& stop) {
    clear_values(r);
    r.row.ln_fo2 = r.row.x_o = kNaN;
    r.status = Status::stopped;
    r.message_code = stop.code;
    return;
  }

  r.row.ln_fo2 = e.lnfo2;
  r.row.x_o = fc::xo_fraction(e.sp.y_sp);
  for (int k = 0; k < m.n; ++k) r.row.y[k] = m.column[k] == 0 ? 0.0 : e.sp.y_sp[m.column[k]];

  fill(r, m, e, p_bar, x);
  if (e.outcome == fc::Outcome::NotConverged) {
    r.status = Status::not_converged;
  } else if (e.outcome == fc::Outcome::NoComposition) {
    r.status = Status::no_composition;
  } else if (lacks_a_value(r, m)) {
    r.status = Status::outside_model;
    library_notice(r, "the model gives no value at these conditions (not-a-number)");
  }
  if (r.status != Status::ok) clear_values(r);
}

std::string_view status_name(Status s) {
  switch (s) {
    case Status::ok: return "ok";
    case Status::not_converged: return "not converged";
    case Status::no_composition: return "no composition";
    case Status::outside_model: return "outside the model";
    case Status::stopped: return "stopped";
  }
  return "";
}

std::string_view species_name(Species s) {
  static constexpr std::string_view kNames[] = {"H2O", "CO2", "CO", "CH4", "H2",
                                                "H2S", "O2",  "SO2", "COS"};
  return s >= 0 && s < kSpeciesCount ? kNames[s] : std::string_view{};
}

}  // namespace fluidsuite
