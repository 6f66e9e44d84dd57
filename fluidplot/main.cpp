/*
 * Answers a version request first, with exit code 1 if that output fails; otherwise hands
 * run_fluidplot the standard streams, the current directory and a gnuplot callback.
 */
#include <iostream>

#include "common/io.hpp"
#include "common/process.hpp"
#include "fluidsuite/version.h"

#include "fluidplot/fluidplot.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (common::print_version(argc, argv, "fluidplot", FLUIDSUITE_VERSION_STRING, std::cout)) return std::cout ? 0 : 1;
  return fluidplot::run_fluidplot(std::cin, std::cout, common::WorkDir("."),
                                  [](std::string_view script) { return fluidplot::run_gnuplot(".", script); });
}
