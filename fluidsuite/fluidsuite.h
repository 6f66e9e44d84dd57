/* The C interface of the fluidsuite library: the equations of state and
   speciation models of C-O-H-S fluids (EoS codes 0 to 23) for C, Fortran
   (the module fluidsuite.f90 sits on it), Julia and any language that calls
   C. Plain C99; the values are those of the C++ library, bit for bit.

     fluidsuite_fluid *cork;
     fluidsuite_point r;
     if (fluidsuite_fluid_new_code(5, &cork) != FLUIDSUITE_OK) {
       fprintf(stderr, "%s\n", fluidsuite_last_error());
       return 1;
     }
     fluidsuite_evaluate(cork, 10000, 1000, 0.3, &r);  (CORK at X(CO2) 0.3)
     if (r.status == FLUIDSUITE_POINT_OK) printf("%g\n", r.ln_f[FLUIDSUITE_H2O]);
     fluidsuite_fluid_free(cork);

   Besides: the density and the derivatives (fluidsuite_evaluate_extra,
   fluidsuite_evaluate_many_extra), the isochore, the pressure of a molar
   volume or density (fluidsuite_isochore, fluidsuite_isochore_many).

   Units: pressure in bar, temperature in K, molar volume in cm3/mol,
   density in g/cm3, energies in J/mol, fugacities in bar as natural
   logarithms on a standard state of 1 bar for every code (the Haar water of
   code 6, whose own ln f refers to 1 atm, is converted).

   Errors. A function that can fail returns FLUIDSUITE_OK or one of the
   FLUIDSUITE_ERROR_ codes, and fluidsuite_last_error() then gives the text
   (for a setup that cannot run, which choice takes what). Nothing is thrown or
   printed across this interface, and no C++ type crosses it. A point where
   the model gives no answer is not an error: the call succeeds and the
   point's status says why, with not-a-number values.

   Threads. A fluid or a setup is used by one thread at a time: two threads
   may never call functions on the same fluid at once (the library takes no
   lock), but any number of threads may each use a fluid of their own,
   made from the same setup or code; they give bit-identical results. The
   models table, the names, the version and fluidsuite_last_error (which
   keeps one text per thread) may be called from any thread at any time.
   fluidsuite_evaluate_many, fluidsuite_evaluate_many_extra and
   fluidsuite_isochore_many with threads > 1 start their own threads, each
   with a fluid of its own, and return when they have finished.

   Lifetimes. Each *_new is paired with its *_free (free of NULL does
   nothing). The strings returned are the library's: never free them. Those
   of the tables and names live as long as the program; a notice text lives
   until the next evaluation with that fluid or its free.

   Compatibility. Within a major version the structs below keep their layout
   and the functions their meaning; new quantities (derivatives, isochores)
   come as functions and structs of their own. */
#ifndef FLUIDSUITE_H
#define FLUIDSUITE_H

#include <stddef.h>
#include <stdint.h>

#include "fluidsuite/export.h"
#include "fluidsuite/version.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Outcomes of a call ---- */

enum {
  FLUIDSUITE_OK = 0,
  /* The setup cannot run: an EoS code above 23, code 14 (no model), a choice
     outside its range, missing, or not taken by the code. */
  FLUIDSUITE_ERROR_SETUP = 1,
  /* A null pointer, a negative count, an unknown choice name or a value of
     the wrong kind, arrays whose sizes do not fit. */
  FLUIDSUITE_ERROR_ARGUMENT = 2,
  FLUIDSUITE_ERROR_MEMORY = 3,
  /* Anything else that failed inside the library (a thread that could not
     start, ...): the text says what. */
  FLUIDSUITE_ERROR_INTERNAL = 4
};

/* The text of the last call on this thread that failed ("" if none has). */
FLUIDSUITE_API const char *fluidsuite_last_error(void);
/* Makes `text` (NULL: "") the text fluidsuite_last_error gives on this
   thread: for a wrapper over this interface whose own checks fail (the
   Fortran module's of its arrays' sizes). */
FLUIDSUITE_API void fluidsuite_set_last_error(const char *text);

/* ---- Names ---- */

/* The species, in the order of every per-species array. */
enum {
  FLUIDSUITE_H2O = 0,
  FLUIDSUITE_CO2 = 1,
  FLUIDSUITE_CO = 2,
  FLUIDSUITE_CH4 = 3,
  FLUIDSUITE_H2 = 4,
  FLUIDSUITE_H2S = 5,
  FLUIDSUITE_O2 = 6,
  FLUIDSUITE_SO2 = 7,
  FLUIDSUITE_COS = 8,
  FLUIDSUITE_SPECIES = 9 /* how many */
};
/* "H2O", "CO2", ...; NULL outside 0..8. */
FLUIDSUITE_API const char *fluidsuite_species_name(int species);

/* What became of a point. Only FLUIDSUITE_POINT_OK is the model's answer to
   the question asked; new statuses are appended. */
enum {
  FLUIDSUITE_POINT_OK = 0,             /* the model's answer */
  FLUIDSUITE_POINT_NOT_CONVERGED = 1,  /* the model's iteration gave up: no answer */
  FLUIDSUITE_POINT_NO_COMPOSITION = 2, /* no composition meets the conditions asked (codes 19, 20) */
  FLUIDSUITE_POINT_OUTSIDE_MODEL = 3,  /* conditions where the model gives no answer (P or T not above 0,
                                          x outside 0..1 or not a number, code 9 outside its fits' range, ...) */
  FLUIDSUITE_POINT_STOPPED = 4,        /* a fatal condition of the model ended the evaluation */
  FLUIDSUITE_POINT_NO_ROOT = 5,        /* an isochore: the model gives the volume at no pressure */
  FLUIDSUITE_POINT_PURE_CO2_ASSUMED = 6 /* codes 7, 8: the buffer's f(O2) is beyond graphite saturation
                                           and the model assumed pure CO2 (the values are that CO2's) */
};
/* "ok", "not converged", "no composition", "outside the model", "stopped",
   "no root", "pure CO2 assumed"; NULL for another number. */
FLUIDSUITE_API const char *fluidsuite_status_name(int status);

/* ---- Version ---- */

/* The library's version, "MAJOR.MINOR.PATCH", and MAJOR * 10000 + MINOR * 100
   + PATCH: with a shared library, that of the one loaded (the headers' is
   FLUIDSUITE_VERSION_STRING). */
FLUIDSUITE_API const char *fluidsuite_version(void);
FLUIDSUITE_API int fluidsuite_version_number(void);

/* ---- The models table ---- */

/* Codes 0 to fluidsuite_model_count() - 1. For a code outside them the
   functions below return NULL, -1 or not-a-number. */
FLUIDSUITE_API int fluidsuite_model_count(void);
FLUIDSUITE_API const char *fluidsuite_model_name(int code);     /* the menu text */
FLUIDSUITE_API const char *fluidsuite_model_citation(int code); /* the papers it follows */
/* The composition variable x: "X(CO2)", "X(O)", "X(H2)", or "" for none (pass 1). */
FLUIDSUITE_API const char *fluidsuite_model_composition(int code);
FLUIDSUITE_API int fluidsuite_model_has_model(int code); /* 0 for code 14 */
/* The species of fluidcalc's rows in order: writes up to `size` of them into
   `species` (may be NULL when size is 0), returns how many there are. */
FLUIDSUITE_API int fluidsuite_model_species(int code, int *species, int size);
/* The setup choices the code takes, by name ("buffer", "fo2", ...): i from 0. */
FLUIDSUITE_API int fluidsuite_model_choice_count(int code);
FLUIDSUITE_API const char *fluidsuite_model_choice(int code, int i);
/* The pressure in bar that ln f of `species` refers to: 1 for every code (the
   Haar water of code 6, whose own ln f refers to 1 atm, is converted), and the
   same in words ("1 bar"). */
FLUIDSUITE_API double fluidsuite_model_standard_state_bar(int code, int species);
FLUIDSUITE_API const char *fluidsuite_model_standard_state(int code);
/* The recommended range of an end member (where ln phi is within 0.05 of the
   reference equation of state): 1 and range = {p_min_bar, p_max_bar,
   t_min_kelvin, t_max_kelvin}, or 0 where the accuracy atlas gives none. */
FLUIDSUITE_API int fluidsuite_model_recommended(int code, int species, double range[4]);
/* 1 where the code computes the fluid's molar volume at a fixed composition,
   so fluidsuite_isochore finds the pressure of a volume (the molecular codes
   0-6, 13, 15, 18, 21-23), 0 for the others. */
FLUIDSUITE_API int fluidsuite_model_has_isochore(int code);
/* The derivatives the code gives, by the names of the members of
   fluidsuite_derivatives ("ln_phi", "dlnf_dp", "dlnf_dt", "vbar", "z",
   "alpha_per_k", "beta_per_bar", "g_res_j_per_mol", "h_res_j_per_mol",
   "s_res_j_per_mol_k", "cp_res_j_per_mol_k"): i from 0. Every other member
   is not-a-number for that code. None for code 14. */
FLUIDSUITE_API int fluidsuite_model_derivative_count(int code);
FLUIDSUITE_API const char *fluidsuite_model_derivative(int code, int i);

/* ---- A setup: an EoS code and its choices ---- */

typedef struct fluidsuite_setup fluidsuite_setup;

/* A code with every choice at the dialogue's default. The code is checked by
   fluidsuite_fluid_new: one that is not 0 to 23 (a negative one included) is
   FLUIDSUITE_ERROR_SETUP there. */
FLUIDSUITE_API int fluidsuite_setup_new(int code, fluidsuite_setup **setup);
/* The choices, named as the Python keywords and fluidcalc's flags:
   whole numbers  "buffer" (1..5), "sulphur_buffer" (1..3), "dependent" (0 or 1);
   numbers        "fo2", "ln_fo2", "offset", "graphite_activity", "fe_s",
                  "log_fs2", "xs", "xc";
   five numbers   "buffer_equation" (a, b, c, d, e).
   An unknown name or a value of the other kind is FLUIDSUITE_ERROR_ARGUMENT;
   whether the code takes the choice, and its value, are checked when the
   fluid is made. */
FLUIDSUITE_API int fluidsuite_setup_int(fluidsuite_setup *setup, const char *choice, int value);
FLUIDSUITE_API int fluidsuite_setup_real(fluidsuite_setup *setup, const char *choice, double value);
FLUIDSUITE_API int fluidsuite_setup_reals(fluidsuite_setup *setup, const char *choice, const double *values,
                                          int count);
FLUIDSUITE_API void fluidsuite_setup_free(fluidsuite_setup *setup);

/* ---- A fluid: a model with the memory it keeps between evaluations ---- */

typedef struct fluidsuite_fluid fluidsuite_fluid;

/* FLUIDSUITE_ERROR_SETUP (and *fluid NULL) when the setup cannot run. */
FLUIDSUITE_API int fluidsuite_fluid_new(const fluidsuite_setup *setup, fluidsuite_fluid **fluid);
/* The same for a code with every choice at its default. */
FLUIDSUITE_API int fluidsuite_fluid_new_code(int code, fluidsuite_fluid **fluid);
FLUIDSUITE_API void fluidsuite_fluid_free(fluidsuite_fluid *fluid);
/* The code the fluid runs; -1 for NULL. */
FLUIDSUITE_API int fluidsuite_fluid_code(const fluidsuite_fluid *fluid);

/* ---- Evaluation ---- */

/* One point. Per species: mole fraction (0 for a species the fluid does not
   hold), ln f and the fugacity coefficient phi = f/(y P) (not-a-number where
   the model does not give them). ln_fo2 and ln_fs2 are not-a-number for
   models without them; x_o = n(O)/(n(O) + n(H)). */
typedef struct fluidsuite_point {
  double y[FLUIDSUITE_SPECIES];
  double ln_f[FLUIDSUITE_SPECIES];
  double phi[FLUIDSUITE_SPECIES];
  double v_cm3_per_mol;
  double ln_fo2;
  double ln_fs2;
  double x_o;
  int32_t status;       /* FLUIDSUITE_POINT_ */
  int32_t message_code; /* stopped: the number of the stop's message, 0 if none */
  int32_t notice_count; /* notices of the point: fluidsuite_notice_text(fluid, 0, i) */
} fluidsuite_point;

/* The model at p_bar, t_kelvin and x, the code's composition variable
   (X(CO2), X(O) or X(H2), 0 to 1; pass 1 for codes 4, 7, 8 and 9). P or T
   not above 0, x outside 0..1 or not a number: the point is
   FLUIDSUITE_POINT_OUTSIDE_MODEL, with a notice. Successive calls give what
   successive nodes of a fluidcalc grid give. */
FLUIDSUITE_API int fluidsuite_evaluate(fluidsuite_fluid *fluid, double p_bar, double t_kelvin, double x,
                                       fluidsuite_point *point);

/* Where fluidsuite_evaluate_many writes: arrays of the caller, each of n
   values (status[k] for point k), those per species of FLUIDSUITE_SPECIES * n
   values, species s of point k at [s * n + k] (a Fortran array y(n, 9) or a
   C array double y[9][n]). A NULL pointer leaves that quantity out. */
typedef struct fluidsuite_arrays {
  int8_t *status;        /* FLUIDSUITE_POINT_ */
  int32_t *message_code;
  int32_t *notice_count;
  double *y;
  double *ln_f;
  double *phi;
  double *v_cm3_per_mol;
  double *ln_fo2;
  double *ln_fs2;
  double *x_o;
} fluidsuite_arrays;

/* The n points (p_bar[k], t_kelvin[k], x[k]) in order: bit for bit what
   fluidsuite_evaluate gives at each in turn, and the fluid is left as those
   calls leave it. threads > 1 spreads the points over that many threads with
   the same results: codes 10 and 11, which carry every point into the next,
   run on the calling thread; code 4, which remembers the point before, runs
   on the threads when every point has the same x and P and T above 0, on
   the calling thread otherwise. 0 or 1: the calling thread alone. The
   notices: fluidsuite_notice_count(fluid, k). */
FLUIDSUITE_API int fluidsuite_evaluate_many(fluidsuite_fluid *fluid, int64_t n, const double *p_bar,
                                            const double *t_kelvin, const double *x, int threads,
                                            const fluidsuite_arrays *out);

/* The warnings and messages of point k of the fluid's last evaluation (k = 0
   after fluidsuite_evaluate), each as the fluidcalc console prints it, line
   breaks included, with its catalogue number (0 for a model's own or the
   library's). The count is 0 and the text NULL outside them. */
FLUIDSUITE_API int fluidsuite_notice_count(const fluidsuite_fluid *fluid, int64_t k);
FLUIDSUITE_API const char *fluidsuite_notice_text(const fluidsuite_fluid *fluid, int64_t k, int i);
FLUIDSUITE_API int fluidsuite_notice_code(const fluidsuite_fluid *fluid, int64_t k, int i);

/* ---- Density, derivatives and caloric properties ---- */

/* The gas constant of the derivatives, J/(mol K). */
#define FLUIDSUITE_GAS_CONSTANT 8.3144126

/* The derivatives of one point at fixed composition, and the departures of
   the fluid from the ideal-gas mixture of the same composition at the same
   T and P. Exact derivatives of what the model computes (forward-mode
   automatic differentiation of its kernels), not finite differences; the
   C++ header fluidsuite/result.hpp (Derivatives) says how each is taken.
   The speciation codes give those of their species' mixture at the
   fractions found, held fixed. Not-a-number where the code gives none
   (fluidsuite_model_derivative), for a species without ln f, and all of
   them where the point has no answer (but FLUIDSUITE_POINT_PURE_CO2_ASSUMED:
   those of that CO2). */
typedef struct fluidsuite_derivatives {
  double ln_phi[FLUIDSUITE_SPECIES];  /* ln phi the derivatives belong to */
  double dlnf_dp[FLUIDSUITE_SPECIES]; /* d ln f/dP, 1/bar */
  double dlnf_dt[FLUIDSUITE_SPECIES]; /* d ln f/dT, 1/K */
  double vbar[FLUIDSUITE_SPECIES];    /* partial molar volume R T d ln f/dP, cm3/mol */
  double z;                           /* compressibility factor P V/(R T) */
  double alpha_per_k;                 /* thermal expansivity (dV/dT)/V, 1/K */
  double beta_per_bar;                /* compressibility -(dV/dP)/V, 1/bar */
  double g_res_j_per_mol;             /* G = R T sum y ln phi, J/mol */
  double h_res_j_per_mol;             /* H = -R T^2 sum y d ln phi/dT, J/mol */
  double s_res_j_per_mol_k;           /* S = (H - G)/T, J/(mol K) */
  double cp_res_j_per_mol_k;          /* Cp = dH/dT, J/(mol K) */
} fluidsuite_derivatives;

/* One point with what fluidsuite_point leaves out. *point is bit for bit
   what fluidsuite_evaluate gives (asking for derivatives changes no value,
   status or notice), and the fluid is left as that call leaves it.
   density_g_cm3 (NULL: left out): the molar mass of the point's mole
   fractions over its volume, not-a-number where either is. derivatives
   (NULL: none computed, and the call costs what fluidsuite_evaluate costs;
   otherwise up to about three times that). */
FLUIDSUITE_API int fluidsuite_evaluate_extra(fluidsuite_fluid *fluid, double p_bar, double t_kelvin, double x,
                                             fluidsuite_point *point, double *density_g_cm3,
                                             fluidsuite_derivatives *derivatives);

/* What the many-point calls write besides fluidsuite_arrays, laid out as
   those: n values each, the per-species derivatives FLUIDSUITE_SPECIES * n
   (species s of point k at [s * n + k]). A NULL pointer leaves that
   quantity out; setting any derivative evaluates every point with
   derivatives, setting none costs nothing. */
typedef struct fluidsuite_extra_arrays {
  double *density_g_cm3;
  double *ln_phi;
  double *dlnf_dp;
  double *dlnf_dt;
  double *vbar;
  double *z;
  double *alpha_per_k;
  double *beta_per_bar;
  double *g_res_j_per_mol;
  double *h_res_j_per_mol;
  double *s_res_j_per_mol_k;
  double *cp_res_j_per_mol_k;
} fluidsuite_extra_arrays;

/* fluidsuite_evaluate_many, writing `extra` too (NULL: none): point k bit
   for bit what fluidsuite_evaluate_extra gives at each in turn. */
FLUIDSUITE_API int fluidsuite_evaluate_many_extra(fluidsuite_fluid *fluid, int64_t n, const double *p_bar,
                                                  const double *t_kelvin, const double *x, int threads,
                                                  const fluidsuite_arrays *out,
                                                  const fluidsuite_extra_arrays *extra);

/* ---- Isochores ---- */

/* What q, the quantity an isochore holds, is. */
enum {
  FLUIDSUITE_ISOCHORE_VOLUME = 0, /* a molar volume, cm3/mol */
  FLUIDSUITE_ISOCHORE_DENSITY = 1 /* a density, g/cm3, of the composition the code holds at x */
};

/* The pressure at which the fluid's model gives the molar volume (or
   density) q at t_kelvin and x: into *p_bar (not-a-number where there is
   none), and into *point what fluidsuite_evaluate gives at that pressure,
   value for value and notice for notice, followed by the isochore's own
   notice where the model gives q at more than one pressure (the lower is
   returned; a switch of its equations, as codes 18 and 22 at 10 kbar).
   Where the status is FLUIDSUITE_POINT_OK, the model's volume at *p_bar
   is the asked one to 1e-10, relative. Otherwise the values are
   not-a-number with a notice saying why: FLUIDSUITE_POINT_NO_ROOT where the
   model gives q at no pressure from 0.001 bar to 10^6 bar (beyond what it
   reaches at that T, or inside a jump of its volume);
   FLUIDSUITE_POINT_OUTSIDE_MODEL for q not above 0 or not finite, T not
   above 0 or not finite, x outside 0..1 or not a number, and a code
   without an isochore (fluidsuite_model_has_isochore); the model's own
   status where it answers at no pressure at all (code 15 above 1074 K).
   Code 4 is pure CO2 and ignores x. density_g_cm3 and derivatives (may be
   NULL) as fluidsuite_evaluate_extra gives them at the pressure found. The
   notices: fluidsuite_notice_text(fluid, 0, i). An isochore costs a few
   evaluations (at most 400) and depends on nothing the fluid did before. A
   kind other than FLUIDSUITE_ISOCHORE_VOLUME and _DENSITY is
   FLUIDSUITE_ERROR_ARGUMENT. */
FLUIDSUITE_API int fluidsuite_isochore(fluidsuite_fluid *fluid, int kind, double q, double t_kelvin, double x,
                                       double *p_bar, fluidsuite_point *point, double *density_g_cm3,
                                       fluidsuite_derivatives *derivatives);

/* The isochore at the n points (q[k], t_kelvin[k], x[k]): the pressures
   into p_bar (n values; NULL leaves them out), the results into `out` and
   `extra` (NULL: none) as fluidsuite_evaluate_many_extra writes them, point
   k bit for bit what fluidsuite_isochore gives there. threads > 1 spreads
   the points over that many threads with the same results, for every
   code. The notices: fluidsuite_notice_count(fluid, k). */
FLUIDSUITE_API int fluidsuite_isochore_many(fluidsuite_fluid *fluid, int kind, int64_t n, const double *q,
                                            const double *t_kelvin, const double *x, int threads, double *p_bar,
                                            const fluidsuite_arrays *out, const fluidsuite_extra_arrays *extra);

#ifdef __cplusplus
}
#endif

#endif
