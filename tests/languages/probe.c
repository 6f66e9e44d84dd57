/* The C path of the languages test: reads a case (an EoS code, its choices,
   the points to evaluate and two sets of isochore points, every number as
   the hex of its bits) on standard input and writes what the models table
   says of the code, then each point's status, notice count and values as
   hex, with its density and derivatives: from fluidsuite_evaluate_many_extra
   and fluidsuite_isochore_many on 3 threads. Exits 2 when the other C calls,
   point by point on fluids of their own (fluidsuite_evaluate,
   fluidsuite_evaluate_extra, fluidsuite_isochore) or without derivatives
   (fluidsuite_evaluate_many), give other bits. */
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fluidsuite/fluidsuite.h>

/* Takes the text as the 64 bits of a double, not as a decimal number, so the last bit, the sign of
   zero and a NaN's payload all arrive as sent: 3FF0000000000000 gives 1.0. Text without hex digits
   gives 0.0, with no error. */
static double from_hex(const char *text) {
  uint64_t bits = strtoull(text, NULL, 16);
  double v;
  memcpy(&v, &bits, sizeof v);
  return v;
}

/* Comparing bits instead of values lets a NaN equal an identical NaN and tells 0.0 from -0.0,
   which == would not. */
static uint64_t bits_of(double v) {
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  return bits;
}

/* Returns 1 so that main can write "return fail(...)"; status 2 is kept for results that differ. */
static int fail(const char *what) {
  fprintf(stderr, "probe.c: %s: %s\n", what, fluidsuite_last_error());
  return 1;
}

/* malloc(0) may return NULL, which would look like a failure when a case has 0 points, so at least
   one byte is asked for. The memory is not cleared. */
static void *grab(size_t bytes) {
  void *p = malloc(bytes ? bytes : 1);
  if (!p) {
    fprintf(stderr, "probe.c: out of memory\n");
    exit(1);
  }
  return p;
}

/* Every output array of n points. */
typedef struct {
  /* Also the stride of the per-species arrays: species s of point k is at s * n + k. */
  int64_t n;
  int8_t *status;
  int32_t *message, *notices;
  double *y, *ln_f, *phi, *v, *ln_fo2, *ln_fs2, *x_o, *p;
  double *density, *ln_phi, *dlnf_dp, *dlnf_dt, *vbar, *z, *alpha, *beta, *g, *h, *s, *cp;
  /* out and extra hold no storage of their own: make_arrays points them at the arrays above, so
     they are valid until free_arrays. */
  fluidsuite_arrays out;
  fluidsuite_extra_arrays extra;
} Arrays;

static void make_arrays(Arrays *a, int64_t n) {
  /* Bytes for one value per point and for one per species and point: with n = 4 and 9 species, 32
     and 288. */
  const size_t one = sizeof(double) * (size_t)n, nine = FLUIDSUITE_SPECIES * one;
  a->n = n;
  a->status = grab((size_t)n);
  a->message = grab(sizeof(int32_t) * (size_t)n);
  a->notices = grab(sizeof(int32_t) * (size_t)n);
  a->y = grab(nine), a->ln_f = grab(nine), a->phi = grab(nine);
  a->v = grab(one), a->ln_fo2 = grab(one), a->ln_fs2 = grab(one), a->x_o = grab(one), a->p = grab(one);
  a->density = grab(one);
  a->ln_phi = grab(nine), a->dlnf_dp = grab(nine), a->dlnf_dt = grab(nine), a->vbar = grab(nine);
  a->z = grab(one), a->alpha = grab(one), a->beta = grab(one);
  a->g = grab(one), a->h = grab(one), a->s = grab(one), a->cp = grab(one);
  /* Zeroed first, so that a member not assigned below is null instead of a stray pointer. */
  memset(&a->out, 0, sizeof a->out);
  a->out.status = a->status;
  a->out.message_code = a->message;
  a->out.notice_count = a->notices;
  a->out.y = a->y;
  a->out.ln_f = a->ln_f;
  a->out.phi = a->phi;
  a->out.v_cm3_per_mol = a->v;
  a->out.ln_fo2 = a->ln_fo2;
  a->out.ln_fs2 = a->ln_fs2;
  a->out.x_o = a->x_o;
  memset(&a->extra, 0, sizeof a->extra);
  a->extra.density_g_cm3 = a->density;
  a->extra.ln_phi = a->ln_phi;
  a->extra.dlnf_dp = a->dlnf_dp;
  a->extra.dlnf_dt = a->dlnf_dt;
  a->extra.vbar = a->vbar;
  a->extra.z = a->z;
  a->extra.alpha_per_k = a->alpha;
  a->extra.beta_per_bar = a->beta;
  a->extra.g_res_j_per_mol = a->g;
  a->extra.h_res_j_per_mol = a->h;
  a->extra.s_res_j_per_mol_k = a->s;
  a->extra.cp_res_j_per_mol_k = a->cp;
}

/* Frees the arrays, not the struct. A pointer added to Arrays must be listed here as well as in
   make_arrays. Afterwards a needs make_arrays again before use, as main does for each kind of
   isochore. */
static void free_arrays(Arrays *a) {
  void *all[] = {a->status, a->message, a->notices, a->y,    a->ln_f,    a->phi,     a->v,       a->ln_fo2,
                 a->ln_fs2, a->x_o,     a->p,       a->density, a->ln_phi, a->dlnf_dp, a->dlnf_dt, a->vbar,
                 a->z,      a->alpha,   a->beta,    a->g,    a->h,       a->s,       a->cp};
  size_t i;
  for (i = 0; i < sizeof all / sizeof all[0]; ++i) free(all[i]);
}

/* Point k of the arrays equals a point and its extras (derivatives may be
   NULL: those are not compared). */
static int same(const Arrays *a, int64_t k, const fluidsuite_point *r, double density,
                const fluidsuite_derivatives *d) {
  const int64_t n = a->n;
  int s;
  /* The message code and ln_fs2 are checked here although print_point leaves them out, so a
     difference in them shows up only as exit status 2. */
  if (r->status != a->status[k] || r->notice_count != a->notices[k] || r->message_code != a->message[k] ||
      bits_of(r->v_cm3_per_mol) != bits_of(a->v[k]) || bits_of(r->ln_fo2) != bits_of(a->ln_fo2[k]) ||
      bits_of(r->ln_fs2) != bits_of(a->ln_fs2[k]) || bits_of(r->x_o) != bits_of(a->x_o[k]) ||
      bits_of(density) != bits_of(a->density[k]))
    return 0;
  for (s = 0; s < FLUIDSUITE_SPECIES; ++s) {
    /* Species by species, points side by side: with n = 4, species 1 of point 2 is at 1 * 4 + 2 =
       6. */
    if (bits_of(r->y[s]) != bits_of(a->y[s * n + k]) || bits_of(r->ln_f[s]) != bits_of(a->ln_f[s * n + k]) ||
        bits_of(r->phi[s]) != bits_of(a->phi[s * n + k]))
      return 0;
  }
  /* Without derivatives the comparison ends here; the extra arrays, perhaps never filled, are not
     read. */
  if (!d) return 1;
  for (s = 0; s < FLUIDSUITE_SPECIES; ++s) {
    if (bits_of(d->ln_phi[s]) != bits_of(a->ln_phi[s * n + k]) ||
        bits_of(d->dlnf_dp[s]) != bits_of(a->dlnf_dp[s * n + k]) ||
        bits_of(d->dlnf_dt[s]) != bits_of(a->dlnf_dt[s * n + k]) || bits_of(d->vbar[s]) != bits_of(a->vbar[s * n + k]))
      return 0;
  }
  return bits_of(d->z) == bits_of(a->z[k]) && bits_of(d->alpha_per_k) == bits_of(a->alpha[k]) &&
         bits_of(d->beta_per_bar) == bits_of(a->beta[k]) && bits_of(d->g_res_j_per_mol) == bits_of(a->g[k]) &&
         bits_of(d->h_res_j_per_mol) == bits_of(a->h[k]) && bits_of(d->s_res_j_per_mol_k) == bits_of(a->s[k]) &&
         bits_of(d->cp_res_j_per_mol_k) == bits_of(a->cp[k]);
}

/* A per-species array's 9 values of point k, or one value. */
static void print9(const double *a, int64_t n, int64_t k) {
  /* Each value gets a leading space, so calls can follow one another on a line without separators. */
  int s;
  for (s = 0; s < FLUIDSUITE_SPECIES; ++s) printf(" %016" PRIX64, bits_of(a[s * n + k]));
}
static void print1(double v) { printf(" %016" PRIX64, bits_of(v)); }

/* With 9 species a line is two integers and 27 + 4 + 36 + 7 = 74 hex values. The order must stay
   that of print in probe.cpp, or the two programs' lines no longer match. */
static void print_point(const Arrays *a, int64_t k) {
  const int64_t n = a->n;
  printf("%d %d", (int)a->status[k], (int)a->notices[k]);
  print9(a->y, n, k), print9(a->ln_f, n, k), print9(a->phi, n, k);
  print1(a->v[k]), print1(a->ln_fo2[k]), print1(a->x_o[k]), print1(a->density[k]);
  print9(a->ln_phi, n, k), print9(a->dlnf_dp, n, k), print9(a->dlnf_dt, n, k), print9(a->vbar, n, k);
  print1(a->z[k]), print1(a->alpha[k]), print1(a->beta[k]);
  print1(a->g[k]), print1(a->h[k]), print1(a->s[k]), print1(a->cp[k]);
  printf("\n");
}

/* n points of three numbers each into new arrays. */
static int read_points(int64_t *n, double **a, double **b, double **c) {
  char hex[3][32];
  int64_t k;
  if (scanf("%" SCNd64, n) != 1 || *n < 0) return 0;
  *a = grab(sizeof(double) * (size_t)*n), *b = grab(sizeof(double) * (size_t)*n), *c = grab(sizeof(double) * (size_t)*n);
  for (k = 0; k < *n; ++k) {
    /* The width 31 leaves room for the terminating null in hex[3][32]; change both together. */
    if (scanf("%31s %31s %31s", hex[0], hex[1], hex[2]) != 3) return 0;
    (*a)[k] = from_hex(hex[0]);
    (*b)[k] = from_hex(hex[1]);
    (*c)[k] = from_hex(hex[2]);
  }
  return 1;
}

/* The input is read strictly in order: code and number of choices, the choices, the evaluation
   points, the volume points, the density points. Status 1 means unreadable input or a failed call,
   2 a difference in bits. */
int main(void) {
  int code, choices, i, s, kind;
  int64_t n, k;
  char name[64], kind_text[4], hex[5][32];
  fluidsuite_setup *setup = NULL;
  /* One fluid for each way of calling, so that nothing a fluid keeps from one way can reach the
     results of another. many and one go on to the isochores; plain and plain_one serve the calls
     without extras. */
  fluidsuite_fluid *many = NULL, *one = NULL, *plain = NULL, *plain_one = NULL;
  double *p, *t, *x;
  Arrays a, b;

  if (scanf("%d %d", &code, &choices) != 2) return 1;
  if (fluidsuite_setup_new(code, &setup) != FLUIDSUITE_OK) return fail("setup");
  for (i = 0; i < choices; ++i) {
    int status;
    if (scanf("%63s %3s", name, kind_text) != 2) return 1;
    /* 'i' is followed by one integer, 'r' by one real, and any other kind by five reals. */
    if (kind_text[0] == 'i') {
      int v;
      if (scanf("%d", &v) != 1) return 1;
      status = fluidsuite_setup_int(setup, name, v);
    } else if (kind_text[0] == 'r') {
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
    /* Checked once for the three kinds; the choice's name tells which one was refused. */
    if (status != FLUIDSUITE_OK) return fail(name);
  }
  if (fluidsuite_fluid_new(setup, &many) != FLUIDSUITE_OK || fluidsuite_fluid_new(setup, &one) != FLUIDSUITE_OK ||
      fluidsuite_fluid_new(setup, &plain) != FLUIDSUITE_OK || fluidsuite_fluid_new(setup, &plain_one) != FLUIDSUITE_OK)
    return fail("fluid");
  fluidsuite_setup_free(setup);

  /* What the table says of the code, and the statuses' names. */
  printf("table %d ", fluidsuite_model_has_isochore(code));
  for (i = 0; i < fluidsuite_model_derivative_count(code); ++i)
    printf("%s%s", i ? "," : "", fluidsuite_model_derivative(code, i));
  /* The list ends at the first null name, so the number of statuses is not needed. */
  for (i = 0; fluidsuite_status_name(i); ++i) printf("%s%s", i ? "|" : " ", fluidsuite_status_name(i));
  printf("\n");

  /* Evaluations: with every extra on threads, point by point, and without. */
  if (!read_points(&n, &p, &t, &x)) return 1;
  make_arrays(&a, n);
  /* b takes the batch without extras. Its extra arrays stay unset and must not be compared. */
  make_arrays(&b, n);
  if (fluidsuite_evaluate_many_extra(many, n, p, t, x, 3, &a.out, &a.extra) != FLUIDSUITE_OK)
    return fail("evaluate_many_extra");
  if (fluidsuite_evaluate_many(plain, n, p, t, x, 3, &b.out) != FLUIDSUITE_OK) return fail("evaluate_many");
  for (k = 0; k < n; ++k) {
    fluidsuite_point r, r_plain;
    fluidsuite_derivatives d;
    double density;
    if (fluidsuite_evaluate_extra(one, p[k], t[k], x[k], &r, &density, &d) != FLUIDSUITE_OK)
      return fail("evaluate_extra");
    if (fluidsuite_evaluate(plain_one, p[k], t[k], x[k], &r_plain) != FLUIDSUITE_OK) return fail("evaluate");
    /* The plain point has no density of its own, so it borrows the one from evaluate_extra, and
       NULL leaves the derivatives out. */
    if (!same(&a, k, &r, density, &d) || !same(&a, k, &r_plain, density, NULL)) return 2;
    /* same() reads the density in any case, and the plain batch wrote none. Storing the value
       first makes that part of the comparison pass and leaves the rest to decide. */
    b.density[k] = density;
    if (!same(&b, k, &r_plain, density, NULL)) return 2;
    /* Asked before the isochore calls below use many for another batch. */
    if (fluidsuite_notice_count(many, k) != r.notice_count || fluidsuite_notice_count(plain, k) != r.notice_count)
      return 2;
    /* A point is printed once its checks have passed, so a run that ends with 2 may already have
       written the lines of earlier points. */
    print_point(&a, k);
  }
  free_arrays(&a);
  free_arrays(&b);
  free(p), free(t), free(x);

  /* Isochores: by molar volume, then by density. */
  for (kind = FLUIDSUITE_ISOCHORE_VOLUME; kind <= FLUIDSUITE_ISOCHORE_DENSITY; ++kind) {
    /* Molar volumes in the first pass, densities in the second; kind tells the library which. */
    double *q;
    if (!read_points(&n, &q, &t, &x)) return 1;
    make_arrays(&a, n);
    /* a.p receives the pressures found. It belongs to neither out nor extra, so it is passed on
       its own. */
    if (fluidsuite_isochore_many(many, kind, n, q, t, x, 3, a.p, &a.out, &a.extra) != FLUIDSUITE_OK)
      return fail("isochore_many");
    for (k = 0; k < n; ++k) {
      fluidsuite_point r;
      fluidsuite_derivatives d;
      double density, pressure;
      if (fluidsuite_isochore(one, kind, q[k], t[k], x[k], &pressure, &r, &density, &d) != FLUIDSUITE_OK)
        return fail("isochore");
      /* same() does not look at a.p, so the pressure is compared separately. */
      if (!same(&a, k, &r, density, &d) || bits_of(pressure) != bits_of(a.p[k]) ||
          fluidsuite_notice_count(many, k) != r.notice_count)
        return 2;
      /* The pressure comes before the same line that an evaluation prints. */
      printf("isochore %016" PRIX64 " ", bits_of(a.p[k]));
      print_point(&a, k);
    }
    free_arrays(&a);
    free(q), free(t), free(x);
  }
  fluidsuite_fluid_free(many);
  fluidsuite_fluid_free(one);
  fluidsuite_fluid_free(plain);
  fluidsuite_fluid_free(plain_one);
  return 0;
}
