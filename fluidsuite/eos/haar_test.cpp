#include "fluidsuite/eos/haar.hpp"

#include <gtest/gtest.h>

#include "fluidsuite/core/fluid_test.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fluidsuite/eos/cork.hpp"
#include "fluidsuite/eos/mrk.hpp"

namespace fluidsuite::detail {
namespace {

struct Haar : FluidTest {
  int water(double p, double t) {
    cond.pres = p;
    cond.temp = t;
    cond.xcomp = 0;
    int steps = 0;
    haar_h2o(cond, st, steps);
    return steps;
  }
};

// Start densities from pure-water MRK; the step counts pin down the
// density search and its loose stopping rule.
TEST_F(Haar, ReferenceValues) {
  struct Case {
    double p, t, lnf, lnf_tol, vmol, vmol_tol;
    int steps;
  };
  const Case cases[] = {
      {2000, 800, 6.6847719, 5e-8, 27.138545, 5e-7, 1},
      {5000, 400, 3.4973979, 5e-8, 16.426087, 5e-7, 2},  // with the low-temperature term
      {500, 300, -2.9985329, 5e-8, 17.699884, 5e-7, 0},
      {1, 1000, -0.0134262, 5e-8, 0, 0, 0},
      {200, 640, 0, 0, 0, 0, 3},  // below the saturation pressure: vapour
  };
  for (const Case& c : cases) {
    const int steps = water(c.p, c.t);
    if (c.lnf_tol > 0) {
      EXPECT_NEAR(st.res.lnf[1], c.lnf, c.lnf_tol) << c.p << " bar " << c.t << " K";
    }
    if (c.vmol_tol > 0) {
      EXPECT_NEAR(st.res.vmol, c.vmol, c.vmol_tol) << c.p << " bar " << c.t << " K";
    }
    if (c.steps > 0) {
      EXPECT_EQ(steps, c.steps) << c.p << " bar " << c.t << " K";
    }
  }
}

// The ideal-gas limit is ln(P/1.01325), scaled by the ratio of the gas
// constant per gram times the molar mass to the molar gas constant, which
// differ in the sixth digit: ln f -> k (ln(P/1.01325) + 1) - 1.
TEST_F(Haar, IdealGasLimitRefersToOneAtmosphere) {
  const double k = 0.1 * 18.0152 * 4.6152 / 8.3144126;
  for (const double t : {800.0, 1000.0, 1500.0}) {
    water(1e-3, t);
    EXPECT_NEAR(st.res.lnf[1], k * (std::log(1e-3 / 1.01325) + 1) - 1, 3e-6) << t;
    EXPECT_NEAR(st.res.vmol, 83.144126 * t / 1e-3, 1e-4 * st.res.vmol) << t;
  }
}

TEST_F(Haar, SaturationPressure) {
  double psat = 0;
  haar_psat(373.15, psat);
  EXPECT_NEAR(psat, 1.01325, 2e-4);  // normal boiling point
  haar_psat(647.25, psat);
  EXPECT_NEAR(psat, 220.93, 1e-4);  // the critical end of the correlation
  // The two correlations meet at 314 K.
  double low = 0, high = 0;
  haar_psat(314.0, low);
  haar_psat(std::nextafter(314.0, 400.0), high);
  EXPECT_NEAR(low, high, 1e-3 * low);
  haar_psat(300.0, psat);
  EXPECT_NEAR(psat, 0.035368, 1e-3 * 0.035368);  // IAPWS-95: 3.5368 kPa
}

struct Iapws95Row {
  double p, t, vmol, ln_phi;
};

std::vector<Iapws95Row> read_iapws95() {
  const auto path =
      std::filesystem::path(__FILE__).parent_path() / "testdata" / "iapws95_water.txt";
  std::ifstream in(path);
  std::vector<Iapws95Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Iapws95Row r{};
    fields >> r.p >> r.t >> r.vmol >> r.ln_phi;
    rows.push_back(r);
  }
  return rows;
}

// Physics check against IAPWS-95, an independent formulation of water, at
// 400-1300 K and 100-10000 bar. ln phi of the Haar model is ln f + ln 1.01325
// - ln P (its ideal gas is referred to one atmosphere).
//
// Measured differences: up to 0.55 % in volume and 0.0045 in ln phi up to
// 2 kbar; 1.54 % and 0.009 at 5 kbar; 2.8 % and 0.033 at 10 kbar and 1300 K,
// where the two formulations part. The density search stops one step after
// the first point within 5 % of P, which moves the volume by up to about
// 0.05 % against a fully converged root (ln f hardly moves: it is stationary
// in the density there). The tolerances sit just above the measured
// differences in three pressure bands; loosest at 10 kbar. Any coefficient
// of the residual sum off by 1 %, most by 0.1 %, or a changed base-function
// term, fails them; the reference-value test guards the last digits.
TEST_F(Haar, AgreesWithIapws95) {
  const auto rows = read_iapws95();
  ASSERT_EQ(rows.size(), 42u);
  for (const Iapws95Row& r : rows) {
    const double v_tol = r.p <= 2000 ? 0.007 : r.p <= 5000 ? 0.018 : 0.032;
    const double phi_tol = r.p <= 2000 ? 0.006 : r.p <= 5000 ? 0.012 : 0.04;
    water(r.p, r.t);
    const double ln_phi = st.res.lnf[1] + std::log(1.01325) - std::log(r.p);
    EXPECT_NEAR(st.res.vmol / r.vmol, 1, v_tol) << r.p << " bar " << r.t << " K";
    EXPECT_NEAR(ln_phi, r.ln_phi, phi_tol) << r.p << " bar " << r.t << " K";
  }
}

TEST_F(Haar, TrkmrkEndMembers) {
  // Pure CO2 is CORK's (code 5 at X(CO2) = 1).
  CapturedFluid ref;
  ref.st.res.lnf = {0, 111, 0};
  ref.at(3000, 900, 1);
  cork_h2o_co2(ref.cond, ref.st);
  st.res.lnf = {0, 111, 0};
  at(3000, 900, 1);
  trkmrk(cond, st);
  EXPECT_EQ(st.res.lnf[2], ref.st.res.lnf[2]);
  EXPECT_EQ(st.res.lnf[1], 111);

  // Pure water (any x <= 0) is Haar's.
  water(3000, 900);
  const double lnf_h2o = st.res.lnf[1], v_h2o = st.res.vmol;
  cond.xcomp = -0.25;
  trkmrk(cond, st);
  EXPECT_EQ(st.res.lnf[1], lnf_h2o);
  EXPECT_EQ(st.res.vmol, v_h2o);
}

// ln f(H2O) = ln f(Haar) + MRK activity term, ln f(CO2) = ln f(CORK) + MRK
// activity term; the Haar solve starts from the mixture's MRK volume.
TEST_F(Haar, TrkmrkMixture) {
  for (const auto& [p, t, x] :
       {std::tuple{2000.0, 800.0, 0.3}, {500.0, 700.0, 0.6}, {8000.0, 1100.0, 0.9}}) {
    CapturedFluid ref;
    ref.at(p, t, x);
    mrk_h2o_co2(ref.cond, ref.st);
    const double mix1 = ref.st.res.lnf[1], mix2 = ref.st.res.lnf[2];
    mrk_pure(ref.cond, ref.st, {H2O, CO2});
    const double act1 = mix1 - ref.st.res.lnf[1], act2 = mix2 - ref.st.res.lnf[2];
    haar_h2o(ref.cond, ref.st);  // start density from the MRK mixture at x
    const double haar = ref.st.res.lnf[1], v = ref.st.res.vmol;
    double cork = 0, v_cork = 0;
    crkco2(ref.st, p, t, cork, v_cork);

    at(p, t, x);
    trkmrk(cond, st);
    EXPECT_EQ(st.res.lnf[1], haar + act1);
    EXPECT_EQ(st.res.lnf[2], cork + act2);
    EXPECT_EQ(st.res.vmol, v);
    // x gamma below 1 for both components in these mixtures.
    EXPECT_LT(act1, 0);
    EXPECT_LT(act2, 0);
  }
}

}  // namespace
}  // namespace fluidsuite::detail
