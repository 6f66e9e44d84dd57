// C-O-H-S fluid at given X(O) and X(S) or X(C): eight species H2O, CO2, CO,
// CH4, H2, H2S, SO2, COS without graphite saturation, hybrid fugacity
// coefficients, sulphur fugacity from the sulphur buffer; after Quorvell &
// Tovald (1993) as the menu names it.
//
// The species follow from x(H2O), x(CO) and x(H2) through CO + H2O = CO2 + H2,
// CO + 3 H2 = CH4 + H2O, H2 + 1/2 S2 = H2S, 2 H2O + 1/2 S2 = SO2 + 2 H2 and
// CO + 1/2 S2 = COS; the unknowns meet the species sum, X(O) and X(S) =
// n(S)/(n(S) + n(C)) (code 19) or X(C) = n(C)/N (code 20). Units: P bar, T K.
#pragma once

#include <array>

#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

// What the shortcut of the nested scheme skipped, for the tests: the loops
// that ended on a repeated state, by loop (0 the y5 iteration, 1 the y1
// iteration, 2 the passes) and period; of those, the ones whose repeated
// state is not-a-number; and the iterations skipped in all.
struct Skips {
  std::array<std::array<long, 102>, 3> by_period{};
  long nan = 0;
  long iterations = 0;
};

// How the nested scheme runs its loops: each stopped at the first exact repeat
// of its state (shortcut), or each to its limit. Both give the same values,
// statuses and warnings, bit for bit; the full run is kept to prove it.
struct Loops {
  bool shortcut = true;
  Skips* skips = nullptr;
};
inline constexpr Loops kFullLoops{false, nullptr};

// EoS codes 19 (X(S) = n(S)/(n(S)+n(C)) in b.xaux) and 20 (X(C) = n(C)/N in
// b.xaux): y_sp, phi_sp, lnf[1..2], vmol, lnfo2, lnfs2; Outcome::NoComposition
// with not-a-number fractions when no composition meets the conditions.
void xoxsrk(const Conditions& c, const BufferSettings& b, bool given_xs, Eval& e,
            Loops loops = {});

// x(H2), x(CO), x(H2O) at X(O) and X(S) (solvxs) or X(O) and X(C) (solvxc) for
// given coefficients of the species relations; y5 and y1 are start values in.
// ier 0 on success, 2 when an iteration ran out of steps.
void solvxs(double c_cos, double c_wgs, double c_h2s, double c_so2, double c_ch4, double xo,
            double xs, double& y5, double& y3, double& y1, int& ier, Loops loops = {});
void solvxc(double c_cos, double c_wgs, double c_h2s, double c_so2, double c_ch4, double xo,
            double xc, double& y5, double& y3, double& y1, int& ier, Loops loops = {});

namespace xoxs {

// The eight species of the model, in the order of the mixture calls.
inline constexpr int kSpecies[] = {H2O, CO2, CO, CH4, H2, H2S, SO2, COS};

// Equilibrium factors of the point (pressure and sulphur fugacity included).
struct Factors {
  double k_cos, k_wgs, k_h2s, k_so2, k_ch4;
};

// Coefficients of the species relations at the current fugacity coefficients:
// y2 = c_wgs y1 y3/y5, y4 = c_ch4 y3 y5^3/y1, y6 = c_h2s y5, y8 = c_so2 y1^2/y5^2,
// y9 = c_cos y3.
struct Coef {
  double c_cos, c_wgs, c_h2s, c_so2, c_ch4;
};

// One point of the model: its conditions (xcomp the X(O), kept within
// 1e-10..1-1e-10 by the set-up), the sulphur buffer and X(S) or X(C) in
// b.xaux, and which of the two is given.
struct Problem {
  Conditions c;
  BufferSettings b;
  bool given_xs = true;
};

// What the set-up of a point leaves for the pass loops.
struct Setup {
  double r_h2o = 0, r_co2 = 0, r_ch4 = 0;  // HSMRK over MRK, pure H2O, CO2, CH4
  double lnk_w = 0;                        // H2 + 1/2 O2 = H2O
  Factors f{};
};

// sulfeq (1/2 ln f(S2) into lnfs2), hybeqk (pure-species coefficients into
// phi_sp; X(O) clamped in pr) and the equilibrium factors.
void set_up(Problem& pr, Eval& e, double& lnfs2, Setup& s);
Coef coefficients(const SpeciesArray& phi, const Factors& f);
// y2, y4, y6, y8, y9 from y1, y3, y5.
void fill_species(SpeciesArray& y, const Coef& c);
// Mixture coefficients of the eight species with the HSMRK corrections.
void update_phi(const Problem& pr, Eval& e, const Setup& s);
// lnf[1..2], ln f(O2) and the hybrid volume from the composition in y_sp.
void results(const Problem& pr, Eval& e, const Setup& s);
// True when y is a composition of the eight species with the asked X(O) and
// X(S) or X(C), to 1e-6.
bool meets_conditions(const Problem& pr, const SpeciesArray& y);

// Residuals of the nested scheme at (y1, y5), y3 from its explicit form:
// r1 the X(O) (code 19) or X(C) (code 20) condition, r2 the species sum, and
// the derivatives the two Newton iterations use.
struct Residuals {
  double y3, r1, dr1_dy5, r2, dr2_dy1;
};
Residuals residuals(const Coef& c, bool given_xs, double xo, double xaux, double y1, double y5);

// The nested scheme alone: set-up, pass loop and results, with its warnings.
struct Nested {
  int ier = 0;
  bool warned_175 = false;
};
Nested nested(Problem& pr, Eval& e, Setup& s, Loops loops = {});

}  // namespace xoxs
}  // namespace fluidsuite::detail
