// The C interface, called as a C program calls it: every failure a status
// and a text, never an exception; values those of the C++ library.
#include "fluidsuite/fluidsuite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fluidsuite/fluid.hpp"
#include "fluidsuite/models.hpp"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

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
    Owned o;
    ASSERT_EQ(fluidsuite_setup_new(c.code, &o.setup), FLUIDSUITE_OK);
    if (c.choice) {
      const bool whole = std::strcmp(c.choice, "buffer") == 0 || std::strcmp(c.choice, "offset") == 0 ||
                         std::strcmp(c.choice, "dependent") == 0 || std::strcmp(c.choice, "bufer") == 0;
      const int got = whole ? fluidsuite_setup_int(o.setup, c.choice, static_cast<int>(c.value))
                            : fluidsuite_setup_real(o.setup, c.choice, c.value);
      ASSERT_EQ(got, c.at_choice) << c.choice;
      if (got != FLUIDSUITE_OK) {
        EXPECT_NE(std::string(fluidsuite_last_error()).find(c.text), std::string::npos) << fluidsuite_last_error();
        continue;
      }
    }
    o.fluid = reinterpret_cast<fluidsuite_fluid*>(&o);  // must be reset to NULL
    ASSERT_EQ(fluidsuite_fluid_new(o.setup, &o.fluid), c.at_fluid) << c.code;
    EXPECT_EQ(o.fluid, nullptr);
    EXPECT_NE(std::string(fluidsuite_last_error()).find(c.text), std::string::npos)
        << c.code << ": " << fluidsuite_last_error();
  }

  // Null pointers and counts that cannot be.
  fluidsuite_point point;
  EXPECT_EQ(fluidsuite_fluid_new_code(5, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_STREQ(fluidsuite_last_error(), "fluid is NULL");
  EXPECT_EQ(fluidsuite_fluid_new(nullptr, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_EQ(fluidsuite_evaluate(nullptr, 1000, 800, 0.3, &point), FLUIDSUITE_ERROR_ARGUMENT);
  Owned o;
  ASSERT_EQ(fluidsuite_fluid_new_code(5, &o.fluid), FLUIDSUITE_OK);
  EXPECT_EQ(fluidsuite_evaluate(o.fluid, 1000, 800, 0.3, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  const double p[2] = {1000, 2000};
  fluidsuite_arrays out{};
  EXPECT_EQ(fluidsuite_evaluate_many(o.fluid, -1, p, p, p, 1, &out), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_EQ(fluidsuite_evaluate_many(o.fluid, 2, p, nullptr, p, 1, &out), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_STREQ(fluidsuite_last_error(), "t_kelvin is NULL");
  EXPECT_EQ(fluidsuite_evaluate_many(o.fluid, 2, p, p, p, -3, &out), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_EQ(fluidsuite_evaluate_many(o.fluid, 2, p, p, p, 1, nullptr), FLUIDSUITE_ERROR_ARGUMENT);
  EXPECT_EQ(fluidsuite_evaluate_many(o.fluid, 0, nullptr, nullptr, nullptr, 1, &out), FLUIDSUITE_OK);
  EXPECT_EQ(fluidsuite_setup_int(nullptr, "buffer", 1), FLUIDSUITE_ERROR_ARGUMENT);
  fluidsuite_setup* s = nullptr;
  ASSERT_EQ(fluidsuite_setup_new(8, &s), FLUIDSUITE_OK);
  EXPECT_EQ(fluidsuite_setup_int(s, nullptr, 1), FLUIDSUITE_ERROR_ARGUMENT);
  const double four[4] = {1, 2, 3, 4};
  EXPECT_EQ(fluidsuite_setup_reals(s, "buffer_equation", four, 4), FLUIDSUITE_ERROR_ARGUMENT);
  fluidsuite_setup_free(s);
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
  for (const Case c : {Case{2000, 800, kNaN, "the composition is not a number"},
                       Case{kNaN, 800, 0.3, "pressures and temperatures must be above 0"},
                       Case{-5, 800, 0.3, "pressures and temperatures must be above 0"},
                       Case{2000, -1, 0.3, "pressures and temperatures must be above 0"},
                       Case{2000, 800, 30, "the composition x = 30 is outside 0 to 1 (X(CO2) of code 5)"}}) {
    ASSERT_EQ(fluidsuite_evaluate(o.fluid, c.p, c.t, c.x, &r), FLUIDSUITE_OK);
    EXPECT_EQ(r.status, FLUIDSUITE_POINT_OUTSIDE_MODEL);
    EXPECT_TRUE(std::isnan(r.ln_f[FLUIDSUITE_H2O]));
    ASSERT_EQ(r.notice_count, 1);
    EXPECT_STREQ(fluidsuite_notice_text(o.fluid, 0, 0), c.notice);
    EXPECT_EQ(fluidsuite_notice_text(o.fluid, 0, 1), nullptr);
    EXPECT_EQ(fluidsuite_notice_text(o.fluid, 1, 0), nullptr);
  }
  // Code 4 stops near the critical point of CO2: a stopped point with its message.
  Owned four;
  ASSERT_EQ(fluidsuite_fluid_new_code(4, &four.fluid), FLUIDSUITE_OK);
  ASSERT_EQ(fluidsuite_evaluate(four.fluid, 100, 290, 1, &r), FLUIDSUITE_OK);
  EXPECT_EQ(r.status, FLUIDSUITE_POINT_STOPPED);
  EXPECT_STREQ(fluidsuite_status_name(r.status), "stopped");
  EXPECT_GT(r.notice_count, 0);
  // Code 8 at its default buffer beyond graphite saturation: the pure CO2 it assumed.
  Owned eight;
  ASSERT_EQ(fluidsuite_fluid_new_code(8, &eight.fluid), FLUIDSUITE_OK);
  ASSERT_EQ(fluidsuite_evaluate(eight.fluid, 2000, 1073.15, 1, &r), FLUIDSUITE_OK);
  EXPECT_EQ(r.status, FLUIDSUITE_POINT_PURE_CO2_ASSUMED);
  EXPECT_EQ(r.y[FLUIDSUITE_CO2], 1);
  EXPECT_TRUE(std::isfinite(r.ln_f[FLUIDSUITE_CO2]));
}

// One point and many: the C++ library's values, bit for bit, and the notices
// of each point.
TEST(CInterface, ValuesAreTheLibrarys) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> lp(std::log(100.0), std::log(30000.0)), temp(500, 1400), xd(0, 1);
  constexpr int n = 400;
  std::vector<double> p(n), t(n), x(n);
  for (int k = 0; k < n; ++k) {
    p[k] = std::exp(lp(rng));
    t[k] = temp(rng);
    x[k] = xd(rng);
  }
  for (const int code : {0, 3, 8, 12, 16}) {
    Owned one, many;
    ASSERT_EQ(fluidsuite_setup_new(code, &one.setup), FLUIDSUITE_OK);
    fluidsuite::Choices choices;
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
    ASSERT_EQ(fluidsuite_fluid_new(one.setup, &many.fluid), FLUIDSUITE_OK);
    EXPECT_EQ(fluidsuite_fluid_code(one.fluid), code);
    std::vector<std::int8_t> status(n);
    std::vector<std::int32_t> counts(n);
    std::vector<double> y(9 * n), ln_f(9 * n), phi(9 * n), v(n);
    fluidsuite_arrays out{};
    out.status = status.data();
    out.notice_count = counts.data();
    out.y = y.data();
    out.ln_f = ln_f.data();
    out.phi = phi.data();
    out.v_cm3_per_mol = v.data();
    ASSERT_EQ(fluidsuite_evaluate_many(many.fluid, n, p.data(), t.data(), x.data(), 4, &out), FLUIDSUITE_OK);
    fluidsuite::Fluid cpp{fluidsuite::Setup(code, choices)};
    for (int k = 0; k < n; ++k) {
      const fluidsuite::Result want = cpp.evaluate(p[k], t[k], x[k]);
      fluidsuite_point r;
      ASSERT_EQ(fluidsuite_evaluate(one.fluid, p[k], t[k], x[k], &r), FLUIDSUITE_OK);
      ASSERT_EQ(r.status, static_cast<int>(want.status)) << code << " " << k;
      ASSERT_EQ(status[k], r.status);
      for (int s = 0; s < FLUIDSUITE_SPECIES; ++s) {
        ASSERT_TRUE(same_bits(r.y[s], want.y[s]));
        ASSERT_TRUE(same_bits(r.ln_f[s], want.ln_f[s]));
        ASSERT_TRUE(same_bits(r.phi[s], want.phi[s]));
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
      ASSERT_EQ(fluidsuite_notice_count(many.fluid, k), r.notice_count);
      for (int i = 0; i < r.notice_count; ++i) {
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
    EXPECT_EQ(fluidsuite_model_name(m.code), m.name);
    EXPECT_EQ(fluidsuite_model_citation(m.code), m.citation);
    EXPECT_EQ(fluidsuite_model_composition(m.code), m.composition);
    EXPECT_EQ(fluidsuite_model_standard_state(m.code), m.standard_state);
    EXPECT_EQ(fluidsuite_model_has_model(m.code), m.has_model ? 1 : 0);
    int species[12];
    ASSERT_EQ(fluidsuite_model_species(m.code, species, 12), static_cast<int>(m.columns.size()));
    for (std::size_t i = 0; i < m.columns.size(); ++i) EXPECT_EQ(species[i], m.columns[i]);
    EXPECT_EQ(fluidsuite_model_species(m.code, nullptr, 0), static_cast<int>(m.columns.size()));
    ASSERT_EQ(fluidsuite_model_choice_count(m.code), static_cast<int>(m.choices.size()));
    for (std::size_t i = 0; i < m.choices.size(); ++i)
      EXPECT_EQ(fluidsuite_model_choice(m.code, static_cast<int>(i)), m.choices[i]);
    for (int s = 0; s < FLUIDSUITE_SPECIES; ++s) {
      EXPECT_EQ(fluidsuite_model_standard_state_bar(m.code, s), m.standard_state_bar[s]);
      double range[4] = {-1, -1, -1, -1};
      const int has = fluidsuite_model_recommended(m.code, s, range);
      bool found = false;
      for (const fluidsuite::RecommendedRange& r : m.recommended) {
        if (r.species != s) continue;
        found = true;
        EXPECT_EQ(range[0], r.p_min_bar);
        EXPECT_EQ(range[3], r.t_max_kelvin);
      }
      EXPECT_EQ(has, found ? 1 : 0);
    }
  }
  EXPECT_STREQ(fluidsuite_model_composition(5), "X(CO2)");
  EXPECT_STREQ(fluidsuite_model_composition(8), "");
  EXPECT_EQ(fluidsuite_model_name(24), nullptr);
  EXPECT_STREQ(fluidsuite_last_error(), "EoS code 24 is not one of 0 to 23");
  EXPECT_EQ(fluidsuite_model_name(-1), nullptr);
  EXPECT_EQ(fluidsuite_model_choice(5, 0), nullptr);
  EXPECT_EQ(fluidsuite_model_species(30, nullptr, 0), -1);
  EXPECT_TRUE(std::isnan(fluidsuite_model_standard_state_bar(6, 9)));
  EXPECT_EQ(fluidsuite_model_standard_state_bar(6, FLUIDSUITE_H2O), 1.0);  // on 1 bar, as every code
  EXPECT_STREQ(fluidsuite_species_name(FLUIDSUITE_COS), "COS");
  EXPECT_EQ(fluidsuite_species_name(9), nullptr);
  EXPECT_STREQ(fluidsuite_status_name(FLUIDSUITE_POINT_OUTSIDE_MODEL), "outside the model");
  EXPECT_STREQ(fluidsuite_status_name(FLUIDSUITE_POINT_PURE_CO2_ASSUMED), "pure CO2 assumed");
  EXPECT_STREQ(fluidsuite_status_name(FLUIDSUITE_POINT_NO_ROOT), "no root");
  EXPECT_EQ(fluidsuite_status_name(7), nullptr);
  // The C numbers are the library's statuses, every one of them.
  for (int s = 0; s < fluidsuite::kStatusCount; ++s)
    EXPECT_EQ(fluidsuite_status_name(s), fluidsuite::status_name(static_cast<fluidsuite::Status>(s)));
  EXPECT_STREQ(fluidsuite_version(), FLUIDSUITE_VERSION_STRING);
  EXPECT_EQ(fluidsuite_version_number(),
            FLUIDSUITE_VERSION_MAJOR * 10000 + FLUIDSUITE_VERSION_MINOR * 100 + FLUIDSUITE_VERSION_PATCH);
}

// Each thread its own fluid and its own last error. (Run under
// ThreadSanitizer too.)
TEST(CInterface, ThreadsEachWithAFluidAndAnError) {
  std::vector<std::thread> pool;
  std::vector<int> ok(4, 0);
  for (int w = 0; w < 4; ++w) {
    pool.emplace_back([w, &ok] {
      fluidsuite_fluid* f = nullptr;
      if (fluidsuite_fluid_new_code(30 + w, &f) != FLUIDSUITE_ERROR_SETUP) return;
      const std::string mine = "EoS code " + std::to_string(30 + w) + " is not one of 0 to 23";
      if (fluidsuite_fluid_new_code(5, &f) != FLUIDSUITE_OK) return;
      fluidsuite_point r;
      bool same = true;
      for (int k = 0; k < 200; ++k) {
        fluidsuite_evaluate(f, 1000 + 10 * k, 800, 0.3, &r);
        same = same && r.status == FLUIDSUITE_POINT_OK;
      }
      fluidsuite_fluid_free(f);
      ok[w] = same && mine == fluidsuite_last_error();
    });
  }
  for (std::thread& th : pool) th.join();
  for (int w = 0; w < 4; ++w) EXPECT_EQ(ok[w], 1) << w;
}

}  // namespace
