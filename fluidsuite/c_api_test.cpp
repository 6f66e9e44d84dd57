// The C interface, called as a C program calls it: every failure a status
// and a text, never an exception; values those of the C++ library.
#include "fluidsuite/fluidsuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fluidsuite/fluid.hpp"
#include "fluidsuite/isochore.hpp"
#include "fluidsuite/models.hpp"

namespace {

// Exercises the C interface against the C++ library it wraps, running the same points through both
// and comparing the doubles bit for bit. The helpers gather the many-point arrays back into single
// points, draw reproducible random inputs and free handles at the end of a scope. The tests then
// cover refused setups and wrong calls, points a model cannot take, the models table, derivatives
// and isochores on one or several threads, and the error text each thread keeps for itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Compares the bytes because == would fail on NaN, which is a regular answer here, and would let 0
// pass for -0. Two NaNs agree only if their bits do, so the tests also pin which NaN is written.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The structs' layouts are the interface: within a major version they may
// not change (a program built against an older header reads them).
static_assert(sizeof(fluidsuite_point) == 264 && offsetof(fluidsuite_point, v_cm3_per_mol) == 216 &&
              offsetof(fluidsuite_point, status) == 248 && offsetof(fluidsuite_point, notice_count) == 256);
// Ten pointers of 8 bytes make 80. Three come before y, hence 24, and x_o is the last, at 72.
static_assert(sizeof(fluidsuite_arrays) == 80 && offsetof(fluidsuite_arrays, y) == 24 &&
              offsetof(fluidsuite_arrays, x_o) == 72);
// Four arrays of nine doubles fill 4 * 9 * 8 = 288 bytes, where z begins; seven single doubles
// follow, ending at 344.
static_assert(sizeof(fluidsuite_derivatives) == 344 && offsetof(fluidsuite_derivatives, z) == 288 &&
              offsetof(fluidsuite_derivatives, cp_res_j_per_mol_k) == 336);
// Twelve pointers: the density first, so ln_phi is at 8, and the last at 88.
static_assert(sizeof(fluidsuite_extra_arrays) == 96 && offsetof(fluidsuite_extra_arrays, ln_phi) == 8 &&
              offsetof(fluidsuite_extra_arrays, cp_res_j_per_mol_k) == 88);

// The members of fluidsuite_derivatives that are one number, by the names
// of ModelInfo::derivatives, beside those of fluidsuite::Derivatives.
struct Scalar {
  const char* name;
  // Pointers to members let one loop compare a field on both sides and still report it by name.
  double fluidsuite_derivatives::*c;
  double fluidsuite::Derivatives::*cpp;
};
// The names have to match those of the models table: the derivatives test looks them up in what a
// code says it gives.
constexpr Scalar kScalars[] = {
    {"z", &fluidsuite_derivatives::z, &fluidsuite::Derivatives::z},
    {"alpha_per_k", &fluidsuite_derivatives::alpha_per_k, &fluidsuite::Derivatives::alpha_per_k},
    {"beta_per_bar", &fluidsuite_derivatives::beta_per_bar, &fluidsuite::Derivatives::beta_per_bar},
    {"g_res_j_per_mol", &fluidsuite_derivatives::g_res_j_per_mol, &fluidsuite::Derivatives::g_res_j_per_mol},
    {"h_res_j_per_mol", &fluidsuite_derivatives::h_res_j_per_mol, &fluidsuite::Derivatives::h_res_j_per_mol},
    {"s_res_j_per_mol_k", &fluidsuite_derivatives::s_res_j_per_mol_k, &fluidsuite::Derivatives::s_res_j_per_mol_k},
    {"cp_res_j_per_mol_k", &fluidsuite_derivatives::cp_res_j_per_mol_k,
     &fluidsuite::Derivatives::cp_res_j_per_mol_k},
};
// Like Scalar, for the values that come one per species: a plain array on the C side, a std::array
// on the C++ side, both indexed by species.
struct PerSpecies {
  const char* name;
  double (fluidsuite_derivatives::*c)[FLUIDSUITE_SPECIES];
  std::array<double, fluidsuite::kSpeciesCount> fluidsuite::Derivatives::*cpp;
};
constexpr PerSpecies kPerSpecies[] = {
    {"ln_phi", &fluidsuite_derivatives::ln_phi, &fluidsuite::Derivatives::ln_phi},
    {"dlnf_dp", &fluidsuite_derivatives::dlnf_dp, &fluidsuite::Derivatives::dlnf_dp},
    {"dlnf_dt", &fluidsuite_derivatives::dlnf_dt, &fluidsuite::Derivatives::dlnf_dt},
    {"vbar", &fluidsuite_derivatives::vbar, &fluidsuite::Derivatives::vbar},
};

// The C derivatives are the C++ ones bit for bit, or all NaN where it has none.
::testing::AssertionResult same_derivatives(const fluidsuite_derivatives& c,
                                            const std::optional<fluidsuite::Derivatives>& cpp) {
  // Stops at the first difference and names the field and species. Without C++ derivatives each
  // value is held to kNaN, so a field left unwritten is caught too.
  for (const PerSpecies& q : kPerSpecies)
    for (int s = 0; s < FLUIDSUITE_SPECIES; ++s)
      if (!same_bits((c.*q.c)[s], cpp ? ((*cpp).*q.cpp)[s] : kNaN))
        return ::testing::AssertionFailure() << q.name << "[" << s << "] " << (c.*q.c)[s];
  for (const Scalar& q : kScalars)
    if (!same_bits(c.*q.c, cpp ? (*cpp).*q.cpp : kNaN))
      return ::testing::AssertionFailure() << q.name << " " << c.*q.c;
  return ::testing::AssertionSuccess();
}

// The values of a C point are a C++ result's, bit for bit.
::testing::AssertionResult same_point(const fluidsuite_point& c, const fluidsuite::Result& cpp) {
  // The status comes first: if it differs, the values would differ as well and say less about the
  // cause.
  if (c.status != static_cast<int>(cpp.status))
    return ::testing::AssertionFailure() << "status " << c.status << " for " << static_cast<int>(cpp.status);
  for (int s = 0; s < FLUIDSUITE_SPECIES; ++s)
    if (!same_bits(c.y[s], cpp.y[s]) || !same_bits(c.ln_f[s], cpp.ln_f[s]) || !same_bits(c.phi[s], cpp.phi[s]))
      return ::testing::AssertionFailure() << "species " << s;
  // The single values share one message, so a failure here says only that one of the group
  // differs.
  if (!same_bits(c.v_cm3_per_mol, cpp.v_cm3_per_mol) || !same_bits(c.ln_fo2, cpp.ln_fo2) ||
      !same_bits(c.ln_fs2, cpp.ln_fs2) || !same_bits(c.x_o, cpp.x_o) || c.message_code != cpp.message_code ||
      c.notice_count != static_cast<int>(cpp.notices.size()))
    return ::testing::AssertionFailure() << "V, ln f(O2), ln f(S2), X(O), message or notice count";
  return ::testing::AssertionSuccess();
}

// Point k of the many-point arrays (n points) as a point and its derivatives.
struct Many {
  // Sizes each array for n points, nine values per point for the per-species ones, and then points
  // the two C structs at them.
  explicit Many(std::size_t n)
      : n(n), status(n), message(n), notices(n), y(9 * n), ln_f(9 * n), phi(9 * n), v(n), ln_fo2(n), ln_fs2(n),
        x_o(n), density(n), p(n), ln_phi(9 * n), dlnf_dp(9 * n), dlnf_dt(9 * n), vbar(9 * n), z(n), alpha(n), beta(n),
        g(n), h(n), s_res(n), cp(n) {
    // Filled by position, so the order must follow the C struct's members. The pointers stay good
    // only while the vectors keep their storage: resizing one, or copying the whole object, would
    // leave them aimed at the wrong place.
    out = {status.data(), message.data(), notices.data(), y.data(), ln_f.data(), phi.data(),
           v.data(),      ln_fo2.data(),  ln_fs2.data(),  x_o.data()};
    extra = {density.data(), ln_phi.data(), dlnf_dp.data(), dlnf_dt.data(), vbar.data(), z.data(),
             alpha.data(),   beta.data(),   g.data(),       h.data(),       s_res.data(), cp.data()};
  }
  // Undoes the layout of the arrays, so that a batch result can go through same_point() like a
  // single one. With n = 150, species 1 of point 3 is read at index 153.
  fluidsuite_point point(std::size_t k) const {
    fluidsuite_point r;
    for (int s = 0; s < 9; ++s) {
      r.y[s] = y[s * n + k];
      r.ln_f[s] = ln_f[s * n + k];
      r.phi[s] = phi[s * n + k];
    }
    r.v_cm3_per_mol = v[k];
    r.ln_fo2 = ln_fo2[k];
    r.ln_fs2 = ln_fs2[k];
    r.x_o = x_o[k];
    // The batch stores a status in one byte, the single point in a wider integer; the value is the
    // same.
    r.status = status[k];
    r.message_code = message[k];
    r.notice_count = notices[k];
    return r;
  }
  // The same gathering for the extra arrays, for use with same_derivatives().
  fluidsuite_derivatives derivatives(std::size_t k) const {
    fluidsuite_derivatives d;
    for (int s = 0; s < 9; ++s) {
      d.ln_phi[s] = ln_phi[s * n + k];
      d.dlnf_dp[s] = dlnf_dp[s * n + k];
      d.dlnf_dt[s] = dlnf_dt[s * n + k];
      d.vbar[s] = vbar[s * n + k];
    }
    d.z = z[k];
    d.alpha_per_k = alpha[k];
    d.beta_per_bar = beta[k];
    d.g_res_j_per_mol = g[k];
    d.h_res_j_per_mol = h[k];
    d.s_res_j_per_mol_k = s_res[k];
    d.cp_res_j_per_mol_k = cp[k];
    return d;
  }
  std::size_t n;
  std::vector<std::int8_t> status;
  // The counts of notices per point, not their texts: those stay with the fluid.
  std::vector<std::int32_t> message, notices;
  std::vector<double> y, ln_f, phi, v, ln_fo2, ln_fs2, x_o, density, p;
  std::vector<double> ln_phi, dlnf_dp, dlnf_dt, vbar, z, alpha, beta, g, h, s_res, cp;
  fluidsuite_arrays out;
  fluidsuite_extra_arrays extra;
};

// Random points: log-uniform pressures, temperatures, compositions.
struct Points {
  // A given seed repeats the same points from run to run, so a failing index can be looked up
  // again.
  Points(int n, unsigned seed) : p(n), t(n), x(n) {
    std::mt19937_64 rng(seed);
    // Drawing the logarithm spreads the points evenly over the orders of magnitude. Half of them
    // fall below sqrt(200 * 30000), about 2450 bar; a plain uniform draw would put few points
    // there.
    std::uniform_real_distribution<double> lp(std::log(200.0), std::log(30000.0)), temp(500, 1400), xd(0, 1);
    for (int k = 0; k < n; ++k) {
      p[k] = std::exp(lp(rng));
      t[k] = temp(rng);
      x[k] = xd(rng);
    }
  }
  std::vector<double> p, t, x;
};

// Frees both handles when the scope ends, also when an ASSERT leaves the test early. Either may
// still be null, which the free functions accept.
struct Owned {
  fluidsuite_fluid* fluid = nullptr;
  fluidsuite_setup* setup = nullptr;
  ~Owned() {
    fluidsuite_fluid_free(fluid);
    fluidsuite_setup_free(setup);
  }
};

// Setups that cannot run, and calls that are wrong: each a status and the
// text that says why, with no fluid made.
TEST(CInterface, FailuresAreStatusesWithTexts) {
  struct Bad {
    int code;
    const char* choice;
    double value;  // set as a whole number for the whole-number choices
    int at_choice;  // the status of the setter
    int at_fluid;   // the status of fluidsuite_fluid_new after it
    const char* text;
  };
  // Most rows pass the setter and fail when the fluid is made; the last three are refused by the
  // setter itself. The texts are fragments to be found in the message, not the whole of it.
  const Bad cases[] = {
      {24, nullptr, 0, FLUIDSUITE_OK, FLUIDSUITE_ERROR_SETUP, "EoS code 24 is not one of 0 to 23"},
      {14, nullptr, 0, FLUIDSUITE_OK, FLUIDSUITE_ERROR_SETUP, "has no model"},
      {-1, nullptr, 0, FLUIDSUITE_OK, FLUIDSUITE_ERROR_SETUP, "EoS code -1 is not one of 0 to 23"},
      {8, "buffer", 6, FLUIDSUITE_OK, FLUIDSUITE_ERROR_SETUP, "buffer takes 1 to 5 (1 aQFM, 2 maximum H2O"},
      {10, "graphite_activity", 0, FLUIDSUITE_OK, FLUIDSUITE_ERROR_SETUP,
       "graphite_activity takes the activity of graphite, above 0 and at most 1 (1 pure graphite), not 0"},
      {10, "graphite_activity", 2, FLUIDSUITE_OK, FLUIDSUITE_ERROR_SETUP, "at most 1 (1 pure graphite), not 2"},
      {19, "xs", 1.5, FLUIDSUITE_OK, FLUIDSUITE_ERROR_SETUP, "xs takes X(S) = n(S)/(n(S) + n(C)), a number from 0 to 1, not 1.5"},
      {17, "fe_s", 1.2, FLUIDSUITE_OK, FLUIDSUITE_ERROR_SETUP, "fe_s is a choice of sulphur buffer 2"},
      {5, "buffer", 1, FLUIDSUITE_OK, FLUIDSUITE_ERROR_SETUP, "buffer"},  // a choice code 5 does not take
      {8, "bufer", 1, FLUIDSUITE_ERROR_ARGUMENT, FLUIDSUITE_OK, "unknown setup choice bufer; the choices are buffer"},
      {8, "offset", 1, FLUIDSUITE_ERROR_ARGUMENT, FLUIDSUITE_OK, "offset is set with fluidsuite_setup_real"},
      {8, "dependent", 2, FLUIDSUITE_ERROR_ARGUMENT, FLUIDSUITE_OK, "dependent takes 0"},
  };
  for (const Bad& c : cases) {
    // A new setup for each row, so no choice carries over to the next.
    Owned o;
    // Succeeds even for 24 and -1: the code is not looked at until the fluid is made.
    ASSERT_EQ(fluidsuite_setup_new(c.code, &o.setup), FLUIDSUITE_OK);
    if (c.choice) {
      // Offset is a real choice sent to the whole-number setter on purpose, to get the text that
      // names the right one. The misspelt name takes the same way and ends as unknown.
      const bool whole = std::strcmp(c.choice, "buffer") == 0 || std::strcmp(c.choice, "offset") == 0 ||
                         std::strcmp(c.choice, "dependent") == 0 || std::strcmp(c.choice, "bufer") == 0;
      const int got = whole ? fluidsuite_setup_int(o.setup, c.choice, static_cast<int>(c.value))
                            : fluidsuite_setup_real(o.setup, c.choice, c.value);
      ASSERT_EQ(got, c.at_choice) << c.choice;
      // Refused by the setter: check its text and stop, since making a fluid from this setup would
      // test something else. The at_fluid value of such a row is not used.
      if (got != FLUIDSUITE_OK) {
        EXPECT_NE(std::string(fluidsuite_last_error()).find(c.text), std::string::npos) << fluidsuite_last_error();
        continue;
      }
    }
    o.fluid = reinterpret_cast<fluidsuite_fluid*>(&o);  // must be reset to NULL
    ASSERT_EQ(fluidsuite_fluid_new(o.setup, &o.fluid), c.at_fluid) << c.code;
    EXPECT_EQ(o.fluid, nullptr);
    // Read straight after the failing call: the next failure on this thread would replace the
    // text.
    EXPECT_NE(std::string(fluidsuite_last_error()).find(c.text), std::string::npos)
        << c.code << ": " << fluidsuite_last_error();
  }

  // Null pointers and counts that cannot be.
  fluidsuite_point point;
  // Nowhere to put the handle, so the call can only refuse.
  EXPECT_EQ(fluidsuite_fluid_new_code(5, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_STREQ(fluidsuite_last_error(), "fluid is NULL");
  // With both arguments null the output pointer is the one checked first.
  EXPECT_EQ(fluidsuite_fluid_new(nullptr, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_EQ(fluidsuite_evaluate(nullptr, 1000, 800, 0.3, &point), FLUIDSUITE_ERROR_ARGUMENT);
  Owned o;
  ASSERT_EQ(fluidsuite_fluid_new_code(5, &o.fluid), FLUIDSUITE_OK);
  EXPECT_EQ(fluidsuite_evaluate(o.fluid, 1000, 800, 0.3, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  // One array stands in for pressure, temperature and composition: these calls are refused before
  // any value is read.
  const double p[2] = {1000, 2000};
  fluidsuite_arrays out{};
  EXPECT_EQ(fluidsuite_evaluate_many(o.fluid, -1, p, p, p, 1, &out), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_EQ(fluidsuite_evaluate_many(o.fluid, 2, p, nullptr, p, 1, &out), FLUIDSUITE_ERROR_ARGUMENT);
  // The text names the argument that is missing, not just that one is.
  EXPECT_STREQ(fluidsuite_last_error(), "t_kelvin is NULL");
  // Negative thread counts are refused; 0 would be taken as one thread.
  EXPECT_EQ(fluidsuite_evaluate_many(o.fluid, 2, p, p, p, -3, &out), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_EQ(fluidsuite_evaluate_many(o.fluid, 2, p, p, p, 1, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  // With no points there is nothing to read, so null inputs are fine; out is still required.
  EXPECT_EQ(fluidsuite_evaluate_many(o.fluid, 0, nullptr, nullptr, nullptr, 1, &out), FLUIDSUITE_OK);
  EXPECT_EQ(fluidsuite_setup_int(nullptr, "buffer", 1), FLUIDSUITE_ERROR_ARGUMENT);
  fluidsuite_setup* s = nullptr;
  ASSERT_EQ(fluidsuite_setup_new(8, &s), FLUIDSUITE_OK);
  EXPECT_EQ(fluidsuite_setup_int(s, nullptr, 1), FLUIDSUITE_ERROR_ARGUMENT);
  const double four[4] = {1, 2, 3, 4};
  // The equation needs exactly five numbers. The count is checked before the array is read, so the
  // fifth element is never touched.
  EXPECT_EQ(fluidsuite_setup_reals(s, "buffer_equation", four, 4), FLUIDSUITE_ERROR_ARGUMENT);
  fluidsuite_setup_free(s);
  // Freeing null does nothing, as with free() in C.
  fluidsuite_fluid_free(nullptr);
  fluidsuite_setup_free(nullptr);
}

// A point no model takes is a point status with a notice, not a failure.
TEST(CInterface, PointsOutsideTheModelAreStatuses) {
  Owned o;
  ASSERT_EQ(fluidsuite_fluid_new_code(5, &o.fluid), FLUIDSUITE_OK);
  fluidsuite_point r;
  struct Case {
    double p, t, x;
    const char* notice;
  };
  // The bad values go in one at a time, the others being ordinary, so each notice has one possible
  // cause. NaN compares false with everything, which makes it the input a careless range check
  // would let through.
  for (const Case c : {Case{2000, 800, kNaN, "the composition is not a number"},
                       Case{kNaN, 800, 0.3, "pressures and temperatures must be above 0"},
                       Case{-5, 800, 0.3, "pressures and temperatures must be above 0"},
                       Case{2000, -1, 0.3, "pressures and temperatures must be above 0"},
                       Case{2000, 800, 30, "the composition x = 30 is outside 0 to 1 (X(CO2) of code 5)"}}) {
    // The call itself succeeds; the refusal is in the point's status.
    ASSERT_EQ(fluidsuite_evaluate(o.fluid, c.p, c.t, c.x, &r), FLUIDSUITE_OK);
    EXPECT_EQ(r.status, FLUIDSUITE_POINT_OUTSIDE_MODEL);
    // The values are NaN, so a caller that ignores the status does not compute on with a number
    // that looks real.
    EXPECT_TRUE(std::isnan(r.ln_f[FLUIDSUITE_H2O]));
    ASSERT_EQ(r.notice_count, 1);
    EXPECT_STREQ(fluidsuite_notice_text(o.fluid, 0, 0), c.notice);
    // One past the only notice, then a point other than 0: a single evaluation is stored as point
    // 0 alone, and both give null.
    EXPECT_EQ(fluidsuite_notice_text(o.fluid, 0, 1), nullptr);
    EXPECT_EQ(fluidsuite_notice_text(o.fluid, 1, 0), nullptr);
  }
  // Code 4 stops near the critical point of CO2: a stopped point with its message.
  Owned four;
  ASSERT_EQ(fluidsuite_fluid_new_code(4, &four.fluid), FLUIDSUITE_OK);
  // A composition of 1 in a mixture of H2O and CO2 is pure CO2.
  ASSERT_EQ(fluidsuite_evaluate(four.fluid, 100, 290, 1, &r), FLUIDSUITE_OK);
  EXPECT_EQ(r.status, FLUIDSUITE_POINT_STOPPED);
  EXPECT_STREQ(fluidsuite_status_name(r.status), "stopped");
  // Only that there is a notice is checked, not its wording.
  EXPECT_GT(r.notice_count, 0);
  // Code 8 at its default buffer beyond graphite saturation: the pure CO2 it assumed.
  Owned eight;
  ASSERT_EQ(fluidsuite_fluid_new_code(8, &eight.fluid), FLUIDSUITE_OK);
  ASSERT_EQ(fluidsuite_evaluate(eight.fluid, 2000, 1073.15, 1, &r), FLUIDSUITE_OK);
  // Not the ok status, yet the point has values: a caller that drops whatever is not ok would lose
  // this answer.
  EXPECT_EQ(r.status, FLUIDSUITE_POINT_PURE_CO2_ASSUMED);
  EXPECT_EQ(r.y[FLUIDSUITE_CO2], 1);
  EXPECT_TRUE(std::isfinite(r.ln_f[FLUIDSUITE_CO2]));
}

// One point and many: the C++ library's values, bit for bit, and the notices
// of each point.
TEST(CInterface, ValuesAreTheLibrarys) {
  // A fixed seed, so a failure can be repeated.
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> lp(std::log(100.0), std::log(30000.0)), temp(500, 1400), xd(0, 1);
  constexpr int n = 400;
  std::vector<double> p(n), t(n), x(n);
  for (int k = 0; k < n; ++k) {
    p[k] = std::exp(lp(rng));
    t[k] = temp(rng);
    x[k] = xd(rng);
  }
  // With codes 8 and 12 given choices of their own, the comparison also covers the way a choice
  // travels from the setters to the model.
  for (const int code : {0, 3, 8, 12, 16}) {
    // Two fluids, because the batch's notices are read in the same loop that evaluates single
    // points. On one fluid the first single evaluation would wipe them.
    Owned one, many;
    ASSERT_EQ(fluidsuite_setup_new(code, &one.setup), FLUIDSUITE_OK);
    fluidsuite::Choices choices;
    // The choices are set twice, through the C setters and directly in the C++ struct; if the two
    // drift apart, the comparison below fails.
    if (code == 8) {
      ASSERT_EQ(fluidsuite_setup_int(one.setup, "buffer", 1), FLUIDSUITE_OK);
      ASSERT_EQ(fluidsuite_setup_real(one.setup, "offset", -2), FLUIDSUITE_OK);
      choices.buffer = 1;
      choices.offset = -2;
    }
    if (code == 12) {
      ASSERT_EQ(fluidsuite_setup_int(one.setup, "sulphur_buffer", 3), FLUIDSUITE_OK);
      ASSERT_EQ(fluidsuite_setup_real(one.setup, "log_fs2", -2), FLUIDSUITE_OK);
      choices.sulphur_buffer = 3;
      choices.log_fs2 = -2;
    }
    ASSERT_EQ(fluidsuite_fluid_new(one.setup, &one.fluid), FLUIDSUITE_OK);
    // The same setup serves for a second fluid; making the first did not use it up.
    ASSERT_EQ(fluidsuite_fluid_new(one.setup, &many.fluid), FLUIDSUITE_OK);
    EXPECT_EQ(fluidsuite_fluid_code(one.fluid), code);
    std::vector<std::int8_t> status(n);
    std::vector<std::int32_t> counts(n);
    std::vector<double> y(9 * n), ln_f(9 * n), phi(9 * n), v(n);
    // Zeroed first, so the arrays not set here are null. That also tests that a caller may leave
    // out what it does not want.
    fluidsuite_arrays out{};
    out.status = status.data();
    out.notice_count = counts.data();
    out.y = y.data();
    out.ln_f = ln_f.data();
    out.phi = phi.data();
    out.v_cm3_per_mol = v.data();
    // Four threads against a C++ fluid on one: splitting the points must not change a single bit,
    // nor the order.
    ASSERT_EQ(fluidsuite_evaluate_many(many.fluid, n, p.data(), t.data(), x.data(), 4, &out), FLUIDSUITE_OK);
    fluidsuite::Fluid cpp{fluidsuite::Setup(code, choices)};
    for (int k = 0; k < n; ++k) {
      const fluidsuite::Result want = cpp.evaluate(p[k], t[k], x[k]);
      fluidsuite_point r;
      ASSERT_EQ(fluidsuite_evaluate(one.fluid, p[k], t[k], x[k], &r), FLUIDSUITE_OK);
      // ASSERT rather than EXPECT: one wrong point would otherwise bring a flood of failures from
      // the ones after it.
      ASSERT_EQ(r.status, static_cast<int>(want.status)) << code << " " << k;
      ASSERT_EQ(status[k], r.status);
      for (int s = 0; s < FLUIDSUITE_SPECIES; ++s) {
        ASSERT_TRUE(same_bits(r.y[s], want.y[s]));
        ASSERT_TRUE(same_bits(r.ln_f[s], want.ln_f[s]));
        ASSERT_TRUE(same_bits(r.phi[s], want.phi[s]));
        // In the arrays a species' values lie together, n apart from the next species: for n =
        // 400, species 3 of point 7 is at 1207.
        ASSERT_TRUE(same_bits(y[s * n + k], want.y[s]));
        ASSERT_TRUE(same_bits(ln_f[s * n + k], want.ln_f[s]));
        ASSERT_TRUE(same_bits(phi[s * n + k], want.phi[s]));
      }
      ASSERT_TRUE(same_bits(r.v_cm3_per_mol, want.v_cm3_per_mol));
      ASSERT_TRUE(same_bits(v[k], want.v_cm3_per_mol));
      ASSERT_TRUE(same_bits(r.ln_fo2, want.ln_fo2));
      ASSERT_TRUE(same_bits(r.x_o, want.x_o));
      ASSERT_EQ(r.notice_count, static_cast<int>(want.notices.size()));
      ASSERT_EQ(counts[k], r.notice_count);
      // Point k of the batch has the notices that the single evaluation has as its point 0.
      ASSERT_EQ(fluidsuite_notice_count(many.fluid, k), r.notice_count);
      for (int i = 0; i < r.notice_count; ++i) {
        // One side is a C string and the other a C++ one, so EXPECT_EQ compares the characters,
        // not the addresses.
        EXPECT_EQ(fluidsuite_notice_text(one.fluid, 0, i), want.notices[i].text);
        EXPECT_EQ(fluidsuite_notice_text(many.fluid, k, i), want.notices[i].text);
        EXPECT_EQ(fluidsuite_notice_code(many.fluid, k, i), want.notices[i].code);
      }
    }
  }
}

TEST(CInterface, ModelsTableAndNames) {
  ASSERT_EQ(fluidsuite_model_count(), static_cast<int>(fluidsuite::models().size()));
  for (const fluidsuite::ModelInfo& m : fluidsuite::models()) {
    // Compared as text with the library's view. A view that is not ended by a zero would show up
    // here if the C side handed out its raw pointer.
    EXPECT_EQ(fluidsuite_model_name(m.code), m.name);
    EXPECT_EQ(fluidsuite_model_citation(m.code), m.citation);
    EXPECT_EQ(fluidsuite_model_composition(m.code), m.composition);
    EXPECT_EQ(fluidsuite_model_standard_state(m.code), m.standard_state);
    EXPECT_EQ(fluidsuite_model_has_model(m.code), m.has_model ? 1 : 0);
    int species[12];
    // The array has room to spare; the return value tells how many entries were written.
    ASSERT_EQ(fluidsuite_model_species(m.code, species, 12), static_cast<int>(m.columns.size()));
    for (std::size_t i = 0; i < m.columns.size(); ++i) EXPECT_EQ(species[i], m.columns[i]);
    // The way to ask for the size: null is accepted as long as the size is 0.
    EXPECT_EQ(fluidsuite_model_species(m.code, nullptr, 0), static_cast<int>(m.columns.size()));
    ASSERT_EQ(fluidsuite_model_choice_count(m.code), static_cast<int>(m.choices.size()));
    for (std::size_t i = 0; i < m.choices.size(); ++i)
      EXPECT_EQ(fluidsuite_model_choice(m.code, static_cast<int>(i)), m.choices[i]);
    for (int s = 0; s < FLUIDSUITE_SPECIES; ++s) {
      EXPECT_EQ(fluidsuite_model_standard_state_bar(m.code, s), m.standard_state_bar[s]);
      // Filled with -1 so that values left unwritten cannot pass for a range.
      double range[4] = {-1, -1, -1, -1};
      const int has = fluidsuite_model_recommended(m.code, s, range);
      bool found = false;
      for (const fluidsuite::RecommendedRange& r : m.recommended) {
        // The C call returns the first entry for a species while this loop checks each one. A
        // species with two entries of different lowest pressure or highest temperature would
        // therefore fail here.
        if (r.species != s) continue;
        found = true;
        EXPECT_EQ(range[0], r.p_min_bar);
        EXPECT_EQ(range[3], r.t_max_kelvin);
      }
      // Also holds the other way round: a species without an entry must give 0.
      EXPECT_EQ(has, found ? 1 : 0);
    }
  }
  EXPECT_STREQ(fluidsuite_model_composition(5), "X(CO2)");
  // Empty, not null, for a code that takes no composition.
  EXPECT_STREQ(fluidsuite_model_composition(8), "");
  EXPECT_EQ(fluidsuite_model_name(24), nullptr);
  // The text is still there after the call that returned null, which is how a C caller learns the
  // reason.
  EXPECT_STREQ(fluidsuite_last_error(), "EoS code 24 is not one of 0 to 23");
  EXPECT_EQ(fluidsuite_model_name(-1), nullptr);
  // Code 5 has no choices at all, so even index 0 is out of range.
  EXPECT_EQ(fluidsuite_model_choice(5, 0), nullptr);
  EXPECT_EQ(fluidsuite_model_species(30, nullptr, 0), -1);
  // Nine species are numbered 0 to 8, so 9 is the first number outside.
  EXPECT_TRUE(std::isnan(fluidsuite_model_standard_state_bar(6, 9)));
  EXPECT_EQ(fluidsuite_model_standard_state_bar(6, FLUIDSUITE_H2O), 1.0);  // on 1 bar, as every code
  EXPECT_STREQ(fluidsuite_species_name(FLUIDSUITE_COS), "COS");
  EXPECT_EQ(fluidsuite_species_name(9), nullptr);
  EXPECT_STREQ(fluidsuite_status_name(FLUIDSUITE_POINT_OUTSIDE_MODEL), "outside the model");
  EXPECT_STREQ(fluidsuite_status_name(FLUIDSUITE_POINT_PURE_CO2_ASSUMED), "pure CO2 assumed");
  EXPECT_STREQ(fluidsuite_status_name(FLUIDSUITE_POINT_NO_ROOT), "no root");
  // One past the last status.
  EXPECT_EQ(fluidsuite_status_name(7), nullptr);
  // The C numbers are the library's statuses, every one of them.
  for (int s = 0; s < fluidsuite::kStatusCount; ++s)
    EXPECT_EQ(fluidsuite_status_name(s), fluidsuite::status_name(static_cast<fluidsuite::Status>(s)));
  // What each code gives: an isochore, which derivatives.
  for (const fluidsuite::ModelInfo& m : fluidsuite::models()) {
    EXPECT_EQ(fluidsuite_model_has_isochore(m.code), m.isochore ? 1 : 0) << m.code;
    ASSERT_EQ(fluidsuite_model_derivative_count(m.code), static_cast<int>(m.derivatives.size())) << m.code;
    for (std::size_t i = 0; i < m.derivatives.size(); ++i)
      EXPECT_EQ(fluidsuite_model_derivative(m.code, static_cast<int>(i)), m.derivatives[i]) << m.code;
    // The index just past the list, for every code: the bound follows each code's own list.
    EXPECT_EQ(fluidsuite_model_derivative(m.code, static_cast<int>(m.derivatives.size())), nullptr);
  }
  EXPECT_EQ(fluidsuite_model_has_isochore(5), 1);
  // 0 is an answer, no isochore; -1 further down means that there is no such code.
  EXPECT_EQ(fluidsuite_model_has_isochore(8), 0);
  EXPECT_EQ(fluidsuite_model_derivative_count(14), 0);
  EXPECT_EQ(fluidsuite_model_derivative(9, 3), nullptr);
  // The text gives the code, the kind of entry and the index asked for.
  EXPECT_STREQ(fluidsuite_last_error(), "code 9 has no derivative 3");
  EXPECT_EQ(fluidsuite_model_has_isochore(24), -1);
  EXPECT_EQ(fluidsuite_model_derivative_count(-2), -1);
  EXPECT_STREQ(fluidsuite_last_error(), "EoS code -2 is not one of 0 to 23");
  EXPECT_EQ(fluidsuite_model_derivative(30, 0), nullptr);
  // A wrapper's own text.
  fluidsuite_set_last_error("fs_evaluate_many: y is (3, 9), not (4, 9)");
  EXPECT_STREQ(fluidsuite_last_error(), "fs_evaluate_many: y is (3, 9), not (4, 9)");
  // Null empties the text, which reads as an empty string and never as null.
  fluidsuite_set_last_error(nullptr);
  EXPECT_STREQ(fluidsuite_last_error(), "");
  EXPECT_STREQ(fluidsuite_version(), FLUIDSUITE_VERSION_STRING);
  // The minor and patch numbers get two decimal digits each, so versions compare in order as plain
  // integers while both stay below 100.
  EXPECT_EQ(fluidsuite_version_number(),
            FLUIDSUITE_VERSION_MAJOR * 10000 + FLUIDSUITE_VERSION_MINOR * 100 + FLUIDSUITE_VERSION_PATCH);
}

// The density and the derivatives, one point and many on threads: the C++
// library's bit for bit, NaN where the code gives none (as the models table
// says), and asking for them changes no value.
TEST(CInterface, DerivativesOnThreadsAreTheLibrarys) {
  // 150 points from their own seed.
  const Points at(150, 21);
  const int n = static_cast<int>(at.p.size());
  for (const int code : {0, 5, 6, 8, 9, 12, 16}) {
    SCOPED_TRACE("code " + std::to_string(code));
    // One is asked for derivatives, plain is not, and many runs the batch. Kept apart, no result
    // can come from state that another call left behind.
    Owned one, plain, many;
    ASSERT_EQ(fluidsuite_fluid_new_code(code, &one.fluid), FLUIDSUITE_OK);
    ASSERT_EQ(fluidsuite_fluid_new_code(code, &plain.fluid), FLUIDSUITE_OK);
    ASSERT_EQ(fluidsuite_fluid_new_code(code, &many.fluid), FLUIDSUITE_OK);
    // Code 9 and buffer 2 of code 8 take no composition: x = 1.
    std::vector<double> x = at.x;
    if (code == 8 || code == 9) std::fill(x.begin(), x.end(), 1.0);
    Many got(n);
    // Each output array is supplied here, so this is the full path of the batch through three
    // threads.
    ASSERT_EQ(fluidsuite_evaluate_many_extra(many.fluid, n, at.p.data(), at.t.data(), x.data(), 3, &got.out,
                                             &got.extra),
              FLUIDSUITE_OK);
    // What the code gives is finite at an ok point, the rest NaN.
    std::vector<std::string> gives;
    // What the models table promises for this code, read through the C interface; the loop below
    // holds the results to it.
    for (int i = 0; i < fluidsuite_model_derivative_count(code); ++i) gives.emplace_back(fluidsuite_model_derivative(code, i));
    fluidsuite::Fluid cpp{fluidsuite::Setup(code)};
    // Counts the points that reach the finite-or-NaN check, as the others skip it.
    int answered = 0;
    for (int k = 0; k < n; ++k) {
      const fluidsuite::Result want = cpp.evaluate(at.p[k], at.t[k], x[k], {.derivatives = true});
      fluidsuite_point r, r_plain;
      fluidsuite_derivatives d;
      // A density cannot be negative, so a call that failed to write it would be noticed.
      double density = -1;
      ASSERT_EQ(fluidsuite_evaluate_extra(one.fluid, at.p[k], at.t[k], x[k], &r, &density, &d), FLUIDSUITE_OK);
      ASSERT_EQ(fluidsuite_evaluate(plain.fluid, at.p[k], at.t[k], x[k], &r_plain), FLUIDSUITE_OK);
      ASSERT_TRUE(same_point(r, want)) << k;
      // Compared with a result that did ask for derivatives: asking must not disturb the ordinary
      // values.
      ASSERT_TRUE(same_point(r_plain, want)) << k;
      ASSERT_TRUE(same_point(got.point(k), want)) << k;
      ASSERT_TRUE(same_bits(density, want.density_g_cm3)) << k;
      ASSERT_TRUE(same_bits(got.density[k], want.density_g_cm3)) << k;
      ASSERT_TRUE(same_derivatives(d, want.derivatives)) << k;
      ASSERT_TRUE(same_derivatives(got.derivatives(k), want.derivatives)) << k;
      for (int i = 0; i < r.notice_count; ++i) {
        ASSERT_EQ(fluidsuite_notice_text(one.fluid, 0, i), want.notices[i].text);
        ASSERT_EQ(fluidsuite_notice_text(many.fluid, k, i), want.notices[i].text);
      }
      // Other statuses may rightly have NaN even for what the code gives, so the table's promise
      // is tested at ok points only.
      if (r.status != FLUIDSUITE_POINT_OK) continue;
      ++answered;
      const auto given = [&](const char* name) { return std::find(gives.begin(), gives.end(), name) != gives.end(); };
      // Checked both ways: a promised value must be finite, and one not promised must not be.
      for (const Scalar& q : kScalars) EXPECT_EQ(std::isfinite(d.*q.c), given(q.name)) << q.name << " " << k;
      for (const PerSpecies& q : kPerSpecies)
        EXPECT_EQ(std::isfinite((d.*q.c)[FLUIDSUITE_H2O]), given(q.name)) << q.name << " " << k;
    }
    // Guards against passing for want of evidence: with 150 points at least 38 must have answered.
    EXPECT_GT(answered, n / 4);
  }
  // A point without an answer: NaN everywhere, the status and the notice.
  Owned cork;
  // Code 5, whose composition is X(CO2).
  ASSERT_EQ(fluidsuite_fluid_new_code(5, &cork.fluid), FLUIDSUITE_OK);
  fluidsuite_point r;
  fluidsuite_derivatives d;
  double density = 0;
  // Only the pressure is bad, and the call still returns OK.
  ASSERT_EQ(fluidsuite_evaluate_extra(cork.fluid, kNaN, 900, 0.3, &r, &density, &d), FLUIDSUITE_OK);
  EXPECT_EQ(r.status, FLUIDSUITE_POINT_OUTSIDE_MODEL);
  EXPECT_TRUE(std::isnan(density));
  // No derivatives on the C++ side stands for NaN in each field of the C struct, which the call
  // must have written.
  EXPECT_TRUE(same_derivatives(d, std::nullopt));
  EXPECT_STREQ(fluidsuite_notice_text(cork.fluid, 0, 0), "pressures and temperatures must be above 0");
  // Either extra may be left out; the point may not.
  ASSERT_EQ(fluidsuite_evaluate_extra(cork.fluid, 10000, 1000, 0.3, &r, nullptr, &d), FLUIDSUITE_OK);
  EXPECT_NEAR(d.vbar[FLUIDSUITE_H2O], 19.585, 1e-3);  // CORK's partial volume of water (docs/library.md)
  ASSERT_EQ(fluidsuite_evaluate_extra(cork.fluid, 10000, 1000, 0.3, &r, &density, nullptr), FLUIDSUITE_OK);
  // Mass per mole over volume per mole: 0.7 * 18.015 + 0.3 * 44.009 = 25.8132 g/mol for a mixture
  // with X(CO2) = 0.3, divided by the molar volume in cm3.
  EXPECT_NEAR(density, (0.7 * 18.015 + 0.3 * 44.009) / r.v_cm3_per_mol, 1e-12);
  // The density and derivatives can be left out, but they cannot replace the point.
  EXPECT_EQ(fluidsuite_evaluate_extra(cork.fluid, 10000, 1000, 0.3, nullptr, &density, &d), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_STREQ(fluidsuite_last_error(), "point is NULL");
  EXPECT_EQ(fluidsuite_evaluate_extra(nullptr, 10000, 1000, 0.3, &r, &density, &d), FLUIDSUITE_ERROR_ARGUMENT);
  // The extra arrays alone, or with the density only.
  Many few(2);
  const double p2[2] = {2000, 8000}, t2[2] = {800, 1100}, x2[2] = {0.2, 0.6};
  // All pointers null but one: the missing arrays are skipped and only the density is written.
  fluidsuite_extra_arrays density_only{};
  density_only.density_g_cm3 = few.density.data();
  ASSERT_EQ(fluidsuite_evaluate_many_extra(cork.fluid, 2, p2, t2, x2, 1, &few.out, &density_only), FLUIDSUITE_OK);
  fluidsuite::Fluid cpp{fluidsuite::Setup(5)};
  // Point 1 is the second of the two, so a mix-up of positions would show.
  EXPECT_TRUE(same_bits(few.density[1], cpp.evaluate(8000, 1100, 0.6).density_g_cm3));
  // Extras do not stand in for the ordinary arrays: out is required even if nothing in it is
  // wanted.
  EXPECT_EQ(fluidsuite_evaluate_many_extra(cork.fluid, 2, p2, t2, x2, 1, nullptr, &few.extra),
            FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_STREQ(fluidsuite_last_error(), "out is NULL");
  EXPECT_EQ(fluidsuite_evaluate_many_extra(cork.fluid, 2, p2, nullptr, x2, 1, &few.out, &few.extra),
            FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_STREQ(fluidsuite_last_error(), "t_kelvin is NULL");
}

// Isochores by molar volume and by density, one point and many on threads:
// the pressure and the result are what the C++ isochore gives, with the
// derivatives of the evaluation at the pressure found, bit for bit.
TEST(CInterface, IsochoresOnThreadsAreTheLibrarys) {
  // Code 8 is here as the one without an isochore: it has to answer each point with a status.
  for (const int code : {0, 5, 6, 18, 22, 8}) {
    for (const int kind : {FLUIDSUITE_ISOCHORE_VOLUME, FLUIDSUITE_ISOCHORE_DENSITY}) {
      // Volume is 0 and density 1, so kind serves as a condition from here on.
      SCOPED_TRACE("code " + std::to_string(code) + (kind ? " by density" : " by volume"));
      // The volumes (or densities) of forward evaluations at random points,
      // so most have a root; and some that are no state at all.
      const Points at(40, 31 + code);
      // The seed depends on the code but not on the kind, so both kinds start from the same
      // states.
      std::vector<double> q, t, x;
      // Code 8 has no isochore of its own to answer, so code 5 supplies plausible volumes for it
      // to refuse.
      fluidsuite::Fluid forward{fluidsuite::Setup(code == 8 ? 5 : code)};
      for (std::size_t k = 0; k < at.p.size(); ++k) {
        const fluidsuite::Result r = forward.evaluate(at.p[k], at.t[k], at.x[k]);
        q.push_back(kind ? r.density_g_cm3 : r.v_cm3_per_mol);
        t.push_back(at.t[k]);
        x.push_back(at.x[k]);
      }
      // NaN, a negative, zero and infinity are no volume at all. The last two are proper positive
      // numbers, only extreme, and are treated differently in the status check below.
      for (const double bad : {kNaN, -3.0, 0.0, kInf, 1e-6, 1e9}) {
        q.push_back(bad);
        t.push_back(900);
        x.push_back(0.3);
      }
      // A sound volume at zero temperature, and then one with a composition above 1. That makes 40
      // + 6 + 2 = 48 points.
      q.push_back(30);
      t.push_back(0);
      x.push_back(0.3);
      q.push_back(30);
      t.push_back(900);
      x.push_back(1.5);
      const int n = static_cast<int>(q.size());
      Owned one, many;
      ASSERT_EQ(fluidsuite_fluid_new_code(code, &one.fluid), FLUIDSUITE_OK);
      ASSERT_EQ(fluidsuite_fluid_new_code(code, &many.fluid), FLUIDSUITE_OK);
      Many got(n);
      ASSERT_EQ(fluidsuite_isochore_many(many.fluid, kind, n, q.data(), t.data(), x.data(), 3, got.p.data(), &got.out,
                                         &got.extra),
                FLUIDSUITE_OK);
      fluidsuite::Fluid cpp{fluidsuite::Setup(code)};
      int ok = 0;
      for (int k = 0; k < n; ++k) {
        const fluidsuite::IsochorePoint want =
            kind ? fluidsuite::isochore_density(cpp, q[k], t[k], x[k]) : fluidsuite::isochore(cpp, q[k], t[k], x[k]);
        // The expected derivatives come from a separate forward evaluation at the pressure found,
        // not from the isochore itself. Without an answer there is no pressure to evaluate at, and
        // the C struct must be all NaN.
        const std::optional<fluidsuite::Derivatives> want_d =
            want.result.ok() ? cpp.evaluate(want.p_bar, t[k], x[k], {.derivatives = true}).derivatives : std::nullopt;
        // Starts from -1, which neither a found pressure nor a NaN can equal, so an output left
        // unwritten fails the comparison.
        double p = -1, density = -1;
        fluidsuite_point r;
        fluidsuite_derivatives d;
        ASSERT_EQ(fluidsuite_isochore(one.fluid, kind, q[k], t[k], x[k], &p, &r, &density, &d), FLUIDSUITE_OK);
        // The message prints both pressures, as a difference in the last bits is the likeliest way
        // for this to fail.
        ASSERT_TRUE(same_bits(p, want.p_bar)) << k << ": " << p << " for " << want.p_bar;
        ASSERT_TRUE(same_bits(got.p[k], want.p_bar)) << k;
        ASSERT_TRUE(same_point(r, want.result)) << k;
        ASSERT_TRUE(same_point(got.point(k), want.result)) << k;
        ASSERT_TRUE(same_bits(density, want.result.density_g_cm3)) << k;
        ASSERT_TRUE(same_bits(got.density[k], want.result.density_g_cm3)) << k;
        // The derivatives asked for in the isochore call itself must be the same as those of
        // evaluating afterwards.
        ASSERT_TRUE(same_derivatives(d, want_d)) << k;
        ASSERT_TRUE(same_derivatives(got.derivatives(k), want_d)) << k;
        ASSERT_EQ(fluidsuite_notice_count(one.fluid, 0), r.notice_count);
        ASSERT_EQ(fluidsuite_notice_count(many.fluid, k), r.notice_count);
        for (int i = 0; i < r.notice_count; ++i) {
          ASSERT_EQ(fluidsuite_notice_text(one.fluid, 0, i), want.result.notices[i].text);
          ASSERT_EQ(fluidsuite_notice_text(many.fluid, k, i), want.result.notices[i].text);
        }
        if (r.status == FLUIDSUITE_POINT_OK) {
          ++ok;
          // The round trip: the state found must have the volume or density that was asked for, to
          // one part in 1e10. For 30 cm3/mol that allows 3e-9.
          EXPECT_LE(std::fabs((kind ? density : r.v_cm3_per_mol) - q[k]), 1e-10 * q[k]) << k;
        } else {
          // Never an answer the forward model contradicts: a status, a notice, no pressure.
          EXPECT_TRUE(std::isnan(p) && std::isnan(r.v_cm3_per_mol) && std::isnan(d.z)) << k;
          // A point that was not answered has to say why.
          EXPECT_GT(r.notice_count, 0) << k;
        }
        // No state at all, or a code without an isochore: outside the model.
        if (code == 8 || (k >= n - 8 && k != n - 4 && k != n - 3)) {
          EXPECT_EQ(r.status, FLUIDSUITE_POINT_OUTSIDE_MODEL) << k;
        }
      }
      if (code != 8) {
        // More than 24 of the 48 must have a root, or the checks above would have had little to
        // work on.
        EXPECT_GT(ok, n / 2);
      }
    }
  }
}

// The statuses and texts of isochores that cannot be, and of wrong calls.
TEST(CInterface, IsochoreFailures) {
  // Three codes: 5 and 0 have an isochore, 8 has none.
  Owned cork, mrk, eight;
  ASSERT_EQ(fluidsuite_fluid_new_code(5, &cork.fluid), FLUIDSUITE_OK);
  ASSERT_EQ(fluidsuite_fluid_new_code(0, &mrk.fluid), FLUIDSUITE_OK);
  ASSERT_EQ(fluidsuite_fluid_new_code(8, &eight.fluid), FLUIDSUITE_OK);
  struct Case {
    fluidsuite_fluid* fluid;
    int kind;
    double q, t, x;
    int status;
    const char* says;
  };
  // Two kinds of refusal: an input that is no state, or a code without isochores, is outside the
  // model; a sound volume that no pressure reaches has no root.
  const Case cases[] = {
      {cork.fluid, FLUIDSUITE_ISOCHORE_VOLUME, kNaN, 900, 0.3, FLUIDSUITE_POINT_OUTSIDE_MODEL, "molar volume"},
      {cork.fluid, FLUIDSUITE_ISOCHORE_VOLUME, -20, 900, 0.3, FLUIDSUITE_POINT_OUTSIDE_MODEL, "molar volume"},
      {cork.fluid, FLUIDSUITE_ISOCHORE_DENSITY, 0, 900, 0.3, FLUIDSUITE_POINT_OUTSIDE_MODEL, "density"},
      {cork.fluid, FLUIDSUITE_ISOCHORE_DENSITY, kInf, 900, 0.3, FLUIDSUITE_POINT_OUTSIDE_MODEL, "density"},
      {cork.fluid, FLUIDSUITE_ISOCHORE_VOLUME, 30, kNaN, 0.3, FLUIDSUITE_POINT_OUTSIDE_MODEL, "temperature"},
      {cork.fluid, FLUIDSUITE_ISOCHORE_VOLUME, 30, 900, kNaN, FLUIDSUITE_POINT_OUTSIDE_MODEL, "composition"},
      {eight.fluid, FLUIDSUITE_ISOCHORE_VOLUME, 30, 900, 1, FLUIDSUITE_POINT_OUTSIDE_MODEL, "no isochore"},
      // Between MRK water's vapour and liquid at 500 K.
      {mrk.fluid, FLUIDSUITE_ISOCHORE_VOLUME, 60, 500, 0, FLUIDSUITE_POINT_NO_ROOT, "jumps past 60 cm3/mol"},
      {cork.fluid, FLUIDSUITE_ISOCHORE_VOLUME, 1e-3, 900, 0.3, FLUIDSUITE_POINT_NO_ROOT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    double p = 0, density = 0;
    fluidsuite_point r;
    fluidsuite_derivatives d;
    // Even here the call returns OK, because the arguments were well formed.
    ASSERT_EQ(fluidsuite_isochore(c.fluid, c.kind, c.q, c.t, c.x, &p, &r, &density, &d), FLUIDSUITE_OK);
    EXPECT_EQ(r.status, c.status);
    EXPECT_STREQ(fluidsuite_status_name(r.status), c.status == FLUIDSUITE_POINT_NO_ROOT ? "no root" : "outside the model");
    // One value from each output, to show that the pressure, density, point and derivatives are
    // all NaN together.
    EXPECT_TRUE(std::isnan(p) && std::isnan(density) && std::isnan(r.ln_f[FLUIDSUITE_H2O]) && std::isnan(d.h_res_j_per_mol));
    ASSERT_GE(r.notice_count, 1);
    // The last notice is the one that gives the reason; others may come before it.
    EXPECT_NE(std::string(fluidsuite_notice_text(c.fluid, 0, r.notice_count - 1)).find(c.says), std::string::npos)
        << fluidsuite_notice_text(c.fluid, 0, r.notice_count - 1);
  }

  // Wrong calls: a status and a text, nothing written.
  double p = 0;
  fluidsuite_point r;
  const double q[2] = {30, 40}, t[2] = {900, 1000}, x[2] = {0.3, 0.3};
  // Marked with -1 so that the end of the test can tell whether a refused call wrote anything.
  double pressures[2] = {-1, -1};
  std::int8_t status[2] = {-1, -1};
  fluidsuite_arrays out{};
  // The only array supplied; the rest of out stays null.
  out.status = status;
  // The first number past the two kinds, and then one below them.
  EXPECT_EQ(fluidsuite_isochore(cork.fluid, 2, 30, 900, 0.3, &p, &r, nullptr, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_STREQ(fluidsuite_last_error(),
               "the isochore's kind is FLUIDSUITE_ISOCHORE_VOLUME (0) or FLUIDSUITE_ISOCHORE_DENSITY (1), not 2");
  EXPECT_EQ(fluidsuite_isochore_many(cork.fluid, -1, 2, q, t, x, 1, pressures, &out, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_NE(std::string(fluidsuite_last_error()).find("not -1"), std::string::npos);
  EXPECT_EQ(fluidsuite_isochore(nullptr, 0, 30, 900, 0.3, &p, &r, nullptr, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_STREQ(fluidsuite_last_error(), "fluid is NULL");
  // The single call insists on somewhere to put the pressure, while the many-point call lets it be
  // left out.
  EXPECT_EQ(fluidsuite_isochore(cork.fluid, 0, 30, 900, 0.3, nullptr, &r, nullptr, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_STREQ(fluidsuite_last_error(), "p_bar is NULL");
  EXPECT_EQ(fluidsuite_isochore(cork.fluid, 0, 30, 900, 0.3, &p, nullptr, nullptr, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_STREQ(fluidsuite_last_error(), "point is NULL");
  EXPECT_EQ(fluidsuite_isochore_many(cork.fluid, 0, 2, nullptr, t, x, 1, pressures, &out, nullptr),
            FLUIDSUITE_ERROR_ARGUMENT);
  // The checks are shared with the evaluations, but the first array is called q here, as in the
  // signature.
  EXPECT_STREQ(fluidsuite_last_error(), "q is NULL");
  EXPECT_EQ(fluidsuite_isochore_many(cork.fluid, 0, -2, q, t, x, 1, pressures, &out, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_EQ(fluidsuite_isochore_many(cork.fluid, 0, 2, q, t, x, -1, pressures, &out, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_EQ(fluidsuite_isochore_many(cork.fluid, 0, 2, q, t, x, 1, pressures, nullptr, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  // None of the refused batches above may have touched the arrays: the checks come before the
  // work.
  EXPECT_EQ(status[0], -1);
  EXPECT_EQ(pressures[0], -1);
  // No points: all inputs and the pressures may be null.
  EXPECT_EQ(fluidsuite_isochore_many(cork.fluid, 0, 0, nullptr, nullptr, nullptr, 2, nullptr, &out, nullptr),
            FLUIDSUITE_OK);
  // The pressures may be left out.
  ASSERT_EQ(fluidsuite_isochore_many(cork.fluid, 0, 2, q, t, x, 2, nullptr, &out, nullptr), FLUIDSUITE_OK);
  // The status is written although the pressures were not asked for.
  EXPECT_EQ(status[0], FLUIDSUITE_POINT_OK);
}

// Each thread its own fluid and its own last error. (Run under
// ThreadSanitizer too.)
TEST(CInterface, ThreadsEachWithAFluidAndAnError) {
  std::vector<std::thread> pool;
  // An int for each thread, not a vector of bool: that packs flags into shared words, and threads
  // that set neighbouring flags would race.
  std::vector<int> ok(4, 0);
  for (int w = 0; w < 4; ++w) {
    // w is taken by value, since the loop changes it while the threads run; ok by reference, which
    // is sound because the threads are joined before it goes.
    pool.emplace_back([w, &ok] {
      fluidsuite_fluid* f = nullptr;
      // Each thread provokes its own failure, with codes 30 to 33, so the four texts differ. A
      // return here leaves ok[w] at 0, and the test fails at the end.
      if (fluidsuite_fluid_new_code(30 + w, &f) != FLUIDSUITE_ERROR_SETUP) return;
      const std::string mine = "EoS code " + std::to_string(30 + w) + " is not one of 0 to 23";
      // From here on each call succeeds, and success does not clear the last error.
      if (fluidsuite_fluid_new_code(5, &f) != FLUIDSUITE_OK) return;
      fluidsuite_point r;
      bool same = true;
      for (int k = 0; k < 200; ++k) {
        // Pressures from 1000 to 2990 bar, enough work for the threads to overlap.
        fluidsuite_evaluate(f, 1000 + 10 * k, 800, 0.3, &r);
        same = same && r.status == FLUIDSUITE_POINT_OK;
      }
      fluidsuite_fluid_free(f);
      // Read after 200 evaluations beside the other threads: with a shared error string, another
      // thread's code would be likely to stand here.
      ok[w] = same && mine == fluidsuite_last_error();
    });
  }
  // The flags may be read only once the threads that write them have ended.
  for (std::thread& th : pool) th.join();
  for (int w = 0; w < 4; ++w) EXPECT_EQ(ok[w], 1) << w;
}

}  // namespace
