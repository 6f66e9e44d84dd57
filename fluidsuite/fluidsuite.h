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

   Units: pressure in bar, temperature in K, molar volume in cm3/mol,
   fugacities in bar as natural logarithms on a standard state of 1 bar for
   every code (the Haar water of code 6, whose own ln f refers to 1 atm, is
   converted).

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
   fluidsuite_evaluate_many with threads > 1 starts its own threads, each
   with a fluid of its own, and returns when they have finished.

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
  FLUIDSUITE_POINT_NO_ROOT = 5,        /* an isochore the model reaches at no pressure (C++ and Python) */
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

/* ---- A setup: an EoS code and its choices ---- */

typedef struct fluidsuite_setup fluidsuite_setup;

/* A code with every choice at the dialogue's default. Codes below 0 run as
   code 0, as in the dialogue; the code is checked by fluidsuite_fluid_new. */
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
/* The code the fluid runs (0 for a negative code); -1 for NULL. */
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
   (X(CO2), X(O) or X(H2), clamped to 0..1; pass 1 for codes 4, 7, 8 and 9).
   Successive calls give what successive nodes of a fluidcalc grid give. */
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
   the same results (codes 4, 10 and 11, which carry something from point to
   point, run on the calling thread); 0 or 1: the calling thread alone. The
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

#ifdef __cplusplus
}
#endif

#endif
