#include "fluidsuite/speciation/xoxs.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/core/messages.hpp"
#include "fluidsuite/speciation/cohs.hpp"
#include "fluidsuite/speciation/graphite_buffered.hpp"
#include "fluidsuite/speciation/xoxs_rescue.hpp"

namespace fluidsuite::detail {

namespace xoxs {

void set_up(Problem& pr, Eval& e, double& lnfs2, Setup& s) {
  double lnk_h2s = 0, lnk_so2 = 0, lnk_cos = 0;
  sulfeq(pr.c, pr.b, lnfs2, lnk_h2s, lnk_so2, lnk_cos);
  const double h = lnfs2;
  double lnk_co2 = 0, lnk_co = 0, lnk_ch4 = 0;
  // Code 19 hands its X(S) to the graphite term, as the set-up holds it; the
  // graphite terms cancel but for rounding.
  hybeqk(pr.c, e, pr.given_xs ? pr.b.xaux : 0.0, pr.c.xcomp, s.r_h2o, s.r_co2, s.r_ch4, s.lnk_w,
         lnk_co2, lnk_co, lnk_ch4);
  const double p = pr.c.pres, lnk_w = s.lnk_w;
  // The graphite terms of hybeqk cancel in every combination.
  s.f.k_cos = std::exp(lnk_cos + h);                     // CO + 1/2 S2 = COS
  s.f.k_wgs = std::exp(lnk_co2 - lnk_co - lnk_w);        // CO + H2O = CO2 + H2
  s.f.k_h2s = std::exp(lnk_h2s + h);                     // H2 + 1/2 S2 = H2S
  s.f.k_so2 = std::exp(2 * lnk_w + 4 * (lnk_co - lnk_co2) + lnk_so2 + h) / p;
  s.f.k_ch4 = std::exp(lnk_w + lnk_ch4 - lnk_co) * (p * p);  // CO + 3 H2 = CH4 + H2O
}

Coef coefficients(const SpeciesArray& phi, const Factors& f) {
  const double p1 = phi[H2O], p2 = phi[CO2], p3 = phi[CO], p4 = phi[CH4], p5 = phi[H2];
  Coef c{};
  c.c_wgs = f.k_wgs * p1 * p3 / (p2 * p5);
  c.c_ch4 = f.k_ch4 * p3 * (p5 * p5 * p5) / (p1 * p4);
  c.c_h2s = f.k_h2s * p5 / phi[H2S];
  c.c_so2 = f.k_so2 * (p2 * p2 * p2 * p2) * (p5 * p5) / ((p3 * p3 * p3 * p3) * (p1 * p1) * phi[SO2]);
  c.c_cos = f.k_cos * p3 / phi[COS];
  return c;
}

namespace {

// Inlined into the residuals, which the nested scheme evaluates millions of
// times at a node where it does not settle.
[[gnu::always_inline]] inline void species_from(SpeciesArray& y, const Coef& c) {
  const double y1 = y[H2O], y3 = y[CO], y5 = y[H2];
  y[CH4] = c.c_ch4 * y3 * (y5 * y5 * y5) / y1;
  y[CO2] = c.c_wgs * y1 * y3 / y5;
  y[H2S] = c.c_h2s * y5;
  y[SO2] = c.c_so2 * (y1 * y1) / (y5 * y5);
  y[COS] = c.c_cos * y3;
}

}  // namespace

void fill_species(SpeciesArray& y, const Coef& c) { species_from(y, c); }

void update_phi(const Problem& pr, Eval& e, const Setup& s) {
  mrk_mix_hybrid(pr.c, e, kSpecies, s.r_h2o, s.r_co2, s.r_ch4);
}

void results(const Problem& pr, Eval& e, const Setup& s) {
  const double p = pr.c.pres;
  const auto& phi = e.sp.phi_sp;
  const auto& y = e.sp.y_sp;
  e.res.lnf[1] = std::log(p * phi[H2O] * y[H2O]);
  e.res.lnf[2] = std::log(p * phi[CO2] * y[CO2]);
  e.lnfo2 = 2 * (e.res.lnf[1] - std::log(p * phi[H2] * y[H2]) - s.lnk_w);  // H2 + 1/2 O2 = H2O
  add_hybrid_volume(e);
}

bool meets_conditions(const Problem& pr, const SpeciesArray& y) {
  constexpr double tol = 1e-6;
  for (const int s : kSpecies) {
    if (!(y[s] >= 0 && y[s] <= 1)) return false;
  }
  const double y1 = y[H2O], y2 = y[CO2], y3 = y[CO], y4 = y[CH4], y5 = y[H2], y6 = y[H2S],
               y8 = y[SO2], y9 = y[COS];
  const double sum = y1 + y2 + y3 + y4 + y5 + y6 + y8 + y9;
  const double n_o = y1 + 2 * y2 + y3 + 2 * y8 + y9;
  const double n_h = 2 * y1 + 4 * y4 + 2 * y5 + 2 * y6;
  const double n_c = y2 + y3 + y4 + y9;
  const double n_s = y6 + y8 + y9;
  const double n = 3 * y1 + 3 * y2 + 2 * y3 + 5 * y4 + 2 * y5 + 3 * y6 + 3 * y8 + 3 * y9;
  const double x2 = pr.given_xs ? n_s / (n_s + n_c) : n_c / n;
  return std::fabs(sum - 1) <= tol && std::fabs(n_o / (n_o + n_h) - pr.c.xcomp) <= tol &&
         std::fabs(x2 - pr.b.xaux) <= tol;
}

namespace {

// The residuals with only the parts asked for: each Newton iteration of the
// nested scheme needs one condition and its derivative, not both.
template <bool kR1, bool kR2>
[[gnu::always_inline]] inline Residuals residuals_of(const Coef& c, bool given_xs, double xo,
                                                     double xaux, double y1, double y5) {
  const double cc = c.c_cos, cw = c.c_wgs, ch = c.c_h2s, cs = c.c_so2, cm = c.c_ch4;
  const double y1_2 = y1 * y1, y1_3 = y1 * y1 * y1;
  const double y5_2 = y5 * y5, y5_3 = y5 * y5 * y5, y5_4 = y5 * y5 * y5 * y5,
               y5_5 = y5 * y5 * y5 * y5 * y5;

  // y3 = num/den, made explicit from the sulphur-carbon (code 19) or the
  // oxygen-hydrogen balance (code 20); partial derivatives by y1 and y5.
  double num, den, num_1, den_1, num_5, den_5;
  if (given_xs) {
    const double xs = xaux;
    const double k = cc * (1 - 2 * xs) - xs;
    num = (1 - xs) * (ch * y1 * y5_3 + cs * y1_3);
    den = xs * cw * y1_2 * y5 + xs * cm * y5_5 - k * y1 * y5_2;
    num_1 = (1 - xs) * (ch * y5_3 + 3 * cs * y1_2);
    den_1 = 2 * xs * cw * y1 * y5 - k * y5_2;
    num_5 = (1 - xs) * 3 * ch * y1 * y5_2;
    den_5 = xs * cw * y1_2 + 5 * xs * cm * y5_4 - 2 * k * y1 * y5;
  } else {
    num = y1_2 * y5_2 * (3 * xo - 1) + 2 * xo * y1 * y5_3 * (1 + ch) - 2 * cs * y1_3 * (1 - xo);
    den = (1 - xo) * (2 * cw * y1_2 * y5 + (1 + cc) * y1 * y5_2) - 4 * xo * cm * y5_5;
    num_1 = 2 * y1 * y5_2 * (3 * xo - 1) + 2 * xo * y5_3 * (1 + ch) - 6 * cs * y1_2 * (1 - xo);
    den_1 = (1 - xo) * (4 * cw * y1 * y5 + (1 + cc) * y5_2);
    num_5 = 2 * y1_2 * y5 * (3 * xo - 1) + 6 * xo * y1 * y5_2 * (1 + ch);
    den_5 = (1 - xo) * (2 * cw * y1_2 + 2 * (1 + cc) * y1 * y5) - 20 * xo * cm * y5_4;
  }
  const double y3 = num / den;
  double y3_1 = 0, y3_5 = 0;
  if constexpr (kR2) y3_1 = (num_1 * den - num * den_1) / (den * den);
  if constexpr (kR1) y3_5 = (num_5 * den - num * den_5) / (den * den);

  SpeciesArray y{};
  y[H2O] = y1;
  y[CO] = y3;
  y[H2] = y5;
  species_from(y, c);
  const double y2 = y[CO2], y4 = y[CH4], y6 = y[H2S], y8 = y[SO2], y9 = y[COS];

  Residuals r{};
  r.y3 = y3;

  if constexpr (kR1) {
    // r1 and its derivative by y5 at fixed y1.
    const double d2 = cw * y1 * (y3_5 / y5 - y3 / y5_2);
    const double d4 = cm * (y3_5 * y5_3 + 3 * y3 * y5_2) / y1;
    const double d6 = ch;
    const double d8 = -2 * cs * y1_2 / y5_3;
    const double d9 = cc * y3_5;
    if (given_xs) {
      const double n_o = y1 + 2 * y2 + y3 + 2 * y8 + y9;
      const double n_h = 2 * y1 + 4 * y4 + 2 * y5 + 2 * y6;
      r.r1 = n_o / (n_o + n_h) - xo;
      const double dn_o = 2 * d2 + y3_5 + 2 * d8 + d9;
      const double dn_h = 4 * d4 + 2 + 2 * d6;
      const double n_oh = n_o + n_h;
      r.dr1_dy5 = (dn_o * n_h - n_o * dn_h) / (n_oh * n_oh);
    } else {
      const double n_c = y2 + y3 + y4 + y9;
      const double n = 3 * y1 + 3 * y2 + 2 * y3 + 5 * y4 + 2 * y5 + 3 * y6 + 3 * y8 + 3 * y9;
      r.r1 = n_c / n - xaux;
      const double dn_c = d2 + y3_5 + d4 + d9;
      const double dn = 3 * d2 + 2 * y3_5 + 5 * d4 + 2 + 3 * d6 + 3 * d8 + 3 * d9;
      r.dr1_dy5 = (dn_c * n - n_c * dn) / (n * n);
    }
  }

  if constexpr (kR2) {
    // r2 and its derivative by y1 at fixed y5.
    r.r2 = y1 + y2 + y3 + y4 + y5 + y6 + y8 + y9 - 1;
    const double e2 = cw * (y3 + y1 * y3_1) / y5;
    const double e4 = cm * y5_3 * (y3_1 / y1 - y3 / y1_2);
    const double e8 = 2 * cs * y1 / y5_2;
    const double e9 = cc * y3_1;
    r.dr2_dy1 = 1 + e2 + y3_1 + e4 + e8 + e9;
  }
  return r;
}

}  // namespace

Residuals residuals(const Coef& c, bool given_xs, double xo, double xaux, double y1, double y5) {
  return residuals_of<true, true>(c, given_xs, xo, xaux, y1, y5);
}

namespace {

// The first exact repeat of a loop's state. A loop whose step depends on its
// state alone and whose state comes back bit for bit repeats its whole future
// from there, so the iterations up to its limit can be skipped a whole period
// at a time. Holds the states of up to kStates iterations, found again through
// a small open-addressing table; far cheaper than the step it saves.
template <int kWords, int kStates>
class Repeats {
 public:
  using State = std::array<std::uint64_t, kWords>;

  // Forgets the states of an earlier loop.
  void clear() {
    if (++generation_ == 0) {
      slots_.fill({});
      generation_ = 1;
    }
    stored_ = 0;
  }
  // Records the state after iteration n (n counting up from 0 without gaps);
  // returns the length of the cycle it closes, 0 when the state is new.
  int period(int n, const State& s) {
    std::uint64_t h = 0;
    for (const std::uint64_t w : s) h = (h ^ w) * 0x9E3779B97F4A7C15u;
    for (unsigned i = static_cast<unsigned>(h >> (64 - kBits));; i = (i + 1) & (kSlots - 1)) {
      Slot& slot = slots_[i];
      if (slot.generation != generation_) {
        if (stored_ == kStates) return 0;  // full: no more states kept
        slot = {generation_, static_cast<std::int16_t>(stored_), static_cast<std::int16_t>(n)};
        states_[stored_++] = s;
        return 0;
      }
      if (states_[slot.state] == s) return n - slot.iteration;
    }
  }

 private:
  static constexpr int kBits = 8, kSlots = 1 << kBits;
  static_assert(kStates <= kSlots / 2);
  struct Slot {
    std::uint32_t generation = 0;
    std::int16_t state = 0, iteration = 0;
  };
  std::array<Slot, kSlots> slots_{};
  std::array<State, kStates> states_;
  std::uint32_t generation_ = 0;
  int stored_ = 0;
};

inline std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

constexpr int kMax = 101;  // iterations of each loop of the nested scheme

// Alternating Newton iterations: y5 on the first condition at fixed y1, then
// y1 on the species sum at fixed y5, until y1 settles. Each loop (the two
// inner ones and the passes) depends on its own state alone; with kShortcut,
// a loop that repeats a state exactly skips whole periods up to its limit, so
// it ends with the values, the ier and the y3 of the full run.
template <bool kShortcut>
void solve_nested(const Coef& c, bool given_xs, double xo, double xaux, double& y5, double& y3,
                  double& y1, int& ier, Skips* skips) {
  // Skips whole periods of a loop at iteration n up to its limit.
  const auto skip = [skips](int loop, int& n, int period, double v) {
    const int whole = (kMax - n) / period * period;
    n += whole;
    if (skips) {
      ++skips->by_period[loop][period];
      if (std::isnan(v)) ++skips->nan;
      skips->iterations += whole;
    }
  };
  constexpr double kTol = 1e-7;
  // Inner loops: the state of iteration 0 and every one after it.
  Repeats<1, kMax + 1> inner;
  Repeats<2, kMax + 1> passes;
  bool passes_cycled = false;
  if constexpr (kShortcut) {
    passes.clear();
    passes.period(0, {bits(y5), bits(y1)});
  }

  for (int pass = 1; pass <= kMax; ++pass) {
    ier = 0;
    const double y1_pass = y1;

    bool settled = false;
    bool cycled = false;
    if constexpr (kShortcut) {
      inner.clear();
      inner.period(0, {bits(y5)});
    }
    for (int step = 1; step <= kMax && !settled; ++step) {
      const Residuals r = residuals_of<true, false>(c, given_xs, xo, xaux, y1, y5);
      double y5_new = y5 - r.r1 / r.dr1_dy5;
      if (y5_new < 0) y5_new = y5 / 2;
      settled = std::fabs((y5_new - y5) / y5_new) < kTol;
      y5 = y5_new;
      if constexpr (kShortcut) {
        if (!settled && !cycled) {
          if (const int period = inner.period(step, {bits(y5)})) {
            skip(0, step, period, y5);
            cycled = true;
          }
        }
      }
    }
    if (!settled) ier = 2;

    settled = false;
    cycled = false;
    if constexpr (kShortcut) {
      inner.clear();
      inner.period(0, {bits(y1)});
    }
    for (int step = 1; step <= kMax && !settled; ++step) {
      const Residuals r = residuals_of<false, true>(c, given_xs, xo, xaux, y1, y5);
      double y1_new = y1 - r.r2 / r.dr2_dy1;
      if (y1_new < 0) {
        y1_new = y1 / 2;
      } else if (y1_new >= 1) {
        y1_new = y1 + (1 - y1) / 2;
      }
      settled = std::fabs((y1_new - y1) / y1_new) < kTol;
      y1 = y1_new;
      if constexpr (kShortcut) {
        if (!settled && !cycled) {
          if (const int period = inner.period(step, {bits(y1)})) {
            skip(1, step, period, y1);
            cycled = true;
          }
        }
      }
    }
    if (!settled) ier = 2;

    y3 = residuals_of<false, false>(c, given_xs, xo, xaux, y1, y5).y3;
    if (std::fabs((y1 - y1_pass) / y1) < kTol) return;
    // A pass is a function of (y5, y1) at its start; its ier and y3 are
    // those of the same pass a period later.
    if constexpr (kShortcut) {
      if (!passes_cycled) {
        if (const int period = passes.period(pass, {bits(y5), bits(y1)})) {
          skip(2, pass, period, y1);
          passes_cycled = true;  // fewer than a period remain
        }
      }
    }
  }
  ier = 2;
}

}  // namespace

Nested nested(Problem& pr, Eval& e, Setup& s, Loops loops) {
  auto& y = e.sp.y_sp;
  y[H2] = 1e-5;
  y[H2O] = 0.1;
  double previous = 2;
  int pass = 0;
  Nested out;

  set_up(pr, e, e.lnfs2, s);
  for (;;) {
    const Coef c = coefficients(e.sp.phi_sp, s.f);
    if (pr.given_xs) {
      solvxs(c.c_cos, c.c_wgs, c.c_h2s, c.c_so2, c.c_ch4, pr.c.xcomp, pr.b.xaux, y[H2], y[CO],
             y[H2O], out.ier, loops);
    } else {
      solvxc(c.c_cos, c.c_wgs, c.c_h2s, c.c_so2, c.c_ch4, pr.c.xcomp, pr.b.xaux, y[H2], y[CO],
             y[H2O], out.ier, loops);
    }
    if (out.ier != 0) warn(e, 501, y[H2], out.ier, "XOXSRK");
    ++pass;
    fill_species(y, c);
    if (pass > 100) {
      warn(e, 175, y[H2], out.ier, "XOXSRK");
      out.warned_175 = true;
      break;
    }
    if (std::fabs(y[H2O] - previous) < sp(0.0001f) * y[H2O]) break;
    previous = y[H2O];
    update_phi(pr, e, s);
  }
  results(pr, e, s);
  return out;
}

}  // namespace xoxs

void solvxs(double c_cos, double c_wgs, double c_h2s, double c_so2, double c_ch4, double xo,
            double xs, double& y5, double& y3, double& y1, int& ier, Loops loops) {
  const xoxs::Coef c{c_cos, c_wgs, c_h2s, c_so2, c_ch4};
  if (loops.shortcut) {
    xoxs::solve_nested<true>(c, true, xo, xs, y5, y3, y1, ier, loops.skips);
  } else {
    xoxs::solve_nested<false>(c, true, xo, xs, y5, y3, y1, ier, nullptr);
  }
}

void solvxc(double c_cos, double c_wgs, double c_h2s, double c_so2, double c_ch4, double xo,
            double xc, double& y5, double& y3, double& y1, int& ier, Loops loops) {
  const xoxs::Coef c{c_cos, c_wgs, c_h2s, c_so2, c_ch4};
  if (loops.shortcut) {
    xoxs::solve_nested<true>(c, false, xo, xc, y5, y3, y1, ier, loops.skips);
  } else {
    xoxs::solve_nested<false>(c, false, xo, xc, y5, y3, y1, ier, nullptr);
  }
}

void xoxsrk(const Conditions& c, const BufferSettings& b, bool given_xs, Eval& e, Loops loops) {
  xoxs::Problem pr{c, b, given_xs};
  xoxs::Setup s;
  const xoxs::Nested out = xoxs::nested(pr, e, s, loops);
  if (xoxs::meets_conditions(pr, e.sp.y_sp)) return;

  // The nested scheme can end on a false composition even where one exists
  // (its solution repels the alternation): solve the same equations again.
  // A failed attempt leaves the call as the nested scheme did.
  const Eval nested_state = e;
  if (xoxs::rescue(pr, e)) {
    e.rescued = true;
    return;
  }
  e = nested_state;

  if (!out.warned_175) warn(e, 175, e.sp.y_sp[H2], out.ier, "XOXSRK");
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  for (const int sp_i : xoxs::kSpecies) e.sp.y_sp[sp_i] = nan;
  e.res.lnf[1] = nan;
  e.res.lnf[2] = nan;
  e.lnfo2 = nan;
  e.outcome = Outcome::NoComposition;
}

}  // namespace fluidsuite::detail
