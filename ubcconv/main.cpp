// ubcconv: converts the UBC-layout data bank "ubcformat" into entries of the
// thermodynamic data file "new.dat".
#include <iostream>

#include "ubcconv/ubcconv.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  return ubcconv::run_ubcconv(std::cin, std::cout, common::WorkDir("."));
}
