#include "fluidsuite/isochore.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <span>
#include <utility>

#include "fluidsuite/eos/bottinga_richet.hpp"
#include "fluidsuite/eos/cork.hpp"
#include "fluidsuite/eos/h2_h2o.hpp"
#include "fluidsuite/eos/high_pressure.hpp"
#include "fluidsuite/eos/hsmrk.hpp"
#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/models.hpp"
#include "fluidsuite/table/models.hpp"

namespace fluidsuite {

namespace {

namespace fc = detail;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Evaluations one inversion may take: a search that narrows a jump of the
// model's volume down to adjacent pressures takes about 70, the scan after it
// kScanPoints and a search in each change of sign it finds.
constexpr int kMaxEvaluations = 400;
constexpr int kScanPoints = 120;

std::string format(const char* fmt, auto... values) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, values...);
  return buf;
}

void library_notice(Result& r, std::string text) {
  r.notices.push_back({0, "fluidsuite", std::move(text), false, {}});
}

void clear_values(Result& r) {
  r.y.fill(kNaN);
  r.ln_f.fill(kNaN);
  r.phi.fill(kNaN);
  r.v_cm3_per_mol = kNaN;
  r.density_g_cm3 = kNaN;
  r.ln_fo2 = kNaN;
  r.ln_fs2 = kNaN;
  r.x_o = kNaN;
  r.row.ln_fo2 = r.row.x_o = kNaN;
  r.row.y.fill(kNaN);
}

// An answer without a pressure: NaN values, the status and why.
void refuse(IsochorePoint& out, int code, Status status, std::string why) {
  out.p_bar = kNaN;
  out.result.status = status;
  out.result.message_code = 0;
  out.result.notices.clear();
  clear_values(out.result);
  out.result.row.n = fc::model_spec(code).n;
  library_notice(out.result, std::move(why));
}

// The mole fractions the code's results carry at composition x (0..1), as
// Fluid::evaluate fills Result::y for it.
std::array<double, kSpeciesCount> composition(int code, double x) {
  std::array<double, kSpeciesCount> y{};
  switch (fc::model_spec(code).kind) {
    case fc::Kind::Binary:
      y[H2O] = 1 - x;
      y[CO2] = x;
      break;
    case fc::Kind::PureCO2:
      y[CO2] = 1;
      break;
    case fc::Kind::H2H2O: {
      // The H2 fraction within the model's bounds, H2O as given.
      const double lo = code == 13 ? fc::kH2h2oYMin : fc::kH2h2oLowtYMin;
      const double hi = code == 13 ? fc::kH2h2oYMax : fc::kH2h2oLowtYMax;
      y[H2] = x > hi ? hi : x < lo ? lo : x;
      y[H2O] = 1 - x;
      break;
    }
    default:
      y.fill(kNaN);
  }
  return y;
}

// A first pressure for volume v from what the model knows: its own explicit
// P(V) where it has one (MRK of codes 0 and 23, the Bottinga & Richet
// equation of code 4), for the other H2O-CO2 codes the hard-sphere MRK of
// Kerrick & Jacobs (code 1's own), for the H2-H2O codes their MRK mixture.
double start_pressure(int code, double v, double t, double x) {
  const fc::Conditions c{0, t, x};
  switch (code) {
    case 0:
    case 23:
      return fc::mrk_h2o_co2_pressure(c, v);
    case 4:
      return fc::br_pressure(83.143 * t, std::sqrt(t), v, v);
    case 13:
    case 15: {
      const std::array<double, kSpeciesCount> yl = composition(code, x);
      fc::SpeciesArray y{};
      y[fc::H2O] = yl[H2O];
      y[fc::H2] = yl[H2];
      static constexpr int kList[] = {fc::H2O, fc::H2};
      const fc::MrkMixConstants<double> k = code == 13 ? fc::mrk_mix_constants(t) : fc::mrk_mix_lowt_constants(t);
      return fc::mrk_mix_pressure(c, y, kList, k, v);
    }
    default:
      return fc::hsmrk_h2o_co2_pressure(c, v);
  }
}

// Where a code switches from one equation to another along an isotherm, and
// its volume may jump up or turn there, so that a volume is reached on both
// sides: the last pressure of the lower equation and the first of the upper.
struct Switch {
  double at = 0, below = 0, above = 0;
  bool turns = false;  // continuous, but rising for a while above (CORK's P^(1/4) term of H2O)
};

// The pressures where a code's volume has a kink or a jump: each switch's
// last pressure below and first above, and CORK's CO2 virial terms from 5
// kbar (codes 5, 6, 22).
int kinks(int code, double x, const std::array<Switch, 1>& sw, int n, std::array<double, 4>& out) {
  int k = 0;
  for (int i = 0; i < n; ++i) {
    out[k++] = sw[i].below;
    out[k++] = sw[i].above;
  }
  if ((code == 5 || code == 6 || code == 22) && x > 0) out[k++] = 1000 * fc::kCorkCo2VirialKbar;
  return k;
}

int switches(int code, double x, std::array<Switch, 1>& out) {
  if (!(x < 1)) return 0;  // each is a switch of the H2O end member
  switch (code) {
    case 5: {  // CORK's virial terms of H2O above 2 kbar
      constexpr double p = 1000 * fc::kCorkH2oVirialKbar;
      out[0] = {p, p, std::nextafter(p, kInf), true};
      return 1;
    }
    case 18:  // Delany's water above 10 kbar
    case 22:
      out[0] = {fc::kDelanyRefBar, fc::kDelanyRefBar, std::nextafter(fc::kDelanyRefBar, kInf), false};
      return 1;
    case 21:  // Halbach & Chatterjee water from 1 kbar
      out[0] = {fc::kHcRefBar, std::nextafter(fc::kHcRefBar, 0.0), fc::kHcRefBar, false};
      return 1;
    default:
      return 0;
  }
}

// The hybrid codes whose volume is an MRK mixture's with each end member's
// volume replaced, for a mixture below 750 K (water's two-phase region of
// those equations and a margin).
bool mixes_branches(int code, double t, double x) {
  switch (code) {
    case 2: case 6: case 13: case 15: case 18: case 21: case 22:
      return t < 750 && x > 0 && x < 1;
    default:
      return false;
  }
}

// One search for the pressure of a volume, on the model's own V(P) through
// Fluid::evaluate: a secant on ln V against ln P from the first pressure
// until the volume is bracketed, then regula falsi (Illinois) with
// bisection in ln P inside the bracket.
class Search {
 public:
  Search(Fluid& fluid, double v, double t, double x, std::span<const double> kinks)
      : fluid_(fluid), v_(v), t_(t), x_(x), kinks_(kinks) {}

  // A point of V(P): f = ln(V/v), ok when the model answered.
  struct Probe {
    double p = kNaN, v = kNaN, f = kNaN;
    bool ok = false;
  };

  enum class Kind {
    found,     // at `p`, its result in `hit`
    above,     // V stays above v up to `end` (the window's top or, with failed, the model's last answer)
    below,     // V stays below v down to `end`
    jump,      // V jumps past v between `a` and `b`, adjacent pressures
    hole,      // the model gives no answer at `fail` inside a bracket `a`, `b`
    none,      // the model answers nowhere it was asked
    exhausted, // the evaluations ran out
  };
  struct Outcome {
    Kind kind = Kind::none;
    double p = kNaN;
    Probe end, a, b;
    double fail = kNaN;
    Status fail_status = Status::ok;
  };

  int evaluations() const { return evaluations_; }
  Result& hit() { return hit_; }
  Result& failed() { return failed_; }  // the last evaluation without an answer

  Probe at(double p) {
    ++evaluations_;
    fluid_.evaluate(p, t_, x_, scratch_);
    Probe q;
    q.p = p;
    q.v = scratch_.v_cm3_per_mol;
    if (scratch_.ok() && q.v > 0 && q.v < kInf) {
      q.ok = true;
      q.f = std::log(q.v / v_);
      if (std::fabs(q.v - v_) <= kIsochoreTolerance * v_) {
        std::swap(hit_, scratch_);
        hit_p_ = p;
      }
    } else {
      std::swap(failed_, scratch_);
    }
    return q;
  }
  bool is_hit(const Probe& q) const { return q.ok && q.p == hit_p_; }

  // The volume between pressures lo and hi, from p0 with the slope estimate
  // s0 = d ln V/d ln P there.
  Outcome solve(double lo, double hi, double p0, double s0) {
    hit_p_ = kNaN;
    Outcome o;
    if (!(p0 >= lo && p0 <= hi)) p0 = std::clamp(std::isfinite(p0) ? p0 : std::sqrt(lo * hi), lo, hi);
    Probe b = at(p0);
    if (is_hit(b)) return found(o, b);
    if (!b.ok) {
      // Somewhere the model answers: out from the first pressure by factors of 10.
      for (double k = 10; !b.ok && (p0 * k <= hi || p0 / k >= lo); k *= 10) {
        for (const double p : {p0 * k, p0 / k}) {
          if (p < lo || p > hi) continue;
          b = at(p);
          if (is_hit(b)) return found(o, b);
          if (b.ok) break;
        }
      }
      if (!b.ok) {
        o.kind = Kind::none;
        o.fail_status = failed_.status;
        return o;
      }
    }
    return bracket(lo, hi, b, s0);
  }

  // What solve(lo, hi, b.p, s0) gives when `b` is the answer at() just gave
  // at that pressure, inside [lo, hi], and not the hit: the search from b
  // without evaluating the model there again. b still counts as one of the
  // search's evaluations, as the repeated one did.
  Outcome solve_from(double lo, double hi, const Probe& b, double s0) {
    hit_p_ = kNaN;
    ++evaluations_;
    return bracket(lo, hi, b, s0);
  }

  // From an answer b out to a bracket: a secant on (ln P, ln V), each step
  // at most a factor e^3 in P and at least one in the direction the volume
  // asks.
  Outcome bracket(double lo, double hi, Probe b, double s0) {
    Outcome o;
    double s = s0 < 0 && std::isfinite(s0) ? s0 : -1;
    double last = 0.5;
    Probe a;
    for (;;) {
      if (evaluations_ >= kMaxEvaluations) return exhausted(o);
      const double dir = b.f > 0 ? 1 : -1;  // a volume too large asks a higher pressure
      double du = -b.f / s;
      if (!(du * dir > 0)) du = dir * 2 * last;
      du = std::clamp(du, -3.0, 3.0);
      last = std::fabs(du);
      const double p = std::clamp(b.p * std::exp(du), lo, hi);
      if (p == b.p) {  // at the edge of the window
        o.kind = dir > 0 ? Kind::above : Kind::below;
        o.end = b;
        return o;
      }
      Probe c = at(p);
      if (is_hit(c)) return found(o, c);
      if (!c.ok) {
        // The model stops answering between b and c: close in on its last
        // answer, then look past the hole.
        Probe flip;
        double fail = p;
        const Close r = close_in(b, fail, flip, 1e-9);
        if (r == Close::hit) return found(o, flip);
        if (r == Close::exhausted) return exhausted(o);
        if (r == Close::flip) {
          a = b;
          b = flip;
          break;
        }
        Probe past;
        for (const double k : {0.03, 0.2, 1.0, 3.0}) {
          const double q = std::clamp(fail * std::exp(dir * k), lo, hi);
          if (q == fail || evaluations_ >= kMaxEvaluations) break;
          past = at(q);
          if (is_hit(past)) return found(o, past);
          if (past.ok) break;
        }
        if (!past.ok) {
          o.kind = dir > 0 ? Kind::above : Kind::below;
          o.end = b;
          o.fail = fail;
          o.fail_status = failed_.status;
          return o;
        }
        c = past;
      }
      if ((c.f > 0) != (b.f > 0)) {
        a = b;
        b = c;
        break;
      }
      const double slope = (c.f - b.f) / std::log(c.p / b.p);
      if (slope < 0 && std::isfinite(slope)) s = slope;
      b = c;
    }

    return refine(a, b);
  }

  // Inside a bracket [a, b] of answers on either side of the volume: first
  // the pressures where the model's equations change, whose kinks and jumps
  // slow the interpolation.
  Outcome refine(Probe a, Probe b) {
    Outcome o;
    for (const double k : kinks_) {
      if (!(k > std::min(a.p, b.p) && k < std::max(a.p, b.p))) continue;
      if (evaluations_ >= kMaxEvaluations) return exhausted(o);
      const Probe c = at(k);
      if (is_hit(c)) return found(o, c);
      if (!c.ok) continue;
      ((c.f > 0) == (a.f > 0) ? a : b) = c;
    }
    double fa = a.f, fb = b.f;
    int side = 0, slow = 0;
    double width = std::fabs(std::log(b.p / a.p));
    for (;;) {
      if (evaluations_ >= kMaxEvaluations) return exhausted(o);
      const double pl = std::min(a.p, b.p), ph = std::max(a.p, b.p);
      double p = std::exp(std::log(b.p) - fb * std::log(b.p / a.p) / (fb - fa));
      if (slow >= 2) p = std::sqrt(a.p * b.p);
      if (!(p > pl && p < ph)) p = pl + 0.5 * (ph - pl);
      if (!(p > pl && p < ph)) {  // adjacent pressures: the volume jumps past v
        o.kind = Kind::jump;
        o.a = a.p < b.p ? a : b;
        o.b = a.p < b.p ? b : a;
        return o;
      }
      Probe c = at(p);
      if (is_hit(c)) return found(o, c);
      if (!c.ok) {
        // A hole in the bracket: from each end in turn up to its edge, for a
        // change of sign that leaves the hole outside.
        Probe flip;
        bool narrowed = false;
        for (Probe* end : {&a, &b}) {
          double fail = p;
          Probe e = *end;
          const Close r = close_in(e, fail, flip, 1e-7);
          if (r == Close::hit) return found(o, flip);
          if (r == Close::exhausted) return exhausted(o);
          if (r == Close::flip) {
            // [e, flip] holds the change of sign, and no hole met so far.
            a = e;
            b = flip;
            narrowed = true;
            break;
          }
        }
        if (!narrowed) {
          o.kind = Kind::hole;
          o.a = a.p < b.p ? a : b;
          o.b = a.p < b.p ? b : a;
          o.fail = p;
          o.fail_status = failed_.status;
          return o;
        }
        fa = a.f;
        fb = b.f;
        side = 0;
        slow = 0;
        width = std::fabs(std::log(b.p / a.p));
        continue;
      }
      if ((c.f > 0) == (fb > 0)) {
        b = c;
        fb = c.f;
        if (side == -1) fa *= 0.5;
        side = -1;
      } else {
        a = c;
        fa = c.f;
        if (side == 1) fb *= 0.5;
        side = 1;
      }
      const double w = std::fabs(std::log(b.p / a.p));
      slow = w > 0.5 * width ? slow + 1 : 0;
      if (slow == 0) width = w;
    }
  }

  // A pressure below `p` where the volume is reached too, the lowest found
  // scanning up from p/30 by steps of 8 % (further down while the volume
  // there is not above v), where it falls or rises through v; NaN where
  // there is none. Its result in hit().
  double lowest_below(double p) {
    double from = std::max(kIsochorePMinBar, p / 30);
    Probe prev = at(from);
    for (int k = 0; k < 4 && prev.ok && prev.f <= 0 && from > kIsochorePMinBar; ++k) {
      if (is_hit(prev)) return prev.p;
      from = std::max(kIsochorePMinBar, from / 30);
      prev = at(from);
    }
    if (is_hit(prev)) return prev.p;
    const double step = std::exp(0.08);
    for (double q = from * step; q < p * (1 - 1e-9) && evaluations_ < kMaxEvaluations; q *= step) {
      const Probe c = at(std::min(q, p));
      if (is_hit(c) && c.p < p) return c.p;
      if (c.ok && prev.ok && (prev.f > 0) != (c.f > 0)) {  // falling or rising through v
        const Outcome r = refine(prev, c);
        if (r.kind == Kind::found && r.p < p * (1 - 1e-9)) return r.p;
      }
      if (c.ok) prev = c;
    }
    return kNaN;
  }

  // The window [lo, hi] at n pressures evenly spaced in ln P, and a search in
  // each change of sign between answers, the lowest first: found or none.
  Outcome scan(double lo, double hi, int n) {
    Outcome o;
    Probe prev;
    for (int k = 0; k < n && evaluations_ < kMaxEvaluations; ++k) {
      const double p = k == n - 1 ? hi : lo * std::exp(k * std::log(hi / lo) / (n - 1));
      const Probe c = at(p);
      if (is_hit(c)) return found(o, c);
      if (c.ok && prev.ok && (c.f > 0) != (prev.f > 0)) {
        const Outcome r = solve(prev.p, c.p, std::sqrt(prev.p * c.p), (c.f - prev.f) / std::log(c.p / prev.p));
        if (r.kind == Kind::found) return r;
      }
      if (c.ok) prev = c;
    }
    return o;
  }

 private:
  enum class Close { edge, flip, hit, exhausted };
  // Bisection in ln P from an answer `end` toward `fail`, where the model
  // gave none: `flip` is the first answer on the other side of the volume
  // (or the hit); `end` ends as the last answer next to the hole, `fail` as
  // its edge.
  Close close_in(Probe& end, double& fail, Probe& flip, double tol) {
    Probe& e = end;
    while (std::fabs(std::log(fail / e.p)) > tol) {
      if (evaluations_ >= kMaxEvaluations) return Close::exhausted;
      const Probe m = at(std::sqrt(e.p * fail));
      if (is_hit(m)) {
        flip = m;
        return Close::hit;
      }
      if (!m.ok) {
        fail = m.p;
      } else if ((m.f > 0) != (e.f > 0)) {
        flip = m;
        return Close::flip;
      } else {
        e = m;
      }
    }
    return Close::edge;
  }

  Outcome& found(Outcome& o, const Probe& q) {
    o.kind = Kind::found;
    o.p = q.p;
    return o;
  }
  Outcome& exhausted(Outcome& o) {
    o.kind = Kind::exhausted;
    return o;
  }

  Fluid& fluid_;
  double v_, t_, x_;
  std::span<const double> kinks_;
  int evaluations_ = 0;
  double hit_p_ = kNaN;
  Result scratch_, hit_, failed_;
};

// d ln V/d ln P of the first pressure's equation at v.
double start_slope(int code, double v, double t, double x, double p0) {
  constexpr double h = 1e-6;
  const double p1 = start_pressure(code, v * (1 + h), t, x);
  return std::log1p(h) / std::log(p1 / p0);
}

std::string why_not(const Search::Outcome& o, double v, double t) {
  using Kind = Search::Kind;
  switch (o.kind) {
    case Kind::above:
      if (std::isnan(o.fail))
        return format("no root: up to %g bar, the highest pressure searched, the model's molar volume at %g K "
                      "stays above %g cm3/mol (%g cm3/mol there)",
                      o.end.p, t, v, o.end.v);
      return format("no root: the model's molar volume at %g K stays above %g cm3/mol up to %g bar (%g cm3/mol "
                    "there), and above that pressure the model gives no answer (%s)",
                    t, v, o.end.p, o.end.v, std::string(status_name(o.fail_status)).c_str());
    case Kind::below:
      if (std::isnan(o.fail))
        return format("no root: down to %g bar, the lowest pressure searched, the model's molar volume at %g K "
                      "stays below %g cm3/mol (%g cm3/mol there)",
                      o.end.p, t, v, o.end.v);
      return format("no root: the model's molar volume at %g K stays below %g cm3/mol down to %g bar (%g cm3/mol "
                    "there), and below that pressure the model gives no answer (%s)",
                    t, v, o.end.p, o.end.v, std::string(status_name(o.fail_status)).c_str());
    case Kind::jump:
      return format("no root: at %.10g bar the model's molar volume jumps past %g cm3/mol, from %.10g to %.10g "
                    "cm3/mol (it changes branch or volume solution there)",
                    o.a.p, v, o.a.v, o.b.v);
    case Kind::hole:
      return format("no root: the model gives no answer (%s) at %.10g bar, where its molar volume would pass "
                    "%g cm3/mol between %.10g cm3/mol at %.10g bar and %.10g cm3/mol at %.10g bar",
                    std::string(status_name(o.fail_status)).c_str(), o.fail, v, o.a.v, o.a.p, o.b.v, o.b.p);
    case Kind::exhausted:
      return format("no root: no pressure found in %d evaluations of the model", kMaxEvaluations);
    case Kind::none:
    case Kind::found:
      break;
  }
  return "no root";
}

}  // namespace

double molar_mass_of(int code, double x) {
  if (code < 0 || code > kLastCode || !model(code).isochore || !(x >= 0 && x <= 1)) return kNaN;
  return molar_mass_g_per_mol(composition(code, x));
}

namespace {

// The isochore's search at volume v, its answer in `out`.
void search(Fluid& fluid, double v, double t, double x, IsochorePoint& out) {
  const int code = fluid.setup().code();
  const ModelInfo& info = model(code);
  if (!info.isochore)
    return refuse(out, code, Status::outside_model,
                  "code " + std::to_string(code) +
                      " computes no molar volume at a fixed composition: it has no isochore");
  if (!(v > 0 && v < kInf))
    return refuse(out, code, Status::outside_model, "the molar volume must be above 0 cm3/mol and finite");
  if (!(t > 0 && t < kInf))
    return refuse(out, code, Status::outside_model, "the temperature must be above 0 K and finite");
  if (info.composition.empty()) {
    x = 1;  // code 4: pure CO2 whatever x says
  } else if (!(x >= 0 && x <= 1)) {
    return refuse(out, code, Status::outside_model, "the composition must be between 0 and 1");
  }

  std::array<Switch, 1> sw{};
  const int n = switches(code, x, sw);
  std::array<double, 4> kink;
  const int nk = kinks(code, x, sw, n, kink);
  Search search(fluid, v, t, x, std::span<const double>(kink.data(), nk));
  const double p0 = start_pressure(code, v, t, x);
  const double s0 = p0 > 0 && std::isfinite(p0) ? start_slope(code, v, t, x, p0) : -1;
  const bool start_ok = p0 > 0 && std::isfinite(p0);
  Search::Outcome o = search.solve(kIsochorePMinBar, kIsochorePMaxBar, start_ok ? p0 : 83.14 * t / v, s0);

  if (o.kind == Search::Kind::none) {
    // The model answers at no pressure: its own status and notices say why.
    out.p_bar = kNaN;
    std::swap(out.result, search.failed());
    clear_values(out.result);
    library_notice(out.result, format("the model gives no answer at %g K at any pressure tried between %g and "
                                      "%g bar",
                                      t, kIsochorePMinBar, kIsochorePMaxBar));
    if (out.result.status == Status::ok) out.result.status = Status::no_root;
    return;
  }
  if (o.kind == Search::Kind::jump || o.kind == Search::Kind::hole) {
    // The volume is not monotone in P where the search went: look over the
    // whole window for a change of sign, the lowest first.
    const Search::Outcome scanned = search.scan(kIsochorePMinBar, kIsochorePMaxBar, kScanPoints);
    if (scanned.kind == Search::Kind::found) o = scanned;
  }
  if (o.kind != Search::Kind::found) return refuse(out, code, Status::no_root, why_not(o, v, t));

  out.p_bar = o.p;
  std::swap(out.result, search.hit());

  // The hybrids add to an MRK mixture volume each end member's volume less
  // its MRK volume; below the critical temperature of water each of these
  // switches between vapour and liquid at a pressure of its own, so their sum
  // can reach a volume at several pressures there: look below the one found.
  if (mixes_branches(code, t, x)) {
    const double first = out.p_bar;
    const double lower = search.lowest_below(first);
    if (!std::isnan(lower)) {
      out.p_bar = lower;
      std::swap(out.result, search.hit());
      library_notice(out.result, format("the model gives %g cm3/mol at %.10g bar and again at %.10g bar (below "
                                        "the critical temperature of water its parts switch between vapour and "
                                        "liquid at pressures of their own): the lower pressure is returned",
                                        v, lower, first));
    }
  }

  // A volume the model also reaches on the other side of one of its switches.
  for (int k = 0; k < n; ++k) {
    const Switch& s = sw[k];
    double other = kNaN;
    if (out.p_bar >= s.above) {
      // Below the switch the volume falls from very large to V(below): it
      // reaches v there too when V(below) is not above v.
      const Search::Probe q = search.at(s.below);
      if (search.is_hit(q)) {
        other = out.p_bar;
        out.p_bar = q.p;
        std::swap(out.result, search.hit());
      } else if (q.ok && q.f < 0) {
        const Search::Outcome low = search.solve_from(kIsochorePMinBar, s.below, q, s0);
        if (low.kind == Search::Kind::found) {
          other = out.p_bar;
          out.p_bar = low.p;
          std::swap(out.result, search.hit());
        }
      }
    } else if (out.p_bar <= s.below) {
      // Above it: from V(above) up (a jump) or over a rise just above.
      Search::Probe top = search.at(s.above);
      if (search.is_hit(top)) {
        other = top.p;
      } else if (top.ok && s.turns && top.f < 0 && top.f > -0.05) {
        // The top of the rise (under 1 % above V(above)), by golden section
        // over the next 5 % of pressure.
        const Search::Probe edge = top;
        double a = s.above, b = 1.05 * s.above;
        const double g = 0.5 * (std::sqrt(5.0) - 1);
        Search::Probe c = search.at(b - g * (b - a)), d = search.at(a + g * (b - a));
        for (int i = 0; i < 24 && c.ok && d.ok && c.f < 0 && d.f < 0; ++i) {
          if (c.f > d.f) {
            b = d.p;
            d = c;
            c = search.at(b - g * (b - a));
          } else {
            a = c.p;
            c = d;
            d = search.at(a + g * (b - a));
          }
        }
        top = !c.ok ? d : !d.ok ? c : c.f > d.f ? c : d;
        if (search.is_hit(top)) {
          other = top.p;
        } else if (top.ok && top.f > 0) {
          const Search::Outcome high = search.refine(edge, top);
          if (high.kind == Search::Kind::found) other = high.p;
        }
      } else if (top.ok && top.f > 0) {
        const Search::Outcome high = search.solve_from(s.above, kIsochorePMaxBar, top, s0);
        if (high.kind == Search::Kind::found) other = high.p;
      }
    }
    if (!std::isnan(other))
      library_notice(out.result, format("the model gives %g cm3/mol at %.10g bar and again at %.10g bar (its "
                                        "equations switch at %g bar): the lower pressure is returned",
                                        v, std::min(out.p_bar, other), std::max(out.p_bar, other), s.at));
  }
}

// The same at density rho.
void search_density(Fluid& fluid, double rho, double t, double x, IsochorePoint& out) {
  const int code = fluid.setup().code();
  const ModelInfo& info = model(code);
  const double m = molar_mass_of(code, info.composition.empty() ? 1 : x);
  // A code without an isochore and a composition outside 0..1 are the search's to refuse.
  if (std::isnan(m)) return search(fluid, 1, t, x, out);
  const double v = m / rho;
  if (!(rho > 0 && rho < kInf && v < kInf))
    return refuse(out, code, Status::outside_model, "the density must be above 0 g/cm3 and finite");
  search(fluid, v, t, x, out);
}

// With derivatives asked for, those of evaluate at the pressure found (at
// the caller's x), where one is found; none otherwise, whatever a reused
// `out` held before.
void derivatives_at(Fluid& fluid, double t, double x, IsochorePoint& out, Request request) {
  if (request.derivatives && out.result.ok()) {
    out.result.derivatives = fluid.evaluate(out.p_bar, t, x, request).derivatives;
  } else {
    out.result.derivatives.reset();
  }
}

}  // namespace

void isochore(Fluid& fluid, double v, double t, double x, IsochorePoint& out, Request request) {
  search(fluid, v, t, x, out);
  derivatives_at(fluid, t, x, out, request);
}

IsochorePoint isochore(Fluid& fluid, double v, double t, double x, Request request) {
  IsochorePoint out;
  isochore(fluid, v, t, x, out, request);
  return out;
}

void isochore_density(Fluid& fluid, double rho, double t, double x, IsochorePoint& out, Request request) {
  search_density(fluid, rho, t, x, out);
  derivatives_at(fluid, t, x, out, request);
}

IsochorePoint isochore_density(Fluid& fluid, double rho, double t, double x, Request request) {
  IsochorePoint out;
  isochore_density(fluid, rho, t, x, out, request);
  return out;
}

}  // namespace fluidsuite
