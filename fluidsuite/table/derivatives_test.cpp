#include "fluidsuite/table/derivatives.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fluidsuite/fluid.hpp"
#include "fluidsuite/models.hpp"

namespace fluidsuite {
namespace {

namespace fc = detail;
constexpr double kR = kGasConstant;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Eighth-order central difference of f at x with step h.
double central(const std::function<double(double)>& f, double x, double h) {
  constexpr double c[4] = {4.0 / 5, -1.0 / 5, 4.0 / 105, -1.0 / 280};
  double s = 0;
  for (int k = 1; k <= 4; ++k) s += c[k - 1] * (f(x + k * h) - f(x - k * h));
  return s / h;
}

// A fixed sequence of numbers in [0, 1) (xorshift), the same on every platform.
class Sequence {
 public:
  explicit Sequence(std::uint64_t seed) : s_(seed) {}
  double next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return static_cast<double>(s_ >> 11) / 9007199254740992.0;
  }
  double in(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint64_t s_;
};

// Where a code is sampled: its composition variable and, for the codes the
// atlas gives no recommended range, a P-T box where they run.
struct Case {
  int code;
  Choices choices;
  double x_lo = 0, x_hi = 1;
  bool end_members = false;  // also X = 0 and 1 exactly
  int points = 24;
  double p_lo = 1000, p_hi = 10000, t_lo = 700, t_hi = 1300;
  // Steps of the differences, relative in P and in K, and how well two of
  // them must agree for a point to count as smooth.
  double hp = 1e-3, ht = 0.5, smooth = 1e-8;
  // Of the points, the share that must be smooth.
  double smooth_share = 0.8;
};

std::vector<Case> cases() {
  Choices xs, xc;
  xs.xs = 0.5;
  xc.xc = 0.05;
  std::vector<Case> out;
  for (const int code : {0, 1, 2, 3, 5, 6, 18, 21, 22, 23}) out.push_back({code, {}, 0, 1, true});
  // Code 4's Romberg sums round to about 1e-11 of ln f, and their number of
  // stages changes with P and T: its ln f is smooth to a few 1e-9, which
  // wide steps keep below 1e-7 in the differences.
  out.push_back({4, {}, 1, 1, false, 48, 1000, 10000, 700, 1300, 3e-2, 15, 2e-8, 0.4});
  out.push_back({7, {}, 1, 1});
  out.push_back({8, {}, 1, 1});
  out.push_back({9, {}, 1, 1});
  out.push_back({10, {}, 0.2, 0.6});
  out.push_back({11, {}, 0.2, 0.6});
  out.push_back({12, {}, 0.2, 0.6});
  out.push_back({13, {}, 0, 1});
  out.push_back({15, {}, 0, 1});
  out.push_back({16, {}, 0.05, 0.6});
  out.push_back({17, {}, 0.05, 0.6});
  // The nested scheme of codes 19 and 20 is slow above a few kbar.
  out.push_back({19, xs, 0.3, 0.6, false, 8, 1000, 3000, 800, 1200});
  out.push_back({20, xc, 0.2, 0.5, false, 8, 1000, 3000, 800, 1200});
  return out;
}

struct Point {
  double p, t, x;
};

std::vector<Point> points_of(const Case& c) {
  Sequence seq(0x9e3779b97f4a7c15ull + static_cast<std::uint64_t>(c.code));
  const std::vector<RecommendedRange>& ranges = model(c.code).recommended;
  std::vector<Point> out;
  for (int k = 0; k < c.points; ++k) {
    double p_lo = c.p_lo, p_hi = c.p_hi, t_lo = c.t_lo, t_hi = c.t_hi;
    if (!ranges.empty()) {
      const RecommendedRange& r = ranges[k % ranges.size()];
      p_lo = std::max(r.p_min_bar, 10.0);
      p_hi = r.p_max_bar;
      t_lo = r.t_min_kelvin;
      t_hi = r.t_max_kelvin;
    }
    Point pt{std::exp(seq.in(std::log(p_lo), std::log(p_hi))), seq.in(t_lo, t_hi), seq.in(c.x_lo, c.x_hi)};
    if (c.end_members && k % 6 < 2) pt.x = k % 6;
    out.push_back(pt);
  }
  return out;
}

// The fluid a speciation code's derivatives belong to: its mixture at the
// fractions of the result, on either number type.
template <class N>
bool mixture_at(int code, const Point& pt, double p, double t, const Result& found,
                fc::FixedFluid<N>& out) {
  fc::Report silent;
  fc::Eval e(silent);
  for (int i = 0; i < kSpeciesCount; ++i) e.sp.y_sp[i + 1] = found.y[i];
  return fc::fixed_fluid(fc::model_spec(code), p, t, pt.x, e, out);
}

// The worst disagreement of a derivative with central differences, over the
// points where the differences are smooth (two steps agree to 1e-9).
struct Agreement {
  int checked = 0, rough = 0;
  double worst = 0;
  std::string where;
  double smooth = 1e-8;
  void compare(double derivative, const std::function<double(double)>& f, double at, double h,
               double scale, const std::string& what) {
    const double coarse = central(f, at, h), fine = central(f, at, h / 2);
    const double s = std::max(std::fabs(derivative), scale);
    if (!(std::fabs(coarse - fine) <= smooth * s)) {
      if (getenv("DBG")) printf("rough %s: d %.10g coarse %.10g fine %.10g rel %.2e\n", what.c_str(), derivative, coarse, fine, (coarse-fine)/s);
      ++rough;
      return;
    }
    ++checked;
    const double err = std::fabs(derivative - fine) / s;
    if (!(err <= worst)) {
      worst = err;
      where = what;
    }
  }
};

std::string at_text(int code, const Point& pt) {
  std::ostringstream s;
  s.precision(17);
  s << "code " << code << " at " << pt.p << " bar, " << pt.t << " K, x = " << pt.x;
  return s.str();
}

// d ln f/dP, d ln f/dT of every species, alpha, beta and Cp against eighth-
// order central differences of the model's own ln f, V and H (for the
// speciation codes, of their mixture at the fractions found), over random
// points of each code's recommended range.
TEST(Derivatives, AgreeWithCentralDifferences) {
  for (const Case& c : cases()) {
    Fluid fluid{fluidsuite::Setup(c.code, c.choices)};
    const bool speciation = fc::model_spec(c.code).kind == fc::Kind::Speciation;
    Agreement a;
    a.smooth = c.smooth;
    int ok = 0;
    for (const Point& pt : points_of(c)) {
      const Result r = fluid.evaluate(pt.p, pt.t, pt.x, {.derivatives = true});
      // Codes 7 and 8 assume pure CO2 over much of their range: a result too.
      if (!r.ok() && r.status != Status::pure_co2_assumed) continue;
      ++ok;
      const Derivatives& d = *r.derivatives;
      const std::string where = at_text(c.code, pt);
      const double hp = c.hp * pt.p, ht = c.ht;
      fc::FixedFluid<fc::Jet> jets;
      if (speciation) {
        ASSERT_TRUE(mixture_at(c.code, pt, pt.p, pt.t, r, jets)) << where;
      }
      // ln f and V as functions of P or T, the composition held.
      const auto lnf = [&](int i, double p, double t) {
        if (!speciation) return fluid.evaluate(p, t, pt.x).ln_f[i];
        fc::FixedFluid<double> f;
        return mixture_at(c.code, pt, p, t, r, f) ? f.lnf[i + 1] : kNaN;
      };
      const auto volume = [&](double p, double t) {
        if (!speciation) return fluid.evaluate(p, t, pt.x).v_cm3_per_mol;
        fc::FixedFluid<double> f;
        return mixture_at(c.code, pt, p, t, r, f) ? f.volume : kNaN;
      };
      const auto h_res = [&](double t) {
        if (!speciation) return fluid.evaluate(pt.p, t, pt.x, {.derivatives = true}).derivatives->h_res_j_per_mol;
        fc::FixedFluid<fc::Jet> f;
        if (!mixture_at(c.code, pt, pt.p, t, r, f)) return kNaN;
        double h = 0;
        for (int i = 0; i < kSpeciesCount; ++i)
          if (r.y[i] > 0) h -= kR * t * t * r.y[i] * f.lnf[i + 1].t;
        return h;
      };
      for (int i = 0; i < kSpeciesCount; ++i) {
        if (std::isnan(d.dlnf_dp[i])) continue;
        const std::string s = where + ", " + std::string(species_name(static_cast<Species>(i)));
        a.compare(d.dlnf_dp[i], [&](double p) { return lnf(i, p, pt.t); }, pt.p, hp, 1 / pt.p, s + " dlnf_dp");
        a.compare(d.dlnf_dt[i], [&](double t) { return lnf(i, pt.p, t); }, pt.t, ht, 1 / pt.t, s + " dlnf_dt");
      }
      if (c.code == 9) continue;  // no volume, no fractions
      a.compare(d.alpha_per_k * (speciation ? jets.volume.v : r.v_cm3_per_mol),
                [&](double t) { return volume(pt.p, t); }, pt.t, ht, volume(pt.p, pt.t) / pt.t, where + " alpha");
      a.compare(-d.beta_per_bar * (speciation ? jets.volume.v : r.v_cm3_per_mol),
                [&](double p) { return volume(p, pt.t); }, pt.p, hp, volume(pt.p, pt.t) / pt.p, where + " beta");
      a.compare(d.cp_res_j_per_mol_k, h_res, pt.t, ht, kR, where + " cp_res");
    }
    if (getenv("DBG")) printf("code %d ok %d checked %d rough %d worst %.2e %s\n", c.code, ok, a.checked, a.rough, a.worst, a.where.c_str());
    EXPECT_GT(ok, c.points / 2) << "code " << c.code << ": too few points in its range give a result";
    // Where a model switches branch or a solve its number of steps inside the
    // stencil, its ln f has a kink there; those points are left out.
    EXPECT_GE(a.checked, c.smooth_share * (a.checked + a.rough)) << "code " << c.code << ": " << a.rough << " of "
                                      << a.checked + a.rough << " not smooth";
    EXPECT_LE(a.worst, 1e-7) << a.where;
  }
}

}  // namespace
}  // namespace fluidsuite
