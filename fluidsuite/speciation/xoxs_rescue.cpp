#include "fluidsuite/speciation/xoxs_rescue.hpp"

#include <cmath>
#include <utility>

namespace fluidsuite::detail::xoxs {

namespace {

// Atoms of each species, and its exponents in (y1, y3, y5): every fraction is
// a monomial of the three unknowns times a coefficient, so d y/d u_k = e_k y.
struct Row {
  int s;
  double o, h, c, sul, atoms;
  Vec3 e;
};
constexpr Row kRows[] = {
    {H2O, 1, 2, 0, 0, 3, {1, 0, 0}},  {CO2, 2, 0, 1, 0, 3, {1, 1, -1}},
    {CO, 1, 0, 1, 0, 2, {0, 1, 0}},   {CH4, 0, 4, 1, 0, 5, {-1, 1, 3}},
    {H2, 0, 2, 0, 0, 2, {0, 0, 1}},   {H2S, 0, 2, 0, 1, 3, {0, 0, 1}},
    {SO2, 2, 0, 0, 1, 3, {2, 0, -2}}, {COS, 1, 0, 1, 1, 3, {0, 1, 0}},
};

// A weighted sum of the fractions and its gradient in u.
struct Lin {
  double v = 0;
  Vec3 g{};
};

// The weights are template arguments, so each sum is its own loop with its
// constants in place (the same operations in the same order: the same bits).
template <double Row::*W>
double weighted_value(const SpeciesArray& y) {
  double v = 0;
  for (const Row& r : kRows) v += r.*W * y[r.s];
  return v;
}

template <double Row::*W>
Lin weighted(const SpeciesArray& y) {
  Lin l;
  for (const Row& r : kRows) {
    const double t = r.*W * y[r.s];
    l.v += t;
    for (int k = 0; k < 3; ++k) l.g[k] += r.e[k] * t;
  }
  return l;
}

double total_value(const SpeciesArray& y) {
  double v = 0;
  for (const Row& r : kRows) v += y[r.s];
  return v;
}

Lin total(const SpeciesArray& y) {
  Lin l;
  for (const Row& r : kRows) {
    l.v += y[r.s];
    for (int k = 0; k < 3; ++k) l.g[k] += r.e[k] * y[r.s];
  }
  return l;
}

// ln(a/(a + b)), and its gradient.
double log_ratio(double a, double b, double shift) { return std::log(a / (a + b)) - shift; }
void log_ratio_gradient(const Lin& a, const Lin& b, Vec3& g) {
  const double ab = a.v + b.v;
  for (int k = 0; k < 3; ++k) g[k] = a.g[k] / a.v - (a.g[k] + b.g[k]) / ab;
}

// Gaussian elimination with partial pivoting; false when singular.
bool solve3(Mat3 a, Vec3 b, Vec3& x) {
  for (int col = 0; col < 3; ++col) {
    int piv = col;
    for (int r = col + 1; r < 3; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[piv][col])) piv = r;
    }
    if (!(std::fabs(a[piv][col]) > 0) || !std::isfinite(a[piv][col])) return false;
    std::swap(a[col], a[piv]);
    std::swap(b[col], b[piv]);
    for (int r = col + 1; r < 3; ++r) {
      const double m = a[r][col] / a[col][col];
      for (int k = col; k < 3; ++k) a[r][k] -= m * a[col][k];
      b[r] -= m * b[col];
    }
  }
  for (int r = 2; r >= 0; --r) {
    double s = b[r];
    for (int k = r + 1; k < 3; ++k) s -= a[r][k] * x[k];
    x[r] = s / a[r][r];
  }
  return true;
}

bool in_unit_range(const SpeciesArray& y) {
  for (const int s : kSpecies) {
    if (!(y[s] >= 0 && y[s] <= 1)) return false;
  }
  return true;
}

constexpr double kLnStart13[] = {-0.1, -1, -3, -6, -10, -15};   // ln y1, ln y3
constexpr double kLnStart5[] = {-0.1, -2, -5, -9, -14, -20};    // ln y5

}  // namespace

LogSystem::LogSystem(const Coef& c, bool given_xs, double xo, double xaux)
    : c_(c), given_xs_(given_xs), ln_xo_(std::log(xo)), ln_xaux_(std::log(xaux)) {}

SpeciesArray LogSystem::fractions(const Vec3& u) const {
  SpeciesArray y{};
  y[H2O] = std::exp(u[0]);
  y[CO] = std::exp(u[1]);
  y[H2] = std::exp(u[2]);
  fill_species(y, c_);
  return y;
}

double LogSystem::residual(const Vec3& u, Vec3& f, SpeciesArray& y) const {
  y = fractions(u);
  f[0] = std::log(total_value(y));
  f[1] = log_ratio(weighted_value<&Row::o>(y), weighted_value<&Row::h>(y), ln_xo_);
  const double n_c = weighted_value<&Row::c>(y);
  if (given_xs_) {
    f[2] = log_ratio(weighted_value<&Row::sul>(y), n_c, ln_xaux_);
  } else {
    f[2] = std::log(n_c / weighted_value<&Row::atoms>(y)) - ln_xaux_;
  }
  return f[0] * f[0] + f[1] * f[1] + f[2] * f[2];
}

void LogSystem::jacobian(const SpeciesArray& y, Mat3& jac) const {
  const Lin sum = total(y);
  for (int k = 0; k < 3; ++k) jac[0][k] = sum.g[k] / sum.v;
  log_ratio_gradient(weighted<&Row::o>(y), weighted<&Row::h>(y), jac[1]);
  const Lin n_c = weighted<&Row::c>(y);
  if (given_xs_) {
    log_ratio_gradient(weighted<&Row::sul>(y), n_c, jac[2]);
  } else {
    const Lin n = weighted<&Row::atoms>(y);
    for (int k = 0; k < 3; ++k) jac[2][k] = n_c.g[k] / n_c.v - n.g[k] / n.v;
  }
}

double LogSystem::eval(const Vec3& u, Vec3& f, Mat3& jac) const {
  SpeciesArray y;
  const double norm2 = residual(u, f, y);
  jacobian(y, jac);
  return norm2;
}

bool solve_from(const LogSystem& sys, Vec3 u, Vec3& root) {
  constexpr int kMaxSteps = 200;
  // The Jacobian only where a step starts: not at refused trials, nor at the
  // point that converges.
  Vec3 f;
  SpeciesArray y;
  double norm2 = sys.residual(u, f, y);
  for (int step = 0;; ++step) {
    if (norm2 < 1e-26) break;
    if (step == kMaxSteps) return false;
    Mat3 jac;
    sys.jacobian(y, jac);
    Vec3 d;
    if (!solve3(jac, {-f[0], -f[1], -f[2]}, d)) return false;
    // Halve the step until the residual drops.
    for (double lambda = 1;; lambda /= 2) {
      if (lambda < 1e-6) return false;
      const Vec3 trial{u[0] + lambda * d[0], u[1] + lambda * d[1], u[2] + lambda * d[2]};
      Vec3 f_trial;
      SpeciesArray y_trial;
      const double n_trial = sys.residual(trial, f_trial, y_trial);
      if (n_trial < norm2) {
        u = trial;
        f = f_trial;
        y = y_trial;
        norm2 = n_trial;
        break;
      }
    }
  }
  if (!in_unit_range(y)) return false;  // y is fractions(u): set with u at every step
  root = u;
  return true;
}

bool solve_all(const LogSystem& sys, Vec3& root) {
  bool found = false;
  double best_y1 = 0;
  for (const double l1 : kLnStart13) {
    for (const double l3 : kLnStart13) {
      for (const double l5 : kLnStart5) {
        Vec3 u;
        if (!solve_from(sys, {l1, l3, l5}, u)) continue;
        const double y1 = std::exp(u[0]);
        if (!found || y1 > best_y1) {
          found = true;
          best_y1 = y1;
          root = u;
        }
      }
    }
  }
  return found;
}

bool rescue(Problem& pr, Eval& e) {
  Setup s;
  double hlnfs2 = 0;
  set_up(pr, e, hlnfs2, s);  // pure-species coefficients again
  auto& y = e.sp.y_sp;
  double previous = 2;
  Vec3 u{};
  for (int pass = 1; pass <= 100; ++pass) {
    const LogSystem sys(coefficients(e.sp.phi_sp, s.f), pr.given_xs, pr.c.xcomp, pr.b.xaux);
    // Later passes start from the previous solution, all starts only if that fails.
    if (!(pass > 1 && solve_from(sys, u, u)) && !solve_all(sys, u)) return false;
    const SpeciesArray found = sys.fractions(u);
    for (const int i : kSpecies) y[i] = found[i];
    if (std::fabs(y[H2O] - previous) < sp(0.0001f) * y[H2O]) {
      results(pr, e, s);
      return true;
    }
    previous = y[H2O];
    update_phi(pr, e, s);
  }
  return false;
}

}  // namespace fluidsuite::detail::xoxs
