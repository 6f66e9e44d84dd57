#include <iostream>

#include "common/io.hpp"

#include "fluidcalc/fluidcalc.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  return fluidcalc::run_fluidcalc(std::cin, std::cout, common::WorkDir("."));
}
