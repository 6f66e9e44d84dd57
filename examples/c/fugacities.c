/* Fugacities of H2O and CO2 in a CORK fluid at three points, its partial
   molar volumes at one and the pressure of one of its isochores, and the
   species of a graphite-saturated C-O-H fluid at an oxygen buffer: the C++
   example, through the C interface. */
#include <math.h>
#include <stdio.h>

#include <fluidsuite/fluidsuite.h>

/* A call that failed says why. */
static int ok(int status) {
  if (status != FLUIDSUITE_OK) fprintf(stderr, "fluidsuite: %s\n", fluidsuite_last_error());
  return status == FLUIDSUITE_OK;
}

int main(void) {
  static const double points[3][2] = {{2000, 800}, {10000, 1000}, {20000, 1200}};
  fluidsuite_fluid *cork = NULL, *graphite = NULL;
  fluidsuite_setup *buffer = NULL;
  fluidsuite_point r;
  fluidsuite_derivatives d;
  double p;
  int species[12];
  int i, n;

  if (!ok(fluidsuite_fluid_new_code(5, &cork))) return 1; /* Holland & Powell CORK, X(CO2) as the composition */
  printf("CORK, X(CO2) = 0.3\n    P/bar      T/K    f(H2O)/bar    f(CO2)/bar  V/(cm3/mol)\n");
  for (i = 0; i < 3; ++i) {
    fluidsuite_evaluate(cork, points[i][0], points[i][1], 0.3, &r);
    printf("%9.0f %8.0f %13.6g %13.6g %12.6g\n", points[i][0], points[i][1], exp(r.ln_f[FLUIDSUITE_H2O]),
           exp(r.ln_f[FLUIDSUITE_CO2]), r.v_cm3_per_mol);
  }
  fluidsuite_evaluate_extra(cork, 10000, 1000, 0.3, &r, NULL, &d); /* with its derivatives */
  printf("partial volumes at 10000 bar, 1000 K: H2O %.6g, CO2 %.6g cm3/mol\n", d.vbar[FLUIDSUITE_H2O],
         d.vbar[FLUIDSUITE_CO2]);
  /* Where the fluid has 40 cm3/mol at 873.15 K. */
  fluidsuite_isochore(cork, FLUIDSUITE_ISOCHORE_VOLUME, 40, 873.15, 0.3, &p, &r, NULL, NULL);
  printf("isochore of 40 cm3/mol at 873.15 K: %.6g bar\n", p);
  fluidsuite_fluid_free(cork);

  /* Graphite-saturated C-O-H fluid, hybrid EoS, one log10 unit below the
     fluid of maximum H2O content (buffer 2, the dialogue's default). */
  if (!ok(fluidsuite_setup_new(8, &buffer))) return 1;
  if (!ok(fluidsuite_setup_int(buffer, "buffer", 2)) || !ok(fluidsuite_setup_real(buffer, "offset", -1)) ||
      !ok(fluidsuite_fluid_new(buffer, &graphite))) {
    fluidsuite_setup_free(buffer);
    return 1;
  }
  fluidsuite_setup_free(buffer);
  fluidsuite_evaluate(graphite, 5000, 850, 1, &r); /* no composition variable: pass 1 */
  for (i = 0; i < r.notice_count; ++i) printf("%s", fluidsuite_notice_text(graphite, 0, i));
  if (r.status != FLUIDSUITE_POINT_OK) {
    printf("no speciation: %s\n", fluidsuite_status_name(r.status));
    fluidsuite_fluid_free(graphite);
    return 1;
  }
  printf("\nGraphite-saturated C-O-H fluid, 5000 bar, 850 K: ln f(O2) = %.6g\n", r.ln_fo2);
  n = fluidsuite_model_species(8, species, 12);
  for (i = 0; i < n && i < 12; ++i) {
    if (r.y[species[i]] > 0) printf("  y(%s) = %.6g\n", fluidsuite_species_name(species[i]), r.y[species[i]]);
  }
  fluidsuite_fluid_free(graphite);
  return 0;
}
