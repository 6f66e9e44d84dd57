/* The C path of the languages test: reads a case (an EoS code, its choices
   and points, every number as the hex of its bits) on standard input and
   writes each point's status, notice count and values as hex, from
   fluidsuite_evaluate_many on 3 threads; exits 2 when fluidsuite_evaluate,
   point by point on a fluid of its own, gives other bits. */
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fluidsuite/fluidsuite.h>

static double from_hex(const char *text) {
  uint64_t bits = strtoull(text, NULL, 16);
  double v;
  memcpy(&v, &bits, sizeof v);
  return v;
}

static uint64_t bits_of(double v) {
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  return bits;
}

static int fail(const char *what) {
  fprintf(stderr, "probe.c: %s: %s\n", what, fluidsuite_last_error());
  return 1;
}

int main(void) {
  int code, choices, i, s;
  int64_t n, k;
  char name[64], kind[4], hex[5][32];
  fluidsuite_setup *setup = NULL;
  fluidsuite_fluid *many = NULL, *one = NULL;
  if (scanf("%d %d", &code, &choices) != 2) return 1;
  if (fluidsuite_setup_new(code, &setup) != FLUIDSUITE_OK) return fail("setup");
  for (i = 0; i < choices; ++i) {
    int status;
    if (scanf("%63s %3s", name, kind) != 2) return 1;
    if (kind[0] == 'i') {
      int v;
      if (scanf("%d", &v) != 1) return 1;
      status = fluidsuite_setup_int(setup, name, v);
    } else if (kind[0] == 'r') {
      if (scanf("%31s", hex[0]) != 1) return 1;
      status = fluidsuite_setup_real(setup, name, from_hex(hex[0]));
    } else {
      double v[5];
      for (s = 0; s < 5; ++s) {
        if (scanf("%31s", hex[s]) != 1) return 1;
        v[s] = from_hex(hex[s]);
      }
      status = fluidsuite_setup_reals(setup, name, v, 5);
    }
    if (status != FLUIDSUITE_OK) return fail(name);
  }
  if (fluidsuite_fluid_new(setup, &many) != FLUIDSUITE_OK || fluidsuite_fluid_new(setup, &one) != FLUIDSUITE_OK)
    return fail("fluid");
  fluidsuite_setup_free(setup);
  if (scanf("%" SCNd64, &n) != 1 || n < 0) return 1;
  {
    double *p = malloc(sizeof(double) * (size_t)(n ? n : 1)), *t = malloc(sizeof(double) * (size_t)(n ? n : 1)),
           *x = malloc(sizeof(double) * (size_t)(n ? n : 1));
    int8_t *status = malloc((size_t)(n ? n : 1));
    int32_t *notices = malloc(sizeof(int32_t) * (size_t)(n ? n : 1));
    double *y = malloc(sizeof(double) * FLUIDSUITE_SPECIES * (size_t)(n ? n : 1));
    double *ln_f = malloc(sizeof(double) * FLUIDSUITE_SPECIES * (size_t)(n ? n : 1));
    double *phi = malloc(sizeof(double) * FLUIDSUITE_SPECIES * (size_t)(n ? n : 1));
    double *v = malloc(sizeof(double) * (size_t)(n ? n : 1)), *ln_fo2 = malloc(sizeof(double) * (size_t)(n ? n : 1));
    double *x_o = malloc(sizeof(double) * (size_t)(n ? n : 1));
    fluidsuite_arrays out;
    for (k = 0; k < n; ++k) {
      if (scanf("%31s %31s %31s", hex[0], hex[1], hex[2]) != 3) return 1;
      p[k] = from_hex(hex[0]);
      t[k] = from_hex(hex[1]);
      x[k] = from_hex(hex[2]);
    }
    memset(&out, 0, sizeof out);
    out.status = status;
    out.notice_count = notices;
    out.y = y;
    out.ln_f = ln_f;
    out.phi = phi;
    out.v_cm3_per_mol = v;
    out.ln_fo2 = ln_fo2;
    out.x_o = x_o;
    if (fluidsuite_evaluate_many(many, n, p, t, x, 3, &out) != FLUIDSUITE_OK) return fail("evaluate_many");
    for (k = 0; k < n; ++k) {
      fluidsuite_point r;
      if (fluidsuite_evaluate(one, p[k], t[k], x[k], &r) != FLUIDSUITE_OK) return fail("evaluate");
      if (r.status != status[k] || r.notice_count != notices[k] || bits_of(r.v_cm3_per_mol) != bits_of(v[k]) ||
          bits_of(r.ln_fo2) != bits_of(ln_fo2[k]) || bits_of(r.x_o) != bits_of(x_o[k]))
        return 2;
      for (s = 0; s < FLUIDSUITE_SPECIES; ++s) {
        if (bits_of(r.y[s]) != bits_of(y[s * n + k]) || bits_of(r.ln_f[s]) != bits_of(ln_f[s * n + k]) ||
            bits_of(r.phi[s]) != bits_of(phi[s * n + k]))
          return 2;
      }
      printf("%d %d", (int)status[k], (int)notices[k]);
      for (s = 0; s < FLUIDSUITE_SPECIES; ++s) printf(" %016" PRIX64, bits_of(y[s * n + k]));
      for (s = 0; s < FLUIDSUITE_SPECIES; ++s) printf(" %016" PRIX64, bits_of(ln_f[s * n + k]));
      for (s = 0; s < FLUIDSUITE_SPECIES; ++s) printf(" %016" PRIX64, bits_of(phi[s * n + k]));
      printf(" %016" PRIX64 " %016" PRIX64 " %016" PRIX64 "\n", bits_of(v[k]), bits_of(ln_fo2[k]), bits_of(x_o[k]));
    }
    free(p), free(t), free(x), free(status), free(notices), free(y), free(ln_f), free(phi), free(v), free(ln_fo2),
        free(x_o);
  }
  fluidsuite_fluid_free(many);
  fluidsuite_fluid_free(one);
  return 0;
}
