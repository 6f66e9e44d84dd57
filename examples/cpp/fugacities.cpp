// Fugacities of H2O and CO2 in a CORK fluid at three points, its partial
// molar volumes at one and the pressure of one of its isochores, and the
// species of a graphite-saturated C-O-H fluid at an oxygen buffer.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include <fluidsuite/fluidsuite.hpp>

int main() {
  using namespace fluidsuite;

  Fluid cork(Setup(5));  // Holland & Powell CORK, X(CO2) as the composition
  std::printf("CORK, X(CO2) = 0.3\n    P/bar      T/K    f(H2O)/bar    f(CO2)/bar  V/(cm3/mol)\n");
  for (const auto [p, t] : {std::pair{2000.0, 800.0}, {10000.0, 1000.0}, {20000.0, 1200.0}}) {
    const Result r = cork.evaluate(p, t, 0.3);
    std::printf("%9.0f %8.0f %13.6g %13.6g %12.6g\n", p, t, std::exp(r.ln_f[H2O]), std::exp(r.ln_f[CO2]),
                r.v_cm3_per_mol);
  }
  const Result d = cork.evaluate(10000, 1000, 0.3, {.derivatives = true});  // with its derivatives
  std::printf("partial volumes at 10000 bar, 1000 K: H2O %.6g, CO2 %.6g cm3/mol\n", d.derivatives->vbar[H2O],
              d.derivatives->vbar[CO2]);
  const IsochorePoint q = isochore(cork, 40, 873.15, 0.3);  // where the fluid has 40 cm3/mol at 873.15 K
  std::printf("isochore of 40 cm3/mol at 873.15 K: %.6g bar\n", q.p_bar);

  Choices buffer;
  buffer.buffer = 2;    // the fluid of maximum H2O content (the dialogue's default)
  buffer.offset = -1;   // one log10 unit below it
  Fluid graphite(Setup(8, buffer));  // graphite-saturated C-O-H fluid, hybrid EoS
  const Result r = graphite.evaluate(5000, 850, 1);  // no composition variable: pass 1
  for (const Notice& n : r.notices) std::printf("%s", n.text.c_str());
  if (!r.ok()) {
    std::printf("no speciation: %s\n", std::string(status_name(r.status)).c_str());
    return 1;
  }
  std::printf("\nGraphite-saturated C-O-H fluid, 5000 bar, 850 K: ln f(O2) = %.6g\n", r.ln_fo2);
  for (const Species s : model(8).columns) {
    if (r.y[s] > 0) std::printf("  y(%s) = %.6g\n", std::string(species_name(s)).c_str(), r.y[s]);
  }
  return 0;
}
