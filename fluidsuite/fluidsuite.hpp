// The fluidsuite library: equations of state and speciation models of
// C-O-H-S fluids (EoS codes 0 to 23).
//
//   fluidsuite::Fluid fluid(fluidsuite::Setup(5));      // CORK
//   fluidsuite::Result r = fluid.evaluate(10000, 1000, 0.3);
//   double lnf_h2o = r.ln_f[fluidsuite::H2O];
//
// Many points into arrays of your own: evaluate_points (batch.hpp); the C
// interface: fluidsuite.h.
//
// Units: pressure in bar, temperature in K, molar volume in cm3/mol,
// fugacities in bar as natural logarithms.
#pragma once

#include "fluidsuite/batch.hpp"
#include "fluidsuite/error.hpp"
#include "fluidsuite/fluid.hpp"
#include "fluidsuite/grid.hpp"
#include "fluidsuite/isochore.hpp"
#include "fluidsuite/models.hpp"
#include "fluidsuite/notices.hpp"
#include "fluidsuite/result.hpp"
#include "fluidsuite/setup.hpp"
#include "fluidsuite/species.hpp"
#include "fluidsuite/version.hpp"
