/*
 * Adapts models of differing signatures to one function type and holds the constant table that
 * says, for each fluid code, which model runs and how its inputs, columns and history are treated.
 * model_spec picks an entry by index; the dispatcher calls its fn and reads flags such as binary,
 * keeps_fractions and n from the same entry. The adapters hold no state: what they hand on from
 * earlier calls sits in the caller's ModelMemory. A compile-time check ties the table's order and
 * field widths to the code that reads them.
 */
#include "fluidsuite/table/models.hpp"

#include "fluidsuite/eos/cork.hpp"
#include "fluidsuite/eos/h2_h2o.hpp"
#include "fluidsuite/eos/haar.hpp"
#include "fluidsuite/eos/high_pressure.hpp"
#include "fluidsuite/eos/hsmrk.hpp"
#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/eos/saxena_fei.hpp"
#include "fluidsuite/core/messages.hpp"
#include "fluidsuite/speciation/cohs.hpp"
#include "fluidsuite/speciation/graphite_buffered.hpp"
#include "fluidsuite/speciation/ho.hpp"
#include "fluidsuite/speciation/xoxs.hpp"

namespace fluidsuite::detail {

namespace {

// One calling convention for every model.
template <void (*F)(const Conditions&, Eval&)>
void plain(const Conditions& c, const BufferSettings&, ModelMemory&, Eval& e) {
  // F is a template argument, so each model gives its own function with the signature
  // ModelSpec::fn needs. Buffer settings and memory are dropped here: the model gets only the
  // conditions and Eval, whose mrk pointer eos_dispatch has set before the call.
  F(c, e);
}
// Passes the buffer settings on as well, for codes 7, 8, 12 and 17. A model that starts to use a
// buffer has to move here from plain, which gives it no access to them.
template <void (*F)(const Conditions&, const BufferSettings&, Eval&)>
void buffered(const Conditions& c, const BufferSettings& b, ModelMemory&, Eval& e) {
  F(c, b, e);
}
// Code 4 alone gets the brmrk part of the memory, and its entry says NodeHistory::previous_node to
// match. Nodes that must not affect one another therefore need separate ModelMemory objects.
void bottinga_richet(const Conditions& c, const BufferSettings&, ModelMemory& m, Eval& e) {
  brmrk(c, e, m.brmrk);
}
// F takes XoCohMemory by const reference, so the model reads the kept fractions but does not store
// new ones. eval_node does that after the model returns, if keeps_fractions is set in the entry; a
// call through eos_dispatch alone, or one that ends in ModelStop, leaves xo_coh as it was.
template <void (*F)(const Conditions&, const BufferSettings&, Eval&, const XoCohMemory&)>
void xo_coh(const Conditions& c, const BufferSettings& b, ModelMemory& m, Eval& e) {
  F(c, b, e, m.xo_coh);
}
// One solver serves two codes: true (code 19) takes X(S) as the second given variable, false (code
// 20) takes X(C). The flag must agree with the asks and prompt fields of the entry, as nothing
// compares them.
template <bool kGivenXs>
void xo_xs_xc(const Conditions& c, const BufferSettings& b, ModelMemory&, Eval& e) {
  xoxsrk(c, b, kGivenXs, e);
}
// Code 14 has a menu entry but no equation, so running it ends in stop 999. The composition
// printed is the one eos_dispatch has clamped: X = 3 is reported as 1.00000 and X = -1 as 0.00000.
void no_model(const Conditions& c, const BufferSettings&, ModelMemory&, Eval& e) {
  error(e, 999, c.xcomp, 0, "NOGGY");
}

// Column layouts: one species index per position, 0 for an empty one. The order matters beyond the
// printed row, because clear_pure_co2 works by position. With n = 8 it zeroes CO, CH4 and H2 at
// positions 3 to 5, while H2S at position 6 keeps its value.
constexpr std::array<int, 12> kCoh{H2O, CO2, CO, CH4, H2, H2S};
constexpr std::array<int, 12> kCohs{H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS};
// O2 has no column here, so SO2 and COS stand at positions 7 and 8, and n = 11 makes 8 the last
// position cleared.
constexpr std::array<int, 12> kXoxs{H2O, CO2, CO, CH4, H2, H2S, SO2, COS};
// A speciation model's species, kept apart from the columns because the two can differ: codes 7,
// 8, 10 and 11 have an H2S column but no H2S in this list. The first element must not be 0, which
// marks an empty list.
constexpr std::array<int, 9> kCohSpecies{H2O, CO2, CO, CH4, H2};
constexpr std::array<int, 9> kCohsSpecies{H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS};
constexpr std::array<int, 9> kHoSpecies{H2O, H2, O2};
constexpr std::array<int, 9> kHosSpecies{H2O, H2, H2S, SO2};
constexpr std::array<int, 9> kXoxsSpecies{H2O, CO2, CO, CH4, H2, H2S, SO2, COS};

// Each label is padded to 8 characters, which table_is_consistent checks, so keep the blanks when
// changing one.
constexpr std::string_view kXo = "  X(O)  ", kXh2 = " X(H2)  ", kLogFo2 = "log(fo2)";

// Each code's sources, naming which parameter sets and which mixing rule the
// code takes from which paper.
constexpr std::string_view kMrkRef =
    "Redlich, O. & Kwong, J.N.S. (1949) On the thermodynamics of solutions. V. An equation of state. "
    "Fugacities of gaseous solutions. Chemical Reviews 44, 233-244; with the H2O-CO2 terms of "
    "de Santis, R., Breedveld, G.J.F. & Prausnitz, J.M. (1974) Thermodynamic properties of aqueous "
    "gas mixtures at advanced pressures. Industrial & Engineering Chemistry Process Design and "
    "Development 13, 374-377, and Holloway, J.R. (1977) Fugacity and activity of molecular species "
    "in supercritical fluids. In: Fraser, D.G. (ed.) Thermodynamics in Geology. Reidel, Dordrecht, "
    "161-181. Pure fluids and mixture in one MRK: a(T) of H2O and CO2 and the H2O-CO2 cross term "
    "of de Santis et al., the mixing rules of Holloway.";
constexpr std::string_view kHsmrkRef =
    "Kerrick, D.M. & Jacobs, G.K. (1981) A modified Redlich-Kwong equation for H2O, CO2, and "
    "H2O-CO2 mixtures at elevated pressures and temperatures. American Journal of Science 281, "
    "735-767. Pure fluids and mixture by the paper's hard-sphere MRK: its b, c(T), d(T), e(T) of "
    "H2O and CO2 and its mixing rules (cross terms the geometric means, taken as 0 with warning "
    "kol678 where a product is negative, below about 564 K).";
// By the formula in this text the two MRK terms cancel for a pure fluid, which leaves the HSMRK
// value; between the ends, the departure from ideal mixing comes from the MRK alone.
constexpr std::string_view kHybridRef =
    "Kerrick, D.M. & Jacobs, G.K. (1981) American Journal of Science 281, 735-767 (pure H2O and "
    "CO2 by HSMRK); mixing by the MRK of Holloway, J.R. (1977) In: Fraser, D.G. (ed.) "
    "Thermodynamics in Geology. Reidel, Dordrecht, 161-181, with the de Santis et al. (1974) cross "
    "term: ln f = ln f(pure, HSMRK) + ln f(mixture, MRK) - ln f(pure, MRK), so the activity "
    "coefficients are those of code 0's MRK: above 1 at 600 C, below 1 from 800 C at 2-10 kbar "
    "(0.86 to 1.21), where HSMRK's own mixing (code 1) and CORK (code 5) are above 1 everywhere "
    "(docs/accuracy.md, Mixtures).";
constexpr std::string_view kSaxFeiRef =
    "Saxena, S.K. & Fei, Y. (1987) High pressure and high temperature fluid fugacities. "
    "Geochimica et Cosmochimica Acta 51, 783-791. Pure H2O and CO2 by the paper's corresponding-"
    "states pseudo-virial Z(P, T), integrated from its fugacities at 5 kbar (meant for 5 kbar and "
    "above); ideal mixing: ln f = ln(x phi(pure) P), activity coefficients 1.";
constexpr std::string_view kBrRef =
    "Bottinga, Y. & Richet, P. (1981) High pressure and temperature equation of state and "
    "calculation of the thermodynamic properties of gaseous carbon dioxide. American Journal of "
    "Science 281, 615-660. Pure CO2 only.";
constexpr std::string_view kCorkRef =
    "Holland, T. & Powell, R. (1991) A Compensated-Redlich-Kwong (CORK) equation for volumes and "
    "fugacities of CO2 and H2O in the range 1 bar to 50 kbar and 100-1600 C. Contributions to "
    "Mineralogy and Petrology 109, 265-273: the CORK form and, for H2O, its a(T) of gas, liquid "
    "and supercritical water, b = 1.465 and the saturation curve. Holland, T.J.B. & Powell, R. "
    "(1998) An internally consistent thermodynamic data set for phases of petrological interest. "
    "Journal of Metamorphic Geology 16, 309-343: the virial terms of H2O (c, d, e from 2 kbar) and, "
    "for CO2, a(T) = 659.8 + 0.21078 T - 6.3976e-4 T^2, b = 3.057 and the virial terms c, d from "
    "5 kbar (not the 1991 paper's CO2 a(T)). Mixing: asymmetric, pressure-dependent interaction "
    "energies W(CO2,H2O) = (13.2 - 0.29 sqrt T) P^0.25 and W(H2O,CO2) = (7 - 0.15 sqrt T) P^0.25 "
    "kJ/mol (P in kbar): activity coefficients above 1.";
// Goes with h2o_standard_state_bar in code 6's entry. Moving ln f from 1 atm to 1 bar adds the log
// of the standard-state pressure in bar: 1 atm is 1.01325 bar, so the shift is about 0.0132.
constexpr std::string_view kTrkmrkRef =
    "Haar, L., Gallagher, J.S. & Kell, G.S. (1984) NBS/NRC Steam Tables. Hemisphere, Washington DC "
    "(pure water; its ln f refers to 1 atm and the library gives it on 1 bar); pure CO2 by the "
    "CORK of code 5 (Holland & Powell 1991, with the 1998 CO2 a(T) and virial terms); mixing by "
    "the MRK activity coefficients of code 0, as in code 2 (Holloway 1977; de Santis et al. 1974).";
constexpr std::string_view kGraphiteRef =
    "Graphite-fluid equilibria C + O2 = CO2, C + 1/2 O2 = CO, H2 + 1/2 O2 = H2O, C + 2 H2 = CH4 at "
    "the f(O2) of a buffer: 1 aQFM and 4 aQ-Ru-Cc-Tn-Gph as fits to the data set of Holland, "
    "T.J.B. & Powell, R. (1998) Journal of Metamorphic Geology 16, 309-343; 2 the maximum-H2O "
    "fluid's ln f(O2) fit of code 9 with three of its terms dropped and two rounded, which lies "
    "above code 9's own f(O2) (docs/accuracy.md, Buffers); fugacity coefficients by MRK (Holloway "
    "1977), code 8 with the HSMRK/MRK ratios of pure H2O, CO2 and CH4 (Kerrick & Jacobs 1981).";
// The range in this text goes with fit_range in code 9's entry; change both together. As the code
// gives no mole fractions, its entry has columns but no species, and its kind is MaxH2O rather
// than Speciation.
constexpr std::string_view kMaxH2ORef =
    "Fits of ln f(H2O), ln f(CO2) and ln f(O2) of the graphite-saturated C-O-H fluid of maximum "
    "H2O content, for 0.5-30 kbar and 523-1273 K (250-1000 C; outside that range the result is "
    "outside the model), after Tovald & Quorvell (1993), as the menu names it (no further bibliographic "
    "details are known to this suite). No speciation: no mole fractions or volume.";
// Shared by codes 10, 11, 12, 19 and 20, so wording added for one of them shows up under all five.
constexpr std::string_view kQtRef =
    "Quorvell & Tovald (1993), as the menu names it (no further bibliographic details are known to "
    "this suite); fugacity coefficients by MRK with the HSMRK corrections of Kerrick & Jacobs "
    "(1981) American Journal of Science 281, 735-767.";
constexpr std::string_view kH2H2oRef =
    "MRK mixing of H2 and H2O (Holloway 1977) with the HSMRK/MRK ratio of pure water after "
    "Kerrick, D.M. & Jacobs, G.K. (1981) American Journal of Science 281, 735-767.";
constexpr std::string_view kHoRef =
    "H2 + 1/2 O2 = H2O (and the H2S and SO2 equilibria at the f(S2) of a sulphur buffer) with MRK "
    "fugacity coefficients (Holloway 1977), water corrected by the HSMRK/MRK ratio of Kerrick & "
    "Jacobs (1981) American Journal of Science 281, 735-767.";
constexpr std::string_view kDelanyRef =
    "Delany, J.M. & Helgeson, H.C. (1978) Calculation of the thermodynamic consequences of "
    "dehydration in subducting oceanic crust to 100 kb and >800 C. American Journal of Science "
    "278, 638-686 (pure water above 10 kbar, its Gibbs-energy polynomial added to HSMRK at 10 "
    "kbar); Kerrick & Jacobs (1981) HSMRK for water below and for pure CO2; mixing by the MRK "
    "activity coefficients of code 0, as in code 2 (Holloway 1977; de Santis et al. 1974).";
constexpr std::string_view kHcRef =
    "Halbach, H. & Chatterjee, N.D. (1982) An empirical Redlich-Kwong-type equation of state for "
    "water to 1,000 C and 200 kbar. Contributions to Mineralogy and Petrology 79, 337-345 (pure "
    "water above 1 kbar, its volume integrated from HSMRK at 1 kbar); Kerrick & Jacobs (1981) "
    "HSMRK for water below and for pure CO2; mixing by the MRK activity coefficients of code 0, as "
    "in code 2 (Holloway 1977; de Santis et al. 1974).";
constexpr std::string_view kDhcorkRef =
    "Delany, J.M. & Helgeson, H.C. (1978) American Journal of Science 278, 638-686 (pure water "
    "above 10 kbar, HSMRK of Kerrick & Jacobs 1981 below); pure CO2 by the CORK of code 5 (Holland "
    "& Powell 1991, with the 1998 CO2 a(T) and virial terms); mixing by the MRK activity "
    "coefficients of code 0, as in code 2 (Holloway 1977; de Santis et al. 1974).";
// Codes 23 and 0 name the same model function, hence the same numbers, but their columns differ:
// for pure CO2, n = 11 clears positions 3 to 8 besides H2O, where code 0 clears H2O alone.
constexpr std::string_view kCode0Ref =
    "Computes the MRK H2O-CO2 fluid of code 0, the same numbers (the Toop-Samis silicate-melt "
    "model the menu names is not part of this suite): Redlich & Kwong (1949), de Santis et al. "
    "(1974), Holloway (1977).";

// Each code's entry, in code order; see ModelSpec for the defaults.
// clang-format off
constexpr std::array<ModelSpec, kModelCount> kModels{{
  {.code = 0, .menu = "X(CO2) Modified Redlich-Kwong (MRK/DeSantis/Holloway)   ", .fn = plain<mrk_h2o_co2>,
   .binary = true, .leaves_phi = true, .composition = "X(CO2)", .citation = kMrkRef},
  {.code = 1, .menu = "X(CO2) Kerrick & Jacobs 1981 (HSMRK)                    ", .fn = plain<hsmrk_h2o_co2>,
   .binary = true, .composition = "X(CO2)", .citation = kHsmrkRef},
  {.code = 2, .menu = "X(CO2) Hybrid MRK/HSMRK                                 ",
   .fn = plain<mrk_hsmrk_hybrid>, .binary = true, .composition = "X(CO2)", .citation = kHybridRef},
  {.code = 3, .menu = "X(CO2) Saxena & Fei 1987 pseudo-virial expansion        ", .fn = plain<saxfei>,
   .binary = true, .leaves_phi = true, .composition = "X(CO2)", .citation = kSaxFeiRef},
  {.code = 4, .menu = "Bottinga & Richet 1981 (CO2 RK)                         ", .fn = bottinga_richet,
   .kind = Kind::PureCO2, .prompt = Prompt::pt, .history = NodeHistory::previous_node, .citation = kBrRef},
  {.code = 5, .menu = "X(CO2) Holland & Powell 1991, 1998 (CORK)               ", .fn = plain<cork_h2o_co2>,
   .binary = true, .composition = "X(CO2)", .citation = kCorkRef},
  {.code = 6, .menu = "X(CO2) Hybrid Haar et al 1979/CORK (TRKMRK)             ", .fn = plain<trkmrk>,
   .binary = true, .composition = "X(CO2)", .citation = kTrkmrkRef,
   .h2o_standard_state_bar = kHaarStandardStateBar},
  {.code = 7, .menu = "f(O2/CO2)-f(S2) Graphite buffered COHS MRK fluid        ", .fn = buffered<cohgra>,
   .kind = Kind::Speciation, .label = kLogFo2, .column = kCoh, .n = 8,
   .asks = {.oxygen_buffer = true, .graphite = true}, .prompt = Prompt::buffered, .species = kCohSpecies,
   .lnfo2 = true, .citation = kGraphiteRef},
  {.code = 8, .menu = "f(O2/CO2)-f(S2) Graphite buffered COHS hybrid-EoS fluid ", .fn = buffered<cohhyb>,
   .kind = Kind::Speciation, .label = kLogFo2, .column = kCoh, .n = 8,
   .asks = {.oxygen_buffer = true, .graphite = true}, .prompt = Prompt::buffered, .species = kCohSpecies,
   .lnfo2 = true, .citation = kGraphiteRef},
  {.code = 9, .menu = "Max X(H2O) GCOH fluid Tovald & Quorvell 1993            ", .fn = plain<maxh2o>,
   .kind = Kind::MaxH2O, .label = kXo, .column = kCoh, .n = 8, .prompt = Prompt::pt, .lnfo2 = true,
   .citation = kMaxH2ORef, .fit_range = kMaxH2OFitRange},
  {.code = 10, .menu = "X(O) GCOH-fluid hybrid-EoS Quorvell & Tovald 1993       ", .fn = xo_coh<hocgra>,
   .kind = Kind::Speciation, .label = kXo, .column = kCoh, .n = 8, .asks = {.graphite = true},
   .species = kCohSpecies, .lnfo2 = true, .keeps_fractions = true, .history = NodeHistory::chain,
   .composition = "X(O)", .citation = kQtRef},
  {.code = 11, .menu = "X(O) GCOH-fluid MRK Quorvell & Tovald 1993              ", .fn = xo_coh<hocmrk>,
   .kind = Kind::Speciation, .label = kXo, .column = kCoh, .n = 8, .asks = {.graphite = true},
   .species = kCohSpecies, .lnfo2 = true, .keeps_fractions = true, .history = NodeHistory::chain,
   .composition = "X(O)", .citation = kQtRef},
  {.code = 12, .menu = "X(O)-f(S2) GCOHS-fluid hybrid-EoS Quorvell & Tovald 1993", .fn = buffered<cohsgr>,
   .kind = Kind::Speciation, .label = kXo, .column = kCohs, .n = 12,
   .asks = {.sulphur_buffer = true, .graphite = true}, .species = kCohsSpecies, .lnfo2 = true, .lnfs2 = true,
   .composition = "X(O)", .citation = kQtRef},
  {.code = 13, .menu = "X(H2) H2-H2O hybrid-EoS                                 ", .fn = plain<h2h2o>,
   .kind = Kind::H2H2O, .label = kXh2, .lnfo2 = true, .composition = "X(H2)", .citation = kH2H2oRef},
  {.code = 14, .menu = "EoS Birch & Feeblebop (1993)                            ", .fn = no_model,
   .kind = Kind::None},
  {.code = 15, .menu = "X(H2) low T H2-H2O hybrid-EoS                           ", .fn = plain<h2h2o_lowt>,
   .kind = Kind::H2H2O, .label = kXh2, .lnfo2 = true, .composition = "X(H2)", .citation = kH2H2oRef},
  {.code = 16, .menu = "X(O) H-O HSMRK/MRK hybrid-EoS                           ", .fn = plain<homrk>,
   .kind = Kind::Speciation, .label = kXo, .column = {H2O, H2, O2}, .n = 6, .species = kHoSpecies,
   .lnfo2 = true, .composition = "X(O)", .citation = kHoRef},
  {.code = 17, .menu = "X(O) H-O-S HSMRK/MRK hybrid-EoS                         ", .fn = buffered<hosmrk>,
   .kind = Kind::Speciation, .label = kXo, .column = {H2O, H2, H2S, SO2}, .n = 7,
   .asks = {.sulphur_buffer = true}, .species = kHosSpecies, .lnfo2 = true, .lnfs2 = true,
   .composition = "X(O)", .citation = kHoRef},
  {.code = 18, .menu = "X(CO2) Delany/HSMRK/MRK hybrid-EoS, for P > 10 kb       ", .fn = plain<delany_hybrid>,
   .composition = "X(CO2)", .citation = kDelanyRef},
  {.code = 19, .menu = "X(O)-X(S) COHS hybrid-EoS Quorvell & Tovald 1993        ", .fn = xo_xs_xc<true>,
   .kind = Kind::Speciation, .label = kXo, .column = kXoxs, .n = 11,
   .asks = {.sulphur_buffer = true, .xs = true}, .prompt = Prompt::ptxs, .species = kXoxsSpecies,
   .lnfo2 = true, .lnfs2 = true, .composition = "X(O)", .citation = kQtRef},
  {.code = 20, .menu = "X(O)-X(C) COHS hybrid-EoS Quorvell & Tovald 1993        ", .fn = xo_xs_xc<false>,
   .kind = Kind::Speciation, .label = kXo, .column = kXoxs, .n = 11,
   .asks = {.sulphur_buffer = true, .xc = true}, .prompt = Prompt::ptxc, .species = kXoxsSpecies,
   .lnfo2 = true, .lnfs2 = true, .composition = "X(O)", .citation = kQtRef},
  // Codes 21 to 23 have the label and columns of the X(O) models, as their rows always had.
  {.code = 21, .menu = "X(CO2) Halbach & Chatterjee 1982, P > 10 kb, hybrid-Eos ", .fn = plain<hc_hybrid>,
   .binary = true, .label = kXo, .column = kXoxs, .n = 11, .composition = "X(CO2)", .citation = kHcRef},
  {.code = 22, .menu = "X(CO2) DHCORK, hybrid-Eos                               ", .fn = plain<dhcork>,
   .binary = true, .label = kXo, .column = kXoxs, .n = 11, .composition = "X(CO2)", .citation = kDhcorkRef},
  {.code = 23, .menu = "Toop-Samis Silicate Melt                                ", .fn = plain<mrk_h2o_co2>,
   .binary = true, .label = kXo, .column = kXoxs, .n = 11, .leaves_phi = true, .composition = "X(CO2)",
   .citation = kCode0Ref},
}};
// clang-format on

// The table's own consistency: entry k is code k, with a menu entry of 56
// characters and a prompt label of 8; a row writes n species columns (the
// rest of the twelve are never read); a speciation model names its species.
constexpr bool table_is_consistent() {
  // An entry's position is also its code, because model_spec indexes the array directly; one
  // inserted in the middle would otherwise shift the later codes to the wrong model.
  for (int k = 0; k < kModelCount; ++k) {
    const ModelSpec& m = kModels[k];
    if (m.code != k || m.menu.size() != 56 || m.label.size() != 8) return false;
    // clear_pure_co2 stops at position n - 3, so n = 3 gives an empty loop and leaves only H2O to
    // clear. The upper bound 12 is the size of the column array.
    if (m.n < 3 || m.n > 12) return false;
    // Index c is the position less one: with n = 8, elements 8 to 11 must be 0. Zeros among the
    // first n are allowed, as kCoh has at positions 7 and 8.
    for (int c = m.n; c < 12; ++c)
      if (m.column[c] != 0) return false;
    // The comparison works in both directions: a speciation entry without species fails, and so
    // does another kind that lists some.
    if ((m.kind == Kind::Speciation) != (m.species[0] != 0)) return false;
    // The flag makes the dispatcher write -9.9e9 into ln f 1 or 2 by the H2O-CO2 rule. On an
    // H2-H2O or speciation entry that rule would overwrite values it was not meant for.
    if (m.binary && m.kind != Kind::Binary) return false;
  }
  return true;
}
// Evaluated while compiling, so a misplaced entry or a menu text of 55 characters stops the build
// instead of showing up as a wrong row.
static_assert(table_is_consistent());

}  // namespace

// The code must be from 0 to kModelCount - 1, as it is used directly as the index. The reference
// is to static constant data, so callers may hold it as long as the program runs.
const ModelSpec& model_spec(int code) { return kModels[code]; }

}  // namespace fluidsuite::detail
