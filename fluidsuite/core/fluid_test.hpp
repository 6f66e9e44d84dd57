// Test fixtures for the models: one call's record with its notices captured,
// the conditions and the settings it runs with.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

struct CapturedFluid {
  std::vector<Notice> notices;
  Report report{notices};
  Eval st{report};
  Conditions cond;
  BufferSettings buf;

  // Everything the calls so far would have shown on the console.
  std::string printed() const { return report.text(); }
  // A new record: no notices and a fresh Eval; conditions and settings stay.
  void fresh() {
    notices.clear();
    st = Eval(report);
  }
  void at(double p, double t) {
    cond.pres = p;
    cond.temp = t;
  }
  void at(double p, double t, double x) {
    at(p, t);
    cond.xcomp = x;
  }
};

struct FluidTest : CapturedFluid, ::testing::Test {};

// Runs `call`, which must end in a model's stop; returns the stop's code.
template <class F>
int stop_code_of(F&& call) {
  try {
    call();
  } catch (const ModelStop& stop) {
    return stop.code;
  }
  ADD_FAILURE() << "no stop";
  return -1;
}

}  // namespace fluidsuite::detail
