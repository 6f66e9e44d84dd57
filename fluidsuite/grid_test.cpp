#include "fluidsuite/grid.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fluidsuite/core/grid_bounds.hpp"
#include "fluidsuite/models.hpp"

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
      // So does a first node formed at 0: the axis starts from min - step
      // and adds step, which loses a minimum far below the step.
      {1e-300, 10, 1, 0, F::not_positive},
      {1e-17, 1e9, 1, 0, F::not_positive},
      {4e-14, 1e6, 1000, 0, F::not_positive},
      {1e-16, 10, 1, 11, F::none},  // formed at 1.1e-16, above 0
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

TEST(MakeGrid, FirstNodeAtZeroAndTheBoundOnAllNodes) {
  // The first node as the grid forms it is the one tested.
  const Grid zero_p = make_grid(1e-300, 100, 1, 500, 600, 50);
  EXPECT_EQ(zero_p.p_fault, AxisCount::Fault::not_positive);
  EXPECT_EQ(zero_p.nodes(), 0);
  const Grid zero_t = make_grid(1000, 2000, 500, 1e-300, 600, 50);
  EXPECT_EQ(zero_t.t_fault, AxisCount::Fault::not_positive);
  EXPECT_EQ(zero_t.nt, 0);
  EXPECT_EQ(zero_t.np, 3);
  // Each axis within its limit, the whole beyond 10^12 nodes: no nodes at all.
  const Grid huge = make_grid(1, 2147483647, 1, 1, 2147483647, 1);
  EXPECT_TRUE(huge.too_many_nodes);
  EXPECT_EQ(huge.np, 0);
  EXPECT_EQ(huge.nt, 0);
  EXPECT_EQ(huge.p_fault, AxisCount::Fault::none);
  const Grid at_bound = make_grid(1, 1e6, 1, 1, 1e6, 1);
  EXPECT_FALSE(at_bound.too_many_nodes);
  EXPECT_EQ(at_bound.nodes(), kMaxGridNodes);
  EXPECT_TRUE(make_grid(1, 1e6, 1, 1, 1e6 + 1, 1).too_many_nodes);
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

// Every code with choices that reach its main paths.
struct CodeCase {
  int code;
  Choices choices;
  double x;
};

std::vector<CodeCase> every_code() {
  std::vector<CodeCase> v;
  for (int code = 0; code < 24; ++code) {
    if (code == 14) continue;
    Choices c;
    double x = 0.3;
    switch (code) {
      case 4: x = 0.5; break;  // reset to pure CO2, warned once
      case 7: break;
      case 8: c.buffer = 1; c.offset = -2; x = 1; break;
      case 9: x = 1; break;
      case 10: case 11: x = 1.0 / 3.0; break;  // evalxh fails at low T: rows from the node before
      case 12: c.sulphur_buffer = 3; c.log_fs2 = -2; break;
      case 17: c.sulphur_buffer = 2; c.fe_s = 0.9; break;
      case 19: c.sulphur_buffer = 3; c.log_fs2 = -2; c.xs = 0.1; break;
      case 20: c.xc = 0.05; break;
      default: break;
    }
    v.push_back({code, c, x});
  }
  return v;
}

// A grid over which a code is quick enough, low temperatures included.
Grid grid_for(int code, double scale) {
  const bool slow = code == 4 || code == 19 || code == 20 || code == 21;
  const int n = slow ? 3 : static_cast<int>(12 * scale);
  const double tmin = code == 4 ? 320 : 290;  // CO2 by Bottinga & Richet stops near its critical point
  return make_grid(300, 300 + 29000.0 * (n - 1) / n, 29000.0 / n, tmin, tmin + 1100.0 * (n - 1) / n,
                   1100.0 / n);
}

bool same(const Result& a, const Result& b) {
  if (a.status != b.status || a.message_code != b.message_code) return false;
  // The row field by field: a memcmp of the whole would read its padding.
  if (std::memcmp(&a.y, &b.y, sizeof a.y) || std::memcmp(&a.ln_f, &b.ln_f, sizeof a.ln_f) ||
      std::memcmp(&a.phi, &b.phi, sizeof a.phi) || std::memcmp(&a.row.y, &b.row.y, sizeof a.row.y) ||
      a.row.n != b.row.n)
    return false;
  const double av[] = {a.v_cm3_per_mol, a.ln_fo2, a.ln_fs2, a.x_o, a.row.ln_fo2, a.row.x_o};
  const double bv[] = {b.v_cm3_per_mol, b.ln_fo2, b.ln_fs2, b.x_o, b.row.ln_fo2, b.row.x_o};
  if (std::memcmp(av, bv, sizeof av)) return false;
  if (a.notices.size() != b.notices.size()) return false;
  for (std::size_t k = 0; k < a.notices.size(); ++k)
    if (a.notices[k].text != b.notices[k].text || a.notices[k].code != b.notices[k].code) return false;
  return true;
}

std::vector<Result> collect_sequential(const fluidsuite::Setup& s, const Grid& g, double x) {
  std::vector<Result> out;
  Fluid fluid(s);
  run_grid(fluid, g, x, [&](const Node&, const Result& r) {
    out.push_back(r);
    return true;
  });
  return out;
}

// Threads whatever the model's cost: a cheap model would stay on the calling
// thread.
constexpr std::chrono::nanoseconds kAlwaysThreads{0};

// The grid on eight threads hands on, in order, what one fluid gives node by
// node: every value and notice, for every code, warnings, stops and NaN rows
// included.
TEST(RunGrid, EightThreadsGiveTheSequentialResults) {
  for (const CodeCase& c : every_code()) {
    const fluidsuite::Setup s(c.code, c.choices);
    const Grid g = grid_for(c.code, 1);
    const std::vector<Result> seq = collect_sequential(s, g, c.x);
    std::vector<Result> par;
    std::vector<std::int64_t> order;
    const auto n = run_grid(s, g, c.x, 8, [&](const Node& node, const Result& r) {
      order.push_back(node.index);
      par.push_back(r);
      return r.status != Status::stopped;  // as fluidcalc ends its run
    }, {}, kAlwaysThreads);
    ASSERT_EQ(n, static_cast<std::int64_t>(par.size())) << c.code;
    int notices = 0, failed = 0;
    for (std::size_t k = 0; k < par.size(); ++k) {
      EXPECT_EQ(order[k], static_cast<std::int64_t>(k)) << c.code;
      EXPECT_TRUE(same(par[k], seq[k])) << "code " << c.code << " node " << k;
      notices += !seq[k].notices.empty();
      failed += !seq[k].ok();
    }
    if (par.back().status != Status::stopped) {
      EXPECT_EQ(par.size(), seq.size()) << c.code;
    }
    RecordProperty("code" + std::to_string(c.code),
                   std::to_string(notices) + " with notices, " + std::to_string(failed) + " failed");
  }
}

// The work ahead bounded in bytes: with bounds of a few hundred bytes, chunks
// end early at almost every node that has a notice and their rests are taken
// up by other workers, chunks are not kept for their storage, and a slow sink
// holds the workers back; the results are still, in order, what one fluid
// gives node by node (code 4's rests start from the node before).
TEST(RunGrid, WorkAheadBoundedInBytesGivesTheSequentialResults) {
  detail::AheadBounds tiny;
  tiny.ahead_bytes = 600;
  tiny.chunk_bytes = 300;
  tiny.spare_bytes = 1000;
  tiny.keep_bytes = 400;
  for (const CodeCase& c : every_code()) {
    const fluidsuite::Setup s(c.code, c.choices);
    const Grid g = grid_for(c.code, 2);
    const std::vector<Result> seq = collect_sequential(s, g, c.x);
    std::vector<Result> par;
    const auto n = detail::run_grid(s, g, c.x, 8, [&](const Node& node, const Result& r) {
      EXPECT_EQ(node.index, static_cast<std::int64_t>(par.size())) << c.code;
      par.push_back(r);
      if (par.size() % 7 == 1) std::this_thread::sleep_for(std::chrono::microseconds(200));  // a slow reader
      return r.status != Status::stopped;
    }, {}, kAlwaysThreads, tiny);
    ASSERT_EQ(n, static_cast<std::int64_t>(par.size())) << c.code;
    int with_notices = 0;
    for (std::size_t k = 0; k < par.size(); ++k) {
      EXPECT_TRUE(same(par[k], seq[k])) << "code " << c.code << " node " << k;
      with_notices += !seq[k].notices.empty();
    }
    if (par.back().status != Status::stopped) {
      EXPECT_EQ(par.size(), seq.size()) << c.code;
    }
    RecordProperty("code" + std::to_string(c.code), std::to_string(with_notices) + " nodes with notices");
  }
}

// Derivatives asked of a grid on threads are those one fluid gives node by
// node, and the rest of each result is what the grid gives unasked.
TEST(RunGrid, DerivativesOnThreadsAreTheSequentialOnes) {
  constexpr Request kAsk{.derivatives = true};
  for (const CodeCase& c : every_code()) {
    if (c.code != 0 && c.code != 4 && c.code != 6 && c.code != 8 && c.code != 12 && c.code != 16) continue;
    const fluidsuite::Setup s(c.code, c.choices);
    const Grid g = grid_for(c.code, 0.5);
    const std::vector<Result> plain = collect_sequential(s, g, c.x);
    std::vector<Result> seq, par;
    Fluid fluid(s);
    run_grid(fluid, g, c.x, kAsk, [&](const Node&, const Result& r) {
      seq.push_back(r);
      return true;
    });
    run_grid(s, kAsk, g, c.x, 8, [&](const Node&, const Result& r) {
      par.push_back(r);
      return r.status != Status::stopped;
    }, {}, kAlwaysThreads);
    ASSERT_EQ(par.size(), seq.size()) << c.code;
    for (std::size_t k = 0; k < par.size(); ++k) {
      EXPECT_TRUE(same(seq[k], plain[k])) << "code " << c.code << " node " << k;
      EXPECT_TRUE(same(par[k], seq[k])) << "code " << c.code << " node " << k;
      ASSERT_TRUE(par[k].derivatives && seq[k].derivatives) << c.code;
      EXPECT_EQ(std::memcmp(&*par[k].derivatives, &*seq[k].derivatives, sizeof(Derivatives)), 0)
          << "code " << c.code << " node " << k;
    }
  }
}

// What a model's result depends on besides the node, shown rather than
// assumed: for every code but 4, 10 and 11 a fresh fluid at each node gives
// what one fluid gives in turn; code 4 needs the node before, and codes 10
// and 11 every node before.
TEST(RunGrid, HistoryOfEachModel) {
  for (const CodeCase& c : every_code()) {
    const fluidsuite::Setup s(c.code, c.choices);
    const Grid g = grid_for(c.code, 1);
    const std::vector<Result> seq = collect_sequential(s, g, c.x);
    bool fresh_same = true, primed_same = true;
    std::vector<Node> nodes;
    Fluid walker(s);
    run_grid(walker, g, c.x, [&](const Node& n, const Result&) {
      nodes.push_back(n);
      return true;
    });
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      Fluid fresh(s);
      fresh_same = fresh_same && same(fresh.evaluate(nodes[k].p, nodes[k].t, c.x), seq[k]);
      Fluid primed(s);
      if (k > 0) primed.evaluate(nodes[k - 1].p, nodes[k - 1].t, c.x);
      primed_same = primed_same && same(primed.evaluate(nodes[k].p, nodes[k].t, c.x), seq[k]);
    }
    if (c.code == 4) {
      EXPECT_FALSE(fresh_same);  // each fresh fluid says again that it resets X(CO2)
      EXPECT_TRUE(primed_same);
    } else if (c.code == 10 || c.code == 11) {
      EXPECT_FALSE(primed_same) << c.code;  // a run of failed nodes reaches further back
    } else {
      EXPECT_TRUE(fresh_same) << c.code;
    }
  }
}

// The sink and the tick end a parallel run as they end a sequential one.
TEST(RunGrid, ParallelRunEndsWhenAsked) {
  const fluidsuite::Setup s(0);
  const Grid g = make_grid(100, 20000, 1, 500, 1000, 100);
  std::int64_t seen = 0;
  for (const auto from : {kAlwaysThreads, kThreadsFrom}) {
    seen = 0;
    EXPECT_EQ(run_grid(s, g, 0.5, 8, [&](const Node& n, const Result&) {
                EXPECT_EQ(n.index, seen);
                return ++seen < 5000;
              }, {}, from),
              5000);
  }
  // The tick ends the run: a sink slower than the tick interval (about a
  // tenth of a second) has the calling thread tick after every node it hands
  // on, however fast the workers are, so the second tick comes while most of
  // the grid is still to be handed on.
  for (const auto from : {kAlwaysThreads, kThreadsFrom}) {
    int ticks = 0;
    const auto n = run_grid(
        s, g, 0.5, 4,
        [&](const Node&, const Result&) {
          if (ticks < 2) std::this_thread::sleep_for(std::chrono::milliseconds(250));
          return true;
        },
        [&](std::int64_t done) {
          EXPECT_GE(done, 1);
          return ++ticks < 2;
        },
        from);
    EXPECT_EQ(ticks, 2);
    EXPECT_GE(n, 1);
    EXPECT_LT(n, 100);
  }
}

}  // namespace
}  // namespace fluidsuite
