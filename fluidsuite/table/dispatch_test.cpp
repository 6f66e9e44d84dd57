#include "fluidsuite/table/dispatch.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "common/io.hpp"
#include "fluidsuite/core/fluid_test.hpp"

namespace fluidsuite::detail {
namespace {

struct Point : CapturedFluid {
  ModelMemory mem;
};

TEST(ModelTable, MenuIsFixedFieldsOf56) {
  for (int i = 0; i < kModelCount; ++i) {
    const std::string_view menu = model_spec(i).menu;
    EXPECT_EQ(menu.size(), 56u) << i;
    EXPECT_NE(menu.front(), ' ') << i;
    EXPECT_EQ(model_spec(i).code, i);
  }
  EXPECT_EQ(model_spec(0).menu.substr(0, 53), "X(CO2) Modified Redlich-Kwong (MRK/DeSantis/Holloway)");
  EXPECT_EQ(model_spec(12).menu, "X(O)-f(S2) GCOHS-fluid hybrid-EoS Quorvell & Tovald 1993");
  EXPECT_EQ(model_spec(14).menu.substr(0, 28), "EoS Birch & Feeblebop (1993)");
  EXPECT_EQ(model_spec(23).menu.substr(0, 24), "Toop-Samis Silicate Melt");
}

// Runs the model of `code` at (p, t, x) through the dispatcher.
Eval& run(Point& pt, int code, double p, double t, double x) {
  pt.at(p, t, x);
  pt.st.lnfo2 = 0.125;
  pt.st.lnfs2 = -7;
  eos_dispatch(model_spec(code), pt.cond, pt.buf, pt.mem, pt.st);
  return pt.st;
}

bool same(double u, double v) { return (std::isnan(u) && std::isnan(v)) || u == v; }

TEST(EosDispatch, ClampsCompositionAndMarksAbsentComponent) {
  struct Case {
    double x_in, x_out;
    bool h2o_absent, co2_absent;
  };
  const Case cases[] = {
      {1.5, 1, true, false},    {1, 1, true, false},      {-0.2, 0, false, true},
      {0, 0, false, true},      {1e-38, 1e-38, false, true}, {2e-38, 2e-38, false, false},
      {0.4, 0.4, false, false},
  };
  for (const Case& c : cases) {
    Point pt, clamped;
    const Eval& st = run(pt, 0, 2000, 900, c.x_in);
    const Eval& ref = run(clamped, 0, 2000, 900, c.x_out);
    // The model ran at the clamped composition.
    EXPECT_TRUE(same(st.res.vmol, ref.res.vmol)) << c.x_in;
    EXPECT_EQ(st.sp.y_sp, ref.sp.y_sp) << c.x_in;
    if (c.h2o_absent) {
      EXPECT_EQ(st.res.lnf[1], -9.9e9) << c.x_in;
    } else {
      EXPECT_TRUE(std::isfinite(st.res.lnf[1]) && st.res.lnf[1] != -9.9e9) << c.x_in;
    }
    if (c.co2_absent) {
      EXPECT_EQ(st.res.lnf[2], -9.9e9) << c.x_in;
    } else {
      EXPECT_TRUE(std::isfinite(st.res.lnf[2]) && st.res.lnf[2] != -9.9e9) << c.x_in;
    }
    // The two-component models neither read nor write these.
    EXPECT_EQ(st.lnfo2, 0.125);
    EXPECT_EQ(st.lnfs2, -7);
  }
}

TEST(EosDispatch, NanCompositionPassesAndMarksBoth) {
  Point pt;
  const Eval& st = run(pt, 0, 2000, 900, std::nan(""));
  EXPECT_TRUE(std::isnan(st.sp.y_sp[CO2]));
  EXPECT_EQ(st.res.lnf[1], -9.9e9);
  EXPECT_EQ(st.res.lnf[2], -9.9e9);
}

// Codes 23, negative and beyond the table run code 0's model: identical
// results to the last bit over a spread of conditions.
// Code 23's menu names a silicate melt, but it runs code 0's MRK.
TEST(EosDispatch, Code23IsCodeZero) {
  for (int code : {23}) {
    for (double p : {1.0, 500.0, 5000.0, 30000.0}) {
      for (double t : {400.0, 873.15, 1500.0}) {
        for (double x : {0.0, 0.1, 0.5, 0.97, 1.0}) {
          Point a, b;
          run(a, 0, p, t, x);
          run(b, code, p, t, x);
          EXPECT_TRUE(same(a.st.res.lnf[1], b.st.res.lnf[1])) << code << " " << p << " " << t;
          EXPECT_TRUE(same(a.st.res.lnf[2], b.st.res.lnf[2])) << code << " " << p << " " << t;
          EXPECT_TRUE(same(a.st.res.vmol, b.st.res.vmol)) << code << " " << p << " " << t;
          EXPECT_EQ(a.st.sp.y_sp, b.st.sp.y_sp);
        }
      }
    }
  }
}

TEST(EosDispatch, AbsentComponentOnlyForBinaryModels) {
  // CORK: a CO2 fraction of 1e-39 counts as absent, after the model ran.
  Point cork;
  run(cork, 5, 2000, 900, 1e-39);
  EXPECT_EQ(cork.st.res.lnf[2], -9.9e9);
  EXPECT_TRUE(std::isfinite(cork.st.res.lnf[1]) && cork.st.res.lnf[1] != -9.9e9);

  // Bottinga & Richet is pure CO2 and has no such step: ln f(H2O) stays as
  // it was even with xcomp = 0.
  Point br;
  br.st.res.lnf[1] = 123.0;
  run(br, 4, 2000, 1000, 0);
  EXPECT_EQ(br.st.res.lnf[1], 123.0);
  EXPECT_NE(br.st.res.lnf[2], -9.9e9);
}

TEST(EosDispatch, Code14IsFatalNoggy) {
  struct Case {
    double x;
    const char* real_field;
  };
  const Case cases[] = {{0.25, " 0.250000    "}, {3, "  1.00000    "}, {-1, "  0.00000    "}};
  for (const Case& c : cases) {
    Point pt;
    EXPECT_EQ(stop_code_of([&] { run(pt, 14, 1000, 800, c.x); }), 999);
    EXPECT_EQ(pt.printed(), std::string(" **error kolrun** unspecified error ier=999 real=") +
                             c.real_field + " i=    0 char=NOGGY \n");
  }
}

TEST(Rows, PureCo2ClearsOnlyPositionsThreeToM) {
  SpeciesArray y{};
  for (int i = 1; i <= 10; ++i) y[i] = 0.01 * i;
  y[CO2] = 1;
  SpeciesArray coh = y;
  clear_pure_co2(model_spec(8), coh);  // H2O, CO, CH4, H2 cleared; H2S kept (m = 5)
  EXPECT_EQ(coh[H2O], 0);
  EXPECT_EQ(coh[CO2], 1);
  EXPECT_EQ(coh[CO], 0);
  EXPECT_EQ(coh[CH4], 0);
  EXPECT_EQ(coh[H2], 0);
  EXPECT_EQ(coh[H2S], y[H2S]);
  EXPECT_EQ(coh[O2], y[O2]);

  SpeciesArray cohs = y;
  clear_pure_co2(model_spec(12), cohs);
  for (int i : {H2O, CO, CH4, H2, H2S, O2, SO2, COS}) EXPECT_EQ(cohs[i], 0) << i;
  EXPECT_EQ(cohs[UNK], y[UNK]);

  SpeciesArray ho = y;
  clear_pure_co2(model_spec(16), ho);  // H2O, H2, O2: only O2 is at position 3
  EXPECT_EQ(ho[H2O], 0);
  EXPECT_EQ(ho[H2], y[H2]);
  EXPECT_EQ(ho[O2], 0);

  SpeciesArray binary = y;
  clear_pure_co2(model_spec(0), binary);  // m = 0: only H2O
  EXPECT_EQ(binary[H2O], 0);
  EXPECT_EQ(binary[CO], y[CO]);

  SpeciesArray almost = y;
  almost[CO2] = 0.9999999999999999;
  clear_pure_co2(model_spec(8), almost);
  EXPECT_EQ(almost, ([&] { SpeciesArray a = y; a[CO2] = 0.9999999999999999; return a; })());
}

TEST(Rows, AtomicOxygenFraction) {
  SpeciesArray y{};
  EXPECT_TRUE(std::isnan(xo_fraction(y)));  // no O, no H
  y[H2O] = 0.7;
  y[CO2] = 0.3;
  EXPECT_DOUBLE_EQ(xo_fraction(y), 1.3 / 2.7);
  SpeciesArray w{};
  w[H2O] = 1;
  EXPECT_EQ(xo_fraction(w), 1.0 / 3.0);
  SpeciesArray c{};
  c[CO2] = 1;
  EXPECT_EQ(xo_fraction(c), 1.0);
  // Every species in its place: O from H2O, CO2, CO, O2, SO2, COS; H from
  // H2O, H2, H2S, CH4.
  SpeciesArray all{};
  for (int i = 1; i <= 9; ++i) all[i] = 0.1;
  const double o = 0.1 + 0.2 + 0.1 + 0.2 + 0.2 + 0.1;
  const double h = 2 * (0.1 + 0.1 + 0.1) + 0.4;
  EXPECT_NEAR(xo_fraction(all), o / (o + h), 1e-15);
}

}  // namespace
}  // namespace fluidsuite::detail
