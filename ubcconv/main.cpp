// ubcconv: converts the UBC-layout data bank "ubcformat" into entries of the
// thermodynamic data file "new.dat".
#include <iostream>

#include "common/process.hpp"
#include "fluidsuite/version.h"
#include "ubcconv/ubcconv.hpp"

int main(int argc, char** argv) {
  // Before any file is opened: a closed descriptor would become one of them.
  if (const int status = common::check_standard_streams()) return status;
  common::ignore_sigpipe();
  std::ios::sync_with_stdio(false);
  if (common::print_version(argc, argv, "ubcconv", FLUIDSUITE_VERSION_STRING, std::cout)) return std::cout ? 0 : 1;
  return ubcconv::run_ubcconv(std::cin, std::cout, common::WorkDir("."));
}
