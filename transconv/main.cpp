// transconv: converts the phases and transitions of "gott.dat" into entries
// of the thermodynamic data file "new.dat".
#include <iostream>

#include "transconv/transconv.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  return transconv::run_transconv(std::cin, std::cout, common::WorkDir("."));
}
