#include "fluidsuite/grid.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace fluidsuite {
namespace {

TEST(AxisCount, TruncationAndDegenerateGrids) {
  using F = AxisCount::Fault;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double min, max, step;
    int count;
    F fault;
  };
  const Case cases[] = {
      {600, 1000, 150, 3, F::none},   // 600, 750, 900
      {600, 1000, 100, 5, F::none},
      {800, 800, 50, 1, F::none},     // min = max
      {600, 1000, 5000, 1, F::none},  // step beyond the range
      {0.1, 1.0, 0.1, 10, F::none},
      {600, 1000, 0, 0, F::no_nodes},
      {600, 1000, -50, 0, F::no_nodes},
      {1000, 600, 50, 0, F::no_nodes},
      {1000, 600, -50, 0, F::no_nodes},
      {nan, 1000, 50, 0, F::no_nodes},
      {600, inf, 50, 0, F::no_nodes},
      {600, 1000, nan, 0, F::no_nodes},
      {600, 1000, inf, 0, F::no_nodes},
      // A minimum of 0 or less gives no nodes, after the tests above and
      // before the count limit.
      {0, 1000, 100, 0, F::not_positive},
      {-500, 500, 250, 0, F::not_positive},
      {-1e308, 1e308, 1, 0, F::not_positive},
      {-5, -10, 1, 0, F::no_nodes},
      {1, 2147483647, 1, 2147483647, F::none},
      {1, 2147483648, 1, 0, F::too_many},
      {1e-300, 1.7e308, 1e-300, 0, F::too_many},  // the quotient overflows
      {1e-10, 1, 1e-320, 0, F::too_many},
  };
  for (const Case& c : cases) {
    const AxisCount a = axis_count(c.min, c.max, c.step);
    EXPECT_EQ(a.count, c.count) << c.min << " " << c.max << " " << c.step;
    EXPECT_EQ(a.fault, c.fault) << c.min << " " << c.max << " " << c.step;
  }
}

// Temperature outer, pressure inner, each coordinate the previous one plus
// the step (not min + k step: the last digits differ), and the sink can end
// the run.
TEST(RunGrid, NodesInFileOrderByRepeatedAddition) {
  const Grid g = make_grid(0.1, 1.0, 0.1, 300.1, 300.75, 0.3);
  ASSERT_EQ(g.np, 10);
  ASSERT_EQ(g.nt, 3);
  Fluid fluid{fluidsuite::Setup(0)};
  std::vector<Node> seen;
  const auto n = run_grid(fluid, g, 0.5, [&](const Node& node, const Result& r) {
    EXPECT_TRUE(r.ok());
    seen.push_back(node);
    return true;
  });
  ASSERT_EQ(n, 30);
  double t = 300.1 - 0.3;
  for (int i = 0; i < 3; ++i) {
    t = t + 0.3;
    double p = 0.1 - 0.1;
    for (int j = 0; j < 10; ++j) {
      p = p + 0.1;
      const Node& node = seen[i * 10 + j];
      EXPECT_EQ(node.index, i * 10 + j);
      EXPECT_EQ(node.it, i);
      EXPECT_EQ(node.ip, j);
      EXPECT_EQ(node.p, p);
      EXPECT_EQ(node.t, t);
    }
  }
  EXPECT_NE(seen[9].p, 0.1 + 9 * 0.1);  // accumulation, not multiplication

  int calls = 0;
  EXPECT_EQ(run_grid(fluid, g, 0.5, [&](const Node&, const Result&) { return ++calls < 4; }), 4);
  EXPECT_EQ(run_grid(fluid, make_grid(1000, 500, 100, 600, 700, 100), 0.5,
                     [](const Node&, const Result&) { return true; }),
            0);
}

}  // namespace
}  // namespace fluidsuite
