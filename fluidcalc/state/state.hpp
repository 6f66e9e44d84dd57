// The fluid state: one instance per run, owned by main and passed by
// reference to every routine. Per-species arrays are indexed 1..10 in the
// species order H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS, (unused); index 0
// is never used. Routines' private persistent work values live here too.
#pragma once

#include <array>

#include "common/io.hpp"

namespace fluidcalc {

// Species indices.
enum Species : int { H2O = 1, CO2 = 2, CO = 3, CH4 = 4, H2 = 5, H2S = 6, O2 = 7, SO2 = 8, COS = 9, UNK = 10 };

// A constant held in single precision and widened: sp(83.14f).
constexpr double sp(float x) { return static_cast<double>(x); }

using SpeciesArray = std::array<double, 11>;  // [1..10]

// Root outputs of one caller's cubic solve; kept between calls by that caller.
struct CubicResult {
  std::array<double, 4> root{};  // [1..3]; smallest, largest, middle for three roots
  double xmin = 0, xmax = 0;
  int nroot = 0;
};

struct Conditions {
  double pres = 0;   // bar
  double temp = 0;   // K
  double xcomp = 0;  // composition variable of the selected EoS
  static constexpr double r_joule = 8.3144126;
};

struct EosResult {
  double vmol = 0;                 // cm3/mol
  std::array<double, 3> lnf{};     // [1..2]
};

struct SpeciesState {
  SpeciesArray y_sp{};    // mole fractions
  SpeciesArray phi_sp{};  // fugacity coefficients
  SpeciesArray v_sp{};    // pure-species molar volumes, cm3/mol
};

struct BufferSettings {
  int buf_choice = 0;
  double buf_param = 0;
  double xaux = 0;
  int dep_h2_o2 = 0;
  std::array<double, 6> buf_coef{};  // [1..5] = a..e
};

// Left by hsmrk_pure for the hybrid models; index 1 H2O, 2 CO2, 3 CH4.
struct HybridWork {
  std::array<double, 4> phi_mrk_pure{};
  std::array<double, 4> dv_hs_mrk{};
};

struct HsmrkWork {
  double hs_p = 0, hs_t = 0, hs_sqrt_t = 0;
  static constexpr double hs_r = 83.14;
};

// Private persistent values of the kernels.
struct KernelMemory {
  CubicResult mrk_pure_roots;
  CubicResult mrk_mix_roots;
  CubicResult mrk_mix_lowt_roots;
  SpeciesArray mrk_mix_last_lnf{};       // last ln f of each species in mrk_mix
  SpeciesArray mrk_mix_lowt_last_lnf{};  // the same for mrk_mix_lowt
};

struct FluidState {
  explicit FluidState(common::Output& console_out) : console(&console_out) {}

  Conditions cond;
  EosResult res;
  SpeciesState sp;
  int eos_code = 0;
  BufferSettings buf;
  HybridWork hyb;
  HsmrkWork hs;
  KernelMemory mem;

  common::Output* console;  // where messages go
};

}  // namespace fluidcalc
