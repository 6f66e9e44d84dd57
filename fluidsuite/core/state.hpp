// The records of one model call. Inputs travel by value (Conditions, the
// settings of the dialogue); everything a call leaves is in Eval, which is
// fresh for every call. What a model keeps from one call to the next lives in
// that model's own memory type (see the model headers), never here.
//
// Per-species arrays are indexed 1..10 in the species order H2O, CO2, CO,
// CH4, H2, H2S, O2, SO2, COS, (unused); index 0 is never used and stays 0.
// Units: pressure in bar, temperature in K, molar volume in cm3/mol,
// fugacities in bar stored as natural logarithms.
#pragma once

#include <array>

#include "fluidsuite/core/jet.hpp"
#include "fluidsuite/core/report.hpp"

namespace fluidsuite::detail {

class MrkCache;

// Species indices.
enum Species : int { H2O = 1, CO2 = 2, CO = 3, CH4 = 4, H2 = 5, H2S = 6, O2 = 7, SO2 = 8, COS = 9, UNK = 10 };

// A constant held in single precision and widened: sp(83.14f).
constexpr double sp(float x) { return static_cast<double>(x); }

using SpeciesArray = std::array<double, 11>;  // [1..10]
template <class N>
using SpeciesArrayT = std::array<N, 11>;

// The records below are templates on the number type of the kernels (see
// jet.hpp), N, and that of the composition, X: double for the models' values;
// N Jet and X double for their derivatives by P and T at fixed composition;
// both Jet for derivatives by the composition variable.

// Real roots of a cubic; see cubic_roots.
template <class N>
struct CubicResultT {
  std::array<N, 4> root{};  // [1..3]; smallest, largest, middle for three roots
  N xmin = 0, xmax = 0;
  int nroot = 0;
};
using CubicResult = CubicResultT<double>;

// The point of a call: pressure, temperature and the composition variable of
// the model (X(CO2), X(O) or X(H2), clamped to 0..1 before the call).
template <class N, class X = N>
struct ConditionsT {
  N pres = 0;   // bar
  N temp = 0;   // K
  X xcomp = 0;
  static constexpr double r_joule = 8.3144126;  // J/(mol K)
};
using Conditions = ConditionsT<double>;

// The last equation-of-state evaluation: the fluid's molar volume and ln f of
// the two dependent components ([1] H2O, [2] CO2 for the H2O-CO2 models).
template <class N>
struct EosResultT {
  N vmol = 0;                 // cm3/mol
  std::array<N, 3> lnf{};     // [1..2]
};
using EosResult = EosResultT<double>;

template <class N, class X = N>
struct SpeciesStateT {
  SpeciesArrayT<X> y_sp{};     // mole fractions
  SpeciesArrayT<N> phi_sp{};   // fugacity coefficients
  SpeciesArrayT<N> v_sp{};     // pure-species molar volumes, cm3/mol
};
using SpeciesState = SpeciesStateT<double>;

// The choices of the dialogue, in the models' units (natural logarithms).
struct BufferSettings {
  int buf_choice = 1;   // oxygen buffer 1..5 (codes 7, 8) or sulphur buffer 1..3
  double buf_param = 0;  // ln f(O2), an ln f(O2) offset, Fe/S of pyrrhotite or ln f(S2)
  double xaux = 0;       // ln a(graphite), X(S) (code 19) or X(C) (code 20)
  int dep_h2_o2 = 0;     // 1: f(H2) and f(O2) are the dependent fugacities
  std::array<double, 6> buf_coef{};  // [1..5] = a..e of the user oxygen buffer
};

// Left by hsmrk_pure for the hybrid models; index 1 H2O, 2 CO2, 3 CH4.
template <class N>
struct HybridWorkT {
  std::array<N, 4> phi_mrk_pure{};
  std::array<N, 4> dv_hs_mrk{};
};
using HybridWork = HybridWorkT<double>;

// How a model call ended when it did not stop: with its answer, having given
// up (the values are then the model's last iterate, or not-a-number), or
// with pure CO2 assumed in place of a speciation (codes 7, 8).
enum class Outcome { Ok, NotConverged, NoComposition, PureCO2Assumed };

// What one model call leaves, and the scratch its kernels share within the call.
template <class N, class X = N>
struct EvalT {
  explicit EvalT(Report& r) : report(&r) {}

  Outcome outcome = Outcome::Ok;
  EosResultT<N> res;
  SpeciesStateT<N, X> sp;
  HybridWorkT<N> hyb;
  N lnfo2 = 0;  // ln f(O2), for the models that compute it
  N lnfs2 = 0;  // 1/2 ln f(S2), for the sulphur-bearing models
  // The fluid's molar volume consistent with the ln f returned (d ln f/dP = V/RT),
  // cm3/mol, for the models whose res.vmol is not that volume; 0 when unset.
  N volume = 0;
  // Codes 19, 20: the fallback solved what the nested scheme could not (its
  // warnings are then the only notices of the call).
  bool rescued = false;
  // False where the values the call leaves belong to no one fluid whose
  // derivatives could be taken (codes 7 and 8 taking a speciation that does
  // not settle as pure CO2 keep the coefficients and volume of other species).
  bool derivable = true;

  Report* report;
  // The mixture kernel's terms kept from call to call (the fluid's memory,
  // set by the dispatcher on doubles; none elsewhere): what it depends on
  // changes nothing in what a call gives.
  MrkCache* mrk = nullptr;
};
using Eval = EvalT<double>;

}  // namespace fluidsuite::detail
