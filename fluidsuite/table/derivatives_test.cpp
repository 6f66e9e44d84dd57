#include "fluidsuite/table/derivatives.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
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
  // Codes 7 and 8 at buffer 2 assume pure CO2 over most of their range: 1
  // below it speciates.
  Choices below_qfm;
  below_qfm.buffer = 1;
  below_qfm.offset = -2;
  out.push_back({7, below_qfm, 1, 1});
  out.push_back({8, below_qfm, 1, 1});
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
    EXPECT_GT(ok, c.points / 2) << "code " << c.code << ": too few points in its range give a result";
    // Where a model switches branch or a solve its number of steps inside the
    // stencil, its ln f has a kink there; those points are left out.
    EXPECT_GE(a.checked, c.smooth_share * (a.checked + a.rough)) << "code " << c.code << ": " << a.rough << " of "
                                      << a.checked + a.rough << " not smooth";
    EXPECT_LE(a.worst, 1e-7) << a.where;
  }
}

// G = R T sum y ln phi (the result's own phi for the molecular codes),
// H - T S = G, and H = -R T^2 sum y d ln phi/dT, all to rounding.
TEST(Derivatives, DeparturesAreOneFunction) {
  for (const Case& c : cases()) {
    if (c.code == 9) continue;
    Fluid fluid{fluidsuite::Setup(c.code, c.choices)};
    const bool speciation = fc::model_spec(c.code).kind == fc::Kind::Speciation;
    for (const Point& pt : points_of(c)) {
      const Result r = fluid.evaluate(pt.p, pt.t, pt.x, {.derivatives = true});
      if (!r.ok()) continue;
      const Derivatives& d = *r.derivatives;
      const double rt = kR * pt.t;
      double g = 0, h = 0;
      for (int i = 0; i < kSpeciesCount; ++i) {
        if (!(r.y[i] > 0)) continue;
        ASSERT_FALSE(std::isnan(d.ln_phi[i])) << at_text(c.code, pt) << " " << i;
        // The mixture of a speciation code at its y has phi of its own.
        if (!speciation) {
          EXPECT_NEAR(d.ln_phi[i], std::log(r.phi[i]), 1e-12 * (1 + std::fabs(d.ln_phi[i])));
        }
        g += r.y[i] * d.ln_phi[i];
        h += r.y[i] * d.dlnf_dt[i];
      }
      const double scale = std::max({std::fabs(d.g_res_j_per_mol), std::fabs(d.h_res_j_per_mol), rt});
      EXPECT_NEAR(d.g_res_j_per_mol, rt * g, 1e-12 * scale) << at_text(c.code, pt);
      EXPECT_NEAR(d.h_res_j_per_mol, -rt * pt.t * h, 1e-12 * scale) << at_text(c.code, pt);
      EXPECT_NEAR(d.h_res_j_per_mol - pt.t * d.s_res_j_per_mol_k, d.g_res_j_per_mol, 1e-12 * scale)
          << at_text(c.code, pt);
      EXPECT_NEAR(d.z * 10 * rt / pt.p, speciation ? d.z * 10 * rt / pt.p : r.v_cm3_per_mol,
                  1e-13 * r.v_cm3_per_mol);
    }
  }
}

// Gibbs-Duhem, sum y d ln phi/dx = 0 at fixed P and T, for the codes of two
// components, with d/dx exact (the composition variable on a Jet), relative
// to the two terms y d ln f/dx that cancel (each near 1: the cubic roots'
// rounding leaves a few 1e-10 of them near X = 0 or 1). Two
// models break it by what their solves do: HSMRK's mixture volume stops
// 0.01 cm3/mol short of the root, and the Haar water of code 6 starts its
// density search from the MRK volume of the mixture, so its ln f depends on
// X(CO2) through a search that stops at 5 %.
TEST(Derivatives, GibbsDuhem) {
  struct Pin {
    int code;
    double bound;  // the largest |sum y d ln phi/dx| over the points
  };
  const Pin pins[] = {{0, 1e-9},  {1, 3e-4},  {2, 1e-9},  {3, 1e-9},  {5, 1e-9},  {6, 1e-4},
                      {13, 1e-9}, {15, 1e-9}, {18, 1e-9}, {21, 1e-9}, {22, 1e-9}, {23, 1e-9}};
  for (const Pin& pin : pins) {
    Sequence seq(42 + pin.code);
    double worst = 0;
    int n = 0;
    for (int k = 0; k < 100; ++k) {
      const double p = pin.code == 15 ? seq.in(10, 100) : std::exp(seq.in(std::log(10.0), std::log(1e4)));
      const double t = seq.in(700, pin.code == 15 ? 1000 : 1300), x = seq.in(0.01, 0.99);
      fc::Report silent;
      fc::EvalT<fc::Jet> e(silent);
      // d/dx in the P slot: pressure and temperature held.
      const fc::ConditionsT<fc::Jet> cond{p, t, fc::Jet(x, 1, 0, 0)};
      fc::molecular_model(pin.code, cond, e);
      // ln phi_i = ln f_i - ln(y_i P): the ideal terms cancel in the sum,
      // and what is left is set against the terms that cancel (at least 1).
      const double a1 = (1 - x) * e.res.lnf[1].p, a2 = x * e.res.lnf[2].p;
      const double gd = (a1 + a2) / (std::fabs(a1) + std::fabs(a2));
      ASSERT_TRUE(std::isfinite(gd)) << "code " << pin.code << " at " << p << " " << t << " " << x;
      worst = std::max(worst, std::fabs(gd));
      ++n;
    }
    EXPECT_LE(worst, pin.bound) << "code " << pin.code;
    if (pin.bound > 1e-9) {
      EXPECT_GT(worst, 1e-9) << "code " << pin.code << " now meets Gibbs-Duhem";
    }
  }
}

// The sum of y vbar against the model's volume. Exact for Saxena & Fei (its
// gas constant is R); MRK's volume is R' T d ln f/dP with its own gas
// constant. Every other code's volume differs from the derivative of its ln f
// (docs/accuracy.md gives where and by how much): the gas constants of its
// parts differ (HSMRK 83.14, CORK 8.314 J/(mol K)), its solves stop short
// (HSMRK at 0.01 cm3/mol, Haar at 5 %), code 4 integrates a forward difference
// of P by a Romberg estimate off by up to 1e-4, and the speciation codes
// report the volume of the pass before their fractions settled.
TEST(Derivatives, VolumeAgainstTheDerivativeOfLnF) {
  struct Pin {
    int code;
    double bound;               // the largest |sum y vbar/V - 1| over the points
    double r_own = kR * 10;     // the kernel's own gas constant, cm3 bar/(mol K)
    double r_ends = kR * 10;    // the same at an end member (X = 0 or 1)
  };
  const Pin pins[] = {
      {0, 1e-8, 83.14409637451172, 83.1441}, {3, 1e-8}, {23, 1e-8, 83.14409637451172, 83.1441},
      {1, 2e-4},  {2, 2e-4},  {4, 2e-2},  {5, 1e-4},  {6, 1e-3},  {7, 2e-3},  {8, 2e-3},
      {10, 1e-3}, {11, 3e-3}, {12, 1e-3}, {13, 2e-4}, {15, 2e-4}, {16, 2e-4}, {17, 2e-2},
      {18, 2e-4}, {19, 5e-4}, {20, 1e-3}, {21, 2e-4}, {22, 2e-4},
  };
  std::map<int, Case> by_code;
  for (const Case& c : cases()) by_code.emplace(c.code, c);
  for (const Pin& pin : pins) {
    const Case& c = by_code.at(pin.code);
    Fluid fluid{fluidsuite::Setup(c.code, c.choices)};
    double worst = 0;
    std::string where;
    for (const Point& pt : points_of(c)) {
      const Result r = fluid.evaluate(pt.p, pt.t, pt.x, {.derivatives = true});
      if (!r.ok()) continue;
      double sum = 0;
      for (int i = 0; i < kSpeciesCount; ++i)
        if (r.y[i] > 0) sum += r.y[i] * r.derivatives->vbar[i];
      const bool end = r.y[H2O] == 1 || r.y[CO2] == 1;
      const double own = (end ? pin.r_ends : pin.r_own) / (10 * kR);
      const double e = std::fabs(sum * own / r.v_cm3_per_mol - 1);
      if (e > worst) {
        worst = e;
        where = at_text(c.code, pt);
      }
    }
    EXPECT_LE(worst, pin.bound) << where;
    if (pin.bound > 1e-8) {
      EXPECT_GT(worst, 1e-8) << "code " << pin.code << " now consistent";
    }
  }
}

// The water of code 6 against IAPWS-95: the departure of H within 300 J/mol
// at 0.5-10 kbar and 400-1000 C, every point of the reference table there.
TEST(Derivatives, HaarWaterEnthalpyAgainstIapws95) {
  std::ifstream in("validation/reference/h2o_co2_reference.csv");
  ASSERT_TRUE(in) << "run from the project root";
  std::string line;
  std::getline(in, line);
  Fluid fluid{fluidsuite::Setup(6)};
  int n = 0;
  double worst = 0;
  while (std::getline(in, line)) {
    std::stringstream row(line);
    std::vector<std::string> f;
    for (std::string cell; std::getline(row, cell, ',');) f.push_back(cell);
    ASSERT_EQ(f.size(), 10u) << line;
    const double p = std::stod(f[1]), tc = std::stod(f[2]);
    if (f[0] != "H2O" || p < 500 || p > 10000 || tc < 400 || tc > 1000) continue;
    const Result r = fluid.evaluate(p, tc + 273.15, 0, {.derivatives = true});
    ASSERT_TRUE(r.ok()) << line;
    worst = std::max(worst, std::fabs(r.derivatives->h_res_j_per_mol - std::stod(f[7])));
    ++n;
  }
  EXPECT_GE(n, 100);
  EXPECT_LE(worst, 300);
}

// Asking for derivatives changes nothing else: the codes that then run on
// Jets give the values, statuses and notices of the model on doubles, bit
// for bit, through a sequence of calls with warnings, a composition reset, a
// stop and conditions outside the models among them.
TEST(Derivatives, AskingChangesNoOtherValue) {
  const Point extra[] = {{800, 500, 0.5},   {3000, 1000, 0.3}, {2000, 300, 1},   {58.88749408017715, 300, 0.0},
                         {1000, 1300, 0.2}, {264, 673.15, 0},  {30000, 700, 0.7}, {-5, 800, 0.3}};
  std::map<int, int> warned, stopped;  // by code, the models' own notices and stops compared
  for (const Case& c : cases()) {
    if (!fc::runs_on_jets(fc::model_spec(c.code))) continue;
    Fluid plain{fluidsuite::Setup(c.code, c.choices)}, asked{fluidsuite::Setup(c.code, c.choices)};
    std::vector<Point> pts = points_of(c);
    pts.insert(pts.end(), std::begin(extra), std::end(extra));
    Result a;
    for (const Point& pt : pts) {
      const Result r = plain.evaluate(pt.p, pt.t, pt.x);
      asked.evaluate(pt.p, pt.t, pt.x, a, {.derivatives = true});
      const std::string at = at_text(c.code, pt);
      ASSERT_EQ(a.status, r.status) << at;
      EXPECT_EQ(a.message_code, r.message_code) << at;
      EXPECT_EQ(std::memcmp(&a.y, &r.y, sizeof r.y), 0) << at;
      EXPECT_EQ(std::memcmp(&a.ln_f, &r.ln_f, sizeof r.ln_f), 0) << at;
      EXPECT_EQ(std::memcmp(&a.phi, &r.phi, sizeof r.phi), 0) << at;
      // The row's fields one by one: a memcmp of the whole would read its padding.
      EXPECT_EQ(std::memcmp(&a.row.y, &r.row.y, sizeof r.row.y), 0) << at;
      EXPECT_EQ(a.row.n, r.row.n) << at;
      const double av[] = {a.v_cm3_per_mol, a.ln_fo2, a.ln_fs2, a.x_o, a.row.ln_fo2, a.row.x_o},
                   rv[] = {r.v_cm3_per_mol, r.ln_fo2, r.ln_fs2, r.x_o, r.row.ln_fo2, r.row.x_o};
      EXPECT_EQ(std::memcmp(av, rv, sizeof av), 0) << at;
      ASSERT_EQ(a.notices.size(), r.notices.size()) << at;
      stopped[c.code] += r.status == Status::stopped;
      for (std::size_t k = 0; k < r.notices.size(); ++k) {
        warned[c.code] += r.notices[k].console;
        EXPECT_EQ(a.notices[k].code, r.notices[k].code) << at;
        EXPECT_EQ(a.notices[k].routine, r.notices[k].routine) << at;
        EXPECT_EQ(a.notices[k].text, r.notices[k].text) << at;
        EXPECT_EQ(a.notices[k].console, r.notices[k].console) << at;
      }
    }
  }
  // kol678 of HSMRK, Saxena & Fei below 5 kbar, code 4's reset (kol035) and its stop.
  EXPECT_GT(warned[1], 0);
  EXPECT_GT(warned[3], 0);
  EXPECT_GT(warned[4], 0);
  EXPECT_GT(stopped[4], 0);
}

// The Jets' values are the model's values, operation for operation: the
// kernels on Jets compute on the value what they compute on doubles.
TEST(Derivatives, JetValuesAreTheModelsValues) {
  for (const Case& c : cases()) {
    const fc::ModelSpec& m = fc::model_spec(c.code);
    if (m.kind != fc::Kind::Binary && m.kind != fc::Kind::H2H2O) continue;
    Fluid fluid{fluidsuite::Setup(c.code, c.choices)};
    for (const Point& pt : points_of(c)) {
      const Result r = fluid.evaluate(pt.p, pt.t, pt.x);
      if (!r.ok()) continue;
      fc::Report silent;
      fc::Eval found(silent);
      fc::FixedFluid<fc::Jet> jets;
      fc::FixedFluid<double> values;
      ASSERT_TRUE(fc::fixed_fluid(m, pt.p, pt.t, pt.x, found, jets));
      ASSERT_TRUE(fc::fixed_fluid(m, pt.p, pt.t, pt.x, found, values));
      for (int i = 0; i < kSpeciesCount; ++i) {
        if (!jets.has[i + 1]) continue;
        // The Result's ln f on 1 bar (Haar water's own on 1 atm).
        const double p0 = i == H2O ? m.h2o_standard_state_bar : 1;
        const auto on_1_bar = [&](double lnf) { return p0 == 1 ? lnf : lnf + std::log(p0); };
        EXPECT_EQ(on_1_bar(jets.lnf[i + 1].v), r.ln_f[i]) << at_text(c.code, pt) << " " << i;
        EXPECT_EQ(on_1_bar(values.lnf[i + 1]), r.ln_f[i]) << at_text(c.code, pt) << " " << i;
      }
      EXPECT_EQ(jets.volume.v, r.v_cm3_per_mol) << at_text(c.code, pt);
      EXPECT_EQ(values.volume, r.v_cm3_per_mol) << at_text(c.code, pt);
    }
  }
}

}  // namespace
}  // namespace fluidsuite
