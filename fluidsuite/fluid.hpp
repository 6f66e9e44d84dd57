// A model with the memory it keeps between evaluations. One per thread: a
// Fluid is never used by two threads at once (make one Fluid per thread from
// the same Setup instead; they give identical results, or take turns on one).
#pragma once

#include <memory>

#include "fluidsuite/export.h"
#include "fluidsuite/result.hpp"
#include "fluidsuite/setup.hpp"

namespace fluidsuite {

// What an evaluation computes besides the model's values.
struct Request {
  // Result::derivatives: d ln f/dP, d ln f/dT, partial molar volumes, Z,
  // alpha, beta and the departures G, H, S, Cp (see Derivatives). Costs at
  // most about three evaluations (bench/: derivatives/...); without it an
  // evaluation costs what it always did.
  bool derivatives = false;
};

class FLUIDSUITE_API Fluid {
 public:
  explicit Fluid(const Setup& setup);
  ~Fluid();
  Fluid(Fluid&&) noexcept;
  Fluid& operator=(Fluid&&) noexcept;

  // The model at pressure p_bar (bar) and temperature t_kelvin (K), with x the
  // code's composition variable, 0 to 1 (X(CO2), X(O) or X(H2); codes 4, 7, 8
  // and 9 take none: pass 1). Never throws and never prints: a failure is a
  // status other than ok with not-a-number values and a notice saying why
  // (P or T not above 0 and x outside 0..1 or not a number are outside_model).
  // A fresh Fluid gives what a one-node fluidcalc run gives; successive calls
  // give what successive nodes of a fluidcalc grid give (codes 10 and 11
  // remember the previous call's fractions, code 4 reports a composition
  // reset once).
  //
  //   fluid.evaluate(p, t, x, {.derivatives = true}).derivatives->h_res_j_per_mol
  Result evaluate(double p_bar, double t_kelvin, double x, Request request = {});
  // The same into `out`, reusing its storage.
  void evaluate(double p_bar, double t_kelvin, double x, Result& out, Request request = {});

  const Setup& setup() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fluidsuite
