#include "fluidsuite/batch.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fluidsuite {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A structure of arrays for n points, every quantity asked for.
struct Arrays {
  explicit Arrays(std::size_t n)
      : status(n, -1), message_code(n, -1), notice_count(n, -1), per_species(3 * kSpeciesCount * n, -7),
        scalars(4 * n, -7) {
    for (int s = 0; s < kSpeciesCount; ++s) {
      out.y[s] = &per_species[(0 * kSpeciesCount + s) * n];
      out.ln_f[s] = &per_species[(1 * kSpeciesCount + s) * n];
      out.phi[s] = &per_species[(2 * kSpeciesCount + s) * n];
    }
    out.status = status.data();
    out.message_code = message_code.data();
    out.notice_count = notice_count.data();
    out.v_cm3_per_mol = &scalars[0];
    out.ln_fo2 = &scalars[n];
    out.ln_fs2 = &scalars[2 * n];
    out.x_o = &scalars[3 * n];
  }
  std::vector<std::int8_t> status;
  std::vector<std::int32_t> message_code, notice_count;
  std::vector<double> per_species, scalars;
  PointArrays out;
};

struct Points {
  std::vector<double> p, t, x;
};

// Log-uniform pressures of 100 bar to 30 kbar, 500 to 1400 K, and among them
// points no model takes: P below 0, x not a number.
Points random_points(std::size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> lp(std::log(100.0), std::log(30000.0)), temp(500, 1400), xd(0, 1);
  Points pts;
  for (std::size_t k = 0; k < n; ++k) {
    pts.p.push_back(std::exp(lp(rng)));
    pts.t.push_back(temp(rng));
    pts.x.push_back(xd(rng));
  }
  if (n > 40) {
    pts.p[17] = -5;
    pts.x[40] = kNaN;
  }
  return pts;
}

// Point k of the arrays and notices against a Result of the per-point call.
void expect_point(const Arrays& a, const PointNotices& notices, std::int64_t k, const Result& r,
                  const std::string& at) {
  ASSERT_EQ(a.status[k], static_cast<std::int8_t>(r.status)) << at;
  EXPECT_EQ(a.message_code[k], r.message_code) << at;
  for (int s = 0; s < kSpeciesCount; ++s) {
    EXPECT_TRUE(same_bits(a.out.y[s][k], r.y[s])) << at << " y " << s;
    EXPECT_TRUE(same_bits(a.out.ln_f[s][k], r.ln_f[s])) << at << " ln f " << s;
    EXPECT_TRUE(same_bits(a.out.phi[s][k], r.phi[s])) << at << " phi " << s;
  }
  EXPECT_TRUE(same_bits(a.out.v_cm3_per_mol[k], r.v_cm3_per_mol)) << at;
  EXPECT_TRUE(same_bits(a.out.ln_fo2[k], r.ln_fo2)) << at;
  EXPECT_TRUE(same_bits(a.out.ln_fs2[k], r.ln_fs2)) << at;
  EXPECT_TRUE(same_bits(a.out.x_o[k], r.x_o)) << at;
  ASSERT_EQ(a.notice_count[k], static_cast<std::int32_t>(r.notices.size())) << at;
  const auto ids = notices.of(k);
  ASSERT_EQ(ids.size(), r.notices.size()) << at;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const Notice& n = notices.distinct[ids[i]];
    EXPECT_EQ(n.text, r.notices[i].text) << at;
    EXPECT_EQ(n.code, r.notices[i].code) << at;
    EXPECT_EQ(n.routine, r.notices[i].routine) << at;
    EXPECT_EQ(n.console, r.notices[i].console) << at;
  }
}

struct Case {
  int code;
  Choices choices;
  std::size_t n;
};

// The cases of the threads test: cheap and dear models, with and without
// notices, and the three that carry something from point to point (4, 10,
// 11), which must run in order whatever the threads.
std::vector<Case> cases() {
  Choices buffer;
  buffer.buffer = 1;
  buffer.offset = -2;
  Choices graphite;
  graphite.graphite_activity = 0.5;
  Choices sulphur;
  sulphur.sulphur_buffer = 3;
  sulphur.log_fs2 = -2;
  return {{0, {}, 3000}, {3, {}, 3000}, {4, {}, 300}, {5, {}, 3000},   {6, {}, 1000},
          {8, buffer, 500}, {10, graphite, 500}, {11, {}, 500}, {12, sulphur, 500}, {15, {}, 3000},
          {16, {}, 1000}};
}

// `pts` through one fluid point by point against evaluate_points on 1 and
// on 7 threads: each point what the per-point call gives, in order, notices
// included; the caller's fluid is left as those calls leave it.
void expect_one_fluids_results(int code, const Choices& choices, const Points& pts) {
  const std::size_t n = pts.p.size();
  Fluid serial{fluidsuite::Setup(code, choices)};
  std::vector<Result> want(n);
  for (std::size_t k = 0; k < n; ++k) serial.evaluate(pts.p[k], pts.t[k], pts.x[k], want[k]);
  const Result after = serial.evaluate(2000, 900, 0.5);
  for (const int threads : {1, 7}) {
    Fluid fluid{fluidsuite::Setup(code, choices)};
    Arrays a(n);
    PointNotices notices;
    ASSERT_EQ(evaluate_points(fluid, pts.p, pts.t, pts.x, a.out, &notices, threads), static_cast<std::int64_t>(n));
    for (std::size_t k = 0; k < n; ++k) {
      expect_point(a, notices, k, want[k],
                   "code " + std::to_string(code) + ", " + std::to_string(threads) + " threads, point " +
                       std::to_string(k));
      if (::testing::Test::HasFatalFailure()) return;
    }
    // Each distinct notice once, in the order the points first raise it.
    std::vector<std::string> first;
    for (const Result& r : want)
      for (const Notice& note : r.notices)
        if (std::find(first.begin(), first.end(), note.text) == first.end()) first.push_back(note.text);
    ASSERT_EQ(notices.distinct.size(), first.size()) << code;
    for (std::size_t d = 0; d < first.size(); ++d) EXPECT_EQ(notices.distinct[d].text, first[d]) << code;
    const Result next = fluid.evaluate(2000, 900, 0.5);
    EXPECT_EQ(next.notices.size(), after.notices.size()) << code;
    EXPECT_TRUE(same_bits(next.ln_f[CO2], after.ln_f[CO2])) << code;
    EXPECT_TRUE(same_bits(next.y[H2O], after.y[H2O])) << code;
  }
}

// Scattered points of every kind of model. (Run under ThreadSanitizer too.)
TEST(Batch, ThreadsGiveTheResultsOfOneFluid) {
  for (const Case& c : cases()) {
    expect_one_fluids_results(c.code, c.choices, random_points(c.n, 2026 + c.code));
    if (HasFatalFailure()) return;
  }
}

// Code 4 says once in a fluid's life that it resets X(CO2): on threads at
// one composition, as on a grid, in order otherwise. (Run under
// ThreadSanitizer too.)
TEST(Batch, ThreadsOfAModelThatRemembersThePointBefore) {
  for (const double x : {0.5, 1.0}) {
    Points pts = random_points(400, 40);
    pts.p[17] = 3000;  // every point one the model computes
    std::fill(pts.x.begin(), pts.x.end(), x);
    expect_one_fluids_results(4, {}, pts);
    if (HasFatalFailure()) return;
  }
}

TEST(Batch, WholeResultsOnThreads) {
  const Points pts = random_points(700, 7);
  Fluid one{fluidsuite::Setup(16)}, many{fluidsuite::Setup(16)};
  const std::vector<Result> a = evaluate_points(one, pts.p, pts.t, pts.x);
  const std::vector<Result> b = evaluate_points(many, pts.p, pts.t, pts.x, 5);
  ASSERT_EQ(a.size(), 700u);
  ASSERT_EQ(b.size(), 700u);
  for (std::size_t k = 0; k < a.size(); ++k) {
    ASSERT_EQ(a[k].status, b[k].status);
    EXPECT_EQ(std::memcmp(&a[k].ln_f, &b[k].ln_f, sizeof a[k].ln_f), 0) << k;
    ASSERT_EQ(a[k].notices.size(), b[k].notices.size()) << k;
  }
  EXPECT_EQ(a[17].status, Status::outside_model);
}

// Inputs of one value serve every point, as numpy broadcasts them; sizes that
// do not broadcast are refused before anything is written.
TEST(Batch, InputsBroadcastOrAreRefused) {
  const std::vector<double> p{1000, 2000, 5000}, t{900}, x{0.3};
  Fluid fluid{fluidsuite::Setup(5)};
  Arrays a(3);
  ASSERT_EQ(evaluate_points(fluid, p, t, x, a.out), 3);
  for (int k = 0; k < 3; ++k) {
    const Result r = Fluid(fluidsuite::Setup(5)).evaluate(p[k], 900, 0.3);
    EXPECT_TRUE(same_bits(a.out.ln_f[H2O][k], r.ln_f[H2O])) << k;
  }
  Arrays b(3);
  const std::vector<double> two{900, 1000};
  EXPECT_THROW(evaluate_points(fluid, p, two, x, b.out), std::invalid_argument);
  EXPECT_THROW(evaluate_points(fluid, p, std::vector<double>{}, x, b.out), std::invalid_argument);
  EXPECT_EQ(b.status[0], -1);
  EXPECT_EQ(b.out.ln_f[H2O][0], -7);
  // An empty input with one-value inputs is no point at all.
  EXPECT_EQ(evaluate_points(fluid, std::vector<double>{}, t, x, b.out), 0);
  EXPECT_EQ(evaluate_points(fluid, t, t, x, b.out), 1);
}

// A null pointer leaves its quantity out: nothing is written there, and the
// rest is as when every quantity is asked for.
TEST(Batch, NullArraysAreLeftOut) {
  const Points pts = random_points(100, 3);
  Fluid fluid{fluidsuite::Setup(12)};
  Arrays all(100), some(100);
  evaluate_points(fluid, pts.p, pts.t, pts.x, all.out);
  PointArrays only;
  only.ln_f[H2S] = some.out.ln_f[H2S];
  only.status = some.out.status;
  Fluid again{fluidsuite::Setup(12)};
  evaluate_points(again, pts.p, pts.t, pts.x, only, nullptr, 3);
  for (int k = 0; k < 100; ++k) {
    EXPECT_TRUE(same_bits(some.out.ln_f[H2S][k], all.out.ln_f[H2S][k])) << k;
    EXPECT_EQ(some.status[k], all.status[k]);
    EXPECT_EQ(some.out.ln_f[H2O][k], -7);
    EXPECT_EQ(some.out.v_cm3_per_mol[k], -7);
    EXPECT_EQ(some.notice_count[k], -1);
  }
}

// Derivative arrays ask for the derivatives: on one thread and several, each
// point what evaluate with Request{.derivatives = true} gives, bit for bit,
// NaN at a point without them; the values beside them are the plain call's.
TEST(Batch, DerivativesAreThoseOfEachPoint) {
  Choices buffer;
  buffer.buffer = 1;
  buffer.offset = -2;
  for (const auto& [code, choices] : std::vector<std::pair<int, Choices>>{{6, {}}, {8, buffer}, {10, {}}, {16, {}}}) {
    const Points pts = random_points(300, 11 + code);
    const std::size_t n = pts.p.size();
    Fluid serial{fluidsuite::Setup(code, choices)}, plain{fluidsuite::Setup(code, choices)};
    std::vector<Result> want(n), values(n);
    for (std::size_t k = 0; k < n; ++k) {
      serial.evaluate(pts.p[k], pts.t[k], pts.x[k], want[k], {.derivatives = true});
      plain.evaluate(pts.p[k], pts.t[k], pts.x[k], values[k]);
    }
    for (const int threads : {1, 5}) {
      Fluid fluid{fluidsuite::Setup(code, choices)};
      Arrays a(n);
      std::vector<double> block((4 * kSpeciesCount + 7) * n, -7);
      for (int s = 0; s < kSpeciesCount; ++s) {
        a.out.ln_phi[s] = &block[(0 * kSpeciesCount + s) * n];
        a.out.dlnf_dp[s] = &block[(1 * kSpeciesCount + s) * n];
        a.out.dlnf_dt[s] = &block[(2 * kSpeciesCount + s) * n];
        a.out.vbar[s] = &block[(3 * kSpeciesCount + s) * n];
      }
      double** fluid_q[] = {&a.out.z, &a.out.alpha_per_k, &a.out.beta_per_bar, &a.out.g_res_j_per_mol,
                            &a.out.h_res_j_per_mol, &a.out.s_res_j_per_mol_k, &a.out.cp_res_j_per_mol_k};
      for (int j = 0; j < 7; ++j) *fluid_q[j] = &block[(4 * kSpeciesCount + j) * n];
      PointNotices notices;
      ASSERT_EQ(evaluate_points(fluid, pts.p, pts.t, pts.x, a.out, &notices, threads), static_cast<std::int64_t>(n));
      const std::vector<Result> whole = evaluate_points(fluid, pts.p, pts.t, pts.x, threads, {.derivatives = true});
      int with = 0;
      for (std::size_t k = 0; k < n; ++k) {
        const std::string at = "code " + std::to_string(code) + ", " + std::to_string(threads) + " threads, point " +
                               std::to_string(k);
        expect_point(a, notices, k, values[k], at);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(want[k].derivatives && whole[k].derivatives) << at;
        const Derivatives& d = *want[k].derivatives;
        with += !std::isnan(d.h_res_j_per_mol);
        for (int s = 0; s < kSpeciesCount; ++s) {
          EXPECT_TRUE(same_bits(a.out.ln_phi[s][k], d.ln_phi[s]) && same_bits(a.out.dlnf_dp[s][k], d.dlnf_dp[s]) &&
                      same_bits(a.out.dlnf_dt[s][k], d.dlnf_dt[s]) && same_bits(a.out.vbar[s][k], d.vbar[s]) &&
                      same_bits(whole[k].derivatives->vbar[s], d.vbar[s]))
              << at << " species " << s;
        }
        const double q[] = {d.z, d.alpha_per_k, d.beta_per_bar, d.g_res_j_per_mol, d.h_res_j_per_mol,
                            d.s_res_j_per_mol_k, d.cp_res_j_per_mol_k};
        for (int j = 0; j < 7; ++j) EXPECT_TRUE(same_bits((*fluid_q[j])[k], q[j])) << at << " " << j;
      }
      EXPECT_GT(with, 100) << code;
      EXPECT_TRUE(std::isnan(a.out.z[17]) && std::isnan(a.out.vbar[H2O][40])) << code;  // no state there
    }
  }
}

}  // namespace
}  // namespace fluidsuite

namespace fluidsuite {
namespace {

// A control ends the call: on one thread before the next point, on several
// at every thread's next point, keep_going always called on the calling
// thread; what it throws comes out once the threads have stopped.
TEST(Batch, ThreadsEndWhenTheControlSays) {
  const std::int64_t n = 4000;
  std::vector<double> p(n), t(n, 1073.15);
  for (std::int64_t k = 0; k < n; ++k) p[k] = 2000 + 4 * static_cast<double>(k);
  const double x = 0.3;
  for (const int threads : {1, 4}) {
    Fluid fluid{fluidsuite::Setup(20, [] {
      Choices c;
      c.xc = 0.05;
      return c;
    }())};  // seconds of work on these points
    std::vector<std::int8_t> status(n, -1);
    PointArrays out;
    out.status = status.data();
    const std::thread::id caller = std::this_thread::get_id();
    int calls = 0;
    PointsControl control;
    control.every = std::chrono::milliseconds(0);
    control.keep_going = [&] {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      return ++calls < 2;
    };
    PointNotices notices;
    EXPECT_EQ(evaluate_points(fluid, p, t, {&x, 1}, out, &notices, threads, control), -1) << threads;
    EXPECT_EQ(calls, 2);
    const auto computed = std::count_if(status.begin(), status.end(), [](std::int8_t s) { return s >= 0; });
    EXPECT_LT(computed, n / 2) << threads;  // seconds of work on one thread
    // The fluid goes on as a fresh one would.
    EXPECT_EQ(fluid.evaluate(p[0], t[0], x).y[H2O], Fluid(fluid.setup()).evaluate(p[0], t[0], x).y[H2O]);

    int thrown = 0;
    control.keep_going = [&]() -> bool {
      ++thrown;
      throw std::runtime_error("interrupted");
    };
    EXPECT_THROW(evaluate_points(fluid, p, t, {&x, 1}, out, &notices, threads, control), std::runtime_error);
    EXPECT_EQ(thrown, 1);
  }
  // Without keep_going, every point.
  Fluid cork{fluidsuite::Setup(5)};
  std::vector<std::int8_t> status(n, -1);
  PointArrays out;
  out.status = status.data();
  EXPECT_EQ(evaluate_points(cork, p, t, {&x, 1}, out, nullptr, 4, PointsControl{}), n);
  EXPECT_TRUE(std::all_of(status.begin(), status.end(), [](std::int8_t s) { return s == 0; }));
}

}  // namespace
}  // namespace fluidsuite
