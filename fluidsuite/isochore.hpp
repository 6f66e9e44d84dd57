// Isochores and fluid-inclusion barometry: the pressure at which a model
// gives a molar volume (or a density) at a temperature and composition.
//
//   fluidsuite::Fluid cork(fluidsuite::Setup(5));
//   fluidsuite::IsochorePoint q = fluidsuite::isochore(cork, 40.0, 873.15, 0.3);
//   // q.p_bar: the pressure; q.result: cork.evaluate(q.p_bar, 873.15, 0.3)
//
// For the codes that compute the fluid's molar volume at a fixed composition
// (ModelInfo::isochore: 0-6, 13, 15, 18, 21-23). The answer is the model's own
// full result at the pressure found, so ln f, phi and the rest come along the
// isochore too.
#pragma once

#include <limits>

#include "fluidsuite/export.h"
#include "fluidsuite/fluid.hpp"

namespace fluidsuite {

// Where the status is ok, the model's volume at p_bar is the asked one to
// this relative tolerance: |V(p_bar) - V| <= kIsochoreTolerance V.
inline constexpr double kIsochoreTolerance = 1e-10;

// The pressures searched, bar: a volume the model reaches only outside them
// has no root.
inline constexpr double kIsochorePMinBar = 1e-3;
inline constexpr double kIsochorePMaxBar = 1e6;

struct IsochorePoint {
  // The pressure found, bar; NaN where the status is not ok.
  double p_bar = std::numeric_limits<double>::quiet_NaN();
  // Where the status is ok: what fluid.evaluate(p_bar, t_kelvin, x) gives,
  // value for value and notice for notice, followed by the isochore's own
  // notice where the volume is reached at more than one pressure. Otherwise
  // not-a-number values with the status and a notice that says why:
  // outside_model for input that is no state (a volume or density not above
  // 0 or not finite, T not above 0 or not finite, x outside 0..1 or NaN, a
  // code without an isochore); no_root where the model reaches the volume at
  // no pressure (beyond what it reaches at that T, or in a jump of its volume
  // between two branches); the model's own status and notices where it
  // answers at no pressure at all (code 15 above 1074 K).
  Result result;
};

// The pressure at which `fluid` gives the molar volume v_cm3_per_mol
// (cm3/mol) at t_kelvin (K) and x, the code's composition variable (X(CO2)
// or X(H2); code 4 takes none and ignores it). Where the model gives that
// volume at more than one pressure (its volume jumps or turns at a pressure
// where it switches equations: code 5 at 2 kbar, codes 18 and 22 at 10
// kbar, code 21 at 1 kbar, for fluids with H2O; the parts of the hybrid
// mixtures below 750 K), the lower pressure, with a notice naming the other.
// Never throws; costs a few evaluations (one or two where the model's P(V)
// is explicit: codes 0, 1, 4, 23; about 45 more for a hybrid mixture below
// 750 K), at most 400. With request.derivatives, the result's derivatives
// are those of fluid.evaluate(p_bar, t_kelvin, x, request) at the pressure
// found; none where no pressure is found.
FLUIDSUITE_API IsochorePoint isochore(Fluid& fluid, double v_cm3_per_mol, double t_kelvin, double x,
                                      Request request = {});
// The same into `out`, reusing its storage.
FLUIDSUITE_API void isochore(Fluid& fluid, double v_cm3_per_mol, double t_kelvin, double x, IsochorePoint& out,
                             Request request = {});

// The same at a density, g/cm3: the molar volume is
// molar_mass_of(code, x)/density_g_cm3.
FLUIDSUITE_API IsochorePoint isochore_density(Fluid& fluid, double density_g_cm3, double t_kelvin, double x,
                                              Request request = {});
FLUIDSUITE_API void isochore_density(Fluid& fluid, double density_g_cm3, double t_kelvin, double x,
                                     IsochorePoint& out, Request request = {});

// The molar mass (g/mol, molar_mass_g_per_mol of its fractions) of the fluid
// `code` holds at composition x, as its results give it (Result::y): NaN for
// a code without an isochore or an x outside 0..1.
FLUIDSUITE_API double molar_mass_of(int code, double x);

}  // namespace fluidsuite
