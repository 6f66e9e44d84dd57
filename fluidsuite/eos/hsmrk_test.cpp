/*
 * Checks the HSMRK volumes and fugacities against reference numbers, against thermodynamic
 * identities and against MRK. The fixture's at() sets the conditions and st collects the results;
 * since st lives on between calls within a test, values are copied out, or st is cleared, before
 * the next call. The identities tie the separately written volume and ln phi formulas together, so
 * an error in one of them shows without outside data.
 */
#include "fluidsuite/eos/hsmrk.hpp"

#include <gtest/gtest.h>

#include "fluidsuite/core/fluid_test.hpp"

#include <cmath>
#include <sstream>

namespace fluidsuite::detail {
namespace {

using Hsmrk = FluidTest;

TEST_F(Hsmrk, PureCo2At2000Bar800K) {
  at(2000, 800, 1);
  hsmrk_h2o_co2(cond, st);
  EXPECT_NEAR(st.sp.v_sp[2], 60.4626, 5e-4);
  EXPECT_NEAR(st.res.vmol, 58.916, 5e-4);  // the MRK start volume stays in vmol
  EXPECT_NEAR(st.sp.phi_sp[2], 1.85939, 5e-6);
  EXPECT_NEAR(st.res.lnf[2], std::log(st.sp.phi_sp[2] * 2000), 1e-12);
  // vmol is still the MRK volume here, so the stored difference must equal v_sp minus vmol.
  EXPECT_DOUBLE_EQ(st.hyb.dv_hs_mrk[2], st.sp.v_sp[2] - st.res.vmol);
}

// d ln f/dP = V/RT checks the pure-species ln phi formula against its volume.
TEST_F(Hsmrk, PureSpeciesFugacityIsTheIntegralOfVolume) {
  // Species indices for MRK, then HSMRK codes for the same three species: CH4 is 4 in the first
  // list and 3 in the second.
  static constexpr int kMrk[] = {1, 2, 4};
  static constexpr int kHs[] = {1, 2, 3};
  for (const auto& [p, t] : {std::pair{1000.0, 700.0}, {5000.0, 1000.0}, {20000.0, 1400.0}}) {
    at(p, t, 0);
    hsmrk_pure(cond, st, kMrk, kHs);
    const SpeciesArray v = st.sp.v_sp;
    // The step scales with pressure, 0.01 bar at 1000 bar and 0.2 bar at 20000 bar, which keeps
    // the difference in ln f well above rounding.
    const double h = p * 1e-5;
    at(p + h, t, 0);
    hsmrk_pure(cond, st, kMrk, kHs);
    const SpeciesArray up = st.sp.phi_sp;
    at(p - h, t, 0);
    hsmrk_pure(cond, st, kMrk, kHs);
    const SpeciesArray down = st.sp.phi_sp;
    for (const int j : {1, 2, 4}) {
      const double slope = (std::log(up[j] * (p + h)) - std::log(down[j] * (p - h))) / (2 * h);
      EXPECT_NEAR(slope, v[j] / (HsPoint::hs_r * t), 1e-5 * slope) << j << " at " << p << " " << t;
    }
  }
}

// Passes the pure CO2 coefficients as species, cross and mixture terms at fractions 1 and 0; the
// long mixture formula must then collapse to the short pure one.
TEST_F(Hsmrk, MixtureFormulaAtUnitFractionIsThePureValue) {
  at(3000, 900, 0);
  static constexpr int kMrk[] = {2};
  static constexpr int kHs[] = {2};
  hsmrk_pure(cond, st, kMrk, kHs);
  const double v = st.sp.v_sp[2];
  const double t = 900;
  // The coefficients are written out again because hs_params is local to its source file; they
  // must follow any change made there.
  const double c = 28310000 + 107210 * t - 8.81 * (t * t);
  const double d = 9380000000 - 8530000 * t + 1189 * (t * t);
  const double e = -368654000000 + 715900000 * t + 153400 * (t * t);
  const double z = 3000 * v / (HsPoint::hs_r * t);
  const double rt15 = HsPoint::hs_r * std::sqrt(t * t * t);
  st.res.vmol = v;
  const double pure = hsmrk_lnphi_pure(rt15, 58, z, c, d, e, v);
  const double mix = hsmrk_lnphi_mix<double, double>(st.res.vmol, rt15, c, d, e, 1, 0, 58, z, c, d, e, 58, c, d, e);
  EXPECT_NEAR(mix, pure, 1e-12);
  EXPECT_NEAR(pure, std::log(st.sp.phi_sp[2]), 1e-12);
}

// At fixed P and T the sum of x_i d(ln phi_i)/dx must vanish. This catches a wrong mixing
// derivative in one species, which a check of the volume alone would miss.
TEST_F(Hsmrk, MixtureObeysGibbsDuhem) {
  auto lnphi = [&](double x) {
    at(2000, 800, x);
    hsmrk_h2o_co2(cond, st);
    return std::pair{st.res.lnf[1] - std::log(2000 * (1 - x)), st.res.lnf[2] - std::log(2000 * x)};
  };
  for (const double x : {0.1, 0.5, 0.9}) {
    const double h = 1e-5;
    const auto [a1, a2] = lnphi(x + h);
    const auto [b1, b2] = lnphi(x - h);
    EXPECT_NEAR((1 - x) * (a1 - b1) / (2 * h) + x * (a2 - b2) / (2 * h), 0, 1e-6) << x;
  }
}

TEST_F(Hsmrk, HybridAtEndMembersIsHsmrk) {
  for (const double x : {0.0, 1.0}) {
    // Cleared before each model, so the untouched lnf of the absent species compares equal.
    st.res = {};
    at(2000, 800, x);
    hsmrk_h2o_co2(cond, st);
    const EosResult one = st.res;
    st.res = {};
    at(2000, 800, x);
    mrk_hsmrk_hybrid(cond, st);
    EXPECT_EQ(st.res.lnf, one.lnf) << x;
    EXPECT_EQ(st.res.vmol, one.vmol) << x;
  }
}

TEST_F(Hsmrk, HybridIsPureHsmrkPlusMrkExcess) {
  at(2000, 800, 0.4);
  mrk_hsmrk_hybrid(cond, st);
  // The hybrid visits both end members internally, and this makes sure that the caller's
  // composition survives.
  EXPECT_EQ(cond.xcomp, 0.4);
  const EosResult hyb = st.res;
  // ln f_i = ln f_i(HSMRK, pure) + [ln f_i(MRK, mix) - ln f_i(MRK, pure)].
  at(2000, 800, 0.4);
  mrk_h2o_co2(cond, st);
  const EosResult mix = st.res;
  at(2000, 800, 0);
  mrk_h2o_co2(cond, st);
  const double mrk_h2o = st.res.lnf[1];
  at(2000, 800, 1);
  mrk_h2o_co2(cond, st);
  const double mrk_co2 = st.res.lnf[2];
  at(2000, 800, 0);
  hsmrk_h2o_co2(cond, st);
  const double hs_h2o = st.res.lnf[1];
  at(2000, 800, 1);
  hsmrk_h2o_co2(cond, st);
  const double hs_co2 = st.res.lnf[2];
  // Not to the last digit: the mixture volume solver takes Z with the
  // single-precision 83.14, the pure-species one with the double (ln ratio 7.3e-9).
  EXPECT_NEAR(hyb.lnf[1], hs_h2o + mix.lnf[1] - mrk_h2o, 1e-8);
  EXPECT_NEAR(hyb.lnf[2], hs_co2 + mix.lnf[2] - mrk_co2, 1e-8);
}

TEST_F(Hsmrk, OutOfRangeWarningBelowAbout564K) {
  // At 500 K water's d is negative and that of CO2 positive, so their product has no real square
  // root.
  at(2000, 500, 0.5);
  hsmrk_h2o_co2(cond, st);
  EXPECT_EQ(printed(),
            " **warning kol678** p,t (0.200E+04  500.    ) conditions are out of range for HSMRK\n"
            " your results may be incorrect.\n");
  EXPECT_TRUE(std::isfinite(st.res.lnf[1]));

  // A separate report, so the warning above cannot hide a false one at 800 K.
  Report quiet;
  Eval e(quiet);
  hsmrk_h2o_co2({2000, 800, 0.5}, e);
  EXPECT_EQ(quiet.text(), "");
}

TEST_F(Hsmrk, PureListWithoutHsmrkCodesIsPlainMrk) {
  at(1500, 900, 0);
  hsmrk_pure(cond, st, {1, 2}, {});
  const SpeciesState a = st.sp;
  // Cleared so that the comparison cannot pass on values left by the first call.
  st.sp = {};
  mrk_pure(cond, st, {1, 2});
  EXPECT_EQ(a.phi_sp, st.sp.phi_sp);
  EXPECT_EQ(a.v_sp, st.sp.v_sp);
}

}  // namespace
}  // namespace fluidsuite::detail
