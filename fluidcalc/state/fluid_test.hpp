// Test fixtures for the models: one fluid state with its console captured.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fluidcalc/state/state.hpp"

namespace fluidcalc {

// One fluid state whose console output is kept in memory.
struct CapturedFluid {
  std::ostringstream console_text;
  common::Output console{console_text};
  FluidState st{console};

  // Everything written to the console so far.
  std::string printed() {
    console.flush();
    return console_text.str();
  }
};

struct FluidTest : CapturedFluid, ::testing::Test {};

}  // namespace fluidcalc
