#include "fluidsuite/speciation/xoxs.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/format.hpp"
#include "fluidsuite/speciation/xoxs_test_support.hpp"

namespace fluidsuite::detail {
namespace {

using namespace xoxs_test;

// The residual derivatives of the two Newton iterations against central
// differences, over coefficient sets of real points and a synthetic one that
// weights every term.
TEST(XoxsResiduals, DerivativesMatchCentralDifferences) {
  const xoxs::Coef synthetic{0.3, 2.0, 50, 1e-3, 5.0};
  struct Case {
    xoxs::Coef c;
    bool given_xs;
    double xo, xaux, y1, y5;
  };
  const xoxs::Coef c19 = point_coefficients({19, 0.3, 0.9, 2000, 900});
  const xoxs::Coef c20 = point_coefficients({20, 0.3, 0.05, 6000, 900});
  const Case cases[] = {
      {c19, true, 0.3, 0.9, 0.4, 1e-3},     {c19, true, 0.3, 0.9, 0.05, 2e-5},
      {c19, true, 0.45, 0.5, 0.8, 0.02},    {c20, false, 0.3, 0.05, 0.6, 1.5e-3},
      {c20, false, 0.2, 0.1, 0.1, 1e-5},    {c20, false, 0.5, 0.2, 0.9, 0.05},
      {synthetic, true, 0.3, 0.4, 0.3, 0.1}, {synthetic, false, 0.35, 0.1, 0.3, 0.1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "xs " << k.given_xs << " y1 " << k.y1 << " y5 " << k.y5);
    const xoxs::Residuals r = xoxs::residuals(k.c, k.given_xs, k.xo, k.xaux, k.y1, k.y5);
    const double h5 = 1e-6 * k.y5, h1 = 1e-6 * k.y1;
    const double d5 = (xoxs::residuals(k.c, k.given_xs, k.xo, k.xaux, k.y1, k.y5 + h5).r1 -
                       xoxs::residuals(k.c, k.given_xs, k.xo, k.xaux, k.y1, k.y5 - h5).r1) /
                      (2 * h5);
    const double d1 = (xoxs::residuals(k.c, k.given_xs, k.xo, k.xaux, k.y1 + h1, k.y5).r2 -
                       xoxs::residuals(k.c, k.given_xs, k.xo, k.xaux, k.y1 - h1, k.y5).r2) /
                      (2 * h1);
    EXPECT_NEAR(r.dr1_dy5, d5, 1e-6 * std::fabs(d5) + 1e-9);
    EXPECT_NEAR(r.dr2_dy1, d1, 1e-6 * std::fabs(d1) + 1e-9);
  }
}

// y3 made explicit from one condition meets that condition exactly, whatever
// y1 and y5: X(S) for solvxs, X(O) for solvxc.
TEST(XoxsResiduals, ExplicitCoMeetsItsCondition) {
  const xoxs::Coef c19 = point_coefficients({19, 0.3, 0.7, 4000, 1000});
  const xoxs::Coef c20 = point_coefficients({20, 0.3, 0.05, 4000, 1000});
  for (const double y1 : {0.05, 0.3, 0.7}) {
    for (const double y5 : {1e-5, 1e-3, 0.05}) {
      const double xs = 0.7, xo = 0.3;
      SpeciesArray y{};
      y[H2O] = y1;
      y[H2] = y5;
      y[CO] = xoxs::residuals(c19, true, xo, xs, y1, y5).y3;
      xoxs::fill_species(y, c19);
      Atoms a = atoms(y);
      EXPECT_NEAR(a.n_s / (a.n_s + a.n_c), xs, 1e-13);
      y[CO] = xoxs::residuals(c20, false, xo, 0.05, y1, y5).y3;
      xoxs::fill_species(y, c20);
      a = atoms(y);
      EXPECT_NEAR(a.n_o / (a.n_o + a.n_h), xo, 1e-13);
    }
  }
}

// Nodes where the nested scheme converges by itself.
constexpr Node kNestedNodes[] = {
    {19, 0.3, 0.9, 2000, 900},  {19, 0.3, 0.9, 6000, 1100}, {19, 0.3, 0.5, 5000, 900},
    {19, 0.3, 0.5, 2000, 1100}, {19, 0.45, 0.7, 3000, 800}, {20, 0.5, 0.1, 2000, 900},
    {20, 0.5, 0.1, 6000, 1050}, {20, 0.4, 0.05, 4000, 1000}, {20, 0.4, 0.05, 5000, 900},
};

TEST(Xoxsrk, ConvergedNodesMeetConditionsAndEquilibria) {
  for (const Node& n : kNestedNodes) {
    SCOPED_TRACE(testing::Message() << "code " << n.code << " " << n.p << " bar " << n.t << " K");
    ModelCall r(n);
    r.run();
    EXPECT_EQ(r.st.outcome, Outcome::Ok);
    expect_composition(r, 1e-6);
    expect_equilibria(r);
    EXPECT_EQ(r.console_text(), "");
  }
}

// Where the nested scheme converges, the call gives exactly what the nested
// scheme alone gives: same state, same console text.
TEST(Xoxsrk, ConvergedNodesAreTheNestedSchemeBitForBit) {
  std::vector<Node> nodes(std::begin(kNestedNodes), std::end(kNestedNodes));
  nodes.push_back({19, 0.3, 0.5, 2000, 1000});  // converges after warnings 501
  nodes.push_back({19, 0.3, 0.5, 4000, 1050});
  for (const Node& n : nodes) {
    SCOPED_TRACE(testing::Message() << "code " << n.code << " " << n.p << " bar " << n.t << " K");
    ModelCall full(n), alone(n);
    full.run();
    xoxs::Problem pr = alone.problem();
    xoxs::Setup s;
    xoxs::nested(pr, alone.st, s);
    ASSERT_TRUE(xoxs::meets_conditions(pr, alone.st.sp.y_sp));
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    EXPECT_TRUE(same(full.st.sp.y_sp, alone.st.sp.y_sp));
    EXPECT_TRUE(same(full.st.sp.phi_sp, alone.st.sp.phi_sp));
    EXPECT_TRUE(same(full.st.sp.v_sp, alone.st.sp.v_sp));
    EXPECT_TRUE(same(full.st.res.lnf, alone.st.res.lnf));
    EXPECT_TRUE(same(full.st.res.vmol, alone.st.res.vmol));
    EXPECT_TRUE(same(full.st.lnfo2, alone.st.lnfo2));
    EXPECT_TRUE(same(full.st.lnfs2, alone.st.lnfs2));
    EXPECT_EQ(full.st.outcome, alone.st.outcome);
    EXPECT_EQ(full.console_text(), alone.console_text());
  }
}

// The sulphur buffer sets 1/2 ln f(S2); X(S) and X(C) enter the solvers only.
TEST(Xoxsrk, SulphurBufferAndSecondRatio) {
  const Node n{20, 0.4, 0.05, 4000, 1000};
  ModelCall pyrrhotite(n, 2, 0.95);
  pyrrhotite.run();
  const double nfe = 0.95 / 1.95, t = n.t, p = n.p;
  const double h = sp(45.2458f) * std::sqrt(1 - sp(1.9962f) * nfe) + sp(197.6309f) * nfe -
                   sp(94.33691f) + (sp(80624.79f) + sp(0.2273782f) * p - sp(197630.9f) * nfe) / t;
  EXPECT_EQ(pyrrhotite.st.lnfs2, h);
  ModelCall given(n, 3, -10.0);
  given.st.lnfs2 = 123;
  given.run();
  EXPECT_EQ(given.st.lnfs2, -5.0);

  for (const int code : {19, 20}) {
    ModelCall a({code, 0.3, 0.2, 3000, 1000}), b({code, 0.3, 0.6, 3000, 1000});
    xoxs::Problem pa = a.problem(), pb = b.problem();
    xoxs::Setup sa, sb;
    double ha = 0, hb = 0;
    xoxs::set_up(pa, a.st, ha, sa);
    xoxs::set_up(pb, b.st, hb, sb);
    EXPECT_NEAR(sa.f.k_wgs, sb.f.k_wgs, 1e-12 * sa.f.k_wgs);
    EXPECT_NEAR(sa.f.k_ch4, sb.f.k_ch4, 1e-12 * sa.f.k_ch4);
    EXPECT_NEAR(sa.f.k_so2, sb.f.k_so2, 1e-12 * sa.f.k_so2);
    EXPECT_EQ(sa.f.k_h2s, sb.f.k_h2s);
    EXPECT_EQ(sa.f.k_cos, sb.f.k_cos);
  }
}

// The solvers return on a settled y1 with both conditions met.
TEST(Xoxsrk, SolversMeetBothConditions) {
  int settled = 0;
  for (const Node& n : kNestedNodes) {
    const xoxs::Coef c = point_coefficients(n);
    double y5 = 1e-5, y1 = 0.1, y3 = 0;
    int ier = -1;
    if (n.code == 19) {
      solvxs(c.c_cos, c.c_wgs, c.c_h2s, c.c_so2, c.c_ch4, n.xo, n.xaux, y5, y3, y1, ier);
    } else {
      solvxc(c.c_cos, c.c_wgs, c.c_h2s, c.c_so2, c.c_ch4, n.xo, n.xaux, y5, y3, y1, ier);
    }
    if (ier != 0) continue;  // not every start settles at pure-species coefficients
    ++settled;
    SpeciesArray y{};
    y[H2O] = y1;
    y[CO] = y3;
    y[H2] = y5;
    xoxs::fill_species(y, c);
    const Atoms a = atoms(y);
    EXPECT_NEAR(a.sum, 1, 1e-6);
    EXPECT_NEAR(a.n_o / (a.n_o + a.n_h), n.xo, 1e-6);
    EXPECT_NEAR(n.code == 19 ? a.n_s / (a.n_s + a.n_c) : a.n_c / a.n, n.xaux, 1e-6);
  }
  EXPECT_GE(settled, 3);
}

// No composition of the eight species meets X(O) 0.3 and X(S) 0.1 here: the
// row is not-a-number with one non-convergence warning, whether or not the
// nested scheme warned already, and the next call computes normally.
TEST(Xoxsrk, NoCompositionGivesNanRowAndOneWarning) {
  const Node nodes[] = {
      {19, 0.3, 0.1, 2000, 1000},  // nested scheme ends on warnings 501
      {19, 0.3, 0.1, 2000, 1050},  // nested scheme ends without a warning
      {19, 0.3, 0.1, 2000, 900},   // nested scheme raises 175 after 100 passes itself
  };
  for (const Node& n : nodes) {
    SCOPED_TRACE(testing::Message() << n.p << " bar " << n.t << " K");
    ModelCall r(n);
    r.run();
    EXPECT_EQ(r.st.outcome, Outcome::NoComposition);
    for (const int i : xoxs::kSpecies) EXPECT_TRUE(std::isnan(r.st.sp.y_sp[i])) << i;
    EXPECT_EQ(r.st.sp.y_sp[O2], 0);
    EXPECT_TRUE(std::isnan(r.st.res.lnf[1]));
    EXPECT_TRUE(std::isnan(r.st.res.lnf[2]));
    EXPECT_TRUE(std::isnan(r.st.lnfo2));
    const std::string text = r.console_text();
    EXPECT_EQ(count(text, "**warning kol175** speciation routine XOXSRK did not converge"), 1);

    // The rest of the state is what the nested scheme left.
    ModelCall alone(n);
    xoxs::Problem pr = alone.problem();
    xoxs::Setup s;
    xoxs::nested(pr, alone.st, s);
    EXPECT_EQ(std::memcmp(&r.st.sp.phi_sp, &alone.st.sp.phi_sp, sizeof r.st.sp.phi_sp), 0);
    EXPECT_EQ(std::memcmp(&r.st.res.vmol, &alone.st.res.vmol, sizeof(double)), 0);
    EXPECT_EQ(r.st.lnfs2, alone.st.lnfs2);

    // The next call, even on the record the failed one left, computes normally.
    r.at(2000, 900);
    r.buf.xaux = 0.9;
    r.run();
    expect_composition(r, 1e-6);
  }
}

// Warning 175 of the nested scheme carries y(H2) and ier of its last pass.
TEST(Xoxsrk, NonConvergenceWarningText) {
  ModelCall r({19, 0.3, 0.1, 2000, 1000});
  r.run();
  const std::string text = r.console_text();
  EXPECT_NE(text.find(" **warning unspecified** ier =501 routine XOXSRK r = 0.625857E-02 int =         2\n"),
            std::string::npos);
  EXPECT_NE(text.find(" **warning kol175** speciation routine XOXSRK did not converge \n"
                      " possibly due to graphite super-saturation. ier = 0 real =      0.18061E-01\n"),
            std::string::npos);
}

// The shortcut of the nested scheme (each loop ended at the first exact repeat
// of its state) against every loop run to its limit, on random nodes of both
// codes over all three sulphur buffers, wide P, T, X(O) and X(S) or X(C):
// the whole record bit for bit, every notice, the console text and the rows
// of the result file. The set reaches the not-a-number fixed point and cycles
// of many periods in each of the three loops.
TEST(XoxsrkShortcut, RandomNodesGiveTheFullRunBitForBit) {
  std::mt19937_64 rng(20240528);
  const auto uniform = [&](double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(rng() >> 11) * 0x1p-53);
  };
  constexpr int kNodes = 400;
  static const common::Layout kRow("(20(G12.6,1X))");
  Skips skips;
  std::string console_full, console_short, file_full, file_short;
  int nan_rows = 0, mismatches = 0;
  for (int i = 0; i < kNodes; ++i) {
    const int code = i % 2 ? 20 : 19;
    const Node n{code, uniform(0.02, 0.9), code == 19 ? uniform(0.02, 0.98) : uniform(0.005, 0.33),
                 uniform(200, 30000), uniform(500, 1500)};
    const int buffer = 1 + static_cast<int>(rng() % 3);
    const double param = buffer == 2 ? uniform(0.8, 1.0) : buffer == 3 ? uniform(-25, 5) : 0;
    ModelCall full(n, buffer, param), shortcut(n, buffer, param);
    xoxsrk(full.cond, full.buf, full.given_xs, full.st, kFullLoops);
    xoxsrk(shortcut.cond, shortcut.buf, shortcut.given_xs, shortcut.st, {true, &skips});

    const auto rows = [&](const ModelCall& r) {
      const Atoms at = atoms(r.st.sp.y_sp);
      std::vector<common::Value> v = {n.p, n.t - sp(273.15f), r.st.lnfo2, at.n_o / (at.n_o + at.n_h)};
      for (const int s : xoxs::kSpecies) v.push_back(r.st.sp.y_sp[s]);
      std::string line;
      kRow.write(line, std::span<const common::Value>(v));
      return line;
    };
    const auto bits_equal = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const Eval &a = full.st, &b = shortcut.st;
    const bool same = a.outcome == b.outcome && bits_equal(a.res.vmol, b.res.vmol) &&
                      bits_equal(a.res.lnf, b.res.lnf) && bits_equal(a.sp.y_sp, b.sp.y_sp) &&
                      bits_equal(a.sp.phi_sp, b.sp.phi_sp) && bits_equal(a.sp.v_sp, b.sp.v_sp) &&
                      bits_equal(a.hyb.phi_mrk_pure, b.hyb.phi_mrk_pure) &&
                      bits_equal(a.hyb.dv_hs_mrk, b.hyb.dv_hs_mrk) && bits_equal(a.lnfo2, b.lnfo2) &&
                      bits_equal(a.lnfs2, b.lnfs2) && bits_equal(a.volume, b.volume);
    bool same_notices = full.notices.size() == shortcut.notices.size();
    for (std::size_t k = 0; same_notices && k < full.notices.size(); ++k) {
      const Notice &x = full.notices[k], &y = shortcut.notices[k];
      same_notices = x.code == y.code && x.routine == y.routine && x.text == y.text && x.console == y.console;
    }
    if ((!same || !same_notices) && ++mismatches <= 5) {
      ADD_FAILURE() << "node " << i << ": code " << code << " buffer " << buffer << " " << param
                    << " X(O) " << n.xo << " xaux " << n.xaux << " " << n.p << " bar " << n.t
                    << " K: record " << (same ? "same" : "differs") << ", notices "
                    << (same_notices ? "same" : "differ");
    }
    if (a.outcome == Outcome::NoComposition) ++nan_rows;
    console_full += full.console_text();
    console_short += shortcut.console_text();
    file_full += rows(full);
    file_short += rows(shortcut);
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(console_full == console_short);
  EXPECT_TRUE(file_full == file_short);

  // What the set covers.
  std::ostringstream cover;
  cover << kNodes << " nodes, " << nan_rows << " without a composition; " << skips.nan
        << " loops ended at the not-a-number fixed point, " << skips.iterations
        << " iterations skipped\n";
  const char* const names[] = {"y5 loops", "y1 loops", "passes"};
  for (int loop = 0; loop < 3; ++loop) {
    cover << names[loop] << " ended on a repeat, by period:";
    int periods = 0;
    for (int period = 1; period < 102; ++period) {
      if (const long k = skips.by_period[loop][period]) {
        cover << " " << period << ":" << k;
        if (period > 1) ++periods;
      }
    }
    cover << "\n";
    EXPECT_GT(skips.by_period[loop][1], 0) << names[loop];
    EXPECT_GE(periods, 3) << names[loop] << ": cycles longer than one";
  }
  EXPECT_GT(skips.nan, 0);
  EXPECT_GT(nan_rows, 0);
  std::printf("%s", cover.str().c_str());
}

}  // namespace
}  // namespace fluidsuite::detail
