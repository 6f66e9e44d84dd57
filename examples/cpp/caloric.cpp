// What a Gibbs-energy minimiser or a heat balance takes from a fluid: the
// derivatives of ln f at fixed composition and the departures of H, S and Cp
// from the ideal-gas mixture, for a CORK fluid and for Haar water.
#include <cstdio>

#include <fluidsuite/fluidsuite.hpp>

int main() {
  using namespace fluidsuite;
  Fluid cork(Setup(5));  // Holland & Powell CORK, X(CO2) = 0.3
  const Result r = cork.evaluate(10000, 1000, 0.3, {.derivatives = true});
  if (!r.ok()) return 1;
  const Derivatives& d = *r.derivatives;
  std::printf("CORK, 10 kbar, 1000 K, X(CO2) = 0.3\n");
  std::printf("  dlnf/dP (1/bar): H2O %.6g, CO2 %.6g\n", d.dlnf_dp[H2O], d.dlnf_dp[CO2]);
  std::printf("  partial volumes (cm3/mol): H2O %.6g, CO2 %.6g; V %.6g\n", d.vbar[H2O], d.vbar[CO2],
              r.v_cm3_per_mol);
  std::printf("  Z %.6g, alpha %.6g 1/K, beta %.6g 1/bar\n", d.z, d.alpha_per_k, d.beta_per_bar);
  std::printf("  G_res %.6g J/mol, H_res %.6g J/mol, S_res %.6g J/(mol K), Cp_res %.6g J/(mol K)\n",
              d.g_res_j_per_mol, d.h_res_j_per_mol, d.s_res_j_per_mol_k, d.cp_res_j_per_mol_k);

  Fluid water(Setup(6));  // Haar water where X(CO2) = 0
  const Result w = water.evaluate(2000, 873.15, 0, {.derivatives = true});
  if (!w.ok()) return 1;
  std::printf("Haar water, 2 kbar, 600 C: H_res %.6g J/mol, Cp_res %.6g J/(mol K)\n",
              w.derivatives->h_res_j_per_mol, w.derivatives->cp_res_j_per_mol_k);
  return 0;
}
