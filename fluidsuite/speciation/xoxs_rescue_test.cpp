#include "fluidsuite/speciation/xoxs_rescue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fluidsuite/speciation/xoxs_test_support.hpp"

namespace fluidsuite::detail {
namespace {

using namespace xoxs_test;

std::vector<Node> grid(int code, double xo, double xaux) {
  std::vector<Node> nodes;
  for (const double t : {900.0, 950.0, 1000.0, 1050.0, 1100.0}) {
    for (const double p : {2000.0, 3000.0, 4000.0, 5000.0, 6000.0}) nodes.push_back({code, xo, xaux, p, t});
  }
  return nodes;
}

TEST(XoxsLogSystem, JacobianMatchesCentralDifferences) {
  struct Case {
    Node n;
    xoxs::Vec3 u;
  };
  const Case cases[] = {
      {{19, 0.3, 0.5, 3000, 1000}, {-0.8, -7, -6.5}},
      {{19, 0.1, 0.1, 1000, 800}, {-4, -2, -6}},
      {{20, 0.3, 0.05, 6000, 900}, {-0.5, -7.4, -6.5}},
      {{20, 0.5, 0.1, 2000, 1100}, {-2, -1, -3}},
  };
  for (const Case& k : cases) {
    const xoxs::LogSystem sys(point_coefficients(k.n), k.n.code == 19, k.n.xo, k.n.xaux);
    xoxs::Vec3 f;
    xoxs::Mat3 jac;
    sys.eval(k.u, f, jac);
    const double h = 1e-7;
    for (int col = 0; col < 3; ++col) {
      xoxs::Vec3 up = k.u, dn = k.u, fp, fm;
      xoxs::Mat3 unused;
      up[col] += h;
      dn[col] -= h;
      sys.eval(up, fp, unused);
      sys.eval(dn, fm, unused);
      for (int row = 0; row < 3; ++row) {
        const double d = (fp[row] - fm[row]) / (2 * h);
        EXPECT_NEAR(jac[row][col], d, 1e-6 * std::fabs(d) + 1e-8) << row << "," << col;
      }
    }
  }
}

// Where two compositions meet the conditions, the one richer in H2O is taken;
// a start that already is a solution comes back unchanged.
TEST(XoxsLogSystem, TakesTheCompositionWithMostH2O) {
  const Node n{19, 0.1, 0.1, 1000, 800};
  const xoxs::LogSystem sys(point_coefficients(n), true, n.xo, n.xaux);
  double lowest = 1, highest = 0;
  for (const double l1 : {-0.1, -1.0, -3.0, -6.0, -10.0, -15.0}) {
    for (const double l3 : {-0.1, -1.0, -3.0, -6.0, -10.0, -15.0}) {
      for (const double l5 : {-0.1, -2.0, -5.0, -9.0, -14.0, -20.0}) {
        xoxs::Vec3 u;
        if (!xoxs::solve_from(sys, {l1, l3, l5}, u)) continue;
        lowest = std::fmin(lowest, std::exp(u[0]));
        highest = std::fmax(highest, std::exp(u[0]));
      }
    }
  }
  EXPECT_LT(lowest, 1e-4);  // a CO-rich root with y(H2O) about 7e-6
  xoxs::Vec3 best;
  ASSERT_TRUE(xoxs::solve_all(sys, best));
  EXPECT_EQ(std::exp(best[0]), highest);
  EXPECT_NEAR(highest, 0.01874, 0.00001);
  xoxs::Vec3 again;
  ASSERT_TRUE(xoxs::solve_from(sys, best, again));
  EXPECT_EQ(again, best);
}

// Code 20 at X(O) 0.3, X(C) 0.05: the nested scheme fails at every node of
// the grid, though a composition exists at each; the second solve finds it,
// meeting the conditions and every equilibrium with the final coefficients,
// and writes nothing beyond the nested scheme's own warnings.
TEST(XoxsRescue, SolvesEveryNodeOfTheCode20Grid) {
  int nested_failed = 0, solved = 0;
  for (const Node& n : grid(20, 0.3, 0.05)) {
    SCOPED_TRACE(testing::Message() << n.p << " bar " << n.t << " K");
    ModelCall alone(n), full(n);
    xoxs::Problem pr = alone.problem();
    xoxs::Setup s;
    xoxs::nested(pr, alone.st, s);
    nested_failed += !xoxs::meets_conditions(pr, alone.st.sp.y_sp);
    full.run();
    EXPECT_EQ(full.st.outcome, Outcome::Ok);
    solved += full.meets_conditions();
    expect_composition(full, 1e-9);
    expect_equilibria(full);
    EXPECT_EQ(full.console_text(), alone.console_text());
  }
  EXPECT_EQ(nested_failed, 25);
  EXPECT_EQ(solved, 25);
}

TEST(XoxsRescue, KnownCompositionAt6000Bar900K) {
  ModelCall r({20, 0.3, 0.05, 6000, 900});
  r.run();
  const auto& y = r.st.sp.y_sp;
  EXPECT_NEAR(y[H2O], 0.6154, 0.00005);
  EXPECT_NEAR(y[CO2], 0.0998, 0.00005);
  EXPECT_NEAR(y[CH4], 0.0539, 0.00005);
  EXPECT_NEAR(y[H2S], 0.2278, 0.00005);
  EXPECT_NEAR(r.st.lnfo2, -45.49, 0.005);
  EXPECT_EQ(r.console_text(), "");  // the nested scheme ended on y(H2O) = 1 without a warning
}

// Code 19 at X(O) 0.3 and X(S) 0.1 has a composition only at 6000 bar, 900 K
// of this grid; every other node is a not-a-number row with one warning.
TEST(XoxsRescue, Code19GridWithoutCompositionsGivesNanRows) {
  int solved = 0;
  for (const Node& n : grid(19, 0.3, 0.1)) {
    SCOPED_TRACE(testing::Message() << n.p << " bar " << n.t << " K");
    ModelCall r(n);
    r.run();
    const std::string text = r.console_text();
    if (r.meets_conditions()) {
      ++solved;
      EXPECT_EQ(n.p, 6000);
      EXPECT_EQ(n.t, 900);
      expect_composition(r, 1e-9);
      expect_equilibria(r);
    } else {
      EXPECT_EQ(r.st.outcome, Outcome::NoComposition);
      EXPECT_TRUE(std::isnan(r.st.sp.y_sp[H2O]));
      EXPECT_TRUE(std::isnan(r.st.lnfo2));
      EXPECT_EQ(count(text, "**warning kol175**"), 1);
    }
  }
  EXPECT_EQ(solved, 1);
}

// Code 19 where compositions exist: every node solved, rescued or not.
TEST(XoxsRescue, SolvesCode19GridsWhereCompositionsExist) {
  for (const double xs : {0.5, 0.7}) {
    int solved = 0;
    for (const Node& n : grid(19, 0.3, xs)) {
      SCOPED_TRACE(testing::Message() << "X(S) " << xs << " " << n.p << " bar " << n.t << " K");
      ModelCall r(n);
      r.run();
      solved += r.meets_conditions();
      expect_composition(r, 1e-6);
      expect_equilibria(r);
    }
    EXPECT_EQ(solved, 25);
  }
}

// Where the nested scheme converges, the second solve on its own finds the
// same composition (to the fugacity-coefficient loop's tolerance).
TEST(XoxsRescue, AgreesWithTheNestedSchemeWhereThatConverges) {
  const Node nodes[] = {{19, 0.3, 0.9, 2000, 900}, {19, 0.3, 0.5, 5000, 900},
                        {19, 0.3, 0.9, 4000, 1100}, {20, 0.4, 0.05, 3000, 1050},
                        {20, 0.5, 0.1, 6000, 900}};
  for (const Node& n : nodes) {
    SCOPED_TRACE(testing::Message() << "code " << n.code << " " << n.p << " bar " << n.t << " K");
    ModelCall nested(n), rescued(n);
    xoxs::Problem pn = nested.problem(), prs = rescued.problem();
    xoxs::Setup s;
    xoxs::nested(pn, nested.st, s);
    ASSERT_TRUE(xoxs::meets_conditions(pn, nested.st.sp.y_sp));
    ASSERT_TRUE(xoxs::rescue(prs, rescued.st));
    for (const int i : xoxs::kSpecies) {
      EXPECT_NEAR(rescued.st.sp.y_sp[i], nested.st.sp.y_sp[i], 1e-5 * nested.st.sp.y_sp[i]) << i;
    }
    EXPECT_NEAR(rescued.st.lnfo2, nested.st.lnfo2, 1e-5);
    EXPECT_NEAR(rescued.st.res.vmol, nested.st.res.vmol, 1e-4);
  }
}

}  // namespace
}  // namespace fluidsuite::detail
