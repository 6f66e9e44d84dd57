// Carbon-free H-O and H-O-S fluids at given X(O) = n(O)/(n(O) + n(H)).
//
// H-O (code 16): H2O, H2, O2 with H2 + 1/2 O2 = H2O; H-O-S (code 17): H2O, H2,
// H2S, SO2 at the f(S2) of a sulphur buffer, with H2 + 1/2 S2 = H2S and
// 2 H2O + 1/2 S2 = SO2 + 2 H2. Fugacity coefficients by MRK (see mrk.hpp), that
// of water corrected by the HSMRK/MRK ratio of the pure fluid (Kerrick &
// Jacobs 1981, see hsmrk.hpp). Units: P bar, T K; lnfs2 holds 1/2 ln f(S2).
#pragma once

#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

// EoS code 16: y_sp of H2O, H2, O2, lnf[1], vmol, lnfo2.
void homrk(const Conditions& c, Eval& e);
// EoS code 17: y_sp of H2O, H2, H2S, SO2, lnf[1], vmol, lnfo2, lnfs2.
void hosmrk(const Conditions& c, const BufferSettings& b, Eval& e);

}  // namespace fluidsuite::detail
