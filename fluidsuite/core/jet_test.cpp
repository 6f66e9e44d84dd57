#include "fluidsuite/core/jet.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace fluidsuite::detail {
namespace {

// Each operation against its derivatives in closed form, at P = 3, T = 2:
// value, d/dP, d/dT and d2/dT2.
TEST(Jet, EachOperationAgainstItsClosedForm) {
  const Jet p = Jet::pressure(3), t = Jet::temperature(2);
  struct Case {
    const char* what;
    Jet got;
    double v, dp, dt, dtt;
  };
  const Case cases[] = {
      {"p t^2", p * (t * t), 12, 4, 12, 6},
      {"p/t", p / t, 1.5, 0.5, -0.75, 0.75},
      {"1/t", 1 / t, 0.5, 0, -0.25, 0.25},
      {"t/2 - 1", t / 2 - 1, 0, 0, 0.5, 0},
      {"exp(p t)", exp(p * t), std::exp(6.0), 2 * std::exp(6.0), 3 * std::exp(6.0), 9 * std::exp(6.0)},
      {"log(p t)", log(p * t), std::log(6.0), 1.0 / 3, 0.5, -0.25},
      {"sqrt(t)", sqrt(t), std::sqrt(2.0), 0, 0.5 / std::sqrt(2.0), -0.25 / (2 * std::sqrt(2.0))},
      {"t^1.5", pow(t, 1.5), std::pow(2.0, 1.5), 0, 1.5 * std::sqrt(2.0), 0.75 / std::sqrt(2.0)},
      {"|p - p t|", fabs(p - p * t), 3, 1, 3, 0},
      {"(p + t) - (p - t)", (p + t) - (p - t), 4, 0, 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.got.v, c.v, 1e-14 * std::fabs(c.v) + 1e-15) << c.what;
    EXPECT_NEAR(c.got.p, c.dp, 1e-14 * std::fabs(c.dp) + 1e-15) << c.what;
    EXPECT_NEAR(c.got.t, c.dt, 1e-14 * std::fabs(c.dt) + 1e-15) << c.what;
    EXPECT_NEAR(c.got.tt, c.dtt, 1e-14 * std::fabs(c.dtt) + 1e-15) << c.what;
  }
}

// A Jet computes on its value exactly what a double computes, and compares
// by its value alone.
TEST(Jet, ValueIsTheDoubleResult) {
  const double a = 0.7, b = 1234.5678;
  const auto f = [](const auto& x, const auto& y) {
    return log(x * y + 1) / sqrt(y) - exp(-x) * pow(y, 0.25) + 3 / (x - y);
  };
  EXPECT_EQ(f(Jet::pressure(a), Jet::temperature(b)).v, f(a, b));
  EXPECT_TRUE(Jet(1, 5, 0, 0) < 2);
  EXPECT_TRUE(Jet(2, 0, 0, 0) == Jet(2, 1, 1, 1));
}

}  // namespace
}  // namespace fluidsuite::detail
