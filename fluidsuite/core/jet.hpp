// Forward-mode derivatives of the model kernels: a number that carries, with
// its value, its first derivatives by pressure and temperature and its second
// derivative by temperature, all propagated exactly through every operation.
// The kernels are templates on the number type: instantiated on double they
// are the models as they always were, on Jet they give the same values (the
// same operations on the value, in the same order) and their derivatives.
//
// Comparisons look at the value alone, so a branch or an iteration takes the
// same path on a Jet as on its value; a value a branch assigns from constants
// has no derivatives.
#pragma once

#include <cmath>

namespace fluidsuite::detail {

struct Jet {
  double v = 0;   // value
  double p = 0;   // d/dP, per bar
  double t = 0;   // d/dT, per K
  double tt = 0;  // d2/dT2, per K^2

  constexpr Jet() = default;
  // A constant: no derivatives.
  constexpr Jet(double value) : v(value) {}  // NOLINT: constants mix with Jets as doubles do
  constexpr Jet(double value, double dp, double dt, double dtt) : v(value), p(dp), t(dt), tt(dtt) {}

  // The independent variables of a call.
  static constexpr Jet pressure(double p_bar) { return {p_bar, 1, 0, 0}; }
  static constexpr Jet temperature(double t_kelvin) { return {t_kelvin, 0, 1, 0}; }

  Jet& operator+=(const Jet& b) { return *this = *this + b; }
  Jet& operator-=(const Jet& b) { return *this = *this - b; }
  Jet& operator*=(const Jet& b) { return *this = *this * b; }
  Jet& operator/=(const Jet& b) { return *this = *this / b; }

  friend constexpr Jet operator+(const Jet& a) { return a; }
  friend constexpr Jet operator-(const Jet& a) { return {-a.v, -a.p, -a.t, -a.tt}; }
  friend constexpr Jet operator+(const Jet& a, const Jet& b) {
    return {a.v + b.v, a.p + b.p, a.t + b.t, a.tt + b.tt};
  }
  friend constexpr Jet operator+(const Jet& a, double b) { return {a.v + b, a.p, a.t, a.tt}; }
  friend constexpr Jet operator+(double a, const Jet& b) { return {a + b.v, b.p, b.t, b.tt}; }
  friend constexpr Jet operator-(const Jet& a, const Jet& b) {
    return {a.v - b.v, a.p - b.p, a.t - b.t, a.tt - b.tt};
  }
  friend constexpr Jet operator-(const Jet& a, double b) { return {a.v - b, a.p, a.t, a.tt}; }
  friend constexpr Jet operator-(double a, const Jet& b) { return {a - b.v, -b.p, -b.t, -b.tt}; }
  friend constexpr Jet operator*(const Jet& a, const Jet& b) {
    return {a.v * b.v, a.v * b.p + a.p * b.v, a.v * b.t + a.t * b.v,
            a.v * b.tt + 2 * (a.t * b.t) + a.tt * b.v};
  }
  friend constexpr Jet operator*(const Jet& a, double b) { return {a.v * b, a.p * b, a.t * b, a.tt * b}; }
  friend constexpr Jet operator*(double a, const Jet& b) { return {a * b.v, a * b.p, a * b.t, a * b.tt}; }
  // From a = q b: q' = (a' - q b')/b, q'' = (a'' - 2 q' b' - q b'')/b. The
  // value is the quotient itself; the derivatives take the reciprocal once.
  friend constexpr Jet operator/(const Jet& a, const Jet& b) {
    const double q = a.v / b.v, inv = 1 / b.v;
    const double qt = (a.t - q * b.t) * inv;
    return {q, (a.p - q * b.p) * inv, qt, (a.tt - 2 * (qt * b.t) - q * b.tt) * inv};
  }
  friend constexpr Jet operator/(const Jet& a, double b) {
    const double inv = 1 / b;
    return {a.v / b, a.p * inv, a.t * inv, a.tt * inv};
  }
  friend constexpr Jet operator/(double a, const Jet& b) { return divide(a, b, 1 / b.v); }
  // a/b with inv the reciprocal of b's value, for a caller that has it
  // already (it divides by the same b many times): the bits of a/b.
  friend constexpr Jet divide(double a, const Jet& b, double inv) {
    const double q = a / b.v;
    const double qt = -q * b.t * inv;
    return {q, -q * b.p * inv, qt, (-2 * (qt * b.t) - q * b.tt) * inv};
  }

  friend constexpr bool operator<(const Jet& a, const Jet& b) { return a.v < b.v; }
  friend constexpr bool operator>(const Jet& a, const Jet& b) { return a.v > b.v; }
  friend constexpr bool operator<=(const Jet& a, const Jet& b) { return a.v <= b.v; }
  friend constexpr bool operator>=(const Jet& a, const Jet& b) { return a.v >= b.v; }
  friend constexpr bool operator==(const Jet& a, const Jet& b) { return a.v == b.v; }
};

// f(a) from f, f' and f'' at the value of a.
constexpr Jet chain(const Jet& a, double f, double f1, double f2) {
  return {f, f1 * a.p, f1 * a.t, f1 * a.tt + f2 * (a.t * a.t)};
}

// The elementary functions: on a double the standard library's, on a Jet the
// same value and its derivatives. Kernels call them unqualified.
using std::exp;
using std::fabs;
using std::log;
using std::pow;
using std::sqrt;

inline Jet exp(const Jet& a) {
  const double e = std::exp(a.v);
  return chain(a, e, e, e);
}
inline Jet log(const Jet& a) {
  const double inv = 1 / a.v;
  return chain(a, std::log(a.v), inv, -inv * inv);
}
// (sqrt x)' = h = 1/(2 sqrt x), (sqrt x)'' = -2 h^3.
inline Jet sqrt(const Jet& a) {
  const double s = std::sqrt(a.v), h = 0.5 / s;
  return chain(a, s, h, -2 * (h * h * h));
}
inline Jet pow(const Jet& a, double c) {
  const double f = std::pow(a.v, c);
  if (a.v == 0) return chain(a, f, c * std::pow(a.v, c - 1), c * (c - 1) * std::pow(a.v, c - 2));
  const double inv = 1 / a.v, f1 = c * f * inv;
  return chain(a, f, f1, (c - 1) * f1 * inv);
}
inline Jet fabs(const Jet& a) { return a.v < 0 ? -a : a; }

// The value of a number, for what the models do with it besides arithmetic.
constexpr double value(double x) { return x; }
constexpr double value(const Jet& x) { return x.v; }

// The number types the kernels are instantiated on.
template <class N>
inline constexpr bool kIsJet = false;
template <>
inline constexpr bool kIsJet<Jet> = true;

}  // namespace fluidsuite::detail
