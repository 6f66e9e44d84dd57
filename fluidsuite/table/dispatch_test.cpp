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
  EXPECT_EQ(&model_spec(-3), &model_spec(0));
  EXPECT_EQ(&model_spec(24), &model_spec(0));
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
TEST(EosDispatch, OtherCodesAreCodeZero) {
  for (int code : {23, -5, -1, 24, 1000}) {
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

}  // namespace
}  // namespace fluidsuite::detail
