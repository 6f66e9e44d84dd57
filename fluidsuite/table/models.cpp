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
  F(c, e);
}
template <void (*F)(const Conditions&, const BufferSettings&, Eval&)>
void buffered(const Conditions& c, const BufferSettings& b, ModelMemory&, Eval& e) {
  F(c, b, e);
}
void bottinga_richet(const Conditions& c, const BufferSettings&, ModelMemory& m, Eval& e) {
  brmrk(c, e, m.brmrk);
}
template <void (*F)(const Conditions&, const BufferSettings&, Eval&, const XoCohMemory&)>
void xo_coh(const Conditions& c, const BufferSettings& b, ModelMemory& m, Eval& e) {
  F(c, b, e, m.xo_coh);
}
template <bool kGivenXs>
void xo_xs_xc(const Conditions& c, const BufferSettings& b, ModelMemory&, Eval& e) {
  xoxsrk(c, b, kGivenXs, e);
}
void no_model(const Conditions& c, const BufferSettings&, ModelMemory&, Eval& e) {
  error(e, 999, c.xcomp, 0, "NOGGY");
}

constexpr std::array<int, 12> kNoColumns{};
constexpr std::array<int, 12> kCoh{H2O, CO2, CO, CH4, H2, H2S};
constexpr std::array<int, 12> kCohs{H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS};
constexpr std::array<int, 12> kXoxs{H2O, CO2, CO, CH4, H2, H2S, SO2, COS};
constexpr std::array<int, 9> kNone{};
constexpr std::array<int, 9> kCohSpecies{H2O, CO2, CO, CH4, H2};
constexpr std::array<int, 9> kCohsSpecies{H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS};
constexpr std::array<int, 9> kHoSpecies{H2O, H2, O2};
constexpr std::array<int, 9> kHosSpecies{H2O, H2, H2S, SO2};
constexpr std::array<int, 9> kXoxsSpecies{H2O, CO2, CO, CH4, H2, H2S, SO2, COS};

constexpr std::string_view kXco2 = " X(CO2) ", kXo = "  X(O)  ", kXh2 = " X(H2)  ", kLogFo2 = "log(fo2)";
constexpr unsigned kGraphite = kAskGraphite;
constexpr unsigned kSulphur = kAskSulphurBuffer;

constexpr std::string_view kMrkRef =
    "Redlich, O. & Kwong, J.N.S. (1949) On the thermodynamics of solutions. V. An equation of state. "
    "Fugacities of gaseous solutions. Chemical Reviews 44, 233-244; with the H2O-CO2 terms of "
    "de Santis, R., Breedveld, G.J.F. & Prausnitz, J.M. (1974) Thermodynamic properties of aqueous "
    "gas mixtures at advanced pressures. Industrial & Engineering Chemistry Process Design and "
    "Development 13, 374-377, and Holloway, J.R. (1977) Fugacity and activity of molecular species "
    "in supercritical fluids. In: Fraser, D.G. (ed.) Thermodynamics in Geology. Reidel, Dordrecht, "
    "161-181.";
constexpr std::string_view kHsmrkRef =
    "Kerrick, D.M. & Jacobs, G.K. (1981) A modified Redlich-Kwong equation for H2O, CO2, and "
    "H2O-CO2 mixtures at elevated pressures and temperatures. American Journal of Science 281, "
    "735-767.";
constexpr std::string_view kHybridRef =
    "Kerrick, D.M. & Jacobs, G.K. (1981) American Journal of Science 281, 735-767 (HSMRK pure "
    "fluids), with MRK activities after Holloway, J.R. (1977) In: Fraser, D.G. (ed.) Thermodynamics "
    "in Geology. Reidel, Dordrecht, 161-181.";
constexpr std::string_view kSaxFeiRef =
    "Saxena, S.K. & Fei, Y. (1987) High pressure and high temperature fluid fugacities. "
    "Geochimica et Cosmochimica Acta 51, 783-791.";
constexpr std::string_view kBrRef =
    "Bottinga, Y. & Richet, P. (1981) High pressure and temperature equation of state and "
    "calculation of the thermodynamic properties of gaseous carbon dioxide. American Journal of "
    "Science 281, 615-660.";
constexpr std::string_view kCorkRef =
    "Holland, T. & Powell, R. (1991) A Compensated-Redlich-Kwong (CORK) equation for volumes and "
    "fugacities of CO2 and H2O in the range 1 bar to 50 kbar and 100-1600 C. Contributions to "
    "Mineralogy and Petrology 109, 265-273; Holland, T.J.B. & Powell, R. (1998) An internally "
    "consistent thermodynamic data set for phases of petrological interest. Journal of Metamorphic "
    "Geology 16, 309-343.";
constexpr std::string_view kTrkmrkRef =
    "Haar, L., Gallagher, J.S. & Kell, G.S. (1984) NBS/NRC Steam Tables. Hemisphere, Washington DC "
    "(water); Holland, T. & Powell, R. (1991) Contributions to Mineralogy and Petrology 109, "
    "265-273 (CO2); MRK activities after Holloway (1977).";
constexpr std::string_view kGraphiteRef =
    "Graphite-fluid equilibria C + O2 = CO2, C + 1/2 O2 = CO, H2 + 1/2 O2 = H2O, C + 2 H2 = CH4 at "
    "the f(O2) of a buffer; buffers of Holland, T.J.B. & Powell, R. (1998) Journal of Metamorphic "
    "Geology 16, 309-343; fugacity coefficients by MRK (Holloway 1977)";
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
    "278, 638-686 (water above 10 kbar); Kerrick & Jacobs (1981) HSMRK below and for CO2; MRK "
    "activities (Holloway 1977).";
constexpr std::string_view kHcRef =
    "Halbach, H. & Chatterjee, N.D. (1982) An empirical Redlich-Kwong-type equation of state for "
    "water to 1,000 C and 200 kbar. Contributions to Mineralogy and Petrology 79, 337-345 (water "
    "above 1 kbar); Kerrick & Jacobs (1981) HSMRK below and for CO2; MRK activities (Holloway "
    "1977).";
constexpr std::string_view kDhcorkRef =
    "Delany, J.M. & Helgeson, H.C. (1978) American Journal of Science 278, 638-686 (water above 10 "
    "kbar, HSMRK of Kerrick & Jacobs 1981 below); Holland, T. & Powell, R. (1991) Contributions to "
    "Mineralogy and Petrology 109, 265-273 (CO2); MRK activities (Holloway 1977).";

// clang-format off
constexpr std::array<ModelSpec, kModelCount> kModels{{
  {0, "X(CO2) Modified Redlich-Kwong (MRK/DeSantis/Holloway)   ", plain<mrk_h2o_co2>, Kind::Binary, true,
   kXco2, kNoColumns, 3, 0, Prompt::PTX, kNone, false, false, false, History::None, true, "X(CO2)", kMrkRef},
  {1, "X(CO2) Kerrick & Jacobs 1981 (HSMRK)                    ", plain<hsmrk_h2o_co2>, Kind::Binary, true,
   kXco2, kNoColumns, 3, 0, Prompt::PTX, kNone, false, false, false, History::None, false, "X(CO2)", kHsmrkRef},
  {2, "X(CO2) Hybrid MRK/HSMRK                                 ", plain<mrk_hsmrk_hybrid>, Kind::Binary, true,
   kXco2, kNoColumns, 3, 0, Prompt::PTX, kNone, false, false, false, History::None, false, "X(CO2)", kHybridRef},
  {3, "X(CO2) Saxena & Fei 1987 pseudo-virial expansion        ", plain<saxfei>, Kind::Binary, true,
   kXco2, kNoColumns, 3, 0, Prompt::PTX, kNone, false, false, false, History::None, true, "X(CO2)", kSaxFeiRef},
  {4, "Bottinga & Richet 1981 (CO2 RK)                         ", bottinga_richet, Kind::PureCO2, false,
   kXco2, kNoColumns, 3, 0, Prompt::PT, kNone, false, false, false, History::LastNode, false, "", kBrRef},
  {5, "X(CO2) Holland & Powell 1991, 1998 (CORK)               ", plain<cork_h2o_co2>, Kind::Binary, true,
   kXco2, kNoColumns, 3, 0, Prompt::PTX, kNone, false, false, false, History::None, false, "X(CO2)", kCorkRef},
  {6, "X(CO2) Hybrid Haar et al 1979/CORK (TRKMRK)             ", plain<trkmrk>, Kind::Binary, true,
   kXco2, kNoColumns, 3, 0, Prompt::PTX, kNone, false, false, false, History::None, false, "X(CO2)", kTrkmrkRef,
   kHaarStandardStateBar},
  {7, "f(O2/CO2)-f(S2) Graphite buffered COHS MRK fluid        ", buffered<cohgra>, Kind::Speciation, false,
   kLogFo2, kCoh, 8, kAskOxygenBuffer | kGraphite, Prompt::Buffered, kCohSpecies, true, false, false, History::None, false, "", kGraphiteRef},
  {8, "f(O2/CO2)-f(S2) Graphite buffered COHS hybrid-EoS fluid ", buffered<cohhyb>, Kind::Speciation, false,
   kLogFo2, kCoh, 8, kAskOxygenBuffer | kGraphite, Prompt::Buffered, kCohSpecies, true, false, false, History::None, false, "", kGraphiteRef},
  {9, "Max X(H2O) GCOH fluid Tovald & Quorvell 1993            ", plain<maxh2o>, Kind::MaxH2O, false,
   kXo, kCoh, 8, 0, Prompt::PT, kNone, true, false, false, History::None, false, "", kQtRef},
  {10, "X(O) GCOH-fluid hybrid-EoS Quorvell & Tovald 1993       ", xo_coh<hocgra>, Kind::Speciation, false,
   kXo, kCoh, 8, kGraphite, Prompt::PTX, kCohSpecies, true, false, true, History::Chain, false, "X(O)", kQtRef},
  {11, "X(O) GCOH-fluid MRK Quorvell & Tovald 1993              ", xo_coh<hocmrk>, Kind::Speciation, false,
   kXo, kCoh, 8, kGraphite, Prompt::PTX, kCohSpecies, true, false, true, History::Chain, false, "X(O)", kQtRef},
  {12, "X(O)-f(S2) GCOHS-fluid hybrid-EoS Quorvell & Tovald 1993", buffered<cohsgr>, Kind::Speciation, false,
   kXo, kCohs, 12, kSulphur | kGraphite, Prompt::PTX, kCohsSpecies, true, true, false, History::None, false, "X(O)", kQtRef},
  {13, "X(H2) H2-H2O hybrid-EoS                                 ", plain<h2h2o>, Kind::H2H2O, false,
   kXh2, kNoColumns, 3, 0, Prompt::PTX, kNone, true, false, false, History::None, false, "X(H2)", kH2H2oRef},
  {14, "EoS Birch & Feeblebop (1993)                            ", no_model, Kind::None, false,
   kXco2, kNoColumns, 3, 0, Prompt::PTX, kNone, false, false, false, History::None, false, "", ""},
  {15, "X(H2) low T H2-H2O hybrid-EoS                           ", plain<h2h2o_lowt>, Kind::H2H2O, false,
   kXh2, kNoColumns, 3, 0, Prompt::PTX, kNone, true, false, false, History::None, false, "X(H2)", kH2H2oRef},
  {16, "X(O) H-O HSMRK/MRK hybrid-EoS                           ", plain<homrk>, Kind::Speciation, false,
   kXo, {H2O, H2, O2}, 6, 0, Prompt::PTX, kHoSpecies, true, false, false, History::None, false, "X(O)", kHoRef},
  {17, "X(O) H-O-S HSMRK/MRK hybrid-EoS                         ", buffered<hosmrk>, Kind::Speciation, false,
   kXo, {H2O, H2, H2S, SO2}, 7, kSulphur, Prompt::PTX, kHosSpecies, true, true, false, History::None, false, "X(O)", kHoRef},
  {18, "X(CO2) Delany/HSMRK/MRK hybrid-EoS, for P > 10 kb       ", plain<delany_hybrid>, Kind::Binary, false,
   kXco2, kNoColumns, 3, 0, Prompt::PTX, kNone, false, false, false, History::None, false, "X(CO2)", kDelanyRef},
  {19, "X(O)-X(S) COHS hybrid-EoS Quorvell & Tovald 1993        ", xo_xs_xc<true>, Kind::Speciation, false,
   kXo, kXoxs, 11, kSulphur | kAskXS, Prompt::PTXS, kXoxsSpecies, true, true, false, History::None, false, "X(O)", kQtRef},
  {20, "X(O)-X(C) COHS hybrid-EoS Quorvell & Tovald 1993        ", xo_xs_xc<false>, Kind::Speciation, false,
   kXo, kXoxs, 11, kSulphur | kAskXC, Prompt::PTXC, kXoxsSpecies, true, true, false, History::None, false, "X(O)", kQtRef},
  // Codes 21 to 23 have the label and columns of the X(O) models, as their rows always had.
  {21, "X(CO2) Halbach & Chatterjee 1982, P > 10 kb, hybrid-Eos ", plain<hc_hybrid>, Kind::Binary, true,
   kXo, kXoxs, 11, 0, Prompt::PTX, kNone, false, false, false, History::None, false, "X(CO2)", kHcRef},
  {22, "X(CO2) DHCORK, hybrid-Eos                               ", plain<dhcork>, Kind::Binary, true,
   kXo, kXoxs, 11, 0, Prompt::PTX, kNone, false, false, false, History::None, false, "X(CO2)", kDhcorkRef},
  {23, "Toop-Samis Silicate Melt                                ", plain<mrk_h2o_co2>, Kind::Binary, true,
   kXo, kXoxs, 11, 0, Prompt::PTX, kNone, false, false, false, History::None, true, "X(CO2)", kMrkRef},
}};
// clang-format on

// A row writes n species columns; the rest of the twelve are never read.
constexpr bool columns_within_n() {
  for (const ModelSpec& m : kModels)
    for (int k = m.n; k < 12; ++k)
      if (m.column[k] != 0) return false;
  return true;
}
static_assert(columns_within_n());

}  // namespace

const ModelSpec& model_spec(int code) {
  return code >= 0 && code < kModelCount ? kModels[code] : kModels[0];
}

}  // namespace fluidsuite::detail
