#include <iostream>

#include "common/io.hpp"

#include "fluidplot/fluidplot.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  return fluidplot::run_fluidplot(std::cin, std::cout, common::WorkDir("."),
                                  [](std::string_view script) { return fluidplot::run_gnuplot(".", script); });
}
