/*
 * Holds the menu of models and runs the one chosen by the state's EoS code. The menu is in code
 * order starting from 0, so its entries and the switch cases have to stay in step. A call limits
 * the composition to 0 to 1, remembers both end-member fractions, runs the model on the shared
 * state, and then overwrites the log fugacity of an absent component for the two-component models.
 */
#include "fluidcalc/state/dispatch.hpp"

#include "fluidcalc/eos/bottinga_richet.hpp"
#include "fluidcalc/eos/cork.hpp"
#include "fluidcalc/eos/h2_h2o.hpp"
#include "fluidcalc/eos/haar.hpp"
#include "fluidcalc/eos/high_pressure.hpp"
#include "fluidcalc/eos/hsmrk.hpp"
#include "fluidcalc/eos/mrk.hpp"
#include "fluidcalc/eos/saxena_fei.hpp"
#include "fluidcalc/messages.hpp"
#include "fluidcalc/speciation/cohs.hpp"
#include "fluidcalc/speciation/graphite_buffered.hpp"
#include "fluidcalc/speciation/ho.hpp"
#include "fluidcalc/speciation/xo_coh.hpp"
#include "fluidcalc/speciation/xoxs.hpp"

namespace fluidcalc {

// Fixed 56-character fields, blank-padded; the menu shows the first 54.
const std::array<std::string_view, 24> kEosMenu = {
    "X(CO2) Modified Redlich-Kwong (MRK/DeSantis/Holloway)   ",
    "X(CO2) Kerrick & Jacobs 1981 (HSMRK)                    ",
    "X(CO2) Hybrid MRK/HSMRK                                 ",
    "X(CO2) Saxena & Fei 1987 pseudo-virial expansion        ",
    "Bottinga & Richet 1981 (CO2 RK)                         ",
    "X(CO2) Holland & Powell 1991, 1998 (CORK)               ",
    "X(CO2) Hybrid Haar et al 1979/CORK (TRKMRK)             ",
    "f(O2/CO2)-f(S2) Graphite buffered COHS MRK fluid        ",
    "f(O2/CO2)-f(S2) Graphite buffered COHS hybrid-EoS fluid ",
    "Max X(H2O) GCOH fluid Tovald & Quorvell 1993            ",
    "X(O) GCOH-fluid hybrid-EoS Quorvell & Tovald 1993       ",
    "X(O) GCOH-fluid MRK Quorvell & Tovald 1993              ",
    "X(O)-f(S2) GCOHS-fluid hybrid-EoS Quorvell & Tovald 1993",
    "X(H2) H2-H2O hybrid-EoS                                 ",
    "EoS Birch & Feeblebop (1993)                            ",
    "X(H2) low T H2-H2O hybrid-EoS                           ",
    "X(O) H-O HSMRK/MRK hybrid-EoS                           ",
    "X(O) H-O-S HSMRK/MRK hybrid-EoS                         ",
    "X(CO2) Delany/HSMRK/MRK hybrid-EoS, for P > 10 kb       ",
    "X(O)-X(S) COHS hybrid-EoS Quorvell & Tovald 1993        ",
    "X(O)-X(C) COHS hybrid-EoS Quorvell & Tovald 1993        ",
    "X(CO2) Halbach & Chatterjee 1982, P > 10 kb, hybrid-Eos ",
    "X(CO2) DHCORK, hybrid-Eos                               ",
    "Toop-Samis Silicate Melt                                ",
};

void eos_dispatch(FluidState& st, double& lnfo2, double& lnfs2) {
  // A reference into the state, so the limits below change the composition that the model reads
  // and that remains after the call.
  double& x = st.cond.xcomp;
  // A NaN fails both tests and passes through unchanged; the check after the switch deals with it.
  if (x > 1) {
    x = 1;
  } else if (x < 0) {
    x = 0;
  }
  // The H2O and CO2 fractions as given, before a model may rewrite xcomp.
  const double x1 = 1 - x;
  // Has to be a copy, not a second reference, or the end-member check would see whatever the model
  // left in xcomp.
  const double x2 = x;

  bool binary = false;  // two-component H2O-CO2 model: absent end member gets -9.9e9
  switch (st.eos_code) {
    case 1: hsmrk_h2o_co2(st); binary = true; break;
    case 2: mrk_hsmrk_hybrid(st); binary = true; break;
    case 3: saxfei(st); binary = true; break;
    case 4: brmrk(st); break;
    case 5: cork_h2o_co2(st); binary = true; break;
    // The flag stays false here, so the fugacities this model leaves are not touched afterwards;
    // code 18 is treated the same way.
    case 6: trkmrk(st); binary = true; break;
    // lnfo2 and lnfs2 go by reference to the models that take them; for the other codes this
    // function leaves the caller's values alone.
    case 7: cohgra(st, lnfo2); break;
    case 8: cohhyb(st, lnfo2); break;
    case 9: maxh2o(st, lnfo2); break;
    case 10: hocgra(st, lnfo2); break;
    case 11: hocmrk(st, lnfo2); break;
    case 12: cohsgr(st, lnfo2, lnfs2); break;
    case 13: h2h2o(st, lnfo2); break;
    // No break is needed because error throws. As 999 has no layout of its own, the general record
    // is printed, with the composition as its real value.
    case 14: error(st, 999, st.cond.xcomp, 0, "NOGGY");
    case 15: h2h2o_lowt(st, lnfo2); break;
    case 16: homrk(st, lnfo2); break;
    case 17: hosmrk(st, lnfo2, lnfs2); break;
    case 18: delany_hybrid(st); break;
    case 19:
    // Both codes make the same call, so only eos_code in the state tells them apart.
    case 20: xoxsrk(st, lnfo2, lnfs2); break;
    case 21: hc_hybrid(st); binary = true; break;
    case 22: dhcork(st); binary = true; break;
    default: mrk_h2o_co2(st); binary = true; break;  // 0, 23 and out-of-table codes
  }

  // Runs after the model so that it replaces whatever the model stored for an absent component.
  // With xcomp 1.2 the limit gives 1, so x1 is 0 and x2 is 1: lnf[1] becomes -9.9e9 and lnf[2]
  // keeps the model's value.
  if (binary) {
    // Written as "not above" so that a NaN fraction also counts as absent.
    if (!(x1 > 1e-38)) st.res.lnf[1] = -9.9e9;
    // Separate from the test above, not an else, since a NaN composition makes both fractions NaN
    // and marks both components absent.
    if (!(x2 > 1e-38)) st.res.lnf[2] = -9.9e9;
  }
}

}  // namespace fluidcalc
